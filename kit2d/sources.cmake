# kit2d: the kit core's units (runtime and base object, trunk data format, sprites and draw
# attributes, camera resource, text table, module server; the engine binding's and the data
# instance's switches).
list(APPEND KIT2D_SOURCES
  velk_base.cpp
  velk_data_format.cpp
  velk_data_format_solve.cpp
  velk_sprite.cpp
  velk_mom_lib.cpp
  VelostraCameraResource.cpp
  DastelTextTable.cpp
  ZuvoVelostraSystem.cpp
  velk_data_instance.cpp
)
