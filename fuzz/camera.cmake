# Fuzz target of the replay-camera set reader: object streams whose root may be a set, driven
# through track choice, evaluation, loading and key refits. Its seed corpus is written by the
# camera tests (ReplayCameraCorpus, with VANTOR_WRITE_GAME_CORPUS=1) from the set writer.
if(TARGET game)
  vantor_fuzzer(camera_replay_set_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/camera_replay_set_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/camera_replay_set_fuzz)
endif()
