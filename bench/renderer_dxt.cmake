# The renderer's DXT5 block compressor over a seeded 1024 x 1024 picture, beside libsquish's
# range fit (the independent encoder, linked by the benchmark only), with both errors.
if(TARGET game)
  vantor_bench(renderer_dxt_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/renderer_dxt_bench.cpp
    DEPENDS game squish
  )
endif()
