// What the boot sequences reach the same way: the cabinet's bookkeeping and backup, the
// configuration's server-box and language settings, the force feedback, the shared message
// dialog and its "Initializing" message, the silencing of the application's players, the
// debug-text blink and the naming of a sequence. Main thread only.
#pragma once

#include <cstdint>

class cBookKeeping;
class cConfig;
class cFeedback;
class cSequence;
class cSequenceManager;
class cVostMessageDialog;
struct sDialogMsg;

namespace boot {

// Null without a cabinet system.
cBookKeeping* bookKeeping();
cConfig* config();
// Writes the backup memory (nothing without a cabinet system).
void backupUpdate();
cFeedback* feedback();
cSequenceManager* sequences();
// The cabinet runs on the store's server box (network play).
bool useServerBox();
// The cabinet's seat number (0 stand-alone).
int32_t seatNumber();
// The language setting picks the Chinese texts.
bool isChinese();

// The shared message dialog (null without the 2D layer or before it was created).
cVostMessageDialog* messageDialog();
// Shows the message in the shared dialog (set and start); nothing without one.
void showDialog(const sDialogMsg& message);
// Closes the shared dialog when it is open.
void closeDialog();
// The "Initializing" message of the start-up chain.
const sDialogMsg& initializingMessage();

// The application's three streamed players stopped and every one of its twenty cue players
// destroyed (the entry cleared). Nothing without an application or a sound service.
void silenceApplication();
// The application's music player stopped.
void silenceMusic();

// The game time (0 without a clock).
int32_t gameTime();
// The debug text's blink: bits 8 or 9 of the game time set.
bool isBlinkOn();
// Columns and rows of the overlay for the window: width / 16, height / 32.
int32_t fixColumns();
int32_t fixRows();

// Registers child under parent (the slot search not restarted unless restart); the handle.
int32_t startChild(cSequence& parent, cSequence* child, bool restart = false);

}  // namespace boot
