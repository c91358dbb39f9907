# The game's draw modules beside their peer in one run: 1,000 quads of cells of a 256-texel
# texture, each under its own transform, through the quad batch (cMomPrimitive::beginPrimitive,
# addPrimitive, endPrimitive) against a plain loop that reserves the same packet with
# _sPrimitive::setup and writes the same vertices (corners, transform, cell coordinates).
if(TARGET game)
  vantor_bench(velm_draw_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/velm_draw_bench.cpp
    DEPENDS game
  )
endif()
