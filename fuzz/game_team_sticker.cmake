# Fuzz target of the team sticker readers: the sticker text file, the stored description and
# the outline fonts the sticker renderer opens. Seeds: the data tree's sticker files, stored
# descriptions, the font builder's test fonts and two few-glyph cuts of mkfit's sticker faces
# (stroke glyphs of many contours).
if(TARGET game AND TARGET fontscaler_font_builder)
  vantor_fuzzer(game_team_sticker
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_team_sticker_fuzz.cpp
    DEPENDS game fontscaler_font_builder
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_team_sticker)
endif()
