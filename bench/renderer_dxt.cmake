# The renderer's DXT5 block compressor over a seeded 1024 x 1024 picture, beside libsquish's
# range fit (the independent encoder, linked by the benchmark only), with both errors.
# libsquish runs its image loop on OpenMP threads; the benchmark holds it to one (omp.h).
if(VANTOR_BENCH AND TARGET game)
  find_package(OpenMP REQUIRED COMPONENTS CXX)
  vantor_bench(renderer_dxt_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/renderer_dxt_bench.cpp
    DEPENDS game squish OpenMP::OpenMP_CXX
  )
endif()
