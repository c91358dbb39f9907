# Fuzz target of the car combiners' strip assembly: fuzzed bytes describe a group of shapes
# (vertices, indices, primitives) that are checked and chained. Its seed corpus holds sound
# groups of one and two shapes and groups with ranges and runs past their buffers. The
# assembly needs only the engine's value types, so the target builds its one unit itself.
if(TARGET engine)
  vantor_fuzzer(carmodel_strip_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/carmodel_strip_fuzz.cpp ${PROJECT_SOURCE_DIR}/game/carmodel/CombinedStrip.cpp
    DEPENDS engine
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/carmodel_strip_fuzz)
endif()
