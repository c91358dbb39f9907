# The game databases: prepare of the course, car and rival databases over the data tree's
# tables (tools/mkgamedata) beside reading the same files whole with fread, in one run, with
# the ratio as a counter.
if(TARGET game)
  vantor_bench(game_databases_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_databases_bench.cpp
    DEPENDS game gametables
  )
endif()
