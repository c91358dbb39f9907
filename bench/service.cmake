# The service client's body packing beside zlib on the same bytes in one run: the
# authentication body packed on the client's own pool (deflate and Base64) against compress2,
# and a packed reply checked (Base64 and inflate) against uncompress.
if(TARGET service)
  vantor_bench(service_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/service_bench.cpp
    DEPENDS service
  )
endif()
