// The tuning shop's purchase question with the stock warning (its two lines are the shop's).
#include "game/screens2d/messages/DialogMessages.h"

namespace rscDialogMessagesUTF8 {

const sDialogMsg purchase = {
    14,
    true,
    {"購入しますか？ ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"是否购买? ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace rscDialogMessagesUTF8
