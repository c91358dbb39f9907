# The platform layer's block copy against memcpy, and the thread library's pool against a
# plain standard-library job queue.
if(TARGET platform)
  vantor_bench(platform_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform_bench.cpp
    DEPENDS platform
  )
endif()
