# The read chain of memory images: a stream of 20,000 small objects, plain and under LZW,
# read through StreamChain::openImage beside the same chain built by hand (a memory stream,
# the adapter over it) for the same reader.
if(TARGET kormelin)
  vantor_bench(kormelin_chain_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kormelin_chain_bench.cpp
    DEPENDS kormelin kormelin_stream_schema)
endif()
