# engine/font/fit: outline-font text. The markup parser (zirn_fit_font_string_parser), the glyph
# cache of a font slot (zirn_fit_font_cache, its GL pages in opengl/), the manager of the slots
# (zirn_fit_font_manager) and the text object with its layout (zirn_fit_font, zirn_fit_font_put).
list(APPEND ENGINE_SOURCES
  font/fit/zirn_fit_font_string_parser.cpp
  font/fit/zirn_fit_font_cache.cpp
  font/fit/opengl/zirn_fit_font_cache_gl.cpp
  font/fit/zirn_fit_font_manager.cpp
  font/fit/zirn_fit_font.cpp
  font/fit/zirn_fit_font_put.cpp
)
