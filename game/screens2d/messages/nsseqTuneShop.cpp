// The tuning and parts shop's texts: the transmission names, the purchase questions' titles,
// the stock warning and the closing messages.
#include "game/screens2d/messages/VostMessages.h"

namespace rscMessagesUTF8::nsseqTuneShop {
const sMsgOne automatic = {"オートマチックトランスミッション ", "自动 "};
const sMsgOne manual = {"マニュアルトランスミッション ", "手动 "};
const sMsgOne transChange = {"換装しますか？ ", "是否更换？ "};
const sMsgOne colorChange = {"変更しますか？ ", "是否变更？ "};
const sMsgOne partsOut0 = {"　　　　　　$x[24]装着中のパーツは廃棄されます$x ", "　　　　　　$x[24]装备中的零件被丢弃了。$x "};
const sMsgOne partsOut1 = {"$x[14]廃棄しない場合はNOを選択し、Vantor.NETでストッカーを整理してください。$x ", "未定義 "};
const sMsgOne exitShopTimeUp = {"チューニングショップは閉店の時間となりました。ご利用ありがとうございました。 ",
                                "已经到了改装商店的关门时间。感谢惠顾。 "};
const sMsgOne exitShop = {"ご利用ありがとうございました。 ", "感谢惠顾。 "};
}  // namespace rscMessagesUTF8::nsseqTuneShop
