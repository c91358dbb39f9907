# The game's top: the sequence manager's frame over 256 sequences with empty handlers beside
# the same 256 x 3 virtual calls in three plain loops, and the primitive builder appending
# 100,000 position vertices beside a memcpy of the same bytes.
if(TARGET game)
  vantor_bench(game_app_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_app_bench.cpp
    DEPENDS game
  )
endif()
