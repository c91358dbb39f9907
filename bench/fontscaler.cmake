# The font scaler's greyscale rasteriser beside FreeType's smooth rasteriser on the same
# outlines. FreeType is the yardstick of the benchmark only; the scaler does not use it.
if(TARGET fontscaler)
  find_package(Freetype REQUIRED)
  vantor_bench(fontscaler_bench
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/fontscaler_bench.cpp
    DEPENDS fontscaler fontscaler_freetype_outline
  )
  if(TARGET fontscaler_bench)
    target_link_libraries(fontscaler_bench PRIVATE Freetype::Freetype)
  endif()
endif()
