// The cabinet's region and language questions.
#include "game/util/Config.h"
#include "game/util/System.h"
#include "game/util/Utility.h"

namespace {
int32_t region() {
  const cConfig* config = cSystem::getConfig();
  // Without a configuration the region reads as 0, so isRegionJapan answers true and the other two
  // false.
  return config != nullptr ? config->nRegion : 0;
}
int32_t language() {
  const cConfig* config = cSystem::getConfig();
  return config != nullptr ? config->nLanguage : 0;
}
}  // namespace

// The configuration is read again at each call; a region outside 0 to 2 makes all three answers
// false.
bool isRegionJapan() { return region() == 0; }
bool isRegionUSA() { return region() == 1; }
bool isRegionExport() { return region() == 2; }
bool isLanguageJapanese() { return language() == 0; }
bool isLanguageEnglish() { return language() == 1; }
