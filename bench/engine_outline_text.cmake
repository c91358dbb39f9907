# The outline-font text object's put of 1,000 cached glyphs with colour markup beside the bare
# cache lookups of the same characters, and 500 kanji rasterised into the glyph cache beside
# FreeType's load and render of the same glyphs. FreeType is the yardstick of the benchmark
# only.
if(TARGET engine)
  find_package(Freetype REQUIRED)
  vantor_bench(engine_outline_text_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_outline_text.cpp
    DEPENDS engine)
  if(TARGET engine_outline_text_bench)
    target_link_libraries(engine_outline_text_bench PRIVATE Freetype::Freetype)
  endif()
endif()
