# Fuzz target of the scene database's readers of outside bytes, without GL: the reading
# operation with a fresh serializer and its classification, the separate-image figures of what
# it read, and the staged load's header callback on the first 16 bytes. Its seed corpus is
# written by the engine tests (SceneDatabase.CorpusSeeds, with VANTOR_WRITE_SCHEMA_CORPUS=1).
if(TARGET engine)
  vantor_fuzzer(engine_scenedb
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_scenedb_fuzz.cpp
    DEPENDS engine
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/engine_scenedb)
endif()
