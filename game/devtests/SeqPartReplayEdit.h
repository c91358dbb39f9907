// seqPartReplayEdit: a developer editor for a short stretch of driving. Car 0's inputs are
// recorded for 960 frames and then replayed in an endless loop while the accelerator, brake and
// steering curves are edited over a caret range (set, add, shift, straighten, cubic B-spline fit
// and offset through cWavelet). Four in-memory slots keep runs; a replayed pass can be captured
// as a car clip. Messages are 180-frame tasks on a task list that draw nothing.
//
// Only the developer entry starts it, by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"
#include "game/app/Sequence.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/devviewers/AdvClip.h"
#include "game/util/PetitTask.h"
#include "game/util/PetitTaskManager.h"
#include "game/util/Wavelet.h"
#include "game/util/ui/SimpleButton.h"

class cButtonUI;
class cCarData;
class cCheckBoxUI;
class cCourse;
class cGameSession;
class cMultiViewCamera;
class cRadioButtonUI;
class cSliderUI;
class cTabUI;
class cTextUI;
class cUi;
class iCarModel;
class iUIControl;
namespace _sSerial {
struct _sColor8;
}  // namespace _sSerial

class seqPartReplayEdit : public cSequence {
public:
  static constexpr int32_t kFrames = 960;
  static constexpr int32_t kLastFrame = kFrames - 1;
  static constexpr int32_t kSlots = 4;
  static constexpr uint32_t kSeed = 57377510u;  // 0x036B82E6
  static constexpr int32_t kMessageFrames = 180;
  static constexpr int32_t kMaxWaveletFrames = 256;

  // Curves of a node.
  enum CURVE : int32_t { kCURVE_ACCEL = 0, kCURVE_BRAKE = 1, kCURVE_STEER = 2 };
  // Replay states.
  enum REPLAY_STATE : int32_t { kREPLAY_EMPTY = 0, kREPLAY_RECORDING = 1, kREPLAY_RECORDED = 2 };

  // Pressed-word bits the recording reads and the replay writes.
  static constexpr uint32_t kBIT_HEADLIGHT = 0x1;
  static constexpr uint32_t kBIT_SHIFT_DOWN = 0x8000;
  static constexpr uint32_t kBIT_SHIFT_UP = 0x10000;

  // One frame of input, five bytes.
  struct REPLAYNODE {
    uint8_t ucAccel;
    uint8_t ucBrake;
    int8_t scSteer;
    int8_t scShift;  // +1 up, -1 down, 0 none
    uint8_t ucFlags;  // bit 0: headlights
  };
  static_assert(sizeof(REPLAYNODE) == 5, "a node is five bytes");

  // The start of a recorded run.
  struct sReplayHeader {
    float afStart[3];
    float fYaw;
    float fSpeed;  // km/h
    uint32_t ulSeed;
  };
  struct sSlot {
    sReplayHeader header;
    REPLAYNODE nodes[kFrames];
  };

  // The window a fit covers: its first frame and the curve.
  struct WAVELETHANDLE {
    int32_t slOrigin;
    int32_t slCurve;
  };

  // A message: its text and the frames left; draws nothing.
  class cMsgBox : public cPetitTask {
  public:
    cMsgBox() = default;
    ~cMsgBox() override;
    void initialize(const char* text, long frames);
    void onUpdate() override;
    void onDraw() override {}
    void onDelete() override;
    void terminate();
    const char* getText() const { return pszText; }
    long getFramesLeft() const { return slFramesLeft; }

  private:
    char* pszText = nullptr;
    long slFramesLeft = 0;
  };

  // A player car on the driving model without a race: its own car state and model, the car
  // table record whose geometry places the wheels, and the rival's car spec.
  class cCar : public cKelmCar {
  public:
    static constexpr int32_t kNameSize = 64;
    cCar();
    ~cCar() override;
    // False (nothing made) for a rival outside the table or whose car the car table lacks.
    bool initialize(cCourse* course, long rival, long slot, unsigned long ms, CAR_DRIVE_MODE mode);
    // The same from a spec and a car record given directly (the rival's name as given).
    void initialize(cCourse* course, const cCarSpec* spec, const cCarData* record, const char* name, long slot,
                    unsigned long ms, CAR_DRIVE_MODE mode);
    void reset(_sSerial::_sVector3d& position, float yaw, unsigned long ms, CAR_DRIVE_MODE mode);
    void startReplay(_sSerial::_sVector3d& position, float yaw, float speed, unsigned long ms, CAR_DRIVE_MODE mode);
    void tick(unsigned long ms, bool headlights);
    using cKelmCar::tick;
    void update();
    void draw();
    void terminate();

    cCarState& getState() { return carState; }
    iCarModel* getModel() const { return pModel; }
    const cCarData* getRecord() const { return pCarRecord; }
    const char* getName() const { return szName; }
    CAR_DRIVE_MODE getDriveMode() const { return eDriveMode; }
    // The wheel offsets of a car record's geometry into a state.
    static void writeWheelOffsets(const cCarData* record, cCarState& state);

  private:
    void bindProgram();
    void initCollision();

    cCarState carState;
    cCarState* pState = nullptr;
    iCarModel* pModel = nullptr;
    const cCarData* pCarRecord = nullptr;
    const cCarSpec* pSpec = nullptr;
    cCourse* pCarCourse = nullptr;
    long slStartSlot = 0;
    char szName[kNameSize] = {};
    CAR_DRIVE_MODE eDriveMode = kCAR_DRIVE_MODE_PLAYER;
  };

  // A recorded car clip shown as a wire frame, sampled at a moving frame position.
  class cWireCar {
  public:
    void initialize();
    void terminate();
    bool load(const char* path);
    void update();
    void draw(const _sSerial::_sColor8& colour);
    bool isLoaded() const { return clip.isLoaded(); }
    cAdvClip& getClip() { return clip; }
    const cCarState& getState() const { return state; }
    float fFramePos = 0.0f;
    float fFrameStep = 0.0f;

  private:
    cAdvClip clip;
    cCarState state;
  };

  seqPartReplayEdit();
  ~seqPartReplayEdit() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  // The tick after its pacing wait: what onTick does once the frame's time has come.
  void tickFrame();

  // Replay.
  void startReplay();
  void forgetReplay();
  void quickSaveReplayToSlot(long slot);
  void quickLoadReplayFromSlot(long slot);
  static void copyReplayBuf(const REPLAYNODE* from, REPLAYNODE* to);
  long getReplay(long curve, long frame) const;
  void setReplay(long curve, long frame, long value);
  long getCalc(long curve, long frame) const;
  void setCalc(long curve, long frame, long value);
  static void copyMatrix(_sSerial::_sMatrixStruct34& to, const _sSerial::_sMatrix34& from);
  void waitFrame();
  // The recording and replay steps of a tick on the input interface.
  void recordFrame(const cUi& ui);
  void replayFrame(cUi& ui);

  // Curves over the caret range of the selected curve.
  void setCaretRange(long value);
  void addCaretRange(long delta);
  void shiftCaretRange(long frames);
  void linearizeCaretRange();
  void smoothCaretRange();
  bool beginWavelet(WAVELETHANDLE& handle, cWavelet& wavelet, long scale);
  void endWavelet(WAVELETHANDLE& handle, cWavelet& wavelet);
  void doWaveletCaretRange(long scale);
  void addWaveletCaretRange(long scale, float delta);

  // The curve graph: 129 frames from the graph's first frame, 4 pixels apart, with the caret
  // range and the replay position; only while a recording exists.
  void drawGraph();
  void setGraphFirstFrame(int32_t frame) { slGraphFirstFrame = frame; }

  // Actions that need a file chooser: a message only.
  void requestExport();
  bool loadExportData();
  void loadWireCar();

  // The control window.
  void initGui();
  void initGui_carTab(long i);
  void updateGui();
  void termGui();
  long updateGraph();
  // A control counted as released (a radio list as changed) at the next updateGui, as though
  // the user had let go of it: scripted presses, several in one frame.
  void queueRelease(const iUIControl* control);

  // The course, the cars and the per-frame drawing state of the course.
  void loadCourse();
  void loadCar(long i);
  void updateCourseDrawingState();
  // Takes ownership of a course or a car made elsewhere (the old one goes first).
  void setCourse(cCourse* course);
  void setCar(long i, cCar* car);
  // The sort-group index each car's model gets from its depth along the view: car 0's and car
  // 1's (a car absent counts as depth 100000000).
  static void sortGroups(bool car0, float depth0, bool car1, float depth1, uint32_t& group0, uint32_t& group1);
  // The new green byte of the two cars' projected-shadow backgrounds on a night course; k the
  // factor car 1 shares (0 without car 0).
  static uint8_t nightGreen0(uint8_t green, float& k);
  static uint8_t nightGreen1(uint8_t green, float k);

  // The export trail: the frames drawExportData draws from a start index over a clip of
  // `frames` frames, newest first.
  static int32_t exportTrailFrames(int32_t start, int32_t frames, int32_t (&out)[64]);
  void drawExportData();
  // Takes a loaded clip as the export the trail draws (owned).
  void setLoadedExport(cAdvClip* clip);
  void setDrawExport(bool on) { bDrawExport = on; }

  // The four slots in a file of the program's folder, named by the slot file name (a plain name:
  // one with '/' or ".." is refused). Loading a bad file keeps the slots as they were.
  static constexpr const char* kDefaultSlotFile = "part_replay_slots.prs";
  static constexpr size_t kSlotHeaderBytes = 24;
  static constexpr size_t kSlotFileBytes = 12 + kSlots * (kSlotHeaderBytes + 5 * kFrames);
  bool fileSaveReplaySlots();
  bool fileLoadReplaySlots();
  bool setSlotFileName(const char* name);
  const char* getSlotFileName() const { return szSlotFileName; }
  static void encodeSlots(const sSlot (&slots)[kSlots], uint8_t* out);
  // Decodes a whole slot file; false (out untouched) for a wrong size, tag, version or count.
  static bool decodeSlots(const uint8_t* bytes, size_t size, sSlot (&out)[kSlots]);
  static bool isPlainFileName(const char* name);

  // Export: the clip file of a captured pass.
  static constexpr size_t kExportHeaderBytes = 76;
  static constexpr size_t kExportFrameBytes = 244;
  static constexpr size_t kExportBytes = kExportHeaderBytes + kExportFrameBytes * kFrames;  // 234,316
  // Arms an export into a file of the program's folder; false for a name with a folder part.
  bool armExport(const char* fileName);
  // Stores one frame's pose into record `frame` of the export buffer (nothing outside 0..959).
  void captureExportFrame(long frame, const _sSerial::_sMatrix34& body, const _sSerial::_sMatrix34 (&wheels)[4],
                          bool headlights, bool brakeLamps);
  bool flushExportData();

  // Messages and state.
  void addMessage(const char* text);
  const cPetitTaskManager& getMessages() const { return messages; }
  const char* lastMessage() const;
  int32_t messageCount() const;

  void setSelectedCurve(int32_t curve) { slSelectedCurve = curve; }
  void setCaret(int32_t start, int32_t end) {
    slCaretStart = start;
    slCaretEnd = end;
  }
  int32_t getCaretStart() const { return slCaretStart; }
  int32_t getCaretEnd() const { return slCaretEnd; }
  int32_t getReplayState() const { return slReplayState; }
  int32_t getFrameCounter() const { return slFrameCounter; }
  const sReplayHeader& getHeader() const { return header; }
  REPLAYNODE* getReplayBuf() { return aReplay; }
  const sSlot& getSlot(int32_t i) const { return aSlots[i]; }
  auto getSlots() const -> const sSlot (&)[kSlots] { return aSlots; }
  int32_t getExportState() const { return slExportState; }
  const uint8_t* getExportBuffer() const { return pExportBuffer; }
  bool getHeadlight(int32_t car) const { return abHeadlight[car]; }
  uint32_t getClock() const { return ulClock; }
  cCourse* getCourse() const { return pCourse; }
  cCar* getCar(int32_t i) const { return apCar[i]; }
  cMultiViewCamera* getCamera() const { return pCamera; }
  int32_t getCameraSlot() const { return slCameraSlot; }
  cWireCar& getWireCar(int32_t i) { return aWireCar[i]; }
  const _sSerial::_sVector3d& getViewDirection() const { return v3ViewDir; }
  int32_t getCameraPathIndex() const { return slCameraPathIndex; }
  int32_t getReplayPathIndex() const { return slReplayPathIndex; }
  void setReplayPathIndex(int32_t i) { slReplayPathIndex = i; }
  float getStartOffset() const { return fStartOffset; }
  bool isGraphActive() const { return bGraphActive; }
  bool isExitRequested() const { return bExitRequest; }
  bool isRecordRequested() const { return bRecordRequest; }
  int32_t getGraphFirstFrame() const { return slGraphFirstFrame; }

  // The controls, by their labels: each page's, null when the window is not built.
  struct sGui {
    cTabUI* pTab = nullptr;
    iUIControl* apPage[8] = {};
    cButtonUI* pExit = nullptr;
    cRadioButtonUI* pSelCourse = nullptr;
    cRadioButtonUI* pDirection = nullptr;
    cRadioButtonUI* pWeather = nullptr;
    cRadioButtonUI* pDayNight = nullptr;
    cButtonUI* pCourseLoad = nullptr;
    cRadioButtonUI* pSelCamera = nullptr;
    cRadioButtonUI* pCamPathStep = nullptr;
    cTextUI* pCamPathText = nullptr;
    cButtonUI* pPathCamMinus = nullptr;
    cButtonUI* pPathCamPlus = nullptr;
    cRadioButtonUI* apCarList[2] = {};
    cButtonUI* apCarLoad[2] = {};
    cButtonUI* apResetAtCam[2] = {};
    cCheckBoxUI* apControl[2] = {};
    cRadioButtonUI* pReplayPathStep = nullptr;
    cTextUI* pReplayPathText = nullptr;
    cTextUI* pOffsetText = nullptr;
    cButtonUI* pPathMinus = nullptr;
    cButtonUI* pPathPlus = nullptr;
    cButtonUI* pOfsPlus = nullptr;
    cButtonUI* pOfsMinus = nullptr;
    cRadioButtonUI* pInitialDir = nullptr;
    cSliderUI* pInitialVelocity = nullptr;
    cCheckBoxUI* pAutoDrive = nullptr;
    cButtonUI* pRecord = nullptr;
    cButtonUI* pForget = nullptr;
    cRadioButtonUI* pSaveSlot = nullptr;
    cButtonUI* pQSave = nullptr;
    cButtonUI* pQLoad = nullptr;
    cButtonUI* pSvSlt = nullptr;
    cButtonUI* pLdSlt = nullptr;
    cButtonUI* pExport = nullptr;
    cCheckBoxUI* pDrwExp = nullptr;
    cSliderUI* pDrawExportIndex = nullptr;
    cCheckBoxUI* pGraphActive = nullptr;
    cRadioButtonUI* pCurveSelect = nullptr;
    cSliderUI* pGraphRange = nullptr;
    cButtonUI* pShiftMinus = nullptr;
    cButtonUI* pShiftPlus = nullptr;
    cRadioButtonUI* pWaveletSupport = nullptr;
    cButtonUI* pWavelet = nullptr;
    cButtonUI* pWvlPlus = nullptr;
    cButtonUI* pWvlMinus = nullptr;
    cButtonUI* apAdd[4] = {};  // "-8", "-1", "+1", "+8"
    cButtonUI* pLinear = nullptr;
    cButtonUI* apSet[4] = {};  // "Set 0", "Set 255", "Set -127", "Set +127"
    cButtonUI* apWireLoad[2] = {};
    cSliderUI* apStartFrame[2] = {};
    cSliderUI* apFrameStep[2] = {};
    cButtonUI* pWireStart = nullptr;
  };
  const sGui& getGui() const { return gui; }

  // The window size of a fit over len + 1 frames: the smallest power of two not below it.
  static int32_t windowSize(int32_t len);
  // A value limited to a curve's range.
  static long clampCurve(long curve, long value);

private:
  static long nodeValue(const REPLAYNODE& node, long curve);
  static void storeValue(REPLAYNODE& node, long curve, long value);
  void writeBack(const WAVELETHANDLE& handle, const cWavelet& wavelet);
  static int32_t clamp9(int32_t frame);
  // The parameter of a radio list's selected item; 0 without a list or items.
  static long selectedParam(const cRadioButtonUI* list);
  CAR_DRIVE_MODE autoDriveMode() const;
  void destroyCar(long i);
  void resetWireCarsFromSliders();
  void captureExport();
  // Everything made in onCreate and after it, gone (also from the destructor).
  void release();

  bool released(const iUIControl* control) const;

  sGui gui;
  std::vector<const iUIControl*> vecQueuedReleases;
  cPetitTaskManager messages;
  uint32_t ulTickRate = 60;
  uint32_t ulClock = 0;
  uint32_t ulLastTickTime = 0;
  bool bExitRequest = false;
  cGameSession* pSession = nullptr;
  cMultiViewCamera* pCamera = nullptr;
  bool bOwnCamera = false;  // without a camera channel
  int32_t slCameraSlot = -1;
  cCourse* pCourse = nullptr;
  _sSerial::_sVector3d v3ViewDir{0.0f, 0.0f, -1.0f};
  cCar* apCar[2] = {nullptr, nullptr};
  bool abHeadlight[2] = {false, false};
  bool bRecordRequest = false;
  int32_t slReplayState = kREPLAY_EMPTY;
  int32_t slFrameCounter = 0;
  sReplayHeader header{};
  REPLAYNODE aReplay[kFrames]{};
  REPLAYNODE aCalc[kFrames]{};
  sSlot aSlots[kSlots]{};
  int32_t slSelectedCurve = kCURVE_ACCEL;
  bool bGraphActive = false;
  int32_t slGraphFirstFrame = 0;
  int32_t slCaretStart = 0;
  int32_t slCaretEnd = 0;
  int32_t slExportState = 0;
  uint8_t* pExportBuffer = nullptr;
  char szExportFileName[256] = {};
  char szSlotFileName[256] = "part_replay_slots.prs";
  bool bDrawExport = false;
  cAdvClip* pLoadedExport = nullptr;
  cWireCar aWireCar[2];
  cMouseDrag mouseDrag;
  int32_t slCameraPathIndex = 0;
  int32_t slReplayPathIndex = 100;
  float fStartOffset = 0.0f;
};
