# Fuzz target of the team sticker readers: the sticker text file, the stored description and
# the outline fonts the sticker renderer opens. Seeds: the data tree's sticker files, stored
# descriptions, and the font builder's test fonts.
if(TARGET game AND TARGET fontscaler_font_builder)
  vantor_fuzzer(game_team_sticker
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_team_sticker_fuzz.cpp
    DEPENDS game fontscaler_font_builder
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_team_sticker)
endif()
