# kit2d: the kit core's units (runtime and base object, trunk data format, sprites and draw
# attributes, camera resource, text table, module server, the engine binding, the resource pack,
# the data instance, the light server, the refusal lines).
list(APPEND KIT2D_SOURCES
  velk_base.cpp
  velk_data_format.cpp
  velk_data_format_solve.cpp
  velk_sprite.cpp
  velk_mom_lib.cpp
  VelostraCameraResource.cpp
  DastelTextTable.cpp
  ZuvoVelostraSystem.cpp
  ZuvoVelostraSystem_text.cpp
  ZuvoVelostraSystem_performance.cpp
  velk_resource.cpp
  velk_report.cpp
  velk_data_instance.cpp
  velk_data_instance_load.cpp
  velk_data_instance_resource.cpp
  velk_light_server.cpp
)

# The trunk, its branches and leaves, the module base and the module services.
list(APPEND KIT2D_SOURCES
  velk_std_def.cpp
  velk_record_list.cpp
  velk_mom_lib_services.cpp
  velk_mom_base.cpp
  velk_trunk.cpp
  velk_trunk_branch.cpp
  velk_branch.cpp
  velk_branch_emit.cpp
  velk_branch_walk.cpp
  velk_branch_draw.cpp
  velk_leaf.cpp
  velk_leaf_draw.cpp
)
