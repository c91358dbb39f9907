# kit2d/math: the kit's maths layer (matrices, vectors and integer angles, the base and heap
# objects, chunk relocation, interpolation). It includes nothing else of the kit.
list(APPEND KIT2D_SOURCES
  math/qet_heap.cpp
  math/qet_matrix.cpp
  math/qet_matrix_rotate.cpp
  math/qet_chunk_adr.cpp
  math/qet_interpolation.cpp
  math/qet_interpolation_kb.cpp
)
