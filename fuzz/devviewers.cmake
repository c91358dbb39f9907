# Fuzz target of the developer viewers' readers: the recorded camera clip, taken from the bytes
# and sampled into a camera before, at, inside and past its frames. Its seeds (a clip of 100
# frames, a header claiming more frames than follow, a negative count) are in the corpus.
if(TARGET game)
  vantor_fuzzer(devviewers_camera_clip_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devviewers_camera_clip_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/devviewers_camera_clip_fuzz)
endif()
