// The texts of the previous event report: the cancellation notice and the sticker-taken
// dialog (message dialog records), and the single sticker panel's caption and two lines.
#pragma once

#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostMsg.h"

namespace rscDialogMessagesUTF8 {
extern const sDialogMsg recent_event_aborted;
extern const sDialogMsg sticker_selected;
}  // namespace rscDialogMessagesUTF8

namespace rscMessagesUTF8::nsseqPrevEventResult {
extern const sMsgOne sticker;
extern const sMsgOne getSticker0;
extern const sMsgOne getSticker1;
}  // namespace rscMessagesUTF8::nsseqPrevEventResult
