# The binary object stream: writing and reading 100,000 small objects (five streams of
# 20,000, the most a stream's 16-bit ids allow being 22,766), and the stream's CRC-32 against
# zlib's crc32 on 16 MiB (another polynomial, the same work).
if(TARGET kormelin)
  find_package(ZLIB REQUIRED)
  vantor_bench(kormelin_objstream_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kormelin_objstream_bench.cpp
    DEPENDS kormelin kormelin_stream_schema ZLIB::ZLIB)
endif()
