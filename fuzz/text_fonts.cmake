# Fuzz targets of the text library's font readers: a font database image through
# dastel::Database::createFromMemory, and an outline font image through
# dastel::fit::Font::loadFromMemory followed by rasterising a few glyphs. Their seed corpora
# are written by the text tests' corpus writer (text/tests/FontCorpusWriter.cpp).
if(TARGET text)
  foreach(reader database outline)
    vantor_fuzzer(text_fonts_${reader}
      SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/text_fonts_${reader}_fuzzer.cpp
      DEPENDS text
      CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/text_fonts_${reader})
  endforeach()
endif()
