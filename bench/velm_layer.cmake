# The layer draw module beside its peer in one run: a stack of 32 layers, each with a motion
# timer (a turn, a slide and a growth) and a colour timer of its own, advanced and drawn by
# _velmLayerDraw2 (ExecCallingNow, DrawCallingNow) against a plain loop that advances the same
# timers and builds the same 32 quads with the same matrices and colours (each its own
# _sPrimitive, set up, written, transformed and queued).
if(TARGET game)
  vantor_bench(velm_layer_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/velm_layer_bench.cpp
    DEPENDS game velkwriter mkvelostra_maker mkscenedb_maker mkanimation_maker peluwriter ddswriter
  )
endif()
