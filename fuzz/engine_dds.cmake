# Fuzz target of the DDS header reader (engine/scene/zirn_dds.h), in both of its layouts: a
# whole file laid out for the embedded upload, and its first 128 bytes for the separate one.
# Its seed corpus is written by the engine tests (DdsCorpus.Seeds, with
# VANTOR_WRITE_DDS_CORPUS=1) with the DDS writer of tools/ddswriter.
if(TARGET engine)
  vantor_fuzzer(engine_dds
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_dds_fuzz.cpp
    DEPENDS engine
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/engine_dds)
endif()
