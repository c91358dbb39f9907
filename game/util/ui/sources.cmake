# game/util/ui: the developer GUI's controls, their key table and their text printer. The
# printer draws through the game renderer's shader presets, and the renderer's terminate step
# deletes the printer and key table; so the folder builds into the game library with the
# renderer, while game/util itself never reaches the renderer.
list(APPEND GAME_SOURCES
  util/ui/SimpleButton.cpp
  util/ui/UIBasicControls.cpp
  util/ui/UIContainers.cpp
  util/ui/UIControl.cpp
  util/ui/UIControl_local.cpp
  util/ui/UIFix.cpp
  util/ui/UIInterface.cpp
  util/ui/UIScrollBar.cpp
  util/ui/UISlider.cpp
  util/ui/UITextBox.cpp
)
