/*
 * Holds the Japanese and Chinese texts, in that order, that the sticker phases of
 * seqPrevEventResult pass to openDialog() and to the single sticker panel.
 */
#include "game/sequence/menu/SeqPrevEventResultTexts.h"

namespace rscDialogMessagesUTF8 {

// Each language has six places for text, and null fills the unused ones.
const sDialogMsg recent_event_aborted = {
    3,
    true,
    {"イベント中止のお知らせ ", "$x[20]　　　　　　　　 参加したイベントは、中止になりました。$x ",
     "$x[20]　　　　　　参加者全員が、イベントステッカー獲得となります。$x ", nullptr, nullptr, nullptr},
    {"活动终止公告 ", "您参加的活动，已经终止。 ", "所有参加者都可以获得活动贴纸。 ", nullptr, nullptr, nullptr},
};

const sDialogMsg sticker_selected = {
    4,
    true,
    {"ステッカーを獲得しました ", "プレイ終了時に、今回搭乗する車に貼られます。 ", nullptr, nullptr, nullptr, nullptr},
    {"获得贴纸 ", "在游戏结束时，可贴在这次搭乘的车辆上。 ", nullptr, nullptr, nullptr, nullptr},
};

}  // namespace rscDialogMessagesUTF8

namespace rscMessagesUTF8::nsseqPrevEventResult {

const sMsgOne sticker = {"イベントステッカー ", "活动贴纸 "};
// The leading wide spaces are part of the text and set its indent.
const sMsgOne getSticker0 = {"　　　　　　　　　　　　　ステッカーを獲得しました！ ", "　　　　　　　　　　　　　获得贴纸！ "};
const sMsgOne getSticker1 = {"　　　　　　　　　　　　　プレイ終了時に、今回搭乗する車に貼られます。 ",
                             "　　　　　　　　　　　　　在游戏结束时，可贴在这次搭乘的车辆上。 "};

}  // namespace rscMessagesUTF8::nsseqPrevEventResult
