# The race effects' tyre marks: a frame of eight sliding wheels and the strip of twelve full
# long-lived marks, beside a plain loop writing the same vertices from a flat rib array.
if(TARGET game)
  vantor_bench(effects_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/effects_bench.cpp
    DEPENDS game
  )
endif()
