# The loading service: 64 scene databases through a storage stepped by 10 ms a frame against
# the synchronous loop over the same files.
if(VANTOR_BENCH AND TARGET game)
  vantor_bench(game_resource_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_resource_bench.cpp
    DEPENDS game mkscenedb_maker
  )
endif()
