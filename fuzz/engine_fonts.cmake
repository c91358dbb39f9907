# Fuzz target of the bitmap fonts' readers of outside bytes, without GL: a font image through
# dastel::Database::createFromMemory with the engine's glyph page form installed (its pages a
# scene database, read in one pass), and text bytes with a variable table through the text
# box's markup expansion and layout on a font whose glyphs have no images. Its seed corpus is
# written by the engine tests (BitmapTextDatabase.CorpusSeeds) and the data-tree test (the
# tree's two fonts), with VANTOR_WRITE_FONT_CORPUS=1.
if(TARGET engine)
  vantor_fuzzer(engine_fonts_bitmap
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_fonts_bitmap_fuzz.cpp
    DEPENDS engine
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/engine_fonts_bitmap)
endif()
