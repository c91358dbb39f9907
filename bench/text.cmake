# Benchmarks of the text library: code-page conversions against the C library's iconv.
if(TARGET text)
  vantor_bench(text_codepages_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/text_codepages_bench.cpp
    DEPENDS text)
endif()

# The whole glyph path, font file to grey bitmap, against FreeType's load and render, over
# DejaVu Sans and over a FiT1K font of the same outlines beside a TrueType one (written by the
# project's FiT writer and the tests' TrueType builder). FreeType is the yardstick of the
# benchmark only, and reads the outlines the twin fonts are made of.
if(TARGET text AND TARGET fitwriter)
  find_package(Freetype REQUIRED)
  vantor_bench(text_glyph_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/text_glyph_bench.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/BenchTwinFonts.cpp
            ${PROJECT_SOURCE_DIR}/text/tests/TrueTypeBuilder.cpp
    DEPENDS text fitwriter)
  if(TARGET text_glyph_bench)
    target_link_libraries(text_glyph_bench PRIVATE Freetype::Freetype)
  endif()
endif()
