# Fuzz targets of the cabinet library's readers: the board settings file and the system
# records on the backup devices. Their seed corpora are written by the cabinet tests
# (CorpusTest, with VANTOR_WRITE_CABINET_CORPUS=1).
if(TARGET cabinet)
  vantor_fuzzer(cabinet_settings
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cabinet_settings_fuzz.cpp
    DEPENDS cabinet
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/cabinet_settings)
  vantor_fuzzer(cabinet_records
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cabinet_records_fuzz.cpp
    DEPENDS cabinet
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/cabinet_records)
endif()
