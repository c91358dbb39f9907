# The player car on the data tree's circuit: one frame of the driving model (tick) with the
# frame's nine road queries, against the 16.67 ms frame; and init with the reference path read
# and analysed, against its 20 ms budget.
if(TARGET game)
  vantor_bench(carsim_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/carsim_bench.cpp
    DEPENDS game coursewriter
  )
endif()
