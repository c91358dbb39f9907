# engine/font: bitmap fonts. The font pair and the library _sFontDef (zirn_font_database), the
# glyph look-up (zirn_font_glyph), and the engine's form of the glyph pages installed for the
# text library (zirn_font_pages).
list(APPEND ENGINE_SOURCES
  font/zirn_font_database.cpp
  font/zirn_font_glyph.cpp
  font/zirn_font_pages.cpp
)
