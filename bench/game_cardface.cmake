# Card face, avatars and team stickers: cUserTeamSticker::setup of a three-line sticker, with
# the font builder's sample face and with mkfit's six sticker fonts, beside the text library's
# rasteriser drawing the same glyphs of the same fonts at the same sizes (budget 3x), and
# buildAvatar of seven items over a frame from the data tree's avatar files beside the 16.67 ms
# of a frame (ranking screens build ten; budget 5 ms), in one run each, the ratio as a counter.
if(TARGET game AND TARGET fontscaler_font_builder AND TARGET mkavatar_maker AND TARGET mkfit_maker)
  vantor_bench(game_cardface_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_cardface_bench.cpp
    DEPENDS game fontscaler_font_builder mkavatar_maker mkfit_maker
  )
endif()
