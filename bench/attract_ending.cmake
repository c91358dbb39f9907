# The story ending's staff roll: one tick of the ending player over the roll and the queueing of
# its visible lines' glyphs (IPA Gothic in slot 0 of the outline-font layer), beside a plain loop
# computing the same 278 line positions and corner alphas into an array.
if(TARGET game)
  vantor_bench(attract_ending_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/attract_ending_bench.cpp
    DEPENDS game)
endif()
