# The 2D layer beside its peers in one run: the manager's update over 256 live one-leaf
# effects against a plain loop of the same trunk runs; 10,000 counter setter calls over 100
# effects of 10 filed modules each against direct writes into the modules' blocks.
if(TARGET game)
  vantor_bench(vost_layer_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vost_layer_bench.cpp
    DEPENDS game velkwriter mkvelostra_maker mkscenedb_maker mkanimation_maker peluwriter ddswriter
  )
endif()
