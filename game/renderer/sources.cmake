# game/renderer: the game's renderer (its first pieces), the shader driver framework, the
# renderer utilities and the DXT and DDS tools; its direct GL calls live in opengl/.
list(APPEND GAME_SOURCES
  renderer/DDSFile.cpp
  renderer/DXTBlock.cpp
  renderer/Renderer.cpp
  renderer/RendererUtility.cpp
  renderer/ShaderDriver.cpp
  renderer/ShaderDriver_compile.cpp
  renderer/ShaderDriverManager.cpp
  renderer/ShaderPreset.cpp
  renderer/ShaderState.cpp
  renderer/ShaderUtility.cpp
  renderer/ShaderUtility_material.cpp
  renderer/opengl/ClearScreen.cpp
  renderer/opengl/DynamicVBO_gl.cpp
  renderer/opengl/RendererUtility_gl.cpp
  renderer/opengl/ShaderState_gl.cpp
  renderer/opengl/ShaderUtility_gl.cpp
)
