# Fuzz target of the shader text readers (engine/shader): the constant table's "#var" parse and
# the Cg layer's program scan. Seeds: the 25 default program sources (tools/mkshaders) and a
# "#var" line cut at every field.
if(TARGET engine)
  vantor_fuzzer(engine_shader_text_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_shader_text_fuzz.cpp
    DEPENDS engine
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/engine_shader_text_fuzz)
endif()
