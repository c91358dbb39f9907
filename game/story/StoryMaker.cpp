// The story's maker, installed into the flow's race-mode table for the whole program.
#include "game/story/StoryMaker.h"

#include "game/sequence/seam/RaceModes.h"
#include "game/story/SeqStoryMode.h"

namespace story {

cSequence* makeStoryMode(uint32_t flags) { return new seqStoryMode(flags); }

namespace {

struct Installer {
  Installer() { race_modes::installStory(&makeStoryMode); }
};
const Installer g_installer;

}  // namespace

}  // namespace story
