# The course objects' visibility tables: the sample point search over 10,000 sample points
# beside a plain nearest-point scan, and loading a table file beside reading the same file
# with fread.
if(TARGET game)
  vantor_bench(course_objects_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/course_objects_bench.cpp
    DEPENDS game
  )
endif()
