# game/renderer: the game's drawing; its direct GL calls live in opengl/.
list(APPEND GAME_SOURCES
  renderer/opengl/ClearScreen.cpp
  renderer/opengl/DynamicVBO_gl.cpp
)
