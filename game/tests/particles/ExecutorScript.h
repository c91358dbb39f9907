// A scripted race for the particle executor: all eight kinds fed by an emission script that
// draws from the process's rand() (seeded with srand), under a camera that moves every frame,
// over a live field of two moving plane sets, with lamps that leave light trails and are cut
// and reset, insects under a lamp, a flare light that changes, and a few paused frames. Each
// frame is the race's: the scene draw plays the previous frame's callbacks (without graphics),
// the game frame emits and calls draw; with the job on a pool worker or inline (the update run
// before each draw as the photo-capture mode does). After each frame's chain has finished the
// particle arrays, loci and strips of every kind are hashed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class cParticleExecutor;

namespace particle_test {

// The hash of each of frames frames; seen (when given) looks at the executor after each
// frame's chain, while no task runs; drawn (when given) right after each draw, as the game's
// frame goes on while the chain may still run on the pool; lamps (when given) where the race's
// lamps ask for their trails, after the inline run's update and before the draw, while on the
// pool the update may still run.
std::vector<uint64_t> runExecutorScript(int frames, bool onPool,
                                        const std::function<void(const cParticleExecutor&, int)>& seen = nullptr,
                                        const std::function<void(const cParticleExecutor&, int)>& drawn = nullptr,
                                        const std::function<void(const cParticleExecutor&, int)>& lamps = nullptr);

}  // namespace particle_test
