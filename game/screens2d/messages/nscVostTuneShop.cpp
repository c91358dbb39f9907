// The shop screen's captions, line forms and purchase reports.
#include "game/screens2d/messages/VostMessages.h"

namespace rscMessagesUTF8::nscVostTuneShop {
const sMsgOne cate_mission = {"ミッション ", "变速器 "};
const sMsgOne cate_color = {"カラー ", "车身涂装 "};
const sMsgOne top_maker = {"メーカー ", "厂商 "};
const sMsgOne top_parts = {"パーツ ", "零件 "};
// Takes one long argument in both languages: 3 gives "STEP-3 " and "第3步 ".
const sMsgOne step = {"STEP-%ld ", "第%ld步 "};
const sMsgOne sizeChange = {"$x[7]%s$x", "$x[7]%s$x"};
// This report, otherChange and buyParts each take one string, the name of the item, so the same
// argument fits whichever report is chosen.
const sMsgOne missionChange = {"%sに換装しました ", "%s 已更换 "};
const sMsgOne otherChange = {"%sに変更しました ", "%s 已变更 "};
const sMsgOne buyParts = {"%sを購入しました ", "%s 已购买 "};
const sMsgOne stockerIn = {"装着していたパーツはパーツストッカーに格納されます。 ", "未定義 "};
const sMsgOne longMaker = {"NORTHERN CROSS RACING DEVELOPMENT", "NORTHERN CROSS RACING DEVELOPMENT"};
}  // namespace rscMessagesUTF8::nscVostTuneShop
