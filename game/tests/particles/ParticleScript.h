// A scripted particle scene for the golden trace and the hand-over tests: sparks, smoke,
// roadside debris and rain under a fixed camera, with a live field of two plane sets (a
// ground and a wall) copied into the snapshot every frame, fed by a seeded emission script,
// and run through a task executor's update (0) and chain (1) tasks in the particle system's
// frame order, inline or on a pool worker. After every frame's chain the particle arrays and
// strip vertices of all four kinds are hashed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/particles/ForceField.h"
#include "game/particles/RainParticles.h"
#include "game/particles/SmokeParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/particles/WaysideParticles.h"

namespace particle_test {

class ScriptedParticles {
public:
  ScriptedParticles();
  ~ScriptedParticles();
  ScriptedParticles(const ScriptedParticles&) = delete;
  ScriptedParticles& operator=(const ScriptedParticles&) = delete;

  // The seeds of one frame (main thread only).
  void emit(int frame);
  // The synchronisation point's streaming: every kind's seeds into particles, then dropped.
  void stream();
  // The snapshot of the live field, taken before the update task is signalled.
  void snapshot();
  // The two tasks' work.
  static void onUpdate(void* self);
  static void onChain(void* self);
  // The particle arrays, counters and valid vertices of the four kinds.
  uint64_t hash() const;

  cSparkParticles spark;
  cSmokeParticles smoke;
  cWaysideParticles wayside;
  cRainParticles rain;
  cForceField live;
  cForceField snapshotField;
  _sCamera camera;
  _sScreenCoord viewport;
  _sSerial::_sVector3d light;

private:
  float random();  // [0, 1) from the script's own seeded source
  uint32_t ulRandom = 0x2545F491u;
};

// Runs frames of the script through a task executor, inline (its job never started) or on a
// pool worker, and gives each frame's hash; seen (when given) looks at the scene after each
// frame's chain, while no task runs.
std::vector<uint64_t> runScript(int frames, bool onPool,
                                const std::function<void(const ScriptedParticles&, int)>& seen = nullptr);

}  // namespace particle_test
