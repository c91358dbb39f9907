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
# The data tree's list (files/Manifest.h): its text parsed, then, when taken, its entries looked
# up and checked against bytes. The seeds are lists as mkmanifest writes them and damaged ones.
if(TARGET files)
  vantor_fuzzer(files_manifest_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/files_manifest_fuzz.cpp
    DEPENDS files
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/files_manifest_fuzz)
endif()
