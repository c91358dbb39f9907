// cSuperPlayCamera: the automatic race director, a steerable camera that films one or two cars
// round a course by cutting between shots. Each shot is one of eleven modes (a camera bolted
// to the car, rising with it or circling it, cameras on the path ahead of or behind it, one
// fired along the path, three kinds of corner cameras on the road edges, and the course's
// hand-made set), held by value in the director. Every frame the director places the cars on
// the course path, counts the first car's distance to go, looks for the corner ahead of the
// filmed car, decides by race state, corners, per-course forbidden stretches and the hand-made
// windows whether the shot ends and which mode follows (drawn with rand(); the modes draw
// with the MT generator), tries the cut on a scratch camera against obstacle boxes round the
// cars, repairs a running shot that a car blocks, keeps the near clip clear of the ground and
// gives the renderer its depth-of-field focus. A frame that switches shots raises the
// renderer's camera-cut flag, which stays up until the replay clears it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "game/camera/RinCamera.h"
#include "game/util/Arith.h"
#include "game/util/CornerSegment.h"
#include "game/util/PathUtil.h"

class cActor;
class cCarState;
class iRaceCourse;

namespace LibRepCam {
class cExecutor;
}

class cSuperPlayCamera : public cRinCamera {
public:
  // The shot modes; 6 to 9 are the corner modes, kMANUAL follows the hand-made camera set.
  enum : int32_t {
    kFIX = 0,
    kFIX_LINEAR = 1,
    kFIX_AROUNDCAR = 2,
    kPATH_FRONT_00 = 3,
    kPATH_REAR_00 = 4,
    kPATH_EJECT = 5,
    kCORNER_FIX_IN = 6,
    kCORNER_FIX_OUT = 7,
    kCORNER_IN2OUT = 8,
    kCORNER_ONPATH = 9,
    kMANUAL = 10,
    kMODE_MAX = 11,
  };

  // Direction flags of a forbidden stretch: none set applies in both directions.
  static constexpr uint32_t kFORBID_FORWARD = 1u << 0;
  static constexpr uint32_t kFORBID_REVERSE = 1u << 1;

  // A stretch of course points where a mode must not be drawn; a table ends with a negative
  // mode.
  struct sForbidden {
    int32_t slMode;
    int32_t slFirst;
    int32_t slLast;
    uint32_t ulDirection;
  };
  // A course's director rules: its number, its code name, the corner modes' parameters a and
  // b, and its forbidden stretches (null for none). The table ends with course -1.
  struct sCourseDef {
    int32_t slCourse;
    const char* pName;
    float fA;
    float fB;
    const sForbidden* pForbidden;
  };

  // The base of every shot mode. A mode places and moves the camera it is given; its changed
  // flag tells the director that the picture jumped this frame.
  class cMode {
  public:
    static constexpr float kDefaultFovY = 0.5235988f;  // 30 degrees

    explicit cMode(unsigned long subModes = 1) : pOwner(nullptr), ulSubModeNumber(subModes), ulSubMode(0), bChanged(false) {}
    virtual ~cMode() = default;

    // Starts the shot, placing the camera.
    virtual void init(cRinCamera* camera) = 0;
    virtual void term() = 0;
    // One frame; placed is true when the shot was just placed and must not be smoothed.
    virtual void update(cRinCamera* camera, bool placed) = 0;
    // Places a trial camera for the sub-mode without changing the mode; false when the mode
    // cannot film here. near is set when the mode set the camera's near clip itself.
    virtual bool createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const = 0;
    virtual bool isNearFix() const { return false; }
    virtual unsigned long getSubModeNumber() const { return ulSubModeNumber; }
    virtual unsigned long getSubMode() const { return ulSubMode; }
    virtual void setSubMode(unsigned long subMode) { ulSubMode = subMode; }
    virtual unsigned long getNextSubMode(unsigned long subMode) const {
      return ulSubModeNumber == 0 ? 0 : (subMode + 1) % ulSubModeNumber;
    }
    virtual void createPosition(_sSerial::_sVector3d& position) { (void)position; }
    virtual void createInterest(_sSerial::_sVector3d& interest) const { (void)interest; }
    virtual float createFovY() const { return kDefaultFovY; }
    virtual float createRoll(const cRinCamera* camera) const {
      (void)camera;
      return 0.0f;
    }

    void setOwner(cSuperPlayCamera* owner) { pOwner = owner; }
    cSuperPlayCamera* getOwner() const { return pOwner; }
    bool isChanged() const { return bChanged; }

    // The field of view that frames a sphere of radius r round c as the scene camera of
    // manager 10 sees it now, within 1 and 170 degrees (30 degrees without a scene camera or
    // window).
    float getSphereFitFov(const _sSerial::_sVector3d& centre, float radius) const;

  protected:
    // What the modes read of their director: the filmed car's state (null without one), its
    // path position, the car point (x along its side, y up, z forward) of a state.
    const cCarState* focusState() const;
    float focusPathPosition() const;
    static _sSerial::_sVector3d carPoint(const cCarState* state, const _sSerial::_sVector3d& offset);
    // Position, interest, field of view and roll from the create operations.
    void placeFromCreate(cRinCamera* camera);
    // The lens that frames the filmed car (a sphere of 2.5), at most 30 degrees.
    float fitFocusCar() const;

    cSuperPlayCamera* pOwner;
    unsigned long ulSubModeNumber;
    unsigned long ulSubMode;
    bool bChanged;
  };

  // An obstacle box round a filmed car: its bounds in the car's frame and, once placed, its six
  // faces in world space (min z, max z, max y, min y, max x, min x), normals pointing in.
  class cBB {
  public:
    struct sPlane {
      _sSerial::_sVector3d v3Point;
      _sSerial::_sVector3d v3Normal;
    };
    cBB();
    cBB(const _sSerial::_sVector3d& min, const _sSerial::_sVector3d& max);
    ~cBB() {}
    // Places the box with a world matrix (rows applied to (x, y, z, 1)).
    void calcPlanes(const _sSerial::_sMatrix34& world);
    // True when a corner of the quadrangle lies inside or on the box.
    bool isOverlapped(const cArith::cQuadrangle& quadrangle) const;
    void dump() const {}

    _sSerial::_sVector3d v3Min;
    _sSerial::_sVector3d v3Max;
    sPlane aPlane[6];
  };
  using BoxMap = std::map<unsigned long, cBB>;

  // kFIX: a camera bolted to the filmed car; each life of 480 frames draws one of four rows.
  class cFixMode : public cMode {
  public:
    struct sDef {
      _sSerial::_sVector3d v3Position;
      _sSerial::_sVector3d v3Interest;
      float fFovY;
      float fRoll;
    };
    static const sDef defTbl[4];
    static int32_t initialLife;

    cFixMode();
    void init(cRinCamera* camera) override;
    void term() override {}
    void update(cRinCamera* camera, bool placed) override;
    bool createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const override;
    void setSubMode(unsigned long subMode) override;
    unsigned long getNextSubMode(unsigned long subMode) const override;

    int32_t slLife;
    _sSerial::_sVector3d v3PositionOffset;
    _sSerial::_sVector3d v3InterestOffset;

  protected:
    template <class M>
    static bool placeTrial(const M& mode, unsigned long subMode, cRinCamera* camera, bool& near);
  };

  // kFIX_LINEAR: as kFIX, the camera and its interest rising 0.0025 a frame over a life.
  class cFixLinearMode : public cFixMode {
  public:
    void update(cRinCamera* camera, bool placed) override;
    bool createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const override;
  };

  // kFIX_AROUNDCAR: a camera circling the car 0.2 degrees a frame; the angle carries on from
  // shot to shot.
  class cFixAroundCarMode : public cMode {
  public:
    cFixAroundCarMode();
    void init(cRinCamera* camera) override;
    void term() override {}
    void update(cRinCamera* camera, bool placed) override;
    bool createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const override;

    _sSerial::_sVector3d v3PositionOffset;
    _sSerial::_sVector3d v3InterestOffset;
    float fAngle;
  };

  // kPATH_FRONT_00 and kPATH_REAR_00 share their interest, roll and easing; they differ in
  // the path point and the interest weight.
  class cPathBaseMode : public cMode {
  public:
    void init(cRinCamera* camera) override;
    void term() override {}
    void update(cRinCamera* camera, bool placed) override;
    void createInterest(_sSerial::_sVector3d& interest) const override;
    float createFovY() const override { return kDefaultFovY; }
    float createRoll(const cRinCamera* camera) const override;

  protected:
    // Path distance of the camera (points), the interest's forward offset on the car, and the
    // distance of the two cars within which the interest leans to the other car.
    cPathBaseMode(float distance, float ahead, bool front) : fDistance(distance), fAhead(ahead), bFront(front) {}
    float interestWeight(float gap) const;
    float fDistance;
    float fAhead;
    bool bFront;
  };
  class cPathFront00Mode : public cPathBaseMode {
  public:
    cPathFront00Mode() : cPathBaseMode(5.0f, 1.5f, true) {}
    void createPosition(_sSerial::_sVector3d& position) override;
    bool createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const override;
  };
  class cPathRear00Mode : public cPathBaseMode {
  public:
    cPathRear00Mode() : cPathBaseMode(-4.0f, 2.0f, false) {}
    void createPosition(_sSerial::_sVector3d& position) override;
    bool createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const override;
  };

  // kPATH_EJECT: a camera fired forward along the path, speeding up while far from its target.
  class cPathEjectMode : public cMode {
  public:
    cPathEjectMode() : v3Target{0.0f, 0.0f, 0.0f}, fStep(0.0f) {}
    void init(cRinCamera* camera) override;
    void term() override {}
    void update(cRinCamera* camera, bool placed) override;
    bool createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const override;
    void createInterest(_sSerial::_sVector3d& interest) const override;
    float createFovY() const override;

    _sSerial::_sVector3d v3Target;
    float fStep;
  };

  // The corner modes' common part: interest ahead of the car on the corner's inside, the field
  // of view fitted to the car, and a roll that follows the car's heading in the picture.
  class cCornerBaseMode : public cMode {
  public:
    void init(cRinCamera* camera) override;
    void term() override {}
    void update(cRinCamera* camera, bool placed) override;
    void createInterest(_sSerial::_sVector3d& interest) const override;
    float createFovY() const override;
    float createRoll(const cRinCamera* camera) const override;
    virtual void updatePosition(cRinCamera* camera, bool snap) = 0;
    virtual void updateInterest(cRinCamera* camera, bool snap);
    virtual void updateFovY(cRinCamera* camera, bool snap);
    virtual void updateRoll(cRinCamera* camera, bool snap);

  protected:
    // The trial of the fixed and in-to-out modes: false without a corner.
    template <class M>
    static bool placeCornerTrial(const M& mode, unsigned long subMode, cRinCamera* camera, bool& near);
    // The course's a and b.
    static float courseA();
    static float courseB();
  };

  // kCORNER_FIX_IN and kCORNER_FIX_OUT: a camera standing at the road edge of the corner,
  // jumping between the stands at its apex, start and end as the car goes through.
  class cCornerFixBaseMode : public cCornerBaseMode {
  public:
    struct sParam {
      int32_t slShort;
      int32_t slLong;
    };
    static const sParam _paramTbl[8];
    // The row of the current course; courses without an entry take the row of courses 5 to 7.
    static const sParam& getParam();

    cCornerFixBaseMode();
    void createPosition(_sSerial::_sVector3d& position) override;
    void updatePosition(cRinCamera* camera, bool snap) override;
    virtual cPathUtil* getCameraPath(const cCornerSegment::CORNER* corner) const = 0;
    virtual cPathUtil* getOtherPath(const cCornerSegment::CORNER* corner) const = 0;

    _sSerial::_sVector3d v3ApexStand;
    _sSerial::_sVector3d v3StartStand;
    _sSerial::_sVector3d v3EndStand;
    int32_t slStage;
  };
  class cCornerFixInMode : public cCornerFixBaseMode {
  public:
    bool createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const override;
    cPathUtil* getCameraPath(const cCornerSegment::CORNER* corner) const override;
    cPathUtil* getOtherPath(const cCornerSegment::CORNER* corner) const override;
  };
  class cCornerFixOutMode : public cCornerFixBaseMode {
  public:
    bool createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const override;
    cPathUtil* getCameraPath(const cCornerSegment::CORNER* corner) const override;
    cPathUtil* getOtherPath(const cCornerSegment::CORNER* corner) const override;
  };

  // kCORNER_IN2OUT: waits on the inside of the corner and moves to the outside over 120
  // frames once the car has passed the apex.
  class cCornerIn2OutMode : public cCornerBaseMode {
  public:
    cCornerIn2OutMode() : v3In{0.0f, 0.0f, 0.0f}, v3Out{0.0f, 0.0f, 0.0f}, fTravel(0.0f) {}
    bool createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const override;
    void createPosition(_sSerial::_sVector3d& position) override;
    void updatePosition(cRinCamera* camera, bool snap) override;

    _sSerial::_sVector3d v3In;
    _sSerial::_sVector3d v3Out;
    float fTravel;
  };

  // kCORNER_ONPATH: a camera running slowly along one edge path of the corner, overtaken by
  // the car.
  class cCornerOnPathMode : public cCornerBaseMode {
  public:
    cCornerOnPathMode() : pCameraPath(nullptr), pOtherPath(nullptr), fPathPosition(0.0f), bFresh(true) {}
    void init(cRinCamera* camera) override;
    bool createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const override;
    void createPosition(_sSerial::_sVector3d& position) override;
    void updatePosition(cRinCamera* camera, bool snap) override;
    // The side (one MT bit) and the start at the corner's entry; a null corner takes the left
    // path from the car's place.
    void initPath(const cCornerSegment::CORNER* corner);

    cPathUtil* pCameraPath;
    cPathUtil* pOtherPath;
    float fPathPosition;
    bool bFresh;
  };

  // kMANUAL: the course's hand-made camera set. The set is an object of the object framework:
  // the mode (and so its director) must release it before the framework ends.
  class cManualMode : public cMode {
  public:
    cManualMode() : pExecutor(nullptr) {}
    ~cManualMode() override;
    cManualMode(const cManualMode&) = delete;
    cManualMode& operator=(const cManualMode&) = delete;

    void init(cRinCamera* camera) override { (void)camera; }
    void term() override {}
    void update(cRinCamera* camera, bool placed) override;
    bool createInitially(unsigned long subMode, cRinCamera* camera, bool& near) const override;
    bool isNearFix() const override;

    // Releases the old set and reads the course's set of that use (an empty set when the
    // file is missing or holds another class).
    void initialize(const iRaceCourse* course, const char* useName);
    // True when the set has a track whose window holds the filmed car.
    bool execute();
    // The start or end of a window nearest to the position (positions reduced while above
    // count); -1 without tracks.
    float getNearestEnd(float position, float count) const;
    void destroy();
    LibRepCam::cExecutor* getExecutor() const { return pExecutor; }
    // Takes a set already in memory in place of the loaded one (the mode holds a reference of
    // its own); null leaves no set.
    void setExecutor(LibRepCam::cExecutor* set);

  private:
    LibRepCam::cExecutor* pExecutor;
  };

  static const sCourseDef _courseDefTbl[];
  static const sForbidden _forbiddenTblCourse4[];
  // The entry of the current course, or null when its code name has none.
  static const sCourseDef* _pCourseDef;

  cSuperPlayCamera();
  ~cSuperPlayCamera() override;
  cSuperPlayCamera(const cSuperPlayCamera&) = delete;
  cSuperPlayCamera& operator=(const cSuperPlayCamera&) = delete;

  // Sets the director up for a course and up to two cars (either may be null): the course's
  // edge paths, corners and rules, the cars' boxes, the hand-made set of the use name, and a
  // first rear path shot. focus (0 or 1) picks the filmed car. May be called again.
  void initialize(const iRaceCourse* course, cActor* car0, cActor* car1, const char* useName, int32_t focus);
  // A frame: car positions, distance to go, corner ahead, the shot decision and cut, the shot
  // itself, the ground near clip, the obstacle repair, the depth of field and, on a shot switch,
  // the renderer's camera cut. Paused: only the near clip. Without any car state only the view
  // is rebuilt.
  void update(bool bPause) override;
  // Unloads the edge paths and frees the corner list (the current corners go with it).
  void terminate();

  // The aspect of the scene camera of manager 10 (the window's when that camera has none,
  // 4:3 without either).
  static float getSceneAspect();
  cManualMode& getManualMode() { return manualMode; }
  const cPathUtil* getLeftPath() const { return pLeftPath; }
  const cPathUtil* getRightPath() const { return pRightPath; }
  int32_t getFramesInShot() const { return slFramesInShot; }
  void requestCut() { bForceCut = true; }
  bool isCutRequested() const { return bForceCut; }

  // The first entry whose name equals the code name; null for none (and for a null name).
  static const sCourseDef* findCourseDef(const char* codeName);
  // The selected entry, or the table's end entry (a 1.5, b 0, no stretches) when none is.
  static const sCourseDef& getCourseDef();

  // Selects the course's entry by code name and stores the driving direction (+1 stored,
  // -1 reverse).
  void selectCourse(const char* codeName, int32_t direction);
  int32_t getCourseDirection() const { return slCourseDirection; }

  // The mode's name, Shift-JIS encoded; "unknown" for any other value.
  const char* getModeName(int32_t mode) const;
  // A random member of the set not forbidden at first ... last (a point place when last is
  // negative); kFIX_LINEAR when every member is forbidden or the set is empty.
  int32_t findNextMode(const std::set<int32_t>& modes, int32_t first, int32_t last) const;
  bool isForbidden(int32_t mode, int32_t first, int32_t last) const;
  // Reorders a list of two or more modes with rand().
  void shuffle(std::vector<int32_t>& modes) const;
  // With loop, position wrapped into 0 <= position < count; without, clamped to 0 ... count - 1.
  // A count of 0 or less, or a value that is not finite, gives the position unchanged.
  float clampPoint(float position, float count, bool loop) const;

  // The course the positions are measured on: its direction (key bits 28 to 31 clear: +1,
  // else -1) and its centre path. The course is not owned.
  void setCourse(const iRaceCourse* course);
  // The first car's remaining distance in path points: the set-up alone, and the per-frame
  // count (the set-up on its first call).
  void initPathIndexToGo();
  void calcPathIndexToGo();
  // The corner tracking of a frame: after more than 90 frames on the current corner, the next
  // corner ahead of the focus car that is longer than 15 points (up to 16 shorter ones are
  // skipped); a different result becomes the current corner and sets the changed flag.
  void trackCorner();

  // Points along the course path from path position position, walking 2 x distance in the
  // driving direction (backwards for a negative distance). The second form walks a quarter
  // unit further and adds side (along up x f, f the unit path direction there), up (straight
  // up) and ahead (along f). Without a course path out is left as it is.
  void getPathPoint(float position, float distance, _sSerial::_sVector3d& out) const;
  void getPathPoint(float position, float distance, float side, float up, float ahead, _sSerial::_sVector3d& out) const;

  // The filmed cars (either may be null): each present car's current-state pointer is reached
  // through its address inside the actor; the number of cars counts the present ones.
  void setCars(cActor* car0, cActor* car1);
  // Each car slot whose state is present: its world position projected on the course path
  // (closed on a lap course).
  void updateCarPositions();
  // The slot the camera films: the focus slot, or slot 0 when the focus slot has no car
  // state; -1 when neither has one.
  int32_t getFocusSlot() const;
  void setFocus(int32_t focus) { slFocus = focus == 1 ? 1 : 0; }
  unsigned long getCarCount() const { return ulCarCount; }
  float getPathPosition(int32_t slot) const { return afPathPos[slot == 1 ? 1 : 0]; }

  // The depth-of-field focus on the filmed car, written into the renderer: the focus distance
  // is where the ray from the camera toward the car first meets one of three unit spheres
  // along the car's forward axis; a thin-lens model turns it into depth scale, offset and
  // blur. Nothing is written without a car state, a renderer, a ray or a hit. far is unused.
  static void setDOFParams(const cCarState* state, const _sSerial::_sVector3d& position, float nearClip, float farClip,
                           float fovY);

  // The camera's near clip from the ground under the filmed car: the plane through the car's
  // position lowered 0.2 along its up axis, that axis its normal; the near clip becomes a
  // quarter of the distance at which the frustum's lower corners meet it, at least 0.1.
  // Without a filmed car the camera is left alone.
  void trimNearClip(cCamera* camera) const;

  // The candidate sets the next mode is drawn from: open road {1, 3, 4}, corners {6, 7, 8, 9}
  // and long corners {6, 7, 9}; emptied and filled again.
  void fillCandidateSets();
  const std::set<int32_t>& getOpenRoadSet() const { return openRoadSet; }
  const std::set<int32_t>& getCornerSet() const { return cornerSet; }
  const std::set<int32_t>& getLongCornerSet() const { return longCornerSet; }

  // The rectangle the near plane cuts out of a view (rows right, up, back), corners in the
  // order +R+U, -R+U, -R-U, +R-U.
  static void calcNearQuadrangle(const _sSerial::_sVector3d& position, const _sSerial::_sMatrix34& view,
                                 float nearClip, float aspect, float fovY, cArith::cQuadrangle& out);
  // True when that rectangle touches a box of the map (visited in key order).
  bool isOverlapped(const _sSerial::_sVector3d& position, const _sSerial::_sMatrix34& view, float nearClip,
                    float aspect, float fovY, const BoxMap& boxes) const;

  // The mode table, indexed by mode number (null for a mode not installed). The modes are
  // not owned.
  void setModeSlot(int32_t mode, cMode* object);
  cMode* getModeSlot(int32_t mode) const;
  // A trial placement of the mode's sub-mode on a scratch camera: false when the mode cannot
  // place it; otherwise clear tells whether the near-plane rectangle misses the boxes.
  bool tryPlacement(const cMode& mode, unsigned long subMode, float aspect, const BoxMap& boxes, bool& clear) const;
  // A mode of the set (not excluded, not forbidden at first ... last) and its first sub-mode
  // whose placement is clear of the boxes, the candidates in shuffled order. False, outputs
  // untouched, without a candidate; true when the found mode is above 0.
  bool getNonOverlapped(const std::set<int32_t>* modes, int32_t excluded, float aspect, const BoxMap& boxes,
                        int32_t first, int32_t last, int32_t& foundMode, unsigned long& foundSubMode) const;

  // A running shot whose near plane meets a loose box (not in kMANUAL) moves: first to the
  // next sub-modes of the same mode (wrapping, as getNextSubMode gives them), clear of the
  // loose boxes; else to another mode of the drawn-from set (then of the open-road set) clear
  // of the wide boxes, at the current corner or the focus car's place. True when it moved.
  bool repairBlockedShot(float aspect);
  int32_t getCurrentMode() const { return slCurrentMode; }
  int32_t getRequestedMode() const { return slRequestedMode; }
  void setCurrentMode(int32_t mode) { slCurrentMode = slRequestedMode = mode; }
  void setDrawnFromSet(const std::set<int32_t>* modes) { pDrawnFromSet = modes; }
  void setCurrentCorner(const cCornerSegment::CORNER* corner) { pCurrentCorner = corner; }
  bool isShotChanged() const { return bShotChanged; }

  // The boxes of each car slot with a car: loose (bounds widened 10 % of their size on every
  // side), wide (100 %) and focus (loose for the car whose race index is the focus number, wide
  // for the other; the car filmed in place of a missing focus car counts as the focus car). A
  // car without a model gets the default box.
  void buildBoxes();
  // Places every car's three boxes with its current world matrix; a missing box is made with
  // the default size first.
  void moveBoxes();
  const BoxMap& getLooseBoxes() const { return looseBoxes; }
  const BoxMap& getWideBoxes() const { return wideBoxes; }
  const BoxMap& getFocusBoxes() const { return focusBoxes; }

  int32_t getPathIndexToGo() const { return slPathIndexToGo; }
  const cCornerSegment::CORNER* getCurrentCorner() const { return pCurrentCorner; }
  bool isCornerChanged() const { return bCornerChanged; }

protected:
  static constexpr int32_t kCornerSearchPause = 90;
  static constexpr int32_t kCornerSkipMax = 16;
  static constexpr int32_t kShortCorner = 15;

  bool isClosedCourse() const;
  // The race state of the session's current race; 0 without a session or race.
  static int32_t getRaceState();
  // Steps 5 and 7 of a frame: the shot decision during the race and the cut.
  void decideShot();
  void cutToRequested(float aspect);

  const iRaceCourse* pCourse;
  int32_t slCourseDirection;
  const cPathUtil* pCoursePath;
  cCornerSegment cornerSegment;
  const cCornerSegment::CORNER* pCurrentCorner;
  bool bCornerChanged;
  int32_t slFramesSinceCorner;
  int32_t slFocus;
  unsigned long ulCarCount;
  cCarState** appCarState[2];
  cActor* apCar[2];
  float afPathPos[2];
  int32_t slPathIndexToGo;
  int32_t slLastPathIndex;
  std::set<int32_t> openRoadSet;
  std::set<int32_t> cornerSet;
  std::set<int32_t> longCornerSet;
  const std::set<int32_t>* pDrawnFromSet;
  // Places the director with the mode's sub-mode from the scratch camera: the shot changes.
  void startShot(cMode& mode, unsigned long subMode, cRinCamera& scratch);

  int32_t slCurrentMode;
  int32_t slRequestedMode;
  bool bShotChanged;
  cMode* apModeTbl[kMODE_MAX];
  BoxMap looseBoxes;
  BoxMap wideBoxes;
  BoxMap focusBoxes;

  cPathUtil* pLeftPath;
  cPathUtil* pRightPath;
  cPathUtil sidePathL;
  cPathUtil sidePathR;
  const cCornerSegment::CORNER* pCornerAtCut;
  int32_t slFramesInShot;
  bool bForceCut;
  cFixMode fixMode;
  cFixLinearMode fixLinearMode;
  cFixAroundCarMode fixAroundCarMode;
  cPathFront00Mode pathFront00Mode;
  cPathRear00Mode pathRear00Mode;
  cPathEjectMode pathEjectMode;
  cCornerFixInMode cornerFixInMode;
  cCornerFixOutMode cornerFixOutMode;
  cCornerIn2OutMode cornerIn2OutMode;
  cCornerOnPathMode cornerOnPathMode;
  cManualMode manualMode;
};
