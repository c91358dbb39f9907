# The counter and text modules beside their peers in one run: _velmFiTDraw2's exec and draw of a
# cached 40-character text (no relayout) against _sFiTFont::putByWideString of the same text
# under the same transform, and a ten-digit _velmCounterDraw2 drawn per frame against a plain
# loop that reserves and writes the same 20 quads (digits and shadows) and queues them.
if(TARGET game AND TARGET mkvelostra_maker)
  vantor_bench(velm_text_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/velm_text_bench.cpp
    DEPENDS game velkwriter mkvelostra_maker mkscenedb_maker mkanimation_maker peluwriter ddswriter
  )
endif()
