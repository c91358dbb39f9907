# game/util/ui: the developer GUI's controls and their text printer. A library of its own
# (game_ui) above the game library, since its printer draws through the game renderer's shader
# presets while game/util itself never reaches the renderer.
set(GAME_UI_SOURCES
  util/ui/UIControl.cpp
  util/ui/UIInterface.cpp
)
