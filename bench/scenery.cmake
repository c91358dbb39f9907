# The roadside trees' draw with its visibility tables beside a brute-force pass over every tree,
# and the model-block lookup beside a linear scan of the blocks.
if(TARGET game)
  vantor_bench(scenery_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scenery_bench.cpp
    DEPENDS game
  )
endif()
