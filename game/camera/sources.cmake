# game/camera: the camera base and its channels, the camera interface with its application
# entry, blends, the controllable camera, the car cameras (chase, in-car, around the car), the
# race-start camera, the spline calculator, and the developers' cameras (path, mouse-steered,
# multi-view, viewer and orbit), the replay-camera sets (library LibRepCam), and the race
# director with its shot modes and its live-view form.
list(APPEND GAME_SOURCES
  camera/AppModule_cameras.cpp
  camera/Camera.cpp
  camera/CameraChannel.cpp
  camera/CameraInterface.cpp
  camera/CarCameras.cpp
  camera/InterpolateCamera.cpp
  camera/LibRepCam.cpp
  camera/LibRepCamEval.cpp
  camera/LiveCamera.cpp
  camera/PathCamera.cpp
  camera/RinCamera.cpp
  camera/SplineCalculator.cpp
  camera/StartCamera.cpp
  camera/SuperPlayCamera.cpp
  camera/SuperPlayFrame.cpp
  camera/SuperPlayModes.cpp
  camera/ViewerCamera.cpp
  camera/XsiCamera.cpp
)
