# Fuzz targets of the framework's two expanders, LZSS and LZW. Their seed corpora are written
# by the kormelin test CompressionCorpus.SeedsExpandAsTheReferenceSays when
# KORMELIN_LZ_CORPUS_DIR names the corpus folder.
if(TARGET kormelin)
  foreach(method lzss lzw)
    vantor_fuzzer(kormelin_${method}_fuzzer
      SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kormelin_${method}_fuzzer.cpp
      DEPENDS kormelin
      CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/kormelin_${method}_fuzzer)
  endforeach()
endif()
