# Fuzz targets of the cut-scene readers: packs, cut packs with their tracks, preload lists and
# caption files (the first byte choosing), compiled scenario scripts run for every scene name,
# and the rival's line files with their conditions. Their seed corpora are written by the
# character tests (DemoCorpus, with VANTOR_WRITE_GAME_CORPUS=1) from the data tree's writer.
if(TARGET game)
  vantor_fuzzer(game_demo_pack_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_demo_pack_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_demo_pack_fuzz)
  vantor_fuzzer(game_demo_scenario_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_demo_scenario_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_demo_scenario_fuzz)
  vantor_fuzzer(game_monologue_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_monologue_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_monologue_fuzz)
  vantor_fuzzer(game_demo_balloon_caption_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_demo_balloon_caption_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_demo_balloon_caption_fuzz)
  vantor_fuzzer(game_demo_loose_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_demo_loose_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_demo_loose_fuzz)
endif()
