# Fuzz target of the file library's archive directory reader: an archive image parsed in
# memory and the same bytes opened as an archive file, then every path of its tree looked up
# and every member read through its accessor. The seed corpus is written by the files test
# ArchiveCorpus.SeedsMatchTheFormatWriter when GORLAN_WRITE_CORPUS=1.
if(TARGET files)
  vantor_fuzzer(files_archive
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/files_archive_fuzz.cpp
    DEPENDS files
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/files_archive)
endif()
