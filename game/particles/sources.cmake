# game/particles: the particles of a race: the task executor that runs their update and chain
# on one pool worker, the force field with its per-car plane sets and vortices, the kinds' base,
# the sparks, smoke, roadside debris and rain, the night kinds (light trails with their loci,
# heat shimmer, lens flare, insects), the particle executor that owns them all, and the particle
# configuration (schema library LibParticle) with its developer editor.
list(APPEND GAME_SOURCES
  particles/ForceField.cpp
  particles/InsectParticles.cpp
  particles/LensFlareParticles.cpp
  particles/LibParticle.cpp
  particles/LibParticleDefaults.cpp
  particles/LibParticleRepair.cpp
  particles/LightLocus.cpp
  particles/LightLocusPoints.cpp
  particles/LightParticles.cpp
  particles/ParticleConfigEditor.cpp
  particles/ParticleConfigEditor_build.cpp
  particles/ParticleExecutor.cpp
  particles/ParticleExecutor_frame.cpp
  particles/Particles.cpp
  particles/Planes.cpp
  particles/RainParticles.cpp
  particles/ShimmerParticles.cpp
  particles/SmokeParticles.cpp
  particles/SparkParticles.cpp
  particles/TaskExecutor.cpp
  particles/WaysideParticles.cpp
)
