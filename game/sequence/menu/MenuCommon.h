// What the menu and card-issue sequences reach the same way: the play's session, player data
// and player data manager, the top bar, guide and message dialog of the 2D layer, the credit
// manager, the bookkeeping with its backup write, and the card interface's job answers.
//
// Main thread only.
#pragma once

#include <cstdint>

class cBookKeeping;
class cCredit;
class cGameSession;
class cJobDesc;
class cPlayerData;
class cPlayerDataManager;
class cVostGuide;
class cVostMessageDialog;
class cVostTopBar;
struct sDialogMsg;

namespace menucommon {

cGameSession* session();
// The session player's data, or null.
cPlayerData* player();
cPlayerDataManager* dataManager();
cVostTopBar* topBar();
cVostGuide* guide();
cVostMessageDialog* dialog();
cCredit* credit();
// The bookkeeping of the backup memory, or null without a system.
cBookKeeping* bookKeeping();
// The backup memory written.
void writeBackup();

// The guide started (once) and set to the pattern.
void setGuide(int32_t pattern);
// The top bar's countdown started with its time-left panel.
void startCountdown(int32_t seconds, int32_t warnSeconds);
void systemWait();
bool isCountdownExpired();
// The countdown's warning cue, once per warning second.
void ringCountdown();

// The message dialog made, filled and opened; closed (once) / whether it has closed.
void openDialog(const sDialogMsg& msg);
void closeDialog();
bool isDialogClosed();

// Pressed-edge and held words of this frame (0 without an input).
uint32_t pressed();
uint32_t held();

// True once the job has ended (done).
bool isJobDone(const cJobDesc* job);
// True once a card job has ended: done, or refused by the card interface (the descriptor left
// idle with the interface failed), which would otherwise be waited for for ever.
bool isCardJobOver(const cJobDesc* job);
// The card interface reports the last job failed (also when there is none).
bool isCardFailed();
// The card interface's last error code.
int32_t cardErrorCode();

// The volume-table entry of a byte volume (0 without a sound kit).
int32_t volumeOf(int32_t volumeByte);
// The current music volume byte of the application (0 without one).
int32_t musicVolumeByte();

// Copies at most size - 1 bytes of text into the field and terminates it.
void copyText(char* field, uint32_t size, const char* text);

}  // namespace menucommon

class cVostCoinDialog;

namespace menucommon {

// The coin dialog made on first use, showing the coins (not below 0) with its pattern.
void showCoinDialog(cVostCoinDialog*& dialog, int32_t coins, int32_t pattern);
// The coin dialog hidden (kept for the next show).
void hideCoinDialog(cVostCoinDialog* dialog);
// The coin count of the credit manager (-1 without one).
int32_t coins();
// The coins still needed in that credit mode (not below 0; 0 without a credit manager).
int32_t coinsNeeded(int32_t mode);
// The credit manager in free play, or the price of that mode 0.
bool isFreeIssue(int32_t mode);
void setCreditMode(int32_t mode);

}  // namespace menucommon
