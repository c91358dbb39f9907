# kit2d/render: the kit's render layer over the engine (scene environments and kit cameras,
# render containers and deferred deletion, immediate primitives, 3D objects and resources,
# screen queries, current-matrix calls, particle billboards). It draws only through engine
# primitives, trees, the engine's matrix stack and its blend state: no GL call of its own.
list(APPEND KIT2D_SOURCES
  render/xol_container.cpp
  render/xol_env.cpp
  render/xol_env_camera.cpp
  render/xol_camera.cpp
  render/xol_prim_low.cpp
  render/xol_object3d.cpp
  render/xol_screen.cpp
  render/xol_matrix.cpp
  render/kf_particle_billboard.cpp
  render/kf_particle_billboard_draw.cpp
  render/xol_light.cpp
)
