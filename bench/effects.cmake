# The race effects' tyre marks: a frame of eight sliding wheels and the strip of twelve full
# long-lived marks, beside a plain loop writing the same vertices from a flat rib array; and the
# effect manager's frame for two cars on the data tree's circuit, beside the particle executor
# alone fed the same seeds.
if(TARGET game)
  vantor_bench(effects_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/effects_bench.cpp
    DEPENDS game gametables particlewriter coursewriter
  )
endif()
