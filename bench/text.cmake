# Benchmarks of the text library: code-page conversions against the C library's iconv.
if(TARGET text)
  vantor_bench(text_codepages_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/text_codepages_bench.cpp
    DEPENDS text)
endif()

# The whole glyph path, font file to grey bitmap, against FreeType's load and render. FreeType
# is the yardstick of the benchmark only.
if(TARGET text)
  find_package(Freetype REQUIRED)
  vantor_bench(text_glyph_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/text_glyph_bench.cpp
    DEPENDS text)
  if(TARGET text_glyph_bench)
    target_link_libraries(text_glyph_bench PRIVATE Freetype::Freetype)
  endif()
endif()
