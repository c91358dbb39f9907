# The road collision on the course writer's circuit scaled to about 20,000 triangles: road
# and wall queries along the centre path with warm caches, with the caches cleared before
# each query, and the peer, a brute-force scan of every triangle for the one under the point;
# and the 18 queries two cars make in a frame.
if(TARGET game)
  vantor_bench(course_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/course_bench.cpp
    DEPENDS game coursewriter
  )
endif()
