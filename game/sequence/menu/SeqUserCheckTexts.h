// The texts of the card contents screen: the settings' explanations (two lines per item),
// the profile's win counts, the past events' rank and scope texts and the settings hint, as
// {Japanese, Chinese} pairs; the printf forms take the number where their "%" fields stand.
#pragma once

#include "game/screens2d/VostMsg.h"

namespace rscMessagesUTF8::nsseqUserCheck {
// configMsg(2n) and configMsg(2n + 1) explain item n.
extern const sMsgOne configMsg0, configMsg1, configMsg2, configMsg3, configMsg4, configMsg5, configMsg6;
extern const sMsgOne configMsg7, configMsg8, configMsg9, configMsg10, configMsg11, configMsg12, configMsg13;
extern const sMsgOne configEdit;
extern const sMsgOne winCount;         // "%5ld"
extern const sMsgOne winningCount;     // "%5ld"
extern const sMsgOne winningCountMAX;  // "%5ld"
extern const sMsgOne isAwarded;        // size
extern const sMsgOne rank1;            // size
extern const sMsgOne rankTop10;        // size, rank
extern const sMsgOne rankTop100;       // size, rank
extern const sMsgOne rankTop1000;      // size, rank
extern const sMsgOne rankIn;           // size, rank
extern const sMsgOne battleCount;      // "%5ld"
extern const sMsgOne battleWinCount;   // "%5ld"
extern const sMsgOne battleLoseCount;  // "%5ld"
extern const sMsgOne eventScaleBig;
extern const sMsgOne eventScale;
}  // namespace rscMessagesUTF8::nsseqUserCheck
