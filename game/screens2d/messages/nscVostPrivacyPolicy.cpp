// The notice shown while a new player enters the name.
#include "game/screens2d/messages/VostMessages.h"

namespace rscMessagesUTF8::nscVostPrivacyPolicy {
const sMsgOne policy = {
    "入力される情報は、ランキング、プロフィール等の情報やリプレイ表示のため、ゲーム画面、当該ゲームに関するPCサイト、雑誌等の媒体で公開されます。 ",
    "所输入的内容将会在排名，人物资料等信息以及回放中出现，因此会在游戏画面，与该游戏相关PC网站，杂志等媒体上公开。 "};
}  // namespace rscMessagesUTF8::nscVostPrivacyPolicy
