# The game utilities: the LZW stage of cGIFImage::compress on an 800 x 600 picture beside
# giflib's encoder on the same index map (with the whole compress reported), and the path
# searches of a frame (8 cars x 10 queries of searchPoint and searchPointByArc on a 3,000-point
# path). giflib is the benchmark's peer only.
if(TARGET game)
  find_package(GIF REQUIRED)
  vantor_bench(game_util_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_util_bench.cpp
    DEPENDS game coursewriter GIF::GIF
  )
endif()
