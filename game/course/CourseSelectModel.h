// The course-select screens' small course models. cCourseSelectModelObj is one slot: a model
// object that loads its course model and the course's "select_cam" camera path itself.
// cCourseSelectModel keeps two slots, so that the next course loads in the background while
// the current one stays on screen, swaps them when the load completes, and mirrors the texture
// scroll of the course's scrolling materials when the course is run backward.
// cEasyCourseSelectModel adds the scene around it: its own camera on the renderer's sub-window
// manager, gliding along the camera path and back. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"
#include "game/course/CourseCondition.h"
#include "game/renderer/ModelObj.h"

class _sCamera;
class _sSceneManager;
namespace LibRepCam {
class cExecutor;
}

class cCourseSelectModelObj : public cEasyModelObj {
public:
  static constexpr uint32_t kEMPTY_ID = 0xFFFF00FFu;
  // Materials whose names hold it are left out of mirroring and of opacity changes.
  static const char* const _aszFixAlphaMat;  // "_lake_"
  static constexpr const char* kScrollShader = "scroll";
  static constexpr const char* kScrollParameter = "zuvoSA_scroll";
  static constexpr const char* kDebuggerLabel = "select_course";

  cCourseSelectModelObj() = default;
  ~cCourseSelectModelObj() override;

  void destroy() override;
  // The model file as a scene database and the camera file as binary data in one storage,
  // loading without waiting; pollLoading advances it and onLoadedResource finishes it.
  bool initialize(const char* modelFile, const char* cameraFile);
  using cEasyModelObj::initialize;
  // The model, then the camera path from the storage's first binary resource; false when the
  // model fails, there is no binary resource, or it holds no camera path.
  bool onLoadedResource(const tShaderOptions* options) override;
  // Mirrors (or restores) the scroll of the "scroll" materials; false before the model exists.
  bool setEnableFlipUV(bool flip);
  // Each transparent material's opacity: min(255, trunc(source opacity x factor)), 0 for a
  // negative factor.
  void setTransparency(float factor);

  // Course index in bits 0-7, 0xF in bits 16-19, direction in bits 28-31.
  uint32_t ulID = kEMPTY_ID;
  bool bFlipUV = false;
  LibRepCam::cExecutor* pExecutor = nullptr;
};

class cCourseSelectModel {
public:
  cCourseSelectModel();
  virtual ~cCourseSelectModel();
  cCourseSelectModel(const cCourseSelectModel&) = delete;
  cCourseSelectModel& operator=(const cCourseSelectModel&) = delete;

  virtual void initialize();
  virtual void destroy();
  virtual void request(unsigned long index, COURSE_DIRECTION_INDEX direction);
  void update();
  void draw(_sSceneManager* manager);

  // w = (index & 0xFF) | 0xF0000 | direction << 28.
  static uint32_t makeID(unsigned long index, COURSE_DIRECTION_INDEX direction);
  cCourseSelectModelObj* getCurrent() const { return pSlot[slCurrent]; }
  cCourseSelectModelObj* getHidden() const { return pSlot[1 - slCurrent]; }

  cCourseSelectModelObj* pSlot[2] = {nullptr, nullptr};
  _sSerial::_sMatrix34 m34World = _sSerial::_sMatrix34::unit;
  int32_t slCurrent = 0;
  bool bChanged = false;
  float fTransparency = 1.0f;

protected:
  void deleteSlots();
  // Starts loading the course in the slot; false when the course table has no such course.
  virtual bool startLoading(cCourseSelectModelObj* slot, uint32_t id);
};

class cEasyCourseSelectModel : private cCourseSelectModel {
public:
  static constexpr const char* kCameraUseName = "select_cam";

  cEasyCourseSelectModel() = default;
  ~cEasyCourseSelectModel() override;

  void initialize() override;
  void destroy() override;
  void request(unsigned long index, COURSE_DIRECTION_INDEX direction) override;
  void update();
  void draw();
  void beginScene();
  void endScene();
  // d = 1 - |1 - 2 t|, eased as d d (3 - 2 d): out along the path and back.
  static float pathParameter(float time);

  using cCourseSelectModel::bChanged;
  using cCourseSelectModel::fTransparency;
  using cCourseSelectModel::getCurrent;
  using cCourseSelectModel::getHidden;
  using cCourseSelectModel::m34World;
  using cCourseSelectModel::pSlot;
  using cCourseSelectModel::slCurrent;

  bool bClearColor = true;
  _sCamera* pCamera = nullptr;
  _sCamera* pSavedCamera = nullptr;
  float fTime = 0.0f;
};
