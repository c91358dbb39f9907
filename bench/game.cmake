# The game's utilities: a job's round trip through cJobThread beside tavlo::ThreadPool, and
# cSettingFile::load of a 20,000-line file beside a plain fgets/strchr loop over the same file.
if(TARGET game)
  vantor_bench(game_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_bench.cpp
    DEPENDS game
  )
endif()
