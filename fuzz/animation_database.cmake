# Fuzz target of the animation files: any bytes through kormelin::Serializer::
# deserializeFromMemory with the animation library linked; a database root is evaluated
# everywhere, copied and released, then loaded through the registry and played on the lit
# square's scene trees (bound by name, by order, mirrored, by table; copied). Its seed corpus
# (the data tree's animations, damaged records, and databases whose names, same-name indexes
# and counts disagree with the trees) is written by the animation tests
# (AnimSchemaCorpus.Seeds, with VANTOR_WRITE_ANIMATION_CORPUS=1).
if(TARGET animation)
  vantor_fuzzer(animation_database
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/animation_database_fuzz.cpp
    DEPENDS animation mkscenedb_maker
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/animation_database)
endif()
