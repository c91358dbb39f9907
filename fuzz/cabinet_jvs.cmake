# Fuzz target of the JVS frame decoder and the reply reader behind it. Its seed corpus is
# written by the cabinet tests (JvsCorpusTest, with VANTOR_WRITE_JVS_CORPUS=1) from the frame
# encoder and the simulated node's answers.
if(TARGET cabinet)
  vantor_fuzzer(cabinet_jvs
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cabinet_jvs_fuzz.cpp
    DEPENDS cabinet
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/cabinet_jvs)
endif()
