// The new-card purchase panel's coin texts.
#include "game/screens2d/messages/VostMessages.h"

namespace rscMessagesUTF8::nscVostCardEntry {
const sMsgOne free = {"免許証を発行します。 ", "发行驾照。 "};
const sMsgOne issue = {"免許証発行にはコイン%2ld枚が必要です。 ", "发行驾照需要硬币%2ld枚。 "};
}  // namespace rscMessagesUTF8::nscVostCardEntry
