// The mode screen's waiting notes, event banner captions and appendix.
#include "game/screens2d/messages/VostMessages.h"

namespace rscMessagesUTF8::nscVostGameMode {
// In Japanese, net, vs and event differ only in the mode the player is moved to once an opponent
// is found.
const sMsgOne net = {"対戦相手が見つかりしだい、全国対戦モードに移ります。 ", "未定義 "};
const sMsgOne vs = {"対戦相手が見つかりしだい、店内対戦モードに移ります。 ", "当找到对手时，会自动进入对战。 "};
const sMsgOne event = {"対戦相手が見つかりしだい、走り屋イベントモードに移ります。 ", "未定義 "};
const sMsgOne eventScore = {"イベントスコア ", "活动成绩 "};
const sMsgOne eventBest = {"イベント自己ベスト ", "活动个人最佳成绩 "};
const sMsgOne border = {"予選通過ボーダー ", "未定義"};
const sMsgOne sticker = {"ステッカー ", "贴纸 "};
const sMsgOne sticker3 = {"ステッカー(獲得時ひとつを選択) ", "贴纸(获取时只能选择一张) "};
// The limit of one stamp a day is stated only as text here.
const sMsgOne note0 = {"参加すると、イベントスタンプが押されます。（一日一個まで） ", "参加的话，即可获得活动的印章。(每天最多一个) "};
// A single space, not an empty string, so the line still has a character.
const sMsgOne note1 = {" ", " "};
}  // namespace rscMessagesUTF8::nscVostGameMode
