# Fuzz target of the parts textures' drawing: fuzzed cell layouts, numbers and blocks drawn from
# a fuzzed TGA sheet (cTGAImage's memory form) into plate and sticker sized buffers. Its seed
# corpus holds small 32-bit and 24-bit sheets, a run-length one and a cut one. The drawing needs
# only the TGA reader and the engine's file layer, so the target builds those units itself.
if(TARGET engine AND TARGET files)
  vantor_fuzzer(carmodel_plate_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/carmodel_plate_fuzz.cpp ${PROJECT_SOURCE_DIR}/game/carmodel/PartsTextureDraw.cpp
            ${PROJECT_SOURCE_DIR}/game/util/TGAImage.cpp ${PROJECT_SOURCE_DIR}/game/util/FileUtil.cpp
    DEPENDS engine files
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/carmodel_plate_fuzz)
endif()
