# The render objects: a course object's frustum draw of 40 blocks of 50 models against a plain
# loop testing the same spheres and queueing the same models, and a render-node tree update
# against the plain loop of its matrix products.
if(TARGET game)
  vantor_bench(renderer_objects_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/renderer_objects_bench.cpp
    DEPENDS game
  )
endif()
