# The 2D kit beside its peers in one run: the module server's look-up of the 154 kit and game
# module ids in a random order against std::unordered_map::find of the same ids, and solving
# a writer image of 50,000 pointer fields (header checks, POF0 walk, record-graph walk)
# against a plain pass that bounds-checks the same 50,000 stored offsets; 2,000 quads through
# the render layer's texture-vertex call (groups of 4 joined into one strip) against the same
# vertices transformed and written into a packet reserved with _sPrimitive::setup by a plain
# loop; one step of 4,096 particles against a plain loop evaluating the same closed-form
# position, size and colour; and attaching the data tree's demo pack to a data instance at once
# against loading its entries directly (the two databases' createFromMemory, a plain serializer
# for the text table and the camera; on a window: needs DISPLAY); and 100 frames of a trunk of
# 4 branches of 128 kind-8 leaves with three modules each that do nothing (exec and post-exec)
# against a plain loop doing the same matrix rebuilds, resets and virtual calls; and one frame of
# 10,000 leaves each running a translate, a rotate and a scale sine module against a plain loop
# applying the same three sines from the same parameters; and one exec and post-exec pass of
# 5,000 quad leaves each with a sine sender driving a UV set module against a plain loop
# computing the same sines and rectangle shifts.
if(TARGET kit2d)
  vantor_bench(kit2d_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kit2d_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/BenchShaderTree.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/kit2d_trunk_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/kit2d_module_bench.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/kit2d_sender_bench.cpp
    DEPENDS kit2d velkwriter mkvelostra_maker mkscenedb_maker mkanimation_maker shadergen
  )
endif()
