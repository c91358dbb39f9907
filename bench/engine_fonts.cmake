# The text box's putText of a 512-character marked-up Japanese text with line breaking, beside
# the bitmap-font text's plain put of the same characters, in one run on one font.
if(TARGET engine)
  vantor_bench(engine_fonts_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_fonts.cpp
    DEPENDS engine
  )
endif()
