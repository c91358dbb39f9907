# The font scaler's reader of FiT and FiT1K images: open a font from memory and rasterise
# every glyph through the stem-hint scaler and both scan converters.
if(TARGET fontscaler)
  vantor_fuzzer(fontscaler_font_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/fontscaler_font_fuzzer.cpp
    DEPENDS fontscaler
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/fontscaler_font_fuzzer
  )
endif()
