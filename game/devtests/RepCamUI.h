// cRepCamUI: the editing panel of the replay-camera editor. It owns one replay-camera set (a
// LibRepCam::cExecutor) of a course and direction, shows its cameras and their key frames in a
// "camera" tab of the renderer debugger, and the selected key as a camera gizmo in the 3D view
// with small spheres at the other keys' points. The developer creates and deletes cameras,
// adds, removes and retimes keys on a timeline, adjusts field of view, near distance and target
// tracing, drags the key's handles in 3D, and loads and saves the whole set as an object-stream
// file. draw, once a frame, handles the panel's input and draws the camera paths.
//
// Keys stay sorted by time: every change of a key's time goes through cCam::updateKey. The
// control tree is built also without the debugger (then it is attached to no window), so the
// panel's logic runs the same either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/zirn_vector3d.h"

class cBlinkTextUI;
class cButtonUI;
class cCamera3DUI;
class cCheckBoxUI;
class cCourse;
class cListBoxUI;
class cNull3DUI;
class cNullUI;
class cPaneUI;
class cSliderUI;
class cTabUI;
class cTextUI;
class cTrackerListUI;
class cTrackerUI;
class cViewerCamera;
class i3DUINode;
class iUIControl;

namespace LibRepCam {
class cCam;
class cExecutor;
class sFrame;
}  // namespace LibRepCam

class cRepCamUI {
public:
  static constexpr uint32_t kMessageMs = 2000;
  static constexpr float kSameTime = 1e-8f;  // squared key-time distance of "the same time"
  static constexpr float kEpsilon = 1.1920929e-7f;
  static constexpr float kDegree = 57.29578f;
  static constexpr float kRadian = 0.017453292f;
  static constexpr const char* kDefaultFileName = "repcam.kbo";
  static constexpr const char* kNoFile = "<no file loaded>";
  static constexpr unsigned long kCurrent = 0xffffffffUL;  // selectCamera / selectKey: keep

  cRepCamUI();
  ~cRepCamUI();
  cRepCamUI(const cRepCamUI&) = delete;
  cRepCamUI& operator=(const cRepCamUI&) = delete;

  void initialize(cViewerCamera* viewer);
  void destroy();
  void update() {}
  // A control appended to the root tab.
  void addChild(iUIControl* control);
  void addFileName(const char* name);
  void updateCamList();
  void updateKeyList();
  void selectCamera(unsigned long camera, unsigned long key);
  void selectKey(unsigned long key);
  LibRepCam::cCam* getCurrentCamera() const;
  LibRepCam::sFrame* getCurrentKey() const;
  // New keys with one reference for the caller.
  LibRepCam::sFrame* createKey() const;
  LibRepCam::sFrame* createInterportedKey(LibRepCam::cCam* camera, float time, const cCourse* course) const;
  bool loadCamera(unsigned long index);
  void unloadCamera();
  // The frame step; true when the selected camera changed or the camera list reports a change.
  bool draw(const cCourse* course);

  // ---- what the editor and the tests reach ----
  LibRepCam::cExecutor* getExecutor() const { return pExecutor; }
  cTabUI* getRoot() const { return pRoot; }
  cNullUI* getContainer() const { return pContainer; }
  cListBoxUI* getCameraList() const { return pCameraList; }
  cListBoxUI* getFileList() const { return pFileList; }
  cTrackerUI* getTimeLine() const { return pTimeLine; }
  cTrackerListUI* getKeyTimeline() const { return pKeyTimeline; }
  cPaneUI* getTimelinePane() const { return pTimelinePane; }
  cBlinkTextUI* getMessage() const { return pMessage; }
  cTextUI* getFileStatus() const { return pFileStatus; }
  cCamera3DUI* getCameraGizmo() const { return pCameraGizmo; }
  cNull3DUI* getMarkerGroup() const { return pMarkerGroup; }
  const std::vector<i3DUINode*>& getKeyMarkers() const { return vecMarker; }
  uint32_t getKeyMarkerKey(size_t marker) const { return vecMarkerKey[marker]; }
  cViewerCamera* getViewerCamera() const { return pViewer; }
  // The lines the last draw gave the line art for the selected camera's path.
  uint32_t getPathLineCount() const { return ulPathLines; }

  enum BUTTON { kCREATE, kDELETE, kSAVE, kLOAD, kADD_KEY, kADD_KEY_INTERPORTED, kREMOVE_KEY, kBUTTON_NUMBER };
  enum CHECK { kSHOW_PATH, kSHOW_POINT, kSHOW_INTERPORTED, kFIX_NEAR, kVERTICAL, kPLAY_AUTO, kCHECK_NUMBER };
  enum SLIDER { kFOV_Y, kNEAR, kTRACE_TARGET, kPLAY_VELOCITY, kVIEWER_FOV_Y, kVIEWER_NEAR, kSLIDER_NUMBER };
  cButtonUI* getButton(BUTTON id) const { return pButton[id]; }
  cCheckBoxUI* getCheckBox(CHECK id) const { return pCheck[id]; }
  cSliderUI* getSlider(SLIDER id) const { return pSlider[id]; }

private:
  void buildControls();
  void showMessage(const char* text, uint32_t colour);
  void setGizmoVisible(bool on);
  // The actions of the frame step; each returns after doing its work.
  void createCamera(const cCourse* course);
  void deleteCamera();
  void addKey(bool interported, const cCourse* course);
  void removeKey();
  void retimeKey();
  void save();
  void afterActions(const cCourse* course);
  void drawPath();
  void drawInterported(const cCourse* course);
  uint32_t cameraCount() const;

  cTabUI* pRoot = nullptr;
  cNullUI* pContainer = nullptr;
  cListBoxUI* pCameraList = nullptr;
  cListBoxUI* pFileList = nullptr;
  cButtonUI* pButton[kBUTTON_NUMBER] = {};
  cCheckBoxUI* pCheck[kCHECK_NUMBER] = {};
  cSliderUI* pSlider[kSLIDER_NUMBER] = {};
  cTrackerListUI* pKeyTimeline = nullptr;
  cPaneUI* pTimelinePane = nullptr;
  cTrackerUI* pTimeLine = nullptr;
  cBlinkTextUI* pMessage = nullptr;
  cTextUI* pFileStatus = nullptr;
  cCamera3DUI* pCameraGizmo = nullptr;
  cNull3DUI* pMarkerGroup = nullptr;
  std::vector<i3DUINode*> vecMarker;
  std::vector<uint32_t> vecMarkerKey;  // each marker's key index (its user index)
  LibRepCam::cExecutor* pExecutor = nullptr;
  cViewerCamera* pViewer = nullptr;
  uint32_t ulPathLines = 0;
};
