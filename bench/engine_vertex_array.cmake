# The vertex arrays: a 65,536-vertex PNCT array read through its object stream beside a decode
# by hand, and sized beside a value-initialising std::vector, each pair side by side with its ratio.
if(TARGET engine)
  vantor_bench(engine_vertex_array_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_vertex_array.cpp
    DEPENDS engine
  )
endif()
