# Fuzz target of the backup device's journal reader (a single-copy write cut short). Seeds: a
# whole journal, a torn one and one whose write lies beyond the device.
if(TARGET cabinet)
  vantor_fuzzer(cabinet_journal
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cabinet_journal_fuzz.cpp
    DEPENDS cabinet
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/cabinet_journal)
endif()
