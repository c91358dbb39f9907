# game/devtools: the developer tools: the renderer debugger (its object, pages, frame update and
# drawing, the creator it installs for the renderer), its texture controls, the cube-map
# development view, the viewer light and the developer files they write; the 3D gizmos (the
# node tree, its kinds, the camera rig and the renderer's gizmo root); and the editors of car
# colour chips, of the shader drivers' constants and of a course's shader configurations; the car
# and course panels of the developer viewers (car viewer controls, camera editor, shop data check,
# parts list builder, check-box list and car selector, course viewer and course select).
list(APPEND GAME_SOURCES
  devtools/3DUINode.cpp
  devtools/Axis3DUI.cpp
  devtools/Camera3DUI.cpp
  devtools/CameraEdit.cpp
  devtools/Capsule3DUI.cpp
  devtools/CarPartsShopDataCheckController.cpp
  devtools/CarViewerController.cpp
  devtools/CheckBoxListUI.cpp
  devtools/ColorChipEditor.cpp
  devtools/CubeDevelopment.cpp
  devtools/DevText.cpp
  devtools/DeveloperFile.cpp
  devtools/Draggable3DUI.cpp
  devtools/GizmoRoot.cpp
  devtools/Null3DUI.cpp
  devtools/PartsID.cpp
  devtools/PartsListBuilder.cpp
  devtools/RendererDebugger.cpp
  devtools/RendererDebugger_layout.cpp
  devtools/RendererDebugger_settings.cpp
  devtools/RendererDebugger_update.cpp
  devtools/ShaderConfigBlenderEditor.cpp
  devtools/ShaderConfigEditor.cpp
  devtools/SimpleCarSelector.cpp
  devtools/SimpleCourseSelect.cpp
  devtools/SimpleCourseViewer.cpp
  devtools/Sphere3DUI.cpp
  devtools/TextureSelectorUI.cpp
  devtools/TextureUI.cpp
  devtools/Trans3DUI.cpp
  devtools/ViewerLight.cpp
)
