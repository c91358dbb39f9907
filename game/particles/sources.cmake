# game/particles: the particles of a race: the task executor that runs their update and chain
# on one pool worker, the force field with its per-car plane sets and vortices, the kinds' base,
# and the sparks, smoke, roadside debris and rain.
list(APPEND GAME_SOURCES
  particles/ForceField.cpp
  particles/Particles.cpp
  particles/Planes.cpp
  particles/RainParticles.cpp
  particles/SmokeParticles.cpp
  particles/SparkParticles.cpp
  particles/TaskExecutor.cpp
  particles/WaysideParticles.cpp
)
