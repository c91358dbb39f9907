# Fuzz target of the outline-font markup parser (engine/font/fit): a text and a small table of
# string variables holding markup through _sFiTFontStringParser::getNext until the end. Seeds:
# the texts of the parser's test table (engine/tests/OutlineTextParserTest.cpp) with and
# without a table, in each encoding.
if(TARGET engine)
  vantor_fuzzer(engine_fonts_markup
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_fonts_markup_fuzz.cpp
    DEPENDS engine
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/engine_fonts_markup)
endif()
