# Fuzz targets of the developer viewers' readers: the recorded camera clip, taken from the bytes
# and sampled into a camera before, at, inside and past its frames; the recorded car clip, taken
# from the bytes and sampled into a car state before, at, between and past its frames; and the
# operator parsers over a script line of up to 32 words, built in both modes, updated and
# deleted. Their seeds (clips of tools/clipwriter, the operators' example lines) are written by
# the demo-clip tests (DevviewersSeeds, with VANTOR_WRITE_GAME_CORPUS=1); the camera clip's first
# three seeds (a clip of 100 frames, a header claiming more frames than follow, a negative
# count) are kept as they were.
if(TARGET game)
  vantor_fuzzer(devviewers_camera_clip_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devviewers_camera_clip_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/devviewers_camera_clip_fuzz)
  vantor_fuzzer(devviewers_car_clip_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devviewers_car_clip_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/devviewers_car_clip_fuzz)
  vantor_fuzzer(devviewers_operators_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devviewers_operators_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/devviewers_operators_fuzz)
  # The card viewer's record file, every row formatted and edited; seeds: the six sample cards'
  # records (tools/mkcards) and a short file, written by the card viewer's tests.
  vantor_fuzzer(devviewers_card_image_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devviewers_card_image_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/devviewers_card_image_fuzz)
  # The demo script read from memory, every block run on the mixer's players and a demo camera;
  # the clip player's list read from a file. Seeds (the data tree's scripts and list, lines of
  # 510 and 511 characters, 33 words) are written by the demo-clip tests (DevviewersSeeds).
  vantor_fuzzer(devviewers_mix_script_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devviewers_mix_script_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/devviewers_mix_script_fuzz)
  vantor_fuzzer(devviewers_clip_list_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devviewers_clip_list_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/devviewers_clip_list_fuzz)
endif()
# The camera file of the car viewer and the car snapshot tool through the shared reader, from
# memory and from a file, into a viewer camera and a car state. Seeds: a written file, 47 bytes
# of one, an empty file.
if(TARGET game)
  vantor_fuzzer(devviewers_snapshot_camera_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devviewers_snapshot_camera_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/devviewers_snapshot_camera_fuzz)
endif()

# The particle bench's tyre-mark conversion in its memory form, output kept in memory; seeds: a
# 4 x 2 three-level 32-bit file, a 16-bit file, a cut head and a file cut inside its second level.
if(TARGET game)
  vantor_fuzzer(devviewers_tiremark_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devviewers_tiremark_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/devviewers_tiremark_fuzz)
endif()
