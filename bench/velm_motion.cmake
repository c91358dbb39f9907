# The game's motion modules beside their peer in one run: 1,000 leaves, each running a chain of
# eight motion modules (fixed rotate, scale and translate, fixed and growing shear, the needle
# rotate, the position and the cursor grid) through the kit's exec window every frame, against
# a plain loop of the same matrix products.
if(TARGET game)
  vantor_bench(velm_motion_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/velm_motion_bench.cpp
    DEPENDS game velkwriter
  )
endif()
