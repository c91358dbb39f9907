# The in-race display beside its peer in one run: one race frame's pack work (the race's
# values moved into both blocks and the meter, their ticks with every setter, the wrong-way
# hand-over) on a started display against the same values written straight into the modules'
# blocks.
if(TARGET game)
  vantor_bench(race_screens_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/race_screens_bench.cpp
    DEPENDS game velkwriter mkvelostra_maker mkscenedb_maker mkanimation_maker peluwriter ddswriter
  )
endif()
