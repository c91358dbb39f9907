# Expansion speed of the framework's LZW and LZSS adapters beside zlib's inflate, on the same
# 16 MiB of mixed text and binary data. zlib serves only as the yardstick.
if(TARGET kormelin)
  find_package(ZLIB REQUIRED)
  vantor_bench(kormelin_streams_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kormelin_streams_bench.cpp
    DEPENDS kormelin ZLIB::ZLIB)
endif()
