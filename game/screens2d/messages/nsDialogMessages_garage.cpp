/*
 * Words the garage and shop dialogs: discarding a car, going to the tuning shop, buying and
 * leaving. The question reject has two outcomes, rejected for a discarded car and discardreject
 * for one that is kept.
 */
#include "game/screens2d/messages/DialogMessages.h"

namespace rscDialogMessagesUTF8 {

const sDialogMsg reject = {
    15,
    true,
    {"この車を廃棄しますか？ ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"丢弃这辆车吗？ ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg rejected = {
    1,
    false,
    {"車を廃棄しました ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"车辆已被丢弃 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg discardreject = {
    1,
    false,
    {"廃棄を取りやめました ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"取消丢弃 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The second slot is a single space and not nullptr, so a count of non-null slots gives two lines
// in both languages.
const sDialogMsg exec_partsshop = {
    14,
    true,
    {"$x[30]チューニングショップに行きますか？$x ", " ", nullptr, nullptr, nullptr, nullptr},
    {"是否前往车辆改装商店？ ", " ", nullptr, nullptr, nullptr, nullptr},
};

// Has the same texts as purchase but 15 instead of 14 as its number.
const sDialogMsg purchase_short = {
    15,
    true,
    {"購入しますか？ ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"是否购买? ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg exitshop_wide = {
    4,
    true,
    {"チューニングパーツの購入を終了します ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"改装零件购买结束 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace rscDialogMessagesUTF8
