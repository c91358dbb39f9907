# game/scenery: course scenery along the course path: the path-event tracks and the tone
# adjuster (library SerialPathEvent, "peo" files), and the shader-configuration sets with their
# blender (library SerialShaderConfig); the objects placed along vertex paths (spectator
# galleries, roadside trees with their billboard batches) and the model-block indexer.
list(APPEND GAME_SOURCES
  scenery/PathGalleryObject.cpp
  scenery/PathIndexer.cpp
  scenery/PathObject.cpp
  scenery/PathTreeObjectEx.cpp
  scenery/PathTreeObjectEx_draw.cpp
  scenery/Quards.cpp
  scenery/SerialPathEvent.cpp
  scenery/SerialShaderConfig.cpp
  scenery/ToneEditor.cpp
  scenery/ToneEditor_rules.cpp
)
