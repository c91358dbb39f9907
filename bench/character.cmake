# The driver character's expression change on the data tree's character (the blend of each
# blend target's range, its upload, the outline refresh of the blended face) beside a plain
# loop that interpolates the same vertices into a flat buffer and writes the same outline
# vectors from it (goal: at most 1.5x).
if(TARGET game AND TARGET mkcharacter_maker)
  vantor_bench(character_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/character_bench.cpp
    DEPENDS game mkcharacter_maker mkscenedb_maker
  )
endif()
