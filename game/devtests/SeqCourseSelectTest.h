// seqCourseSelectTest: the time-attack course-select screen with its 3-D course model on the
// main screen, and a sub window over it that previews the course-select camera of the current
// course (its "select_cam" replay camera, edited in the replay camera key editor). Up and down
// step through the courses, start turns the direction round; "play auto" flips the camera along
// its time line and back. Started by the developer menu's mode 23 (no row of its list).
#pragma once

#include <cstdint>

#include "engine/math/zirn_color.h"
#include "engine/math/zirn_matrix34.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/app/Sequence.h"

class _sCamera;
class cCheckBoxUI;
class cCourseSelectModel;
class cRepCamUI;
class cVostCourseSelectTA;
namespace LibRepCam {
class sFrame;
}  // namespace LibRepCam

class seqCourseSelectTest : public cSequence {
public:
  // The scene managers MAIN and SUB_WINDOW.
  static constexpr unsigned long kMainSceneManager = 10;
  static constexpr unsigned long kSubWindowSceneManager = 8;
  static constexpr uint32_t kMainClearColor = 0xE6404080u;
  // The sub window within its 962 x 768 target.
  static constexpr int32_t kSubX = 0, kSubY = 112, kSubWidth = 724, kSubHeight = 592;
  static constexpr int32_t kTargetWidth = 962, kTargetHeight = 768;
  // Keys of the game input's pressed word, tested in this order.
  static constexpr uint32_t kKEY_UP = 0x2000u;
  static constexpr uint32_t kKEY_DOWN = 0x4000u;
  static constexpr uint32_t kKEY_BUTTON1 = 0x2u;
  static constexpr uint32_t kKEY_START = 0x1u;
  // Engine keys of port 1: the end key ("ESC"), the sub window's toggle (F3).
  static constexpr unsigned long kKEY_END = 0x10u;
  static constexpr unsigned long kKEY_F3 = 0x4000000u;
  static constexpr unsigned long kX11_F = 0x46u;
  static constexpr unsigned long kX11_D = 0x44u;

  seqCourseSelectTest();
  ~seqCourseSelectTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  // The first of the course keys set in the pressed word acts on the index or the direction;
  // true when it was one of the four.
  static bool applyKeys(uint32_t pressed, uint32_t& index, uint32_t& direction);
  // The index wrapped into 0 .. count - 1 on unsigned 32-bit values (-1 the last course); an
  // empty table leaves it.
  static uint32_t wrapIndex(uint32_t index, uint32_t count);
  // One frame of "play auto": the phase moves on by velocity x ms and starts again past 1; the
  // time line is the triangle 1 - |1 - 2 phase|.
  static float flipPhase(float phase, float velocity, int32_t ms, float& timeLine);
  // Aims the camera along a key frame; false (the camera as it was) when the key's interest or
  // up point lies on its position.
  static bool aimAtKey(_sCamera& camera, const LibRepCam::sFrame& key, float aspect, float far);
  // The sub window's aspect from its viewport and the window size.
  static float subWindowAspect(const _sScreenCoord& viewport, uint32_t windowWidth, uint32_t windowHeight);

  uint32_t getCourseIndex() const { return ulCourseIndex; }
  uint32_t getDirection() const { return ulDirection; }
  bool isPreview() const { return bPreview; }
  float getFlipPhase() const { return fFlipPhase; }
  cRepCamUI* getEditor() const { return pEditor; }
  cCourseSelectModel* getModel() const { return pModel; }
  cVostCourseSelectTA* getScreen() const { return pScreen; }
  cCheckBoxUI* getSubWindowBox() const { return pSubWindowBox; }
  cCheckBoxUI* getClearBox() const { return pClearBox; }
  cCheckBoxUI* getFlipBox() const { return pFlipBox; }
  _sCamera* getSubCamera() const { return pSubCamera; }

private:
  void release();
  // The course model and the camera set of the current course and direction.
  void requestCourse();

  int32_t slViewerSlot = -1;
  bool bSavedMainClear = true;
  _sSerial::_sColor8 savedMainBackground{0xE6000000u};
  bool bSavedSubClear = true;
  cVostCourseSelectTA* pScreen = nullptr;
  bool bLoading = false;
  cCourseSelectModel* pModel = nullptr;
  uint32_t ulCourseIndex = 0;
  _sSerial::_sMatrix34 m34Model = _sSerial::_sMatrix34::unit;
  int32_t slLastTime = 0;
  uint32_t ulDirection = 0;
  cRepCamUI* pEditor = nullptr;
  cCheckBoxUI* pSubWindowBox = nullptr;
  cCheckBoxUI* pClearBox = nullptr;
  cCheckBoxUI* pFlipBox = nullptr;
  _sCamera* pSubCamera = nullptr;
  _sCamera* pSavedSubCamera = nullptr;
  bool bPreview = false;
  float fFlipPhase = 0.0f;
  bool bCreated = false;
};
