# Fuzz target of the scene-database schema's streams: any bytes through
# kormelin::Serializer::deserializeFromMemory with the engine library linked, so that every
# _sSerial class can be built from them. Its seed corpus is written by the engine tests
# (SchemaStream.CorpusSeeds and VertexArrayTest.SchemaCorpusHoldsTheVertexArraySeeds, with
# VANTOR_WRITE_SCHEMA_CORPUS=1); a class added to the schema adds its seeds there.
if(TARGET engine)
  vantor_fuzzer(engine_schema
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_schema_fuzz.cpp
    DEPENDS engine
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/engine_schema)
endif()
