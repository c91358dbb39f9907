// The step makers. The steps of the menu and after-game folders are merged into the tree
// separately; each maker below that still answers null names the step that is not there yet.
#include "game/sequence/FlowSteps.h"

namespace flow_steps {

// Not in the tree yet: the new card sequence (seqCreateCard).
cSequence* makeCreateCard(cJobDesc*) { return nullptr; }
// Not in the tree yet: the start menu (seqStartMenu).
cSequence* makeStartMenu(cJobDesc*) { return nullptr; }
// Not in the tree yet: the previous event report (seqPrevEventResult).
cSequence* makePrevEventResult() { return nullptr; }
// Not in the tree yet: the status view (seqUserCheck).
cSequence* makeUserCheck(cJobDesc*) { return nullptr; }
// Not in the tree yet: the data update (seqUserUpdate).
cSequence* makeUserUpdate(cJobDesc*) { return nullptr; }
// Not in the tree yet: the interim card issue (seqIssueInterimCard).
cSequence* makeIssueInterimCard() { return nullptr; }
// Not in the tree yet: the user exit (seqUserExit).
cSequence* makeUserExit(cJobDesc*) { return nullptr; }
// Not in the tree yet: the race photo (seqScreenShot).
cSequence* makeScreenShot() { return nullptr; }
// Not in the tree yet: the event sticker (seqEventSticker).
cSequence* makeEventSticker() { return nullptr; }
// Not in the tree yet: the event stamp card (seqEventStamp).
cSequence* makeEventStamp() { return nullptr; }
// Not in the tree yet: the card frame select (seqMyFrame).
cSequence* makeMyFrame() { return nullptr; }

}  // namespace flow_steps
