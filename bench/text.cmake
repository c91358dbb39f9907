# Benchmarks of the text library: code-page conversions against the C library's iconv.
if(TARGET text)
  vantor_bench(text_codepages_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/text_codepages_bench.cpp
    DEPENDS text)
endif()
