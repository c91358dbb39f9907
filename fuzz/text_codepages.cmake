# Fuzz targets of the text library's code pages, one per conversion direction. Their seed
# corpora are written by tools/codepages/make_corpus.py.
if(TARGET text)
  foreach(direction sjis utf8 euc ucs2)
    vantor_fuzzer(text_codepages_${direction}
      SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/text_codepages_${direction}_fuzz.cpp
      DEPENDS text
      CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/text_codepages_${direction})
  endforeach()
endif()
