# Fuzz target of what the car builder and the combiners read of a car part's scene database:
# the reading without GL, the locator bones and both pure assemblies over every shape. Its
# seed corpus holds the data tree's car files (tools/mkscenedb --cars).
if(TARGET game)
  vantor_fuzzer(carmodel_scene_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/carmodel_scene_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/carmodel_scene_fuzz)
endif()
