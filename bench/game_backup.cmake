# The cabinet's battery-backed memory: cBackup::update (the three regions, the bookkeeping in
# both copies, each flushed by the stand-in) as the main thread calls it, beside plain device
# writes of the same bytes, with the mean and 99th percentile against a 60 Hz frame.
if(TARGET game)
  vantor_bench(game_backup_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_backup_bench.cpp
    DEPENDS game
  )
endif()
