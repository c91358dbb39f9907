# engine/font: bitmap fonts. The font pair and the library _sFontDef (zirn_font_database), the
# glyph look-up (zirn_font_glyph), and the engine's form of the glyph pages installed for the
# text library (zirn_font_pages); the bitmap-font manager (zirn_font_manager, its frame in
# _draw, its one call into the scene managers through seam/), the text object (zirn_font) and
# the text box (zirn_font_textbox).
list(APPEND ENGINE_SOURCES
  font/zirn_font_database.cpp
  font/zirn_font_glyph.cpp
  font/zirn_font_pages.cpp
  font/zirn_font_manager.cpp
  font/zirn_font_manager_draw.cpp
  font/zirn_font.cpp
  font/zirn_font_draw.cpp
  font/zirn_font_textbox.cpp
  font/zirn_font_textbox_layout.cpp
  font/zirn_font_textbox_draw.cpp
  font/zirn_fix_draw.cpp
)
