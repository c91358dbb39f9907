// The garage's texts: the panel's tuning steps and battle wins, the shop names and the two lines
// of the tuning-shop question.
#include "game/screens2d/messages/VostMessages.h"

namespace rscMessagesUTF8::nsseqGarage {
const sMsgOne step = {"STEP-%1d ", "第%ld步 "};
const sMsgOne normal = {"NORMAL ", "普通 "};
const sMsgOne battleScoreEXP = {"%10d勝 ", "%10d胜 "};
const sMsgOne functional = {"(機能系)", "(功能系)"};
const sMsgOne accessory = {"(用品系)", "(物品系)"};
const sMsgOne aero = {"(エアロ系)", "(低风阻系)"};
const sMsgOne shopOpen = {"現在、チューニングショップ%sがオープンしています。 ", "现在车辆改装商店%s正在营业中"};
const sMsgOne shopNo = {"ゲームモード選択に進みます。 ", "前往游戏模式选择界面。 "};
}  // namespace rscMessagesUTF8::nsseqGarage
