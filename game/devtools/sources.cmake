# game/devtools: the developer tools; so far the renderer debugger (its object, pages, frame
# update and drawing, the creator it installs for the renderer), its texture controls, the
# cube-map development view, the viewer light and the developer files they write.
list(APPEND GAME_SOURCES
  devtools/CubeDevelopment.cpp
  devtools/DeveloperFile.cpp
  devtools/RendererDebugger.cpp
  devtools/RendererDebugger_layout.cpp
  devtools/RendererDebugger_settings.cpp
  devtools/RendererDebugger_update.cpp
  devtools/TextureSelectorUI.cpp
  devtools/TextureUI.cpp
  devtools/ViewerLight.cpp
)
