# Fuzz targets of the renderer's readers of outside bytes: the shader drivers' include files
# and compiled programs (the define lines of an include, and a compiled file read back and
# its samplers moved onto fixed units), and the DDS file (header, image, the tile copy and
# the BMP rewrite). Their seed corpora are written by the renderer tests (RendererCorpus, with
# VANTOR_WRITE_RENDERER_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(renderer_shader_code_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/renderer_shader_code_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/renderer_shader_code_fuzz)
  vantor_fuzzer(renderer_dds_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/renderer_dds_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/renderer_dds_fuzz)
endif()
# The renderer settings file and the command line's "-renderer" option; seeds are the data
# tree's renderer.ini and written edge cases (corpus/game_renderer_config).
if(TARGET game)
  vantor_fuzzer(game_renderer_config_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_renderer_config_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_renderer_config)
endif()
# The loading service: TGA images and raw bytes read through the asynchronous resources.
if(TARGET game)
  vantor_fuzzer(game_resource_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_resource_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_resource_fuzz)
endif()
