# Scene trees: the per-frame update of a 100-bone tree against a plain loop of the same matrix
# products. Needs no display.
if(TARGET engine)
  vantor_bench(engine_tree_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_tree.cpp
    DEPENDS engine
  )
endif()
