// The matching selects' shared steps.
#include "game/battle/MatchingSteps.h"

#include "game/app/GameSession.h"
#include "game/app/Sequence.h"
#include "game/battle/BattleScreens.h"
#include "game/network/MatchInterface.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/Config.h"
#include "game/util/System.h"

namespace battle {

// Answers the questions the matching selects ask while they search, report a failed search or
// announce a challenger. The functions keep no state of their own: they read the session, the
// dialog, the banner and the caller's fields, and the step functions are to be called again until
// they report an end.
cMatchInterface* matchInterface() {
  const cGameSession* s = cGameSession::_pInstance;
  return s != nullptr ? dynamic_cast<cMatchInterface*>(s->pMatchInterface) : nullptr;
}

bool isIncomingMatch() {
  const cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->isIncomingMatch();
}

bool isGiveUpSearch() {
  const cConfig* c = cSystem::getConfig();
  // A missing configuration counts as giving up.
  return c == nullptr || c->bMatchingSearch;
}

SEARCH_STEP searchStep() {
  // Tested first, so a dialog that has closed ends the search step even if the match is no longer
  // incoming by then.
  if (isDialogClosed()) return kSEARCH_FOUND;
  if (!isIncomingMatch()) return kSEARCH_GOING;
  if (!isDialogOpen()) return kSEARCH_FOUND;  // no dialog to close
  closeDialog();
  return kSEARCH_CLOSING;
}

bool searchRanOut() {
  closeDialog();
  if (isGiveUpSearch()) return true;
  seqcommon::playCue("select_a");
  return false;
}

bool notFoundStep(cSequence& select, bool& challenger, int32_t deadline, int32_t foundPhase, int32_t endPhase) {
  if (select.bPhaseChanged) {
    showDialog(rscDialogMessagesUTF8::notfound_publicbattle);
    challenger = false;
    return false;
  }
  // Latched in the caller's variable, so a match that goes away while the dialog is closing still
  // leads to foundPhase.
  if (isIncomingMatch()) challenger = true;
  const bool over = challenger || seqcommon::isTimeReached(deadline);
  if (isDialogOpen()) {
    if (over) closeDialog();
    return false;
  }
  if (!isDialogClosed() && !over) return false;  // no dialog: the same limits
  if (challenger || isIncomingMatch()) {
    select.setPhase(foundPhase);
    return true;
  }
  select.slResult = 2;
  select.setPhase(endPhase);
  return false;
}

void showChallengerBanner() {
  cVostNewChallenger* b = banner();
  if (b != nullptr && b->slState != cVostNewChallenger::kSHOWN) b->show(-1);
  topBarSystemWait();
}

bool challengerBannerStep(int32_t deadline) {
  if (isBannerIdle()) {
    seqcommon::playCue("rival_found");
    return true;
  }
  cVostNewChallenger* b = banner();
  // The kCLOSING test keeps later ticks from calling close again; the step still returns false
  // until the banner is idle.
  if (seqcommon::isTimeReached(deadline) && b != nullptr && b->slState != cVostNewChallenger::kCLOSING) b->close();
  return false;
}

}  // namespace battle
