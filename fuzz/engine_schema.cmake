# Fuzz target of the scene database streams: the serializer's reading from memory with the
# engine library linked, so that every _sSerial class (the vertex arrays among them) can be
# built from a record. Its seed corpus is written by the engine tests
# (VertexArrayTest.SchemaCorpusHoldsTheVertexArraySeeds, with VANTOR_WRITE_SCHEMA_CORPUS=1).
if(TARGET engine)
  vantor_fuzzer(engine_schema
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_schema_fuzz.cpp
    DEPENDS engine
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/engine_schema)
endif()
