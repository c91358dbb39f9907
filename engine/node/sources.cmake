# engine/node: the scene graph's nodes and trees (one tree per skeleton of a scene database).
list(APPEND ENGINE_SOURCES
  node/zirn_node.cpp
  node/zirn_scene_node.cpp
  node/zirn_model_node.cpp
  node/zirn_tree.cpp
  node/zirn_tree_edit.cpp
)
