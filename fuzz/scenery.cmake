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
# The path objects: model-index texts through the indexer and its lookups, vertex records
# through the gallery's and the trees' placements. Seeds from the scenery tests (PathObjectCorpus,
# with VANTOR_WRITE_GAME_CORPUS=1) and the data tree's model-index and vertex path files.
if(TARGET game)
  vantor_fuzzer(scenery_path_objects_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scenery_path_objects_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/scenery_path_objects_fuzz)
endif()
