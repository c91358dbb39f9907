// The ending player installed as the game flow's: the story ending reaches it through the flow
// seam.
#include "game/attract/EndingPlayer.h"
#include "game/sequence/seam/FlowSequences.h"

namespace {

class cEndingPlayerSeam final : public flow_sequences::iEndingPlayer {
public:
  void initialize() override { player_.initialize(); }
  void tick() override { player_.tick(); }
  void draw() override { player_.draw(); }
  bool isTitleEnd() const override { return player_.isTitleEnd(); }
  void terminate() override { player_.terminate(); }

private:
  cEndingPlayer player_;
};

flow_sequences::iEndingPlayer* makeEndingPlayer() { return new cEndingPlayerSeam(); }

struct Installer {
  Installer() { flow_sequences::installEndingPlayer(&makeEndingPlayer); }
};
const Installer g_installer;

}  // namespace
