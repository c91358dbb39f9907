// seqCharacterViewer: a developer sequence for looking at the driver characters. Up to five
// characters of the character database stand in a course scene of the simple course viewer;
// the developer picks, places and turns them, poses them (hands, eyes, tails, expressions and
// mouth shapes, test motions), looks at them through a viewer and an orbit camera, tunes the
// outline shader, the outline transparency and the character shadow on the "character" tab,
// and takes a matte snapshot pair against black and white (key C). Escape ends it.
//
// Keys act in every frame in which they are held (the letter keys' table is the held-key
// table): a capital keysym is down only with Shift or Caps Lock.
#pragma once

#include <cstdint>
#include <set>

#include "engine/math/zirn_math.h"
#include "game/app/Sequence.h"
#include "game/character/RivalObject.h"
#include "game/util/Selector.h"

class cButtonUI;
class cCheckBoxUI;
class cCommandQueue;
class cEdgeShader;
class cListBoxUI;
class cRadioButtonUI;
class cRivalScene;
class cShaderConfigEditor;
class cSimpleCourseViewer;
class cSliderUI;
class cTabUI;
class cViewerCamera;
class cZorletaShader;
class iShaderDriver;

// The list of character names; the distinct first characters of the names (sorted) are the
// keys of the initial jump. putList draws the list at absolute pixels with _sFix::put2.
class cRivalCharacterSelector : public tSelector<const char> {
public:
  ~cRivalCharacterSelector() override;
  int32_t putList(long column, long row, const char* title, bool focus) const override;
  void rebuildInitials();
  // The cursor back (-1) or forward (1) by one, wrapping, on past disabled items; it stops
  // where it started when no other item is enabled.
  void step(int32_t direction);
  // The first enabled item after the cursor (wrapping, once around) whose text begins with
  // the character; false when there is none.
  bool jumpTo(char initial);

  std::set<char> setInitial;
};

class seqCharacterViewer : public cSequence {
public:
  static constexpr int32_t kSlots = 5;
  static constexpr uint32_t kForwardingSteps = 17;
  static const uint32_t aulFowardingTable[kForwardingSteps];
  static constexpr uint32_t kCommandRoom = 64;
  static constexpr uint32_t kFrameMs = 34;
  static constexpr float kNearClip = 0.1f;
  static const char kCharacterData[];    // "./data/CHARACTER/CHARACTER_DATA.ini"
  static const char kEdgeTransparency[];  // "./data/CHARACTER/EdgeTransparency.dat"
  // The test motion of a character: the animation library reads ".plu" files.
  static const char kTestMotionFormat[];  // "./data/TEST/RIVAL_SCENE_%s.plu"

  enum COMMAND_KIND : uint32_t {
    kCOMMAND_BG_COLOR = 0,
    kCOMMAND_SNAPSHOT = 1,
    kCOMMAND_CLEAR_BG = 2,
    kCOMMAND_SHOW_COURSE = 3,
  };

  struct sSlot {
    uint32_t ulFacialLength = 0;
    uint32_t ulFacialCounter = 0;
    uint32_t ulFacialFrom = 0;
    uint32_t ulFacialTo = 0;
    uint32_t ulFacialStep = 0;
    cRivalObject* pCharacter = nullptr;  // owned by the rival scene
    float fTurn = 0.0f;
    bool bFreezeFacial = false;
    uint32_t ulExpressionA = 0;
    uint32_t ulExpressionB = 0;
    cRivalObject::SOUND_ID eSoundA = cRivalObject::SOUND_0;
    cRivalObject::SOUND_ID eSoundB = cRivalObject::SOUND_0;
    float fBlend = 0.0f;
    bool bMotionOn = false;
    bool bMotionAvailable = false;
  };

  seqCharacterViewer() = default;
  ~seqCharacterViewer() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;

  void processCommand();
  void onSnapShot(char character);
  static void onSetBGColor(unsigned long colour);
  static void onSetEnableClearBGColor(bool on);
  void onSetEnableShowCourse(bool on) { bShowCourse = on; }
  void onTickSelect() {}
  // Focuses the camera on the character's first node with a bounding sphere (centre raised by
  // 0.2, size 2.3); false (camera untouched) without one.
  static bool focusCharacter(cViewerCamera* camera, const cRivalObject* character);
  void trimNear(int32_t cameraHandle);

  // The control panel ("character" tab).
  void initializeUI();
  void updateUI();
  void setControlValueToApplication();
  void setApplicationValueToControl();
  void updateHandRadioButton();
  void updateEyeRadioButton();
  void updateTargetUI();
  void updateMotionUI();
  void updateExpressionUI();
  // The size and transparency readout of each character with a shadow clipper base matrix.
  void drawTransparencyReadout() const;

  // The slot chosen by the "target" radio.
  int32_t getTarget() const;
  // Posts the snapshot pair's nine commands when they fit whole.
  void postSnapshotPair();
  // The decide step: a new character of the name under the cursor in slot k.
  void decide(int32_t k);
  void release(int32_t k);
  // The "trimming line" box's action: the letterbox viewport on or off.
  void applyTrimmingLine(bool on);
  // Steps of the facial animation for one slot (update step 2).
  static void animateFace(sSlot& slot);

  // ---- Members, in order ----
  int32_t slViewerCamera = -1;
  int32_t slOrbitCamera = -1;
  cSimpleCourseViewer* pCourseViewer = nullptr;  // owned
  _sSerial::_sVector3d v3PrevBase = {0.0f, 0.0f, 0.0f};
  cTabUI* pTab = nullptr;  // owned
  cRadioButtonUI* pTarget = nullptr;
  cRadioButtonUI* pCameraRadio = nullptr;
  cCheckBoxUI* pTracePosition = nullptr;
  cCheckBoxUI* pTraceRotation = nullptr;
  cSliderUI* pFovY = nullptr;
  cCheckBoxUI* pTrimmingLine = nullptr;
  cRadioButtonUI* pLeftHand = nullptr;
  cRadioButtonUI* pRightHand = nullptr;
  cRadioButtonUI* pEye = nullptr;
  cRadioButtonUI* pTail = nullptr;
  cCheckBoxUI* pMistLens = nullptr;
  cCheckBoxUI* pMotion = nullptr;
  cCheckBoxUI* pShowEntity = nullptr;
  cCheckBoxUI* pShowEdge = nullptr;
  cCheckBoxUI* pFreezeFacial = nullptr;
  cListBoxUI* apExpression[2] = {};
  cListBoxUI* apSound[2] = {};
  cSliderUI* pBlend = nullptr;
  cSliderUI* pEdgeThickness = nullptr;
  cSliderUI* pEdgeThicknessScale = nullptr;
  cSliderUI* pEdgeThicknessMin = nullptr;
  cSliderUI* pEdgeDepthBias = nullptr;
  cSliderUI* pEdgeDepthSlopeBias = nullptr;
  cSliderUI* pShadowDepthBias = nullptr;
  cSliderUI* pTransparencyMin = nullptr;
  cSliderUI* pTransparencyMax = nullptr;
  cSliderUI* pTransparencyMinSize = nullptr;
  cSliderUI* pTransparencyMaxSize = nullptr;
  cButtonUI* pSaveButton = nullptr;
  cButtonUI* pLoadButton = nullptr;
  cCheckBoxUI* pShowTransparency = nullptr;
  cZorletaShader* pCharacterShader = nullptr;
  cEdgeShader* pEdgeShader = nullptr;
  cShaderConfigEditor* pEditor = nullptr;  // owned
  cRivalScene* pRivalScene = nullptr;      // owned
  sSlot aSlot[kSlots];
  cRivalCharacterSelector* pSelector = nullptr;  // owned
  uint32_t ulLastFrameTime = 0;
  bool bShowCourse = true;
  cCommandQueue* pCommandQueue = nullptr;  // owned

private:
  void place(cRivalObject* character) const;
  void bindTestMotion(sSlot& slot);
  void refreshSlotControls(int32_t k);
  void focusBoth(const cRivalObject* character);
};
