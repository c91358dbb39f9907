# The cost of a frame of the whole program, on a display (llvmpipe under Xvfb) with the data
# tree of tools/mkdata.sh: an attract screen, the race test tool's race with both cars, their
# effects and the race display, and the story result screen, each as the main thread's CPU
# time of the program's frame beside a replay of the same frame's recorded GL calls alone
# (goal: at most 1.3 times the replay); the race's load (course, cars, screens) beside reading
# the bytes it read plainly into memory (goal: at most 2 times); the race's frame time and the
# peak resident memory as counters.
if(TARGET engine AND TARGET game)
  vantor_bench(frame_cost_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/frame_cost_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/GlFrameRecorder.cpp
      ${PROJECT_SOURCE_DIR}/game/util/GameHooks.cpp ${PROJECT_SOURCE_DIR}/game/attract/FlowMakers.cpp
    DEPENDS engine game ${CMAKE_DL_LIBS}
  )
  if(TARGET frame_cost_bench)
    target_compile_definitions(frame_cost_bench PRIVATE VANTOR_DATATREE_MADE_DIR="${CMAKE_BINARY_DIR}/datatree-made")
  endif()
endif()
