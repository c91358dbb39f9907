# Fuzz target of what the car builder, the car combiners and the texture combiner read of a
# car part's scene database, without GL: the database read from fuzzed bytes, its locator
# bones, every shape's CPU view checked, the valid ones chained by both assemblies (per vertex
# description and positions only), and the texture combiner's pieces and UV boxes over every
# shape. Its seed corpus holds the data tree's car files (tools/mkscenedb --cars), the sticker
# model, the test quad and a course piece of several shapes.
if(TARGET game)
  vantor_fuzzer(carmodel_scene_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/carmodel_scene_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/carmodel_scene_fuzz)
endif()
