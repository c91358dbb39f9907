// The messages of the driver-class screens, {Japanese, Chinese} pairs in UTF-8; "%ld" is the
// sub-level. Every text ends in one blank (four Chinese demotion texts in two).
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/screens2d/VostMsg.h"

namespace rscMessagesUTF8 {
namespace nscVostClassEvents {

extern const sMsgOne up_d, up_c, up_b, up_a, up_s, up_ss;
extern const sMsgOne down_d, down_c, down_b, down_a, down_s;
extern const sMsgOne next_up_d, next_up_c, next_up_b, next_up_a, next_up_s, next_up_ss;
extern const sMsgOne next_down_d, next_down_c, next_down_b, next_down_a, next_down_s;

}  // namespace nscVostClassEvents
}  // namespace rscMessagesUTF8

namespace vostclass {

// The pair's text for the cabinet's language now, with the sub-level for "%ld", into out
// (size bytes, cut to fit); out. A null pair gives the empty text.
char* formatMessage(const sMsgOne* pair, long subLevel, char* out, size_t size);
// The pairs by the letter band 0 (D) to 5 (SS); null where the band has none.
const sMsgOne* upMessage(int32_t letter);
const sMsgOne* downMessage(int32_t letter);
const sMsgOne* nextUpMessage(int32_t letter);
const sMsgOne* nextDownMessage(int32_t letter);

}  // namespace vostclass
