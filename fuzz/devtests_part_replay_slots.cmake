# Fuzz target of the part replay editor's slot file reading. Seeds: a saved file of four slots,
# one cut short and one with a steering value no recording makes, rebuilt by the editor's tests
# (PartReplayEditCorpus, with VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(devtests_part_replay_slots_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devtests_part_replay_slots_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/devtests_part_replay_slots_fuzz)
endif()
