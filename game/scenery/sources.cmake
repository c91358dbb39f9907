# game/scenery: course scenery along the course path: the path-event tracks and the tone
# adjuster (library SerialPathEvent, "peo" files), and the shader-configuration sets with their
# blender (library SerialShaderConfig).
list(APPEND GAME_SOURCES
  scenery/SerialPathEvent.cpp
  scenery/SerialShaderConfig.cpp
  scenery/ToneEditor.cpp
  scenery/ToneEditor_rules.cpp
)
