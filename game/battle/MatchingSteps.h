// What the in-store and the network matching selects do the same way: the session's match
// interface and its incoming challenger, the search dialog's ladder, the search running out,
// the not-found wait for a late challenger and where it leads, and the challenger's banner.
// Each select keeps its own entry, its time limits and what a found opponent leads to.
//
// Main thread only.
#pragma once

#include <cstdint>

class cMatchInterface;
class cSequence;

namespace battle {

// The session's match interface (null without a session or one of the match kind).
cMatchInterface* matchInterface();
// A challenger's match is coming in.
bool isIncomingMatch();
// A search that runs out gives up (the setting; also without settings).
bool isGiveUpSearch();

enum SEARCH_STEP : int32_t {
  kSEARCH_GOING = 0,    // nobody yet
  kSEARCH_CLOSING = 1,  // a challenger came in: its dialog is closing
  kSEARCH_FOUND = 2,    // the opponent is found
};
// One tick of the search dialog after it was shown: found when someone closed the dialog, or a
// challenger's match comes in with no dialog open; with the dialog open that challenger closes
// it first.
SEARCH_STEP searchStep();
// The search ran out: its dialog closed; true when the select gives up, else the not-found cue
// and the select goes on to wait for a late challenger.
bool searchRanOut();

// One tick of the select's not-found wait up to the deadline: entering (the select's phase
// changed) shows the not-found dialog and clears the challenger flag; a challenger (kept in the
// flag) or the deadline closes the dialog, and once it is closed (or there is none) the wait
// ends: a challenger come after all sets `foundPhase` (true: the select sets up what that phase
// needs), else the result 2 (nobody came) and `endPhase`.
bool notFoundStep(cSequence& select, bool& challenger, int32_t deadline, int32_t foundPhase, int32_t endPhase);

// The challenger's banner shown (unless it already shows) and the bar's system wait.
void showChallengerBanner();
// One tick of the banner: true once it is idle again (with the "rival_found" cue); at the
// deadline a shown banner closes.
bool challengerBannerStep(int32_t deadline);

}  // namespace battle
