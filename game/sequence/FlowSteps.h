// The makers of the entry, menu and after-game steps the flow's dispatchers create: the new
// card, the start menu, the previous event report, the status view, the data update and the
// interim card issue (game/sequence/menu), the user exit, the race photo, the event sticker,
// the event stamp card and the card frame (game/sequence/race, game/sequence/aftergame). Every
// creation of one of these steps goes through this one file.
//
// A maker that answers null (a step left out) makes the dispatcher go on as the step's
// neutral result says (kPending* below), so the play still reaches its end. Main thread only.
#pragma once

#include <cstdint>

class cJobDesc;
class cSequence;

namespace flow_steps {

// The results a dispatcher takes for a step that could not be made.
constexpr int32_t kPendingCreateCardResult = 1;   // no card bought: play without card
constexpr int32_t kPendingStartMenuResult = 0;    // game start
constexpr int32_t kPendingUserUpdateResult = 0;   // data updated

cSequence* makeCreateCard(cJobDesc* job);
cSequence* makeStartMenu(cJobDesc* job);
cSequence* makePrevEventResult();
cSequence* makeUserCheck(cJobDesc* job);
cSequence* makeUserUpdate(cJobDesc* job);
cSequence* makeIssueInterimCard();
cSequence* makeUserExit(cJobDesc* job);
cSequence* makeScreenShot();
cSequence* makeEventSticker();
cSequence* makeEventStamp();
cSequence* makeMyFrame();

}  // namespace flow_steps
