// seqReplayCameraEdit: the developer's editor of replay cameras, the scripted cameras that film
// a car along a stretch of course path in replays, goals, photo shots and the ending. The
// developer picks a course; the editor builds a race on it with one car nobody drives, puts an
// onboard, a chase, a free viewer and a replay camera into the current camera channel, and
// opens the key panel (cRepCamUI) with the course's "replay_cam", "ss_cam", "goal_cam" and
// "ending_cam" sets, the region markers (cRegMarker) on the selected camera's path range, the
// ghost panel (cResourceSelector) that loads a recorded race to try the cameras against real car
// motion, and the capture tester (cRepCapTester).
//
// Keys: D edit mode (the view through the replay camera, following the ghost's car through the
// camera's stretch, or scrubbed along it with the panel's time line), C (held, edit mode off)
// the view through the camera gizmo, F focuses the viewer camera, the view button switches
// onboard and chase (with Control a top view), Escape or the window's close ends the editor
// unless a camera blend runs. Phases: 1 course select, 2 loading, 3 race.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/Sequence.h"

class cActor;
class cButtonUI;
class cCamera;
class cCarModel;
class cCheckBoxUI;
class cCornerSegment;
class cCourse;
class cGhostResource;
class cListBoxUI;
class cPathUtil;
class cRace;
class cRegMarker;
class cRepCamUI;
class cRepCapTester;
class cSimpleCharacter;
class cTabUI;
class cTextUI;

class seqReplayCameraEdit : public cSequence {
public:
  enum PHASE : int32_t { kPHASE_COURSE_SELECT = 1, kPHASE_LOADING = 2, kPHASE_RACE = 3 };
  static constexpr uint16_t kCarCode = 0x0301;
  static constexpr int32_t kBlendMs = 200;
  static constexpr int32_t kEditBlendMs = 5;
  static constexpr unsigned long kKeyEdit = 0x44;   // D
  static constexpr unsigned long kKeyGizmo = 0x43;  // C
  static constexpr unsigned long kKeyFocus = 0x46;  // F
  static constexpr float kMinimumNear = 0.1f;
  static constexpr const char* kFileUses[4] = {"replay_cam", "ss_cam", "goal_cam", "ending_cam"};

  // The loaded ghost and one drawable car model per car of it.
  class cResource {
  public:
    cResource();
    ~cResource();
    cResource(const cResource&) = delete;
    cResource& operator=(const cResource&) = delete;

    void initialize(const cCourse* course);
    // The ghost file at path and its cars' models; no ghost (and no models) when it fails.
    void load(const char* path);
    cCarModel* getCarModel(unsigned long index) const { return vecModel[index]; }
    void destroy();

    const cCourse* getCourse() const { return pCourse; }
    cGhostResource* getGhost() const { return pGhost; }
    std::vector<cCarModel*>& getCarModels() { return vecModel; }

  private:
    const cCourse* pCourse = nullptr;
    cGhostResource* pGhost = nullptr;
    std::vector<cCarModel*> vecModel;
  };

  // The "ghost" panel: the ghost files of the current course and direction under
  // "./data/GHOST", "load", "unload", "refresh" and a status line.
  class cResourceSelector {
  public:
    enum BUTTON_ID : int32_t { kBUTTON_LOAD = 0, kBUTTON_UNLOAD = 1, kBUTTON_REFRESH = 2 };
    enum LIST_ID : int32_t { kLIST_GHOST = 0 };
    enum TEXT_ID : int32_t { kTEXT_STATUS = 0 };
    static constexpr const char* kFolder = "./data/GHOST";
    static constexpr const char* kNoGhost = "no ghost loaded";
    static constexpr uint32_t kNoCourseWord = 0xFFFFFFFFu;
    static constexpr size_t kHeaderBytes = 12;  // a shorter file is not examined

    cResourceSelector();
    ~cResourceSelector();
    cResourceSelector(const cResourceSelector&) = delete;
    cResourceSelector& operator=(const cResourceSelector&) = delete;

    void initialize(const cCourse* course);
    void enumGhost();
    void update();
    cButtonUI* getButton(BUTTON_ID id) const;
    void setEnableReactUser(BUTTON_ID id, bool enable);
    cListBoxUI* getListBox(LIST_ID id) const;
    void setText(TEXT_ID id, const std::string& text);
    void destroy();

    cTabUI* getPanel() const { return pPanel; }
    cTextUI* getStatus() const { return pStatus; }
    // The course word of a ghost file's first bytes: false for fewer than 12 bytes; the
    // all-ones word for a version that carries none.
    static bool readCourseWord(const uint8_t* bytes, size_t size, uint32_t& word);
    // Whether a course word names the course of that record number and direction.
    static bool matchesCourse(uint32_t word, int32_t courseNumber, bool reverse);

  private:
    cTabUI* pPanel = nullptr;
    cButtonUI* pLoad = nullptr;
    cButtonUI* pUnload = nullptr;
    cButtonUI* pRefresh = nullptr;
    cListBoxUI* pList = nullptr;
    cTextUI* pStatus = nullptr;
    const cCourse* pCourse = nullptr;
  };

  seqReplayCameraEdit();
  ~seqReplayCameraEdit() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void childTerminationHandler(long slot, long code) override;

  void initialize();
  void createResource(unsigned long courseId);
  void onLoadResource();
  void onUpdateRace();
  void onDrawRace();
  void destroy();
  void switchCamera(long slot, long milliseconds);
  void trimNearClip(cCamera* camera, float pathIndex);
  bool findRegion(float begin, float end, unsigned long& start, unsigned long& length) const;
  // The region search itself over a ghost's followed car and a path (arcWrap: the course type
  // is 3). A path of fewer than two points has no region.
  static bool findRegion(const cGhostResource* ghost, const cPathUtil* path, bool arcWrap, float a, float b,
                         unsigned long& start, unsigned long& length);
  // The status line's path range of the followed car after a load: min starts at the point
  // count - 1, max at 0; false (both untouched) without ghost or path.
  static bool followedRange(const cGhostResource* ghost, const cPathUtil* path, float& min, float& max);

  // ---- what the tests reach ----
  cRace* getRace() const { return pRace; }
  cActor* getActor() const { return pActor; }
  cSimpleCharacter* getCharacter() const { return pCharacter; }
  cRepCamUI* getKeyPanel() const { return pKeyPanel; }
  cCheckBoxUI* getCornerBox() const { return pCornerBox; }
  cRegMarker* getRegionMarkers() const { return pRegMarker; }
  cRepCapTester* getCaptureTester() const { return pCapTester; }
  cCornerSegment* getCornerSegments() const { return pCorners; }
  cResource& getResource() { return resource; }
  cResourceSelector& getSelector() { return selector; }
  cCourse* getCourse() const;
  bool isEditMode() const { return bEditMode; }
  bool isRegionValid() const { return bRegionValid; }
  uint32_t getRegionStart() const { return ulRegionStart; }
  uint32_t getRegionLength() const { return ulRegionLength; }
  float getReplayTime() const { return fReplayTime; }
  void setReplayTime(float ms) { fReplayTime = ms; }
  float getTimelinePosition() const { return fTimeline; }
  int32_t getOnboardCamera() const { return slOnboardCamera; }
  int32_t getChaseCamera() const { return slChaseCamera; }
  int32_t getViewerCamera() const { return slViewerCamera; }
  int32_t getReplayCamera() const { return slReplayCamera; }
  int32_t getSavedCamera() const { return slSavedCamera; }
  // The corner markers the last draw gave the line art.
  uint32_t getCornerMarkers() const { return ulCornerMarkers; }

private:
  bool isReverse() const;
  bool courseIsType3() const;
  bool ghostLoaded() const;
  int32_t followedCar() const;
  bool blending() const;
  // The ghost panel's actions (no capture running).
  void updateGhostPanel();
  void changeView();
  void toggleEditMode();
  void updateEditMode();
  void ghostPlayback(const cCourse* course, uint32_t selected, bool play);
  void sliderPlayback(const cCourse* course, bool play);
  void gizmoView();
  void afterFrame();
  void updateRegionMarkers(bool changed);
  void drawCorners();
  void drawGhostCars();
  cCamera* channelCamera(int32_t slot) const;

  int32_t slOnboardCamera = -1;
  int32_t slChaseCamera = -1;
  int32_t slViewerCamera = -1;
  int32_t slReplayCamera = -1;
  int32_t slSavedCamera = -1;
  cRace* pRace = nullptr;
  cActor* pActor = nullptr;
  cSimpleCharacter* pCharacter = nullptr;
  cRepCamUI* pKeyPanel = nullptr;
  cCheckBoxUI* pCornerBox = nullptr;
  cRegMarker* pRegMarker = nullptr;
  bool bEditMode = false;
  float fTimeline = 0.0f;
  bool bRegionValid = false;
  uint32_t ulRegionStart = 0;
  uint32_t ulRegionLength = 0;
  float fReplayTime = 0.0f;
  cCornerSegment* pCorners = nullptr;
  uint32_t ulPrevFrameTime = 0;
  bool bTicked = false;
  cRepCapTester* pCapTester = nullptr;
  cResource resource;
  cResourceSelector selector;
  uint32_t ulCornerMarkers = 0;
};
