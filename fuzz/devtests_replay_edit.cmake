# Fuzz target of the replay-camera editor's ghost reading: the ghost list's header read, the
# ghost reader, the status range and the region search on the circuit's path. Seeds: the data
# tree's ghosts (cut to a few hundred frames) and the editor's older-form ghost, rebuilt by the
# editor's tests (ReplayEditCorpus, with VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(devtests_replay_edit_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devtests_replay_edit_fuzz.cpp
    DEPENDS game coursewriter
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/devtests_replay_edit_fuzz)
endif()
