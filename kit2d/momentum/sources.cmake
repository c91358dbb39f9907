# kit2d/momentum: the kit's modules, one unit per module class, and the module table the engine
# binding registers them from (velm_module_table.h).
list(APPEND KIT2D_SOURCES
  momentum/velm_text_box.cpp
)
