// The step makers of the menu and after-game folders.
#include "game/sequence/FlowSteps.h"

#include "game/sequence/aftergame/SeqEventStamp.h"
#include "game/sequence/aftergame/SeqEventSticker.h"
#include "game/sequence/aftergame/SeqMyFrame.h"
#include "game/sequence/aftergame/SeqScreenShot.h"
#include "game/sequence/aftergame/SeqUserExit.h"
#include "game/sequence/menu/SeqCreateCard.h"
#include "game/sequence/menu/SeqIssueInterimCard.h"
#include "game/sequence/menu/SeqPrevEventResult.h"
#include "game/sequence/menu/SeqStartMenu.h"
#include "game/sequence/menu/SeqUserCheck.h"
#include "game/sequence/menu/SeqUserUpdate.h"

namespace flow_steps {

// The makers hand out a new step as its base type and keep no pointer to it, so its lifetime is
// the receiver's concern. The job pointer goes to the constructor unchecked.
cSequence* makeCreateCard(cJobDesc* job) { return new seqCreateCard(job); }
cSequence* makeStartMenu(cJobDesc* job) { return new seqStartMenu(job); }
// Steps made without an argument get no job description. Giving one to such a step means changing
// the declaration in the header and the callers as well.
cSequence* makePrevEventResult() { return new seqPrevEventResult; }
cSequence* makeUserCheck(cJobDesc* job) { return new seqUserCheck(job); }
cSequence* makeUserUpdate(cJobDesc* job) { return new seqUserUpdate(job); }
cSequence* makeIssueInterimCard() { return new seqIssueInterimCard; }
cSequence* makeUserExit(cJobDesc* job) { return new seqUserExit(job); }
cSequence* makeScreenShot() { return new seqScreenShot; }
cSequence* makeEventSticker() { return new seqEventSticker; }
cSequence* makeEventStamp() { return new seqEventStamp; }
// To leave a step out, its maker returns nullptr here, and the dispatcher then takes the neutral
// path described in the header.
cSequence* makeMyFrame() { return new seqMyFrame; }

}  // namespace flow_steps
