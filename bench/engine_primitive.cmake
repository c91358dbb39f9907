# Immediate primitives: a frame of 4,000 six-vertex primitives through _sPrimitive, the packets
# and drawVerticesUP, against a raw GL loop making the same calls with the same program (needs
# DISPLAY).
if(TARGET engine)
  vantor_bench(engine_primitive_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_primitive.cpp ${CMAKE_CURRENT_SOURCE_DIR}/BenchShaderTree.cpp
    DEPENDS engine shadergen
  )
endif()
