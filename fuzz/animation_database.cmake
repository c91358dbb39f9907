# Fuzz target of the animation files: any bytes through kormelin::Serializer::
# deserializeFromMemory with the animation library linked; a database root is evaluated
# everywhere, copied and released. Its seed corpus (the data tree's animations and damaged
# records) is written by the animation tests (AnimSchemaCorpus.Seeds, with
# VANTOR_WRITE_ANIMATION_CORPUS=1).
if(TARGET animation)
  vantor_fuzzer(animation_database
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/animation_database_fuzz.cpp
    DEPENDS animation
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/animation_database)
endif()
