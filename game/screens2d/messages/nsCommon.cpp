// Weather and time-of-day words shared by the screens.
#include "game/screens2d/messages/VostMessages.h"

namespace rscMessagesUTF8::nsCommon {
const sMsgOne rainy = {"雨 ", "雨 "};
const sMsgOne sunny = {"晴れ ", "晴 "};
const sMsgOne night = {"夜 ", "夜 "};
const sMsgOne noon = {"昼 ", "昼 "};
const sMsgOne MT = {"MT", " 手动 "};
const sMsgOne AT = {"AT", " 自动 "};
}  // namespace rscMessagesUTF8::nsCommon
