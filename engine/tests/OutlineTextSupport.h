// Helpers of the outline-text tests: the Debian fonts they use (fonts-dejavu-core,
// fonts-ipafont-gothic).
#pragma once

namespace outline_test {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

}  // namespace outline_test
