// The message records of the card and entry sequences' dialogs (the shared message dialog,
// cVostMessageDialog::set): display kind, gray-out flag, then the Japanese and the Chinese title
// and five lines, null where a line is empty. The cabinet's language picks one set when the
// dialog is filled. Blanks, ideographic spaces and the outline-font markup ("$x[..]", "$t",
// "$p") belong to the texts.
#pragma once

#include "game/screens2d/VostMessageDialog.h"

namespace rscDialogMessagesUTF8 {

extern const sDialogMsg accessing_checking;
extern const sDialogMsg closing_nocardplay;
extern const sDialogMsg networkerr;
extern const sDialogMsg cheat_account_ban_warning;
extern const sDialogMsg cheat_account_ban_applied;
extern const sDialogMsg waiting_for_event_result;

}  // namespace rscDialogMessagesUTF8
