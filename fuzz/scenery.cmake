# Fuzz target of the course scenery readers: tone-adjuster ("peo") and shader-configuration
# ("kbo") object streams, driven through the tone's and the blender's updates. Its seed corpus
# (a selector byte before each stream) is written by the scenery tests (SceneryCorpus, with
# VANTOR_WRITE_GAME_CORPUS=1) from the scenery writer.
if(TARGET game)
  vantor_fuzzer(scenery_tone_config_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scenery_tone_config_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/scenery_tone_config_fuzz)
endif()
