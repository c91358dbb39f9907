// A fake game for the engine's tests: the three hooks log their calls and run what the test
// puts into them, and a recording scene seam logs the engine's calls into the scene code.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fake {

struct Game {
  std::function<void()> initialize;
  std::function<void()> execute;  // the game's frame
  std::function<void()> terminate;
};

extern Game g_game;
extern std::vector<std::string> g_log;

// Resets the engine, the input service, the overlay and the fake game.
void resetEngine();
// Installs the recording seam and sweep; failGraph makes initializeGraph fail as a missing
// display would.
void installRecordingSeam(bool failGraph = false);

}  // namespace fake
