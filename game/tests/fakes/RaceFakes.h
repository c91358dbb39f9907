// Recording fakes of what the race core reaches in later subsystems: a course on a path of
// hand-built points (straight or looped) whose checkpoint and goal tests follow the course's
// own rules, car programs that move their car a set distance per tick, car models, the texture
// combiner, effects and lighter, screen objects and the game pack, the store and status
// monitors, a match interface, the live-cast socket, the ghost record, the rival and car
// tables, characters, and a sound kit and a renderer that record what they are asked.
#pragma once

#include <arpa/inet.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/app/Actor.h"
#include "game/app/seam/AppRenderer.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/CarProgram.h"
#include "game/app/seam/CarTable.h"
#include "game/app/seam/GhostResource.h"
#include "game/app/seam/LiveCastSocket.h"
#include "game/app/seam/MatchInterface.h"
#include "game/app/seam/RaceCourse.h"
#include "game/app/seam/RaceEffects.h"
#include "game/app/seam/RaceScreens.h"
#include "game/app/seam/RivalTable.h"
#include "game/app/seam/StoreMonitor.h"
#include "game/course/CourseProgress.h"
#include "game/course/CrsColliResult.h"
#include "game/network/Socket.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Character.h"
#include "game/util/PathUtil.h"
#include "tools/coursewriter/CourseWriter.h"

namespace race_fakes {

using _sSerial::_sVector3d;

// One journal the fakes below write their calls into when a test sets it, so the order of
// calls across them can be checked.
inline std::vector<std::string>* journal = nullptr;
// Does nothing while journal is null. The vector belongs to the test, which must reset the pointer
// before the vector goes away, since destructors such as FakeSocket's also write here.
inline void record(const std::string& what) {
  if (journal != nullptr) journal->push_back(what);
}

// ---- The course ------------------------------------------------------------------------

class FakeCourse : public iRaceCourse {
public:
  // A straight path of n points 2 units apart along +z, or a loop of n points around a circle
  // whose points lie 2 units apart.
  static std::vector<coursewriter::PathPoint> straightPoints(int n) {
    std::vector<coursewriter::PathPoint> points;
    // Index and distance differ by a factor of two: point 5 lies at z = 10.
    for (int i = 0; i < n; ++i) points.push_back({0.0f, 0.0f, 2.0f * static_cast<float>(i), 0.0f});
    return points;
  }
  static std::vector<coursewriter::PathPoint> loopPoints(int n) {
    std::vector<coursewriter::PathPoint> points;
    // Neighbours on a circle of radius r are 2 r sin(pi / n) apart, and this solves that for a
    // distance of 2. With n = 4 the radius is about 1.414, and (0, -1.414) and (1.414, 0) are 2
    // apart. It takes at least two points to make sense.
    const double r = 2.0 / (2.0 * std::sin(3.141592653589793 / n));
    for (int i = 0; i < n; ++i) {
      const double a = 2.0 * 3.141592653589793 * i / n;
      // The loop starts at the -z end of the circle and leaves it towards +x.
      points.push_back({static_cast<float>(r * std::sin(a)), 0.0f, static_cast<float>(-r * std::cos(a)), 0.0f});
    }
    return points;
  }

  // Goes through the path's own loader with bytes from the course writer, so the tests run on a
  // real cPathUtil rather than on a faked path.
  void loadPoints(const std::vector<coursewriter::PathPoint>& points) {
    const coursewriter::Bytes bytes = coursewriter::pointPath(points);
    path.loadFromMemory(bytes.data(), bytes.size());
  }

  void create(unsigned long courseKey, bool flag) override {
    // Only notes the request. The path and the checkpoints stay as the test set them, so they may
    // be prepared before the code under test creates the course.
    key = static_cast<uint32_t>(courseKey);
    createFlag = flag;
    ++created;
  }
  uint32_t getCourseKey() const override { return key; }
  int32_t getCourseType() const override { return type; }
  int32_t getCheckpointCount() const override { return static_cast<int32_t>(checkpoints.size()); }
  // laps counts only on a lap course; a test that sets it must set type as well.
  int32_t getLapCount() const override { return type == kCOURSE_TYPE_LAP ? laps : 0; }
  int32_t getSongForDay() const override { return songDay; }
  int32_t getSongForNight() const override { return songNight; }
  const cPathUtil* getCenterPath() const override { return &path; }
  int32_t getPathLength() const override { return path.getCount(); }

  // One point behind the first checkpoint, the two places 1.8 apart on either side (x).
  int32_t getStartPosition(long slot, _sVector3d& position, _sVector3d& angles) const override {
    // Checkpoints are path point indices, so a first checkpoint of 10 gives 9. With no
    // checkpoints, or the first at 0, base is -1: the position then comes from point 0, but -1 is
    // still returned.
    const int32_t base = static_cast<int32_t>(checkpoints.empty() ? 0.0f : checkpoints[0]) - 1;
    position = path.getPoint(base < 0 ? 0 : base);
    position.x += slot == 0 ? 1.8f : -1.8f;
    angles = {0.0f, 0.0f, 0.0f};
    return base;
  }
  float getCheckpoint(long n) const override {
    const int32_t c = static_cast<int32_t>(checkpoints.size());
    // On a lap course the last entry does not count as a checkpoint of its own, so n wraps one
    // earlier. With {10, 30, 50, 70}, d is 3 and n = 4 gives k = 1, which is 30. An empty list, or
    // a lap course with one entry, answers 0. n must not be negative, since % keeps the sign.
    const int32_t d = isLapCourse() ? c - 1 : c;
    if (d <= 0) return 0.0f;
    const int32_t k = static_cast<int32_t>(n % d);
    // Backward reads the list from its end: in the same example k = 1 picks index 2, which is 50,
    // and k = 0 picks 70.
    return isBackward() ? checkpoints[static_cast<size_t>(c - 1 - k)] : checkpoints[static_cast<size_t>(k)];
  }
  bool isCheckPointPassed(cCourseProgress* p) override {
    const cLapShot& shot = p->lapShot;
    // Must come before the new rate is stored below, or the previous one would be lost.
    p->fPrevSectionRate = p->fSectionRate;
    const float a = static_cast<float>(shot.getBoundary(shot.slNextBoundary));
    const float z = static_cast<float>(shot.getBoundary(shot.slNextBoundary + 1));
    // The share of the way between the two boundaries: from 100 to 150, a trip of 120 gives 0.4.
    // Equal boundaries give 0 instead of a division by zero.
    p->fSectionRate = z == a ? 0.0f : (shot.fTrip - a) / (z - a);
    p->fRaceRate = shot.slGoal != 0 ? shot.fTrip / static_cast<float>(shot.slGoal) : 0.0f;
    p->fDistanceToGo = shot.getDistanceToGo();
    p->fTripDistance = shot.getTripDistance();
    // The rates and distances above are refreshed on every call, and only the section and lap wait
    // for a passed checkpoint. The flag is not cleared here, so a second call on the same shot
    // would advance the section again.
    if (!shot.bPassed) return false;
    if (isLapCourse()) {
      // Four checkpoints make sections 0, 1 and 2, matching the wrap in getCheckpoint: a pass in
      // section 2 opens the next lap at section 0. On other courses the section just counts up.
      if (p->slSection == getCheckpointCount() - 2) {
        p->slLap += 1;
        p->slSection = 0;
      } else {
        p->slSection += 1;
      }
    } else {
      p->slSection += 1;
    }
    return true;
  }
  bool isGoalPassed(cCourseProgress* p) const override { return p->lapShot.bGoal; }
  void tickModel() override { ++ticks; }
  void updateModel() override { ++updates; }
  void drawModel() override { ++draws; }
  void resetModel() override { ++resets; }
  void initResult(cCrsColliResult& result) const override {
    // Describes level ground at height 0 with its normal pointing up, and -1 for both area and
    // triangle.
    result.slArea = -1;
    result.slTriangle = -1;
    result.v3Normal = {0.0f, 1.0f, 0.0f};
    result.fHeight = 0.0f;
    ++initResults;
  }

  cPathUtil path;
  uint32_t key = kNoCourseKey;
  bool createFlag = false;
  int32_t type = 1;
  int32_t laps = 0;
  std::vector<float> checkpoints;
  int32_t songDay = 1;
  int32_t songNight = 2;
  int created = 0;
  int ticks = 0;
  int updates = 0;
  int draws = 0;
  int resets = 0;
  // Mutable because initResult is const and still has to count its calls.
  mutable int initResults = 0;
};

// ---- Car programs and models -----------------------------------------------------------

struct ProgramLog {
  // Lives outside the program, so a test can still read it after the program has been deleted.
  // Ticks and conditions have lists of their own and do not show up in calls.
  std::vector<std::string> calls;
  std::vector<long> conditions;
  std::vector<unsigned long> ticks;
};

// The log is not owned and must outlive the program. A null log turns the lists off, while exit
// still reaches the journal.
class FakeProgram : public iCarProgram {
public:
  explicit FakeProgram(ProgramLog* log = nullptr, float stepPerTick = 0.0f, float carSpeed = 0.0f)
      : log_(log), step(stepPerTick), speed(carSpeed) {}
  void init(unsigned long time) override {
    initTime = time;
    note("init");
  }
  // While racing (condition 4), moves the car along +z by step (the course's straight) and
  // sets its speed.
  void tick(unsigned long time) override {
    // Logged before the condition is looked at, so ticks outside the race are counted too.
    if (log_ != nullptr) log_->ticks.push_back(time);
    if (condition != 4 || ppCarState == nullptr || *ppCarState == nullptr) return;
    // Read through the double pointer on each tick, so the program follows whichever state the
    // slot holds now. With a step of 0.5, ten racing ticks move the car 5 along z; the speed is
    // the set value, not one derived from the step.
    cCarState* s = *ppCarState;
    s->position.z += step;
    s->speed = speed;
  }
  void exit() override {
    note("exit");
    record("program exit");
  }
  void customUpdate() override {
    // Keeps the flag as the program sees it during this call, since the caller may change it again
    // afterwards.
    frameFlagAtUpdate = bFrameFlag;
    note("customUpdate");
  }
  void customDraw() override { note("customDraw"); }
  void changeCondition(long c) override {
    condition = c;
    if (log_ != nullptr) log_->conditions.push_back(c);
  }
  void setEngineID(unsigned long carId) override { engineId = carId; }

  ProgramLog* log_;
  float step;
  float speed;
  long condition = -1;
  unsigned long initTime = 0;
  unsigned long engineId = 0xFFFFFFFF;
  bool frameFlagAtUpdate = false;

private:
  void note(const char* what) {
    if (log_ != nullptr) log_->calls.push_back(what);
  }
};

// Stores what it is given and answers from fields a test sets. Nothing advances by itself: posting
// a command does not raise unprocessed, and completed stays as the test left it.
class FakeCarModel : public iCarModel {
public:
  struct Command {
    COMMAND_ID id;
    unsigned long value;
  };
  void create(long slot, unsigned long shadowMap, bool paint, bool allColors, bool loadNow, void* storage,
              _sSerial::_sTexture* sticker, unsigned short sortGroup, bool cacheShapes) override {
    createdSlot = slot;
    // Kept apart from sticker: getStickerTexture returns only what setStickerTexture stored, not
    // the texture passed to create.
    createdSticker = sticker;
    createdStorage = storage;
    // The values must follow the order of the members in CreateFlags. Two swapped bools would
    // still compile and give wrong records.
    createdFlags = {shadowMap, paint, allColors, loadNow, sortGroup, cacheShapes};
    ++creates;
  }
  struct CreateFlags {
    // The defaults of 99 let a test tell a create that never came from one that passed 0.
    unsigned long shadowMap = 99;
    bool paint = false, allColors = false, loadNow = true;
    unsigned short sortGroup = 99;
    bool cacheShapes = true;
  };
  void* createdStorage = nullptr;
  CreateFlags createdFlags;
  void setCarSpec(const cCarSpec* s) override { spec = s; }
  const cCarSpec* spec = nullptr;
  void setTimeOfDay(uint32_t t) override { timeOfDay = t; }
  void setWeather(uint32_t w) override { weather = w; }
  _sSerial::_sTexture* getStickerTexture() const override { return sticker; }
  void setStickerTexture(_sSerial::_sTexture* texture) override { sticker = texture; }
  // Commands are kept in the order they were posted; the third argument is dropped.
  void postCommand(COMMAND_ID command, unsigned long value, long) override { commands.push_back({command, value}); }
  void update(const cCarState* state, bool) override {
    // Only the pointer is kept, so reading through it later shows the car as it is then, not as it
    // was at this update.
    lastState = state;
    // Captures the update flag as it stood during this call. Until the first update the field
    // holds 0xEE.
    flagAtUpdate = updateFlag;
    ++updates;
  }
  bool isCompletedLoading() const override { return completed; }
  unsigned long getUnprocessedCommandNumber() const override { return unprocessed; }
  void destroy() override { ++destroys; }
  bool completed = true;
  unsigned long unprocessed = 0;
  int destroys = 0;
  void draw() override { ++draws; }
  void drawSpecularObject(void*) override { ++specularDraws; }
  void forceHeadLightOff() override {
    ++headlightsOff;
    record("model headlights off");
  }
  void updateAttachedMaterial() override { ++materialUpdates; }
  void enumShape(std::set<_sSerial::_sShape*>& out) override {
    // Adds to the set without clearing it, so shapes of several models can be gathered in one; a
    // shape listed twice is kept once.
    for (_sSerial::_sShape* s : shapes) out.insert(s);
  }
  bool combineCarObject(iTextureCombiner* c) override {
    // Remembers the combiner but hands it no shapes, and reports success in every case.
    combinedWith = c;
    return true;
  }
  void cacheCombinedShapes() override { ++cached; }
  void setStaticShadowDepthBias(signed char b, float s, float o) override {
    bias = b;
    biasScale = s;
    biasOffset = o;
  }
  void setEnableDrawShadow(bool on) override { drawShadow = on; }
  void setEnableClipShadow(bool on) override { clipShadow = on; }
  void setEnableCombinedObject(bool on) override { combined = on; }
  void setEnableDrawMirroredModel(bool on) override { mirrored = on; }
  void setEnableDrawBackMirrorModel(bool on) override { backMirror = on; }
  uint8_t getUpdateFlag() const override { return updateFlag; }
  void setUpdateFlag(uint8_t f) override { updateFlag = f; }
  bool isCustomMufflerEquipped() const override { return customMuffler; }
  bool customMuffler = false;
  void calcAABB(_sSerial::_sVector3d& min, _sSerial::_sVector3d& max) const override {
    min = aabbMin;
    max = aabbMax;
  }
  _sSerial::_sVector3d aabbMin{-1.0f, -1.0f, -1.0f};
  _sSerial::_sVector3d aabbMax{1.0f, 1.0f, 1.0f};

  long createdSlot = -1;
  _sSerial::_sTexture* createdSticker = nullptr;
  _sSerial::_sTexture* sticker = nullptr;
  int creates = 0;
  uint32_t timeOfDay = 99;
  uint32_t weather = 99;
  std::vector<Command> commands;
  const cCarState* lastState = nullptr;
  int updates = 0;
  int draws = 0;
  int specularDraws = 0;
  int headlightsOff = 0;
  int materialUpdates = 0;
  std::vector<_sSerial::_sShape*> shapes;
  iTextureCombiner* combinedWith = nullptr;
  int cached = 0;
  int bias = 0;
  float biasScale = 0.0f;
  float biasOffset = 0.0f;
  bool drawShadow = false;
  bool clipShadow = true;
  bool combined = false;
  bool mirrored = false;
  bool backMirror = false;
  uint8_t updateFlag = 0;
  uint8_t flagAtUpdate = 0xEE;
};

// The log is not owned and must outlive the combiner, because the destructor writes to it.
// "destroy" marks the method call and "deleted" the end of the object, so a test can check that
// one comes before the other.
class FakeCombiner : public iTextureCombiner {
public:
  explicit FakeCombiner(std::vector<std::string>* log) : log_(log) {}
  ~FakeCombiner() override {
    if (log_ != nullptr) log_->push_back("deleted");
  }
  void initialize() override { note("initialize"); }
  // Goes only into its own list, so the log shows the steps of combining without one line per
  // shape.
  void appendShape(_sSerial::_sShape* s) override { appended.push_back(s); }
  void combine(unsigned short w, unsigned short h, unsigned short l) override {
    // Sizes of 512 and 256 with a last value of 1 are logged as "combine 512x256 1".
    note("combine " + std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(l));
  }
  void split() override { note("split"); }
  void destroy() override { note("destroy"); }

  std::vector<_sSerial::_sShape*> appended;

private:
  void note(const std::string& s) {
    if (log_ != nullptr) log_->push_back(s);
  }
  std::vector<std::string>* log_;
};

// ---- Effects, lighting and screens ------------------------------------------------------

class FakeEffects : public iEffectManager {
public:
  void initialize(const iRaceLighter::sScene* s, long m, const char* file) override {
    scene = s;
    mode = m;
    // A null pointer must not be assigned to a std::string, so it is stored as an empty one; a
    // test cannot tell the two apart.
    config = file != nullptr ? file : "";
  }
  void tick() override { ++ticks; }
  void update() override { ++updates; }
  void draw() override { ++draws; }
  void onSwitchCamera() override { ++switches; }
  const iRaceLighter::sScene* scene = nullptr;
  long mode = -1;
  std::string config;
  int ticks = 0, updates = 0, draws = 0, switches = 0;
};

// calls keeps the order of the lighting steps, with a suffix for the flag that came along: "tone+"
// for true and "tone-" for false. The start of drawing is only counted and has no place in that
// order.
class FakeLighter : public iRaceLighter {
public:
  void initialize(const iRaceCourse* c) override { course = c; }
  void updateShadowCaster(const sScene*) override { calls.push_back("shadow"); }
  // The star shows that bResetLight was set when the camera was updated.
  void updateCamera(const sScene*) override { calls.push_back(bResetLight ? "camera*" : "camera"); }
  void lightCar(const sScene*) override { calls.push_back("car"); }
  void updateTone(const sScene*, bool f) override { calls.push_back(f ? "tone+" : "tone-"); }
  void lightEffect(const sScene*) override { calls.push_back("effect"); }
  void lightCourse(const sScene*, bool r) override { calls.push_back(r ? "course+" : "course-"); }
  void onBeginDraw(const sScene*) override { ++beginDraws; }
  const iRaceCourse* course = nullptr;
  std::vector<std::string> calls;
  int beginDraws = 0;
};

// log holds the control calls and draws in order. Updates are only counted in steps, and the time
// passed to them is dropped.
class FakeVostEffect : public iVostEffect {
public:
  explicit FakeVostEffect(const char* p) : path(p) {}
  void start() override { log.push_back("start"); }
  void Restart() override { log.push_back("Restart"); }
  void update(float) override { ++steps; }
  void draw() override { log.push_back("draw"); }
  void swapMomlist(unsigned long, unsigned long, unsigned long list, long) override {
    // Only the list number is kept: list 7 is logged as "swap7", whatever the other arguments
    // were.
    log.push_back("swap" + std::to_string(list));
  }
  void setFitTextArray2SJIS(long key, long line, const char* t) override {
    // text is the latest string under any key, while lines keeps one per key and line, a later
    // text replacing the earlier. The pointer must not be null.
    text = t;
    lines[{key, line}] = t;
  }
  void stop() override { log.push_back("stop"); }
  // Changes only when a test sets finished; stop leaves it as it is, so the effect can be ended
  // and still report that it runs.
  bool CheckFinish() const override { return finished; }
  std::string path;
  bool finished = false;
  std::vector<std::string> log;
  std::string text;
  // The last text of each (key, line).
  std::map<std::pair<long, long>, std::string> lines;
  int steps = 0;
};

class FakeGamePack : public iGamePack {
public:
  struct Section {
    long time;
    long section;
  };
  bool updateSectionTime(long time, long section) override {
    sections.push_back({time, section});
    // The answer does not depend on the time passed: a test decides beforehand whether the section
    // counts as a record.
    return newRecord;
  }
  std::vector<Section> sections;
  bool newRecord = false;
};

class FakeScreens : public iRaceScreens {
public:
  void VOST_GAMEPATH(const char* name, char* out, size_t size) const override {
    // "title" becomes "VOST/title". snprintf cuts a longer name to fit and still ends it with a
    // zero, provided size is not 0.
    std::snprintf(out, size, "VOST/%s", name);
  }
  void createPointString(long value, char* buffer, unsigned int size) const override {
    // A value of 120 gives "120pt".
    std::snprintf(buffer, size, "%ldpt", value);
  }
  // With withPack off the caller gets null, which lets a test run the path where there is no pack.
  // The pack itself stays owned by this object.
  iGamePack* getGamePack() override { return withPack ? &pack : nullptr; }
  FakeGamePack pack;
  bool withPack = true;
};

// ---- Network -----------------------------------------------------------------------------

class FakeStoreMonitor : public iStoreMonitor {
public:
  int32_t getLinkState() const override { return link; }
  int32_t getLiveCastState() const override { return liveCast; }
  void requestLiveCasting(const cNetLiveRaceInfo& info) override {
    // Keeps the address, not a copy, so the info must still exist when a test reads it. The
    // live-cast state does not follow the request; a test moves liveCast itself.
    requested = &info;
    ++requests;
  }
  void sendLiveCastingCtrl(CMD_LIVECAST_CTRL code) override {
    controls.push_back(code);
    // The code goes into both lists: controls for its value, and the journal for its place among
    // the calls of other fakes.
    record("monitor control " + std::to_string(code));
  }
  uint32_t getPairHost() const override { return host; }
  int32_t link = 0;
  int32_t liveCast = 0;
  uint32_t host = 0x7F000001u;
  const cNetLiveRaceInfo* requested = nullptr;
  int requests = 0;
  std::vector<uint32_t> controls;
};

class FakeNetStat : public iNetStatMonitor {
public:
  bool isReady() const override { return ready; }
  bool ready = true;
};

// The deletion is logged like the calls, so a test can check that leave or abort came before it.
// The log is not owned and must outlive the match; progress and startTime change only when set
// from outside.
class FakeMatch : public iMatchInterface {
public:
  explicit FakeMatch(std::vector<std::string>* log) : log_(log) {}
  ~FakeMatch() override { note("deleted"); }
  void leave() override { note("leave"); }
  int32_t getProgress() const override { return progress; }
  int32_t getStartTime() const override { return startTime; }
  void abort() override { note("abort"); }
  int32_t progress = 0;
  int32_t startTime = 0;

private:
  void note(const char* s) {
    if (log_ != nullptr) log_->push_back(s);
  }
  std::vector<std::string>* log_;
};

// What was sent goes into a list owned by the test, so it can be read after the socket is gone.
// The list is required: sendTo uses it without a null check.
class FakeSocket : public iLiveCastSocket {
public:
  struct Sent {
    std::vector<uint8_t> bytes;
    uint32_t address;
    uint16_t port;
  };
  explicit FakeSocket(std::vector<Sent>* sent) : sent_(sent) {}
  int open() override {
    open_ = true;
    return 0;
  }
  bool isOpen() const override { return open_; }
  long sendTo(const void* data, size_t size, const cHostEntry& to) override {
    const auto* b = static_cast<const uint8_t*>(data);
    // Copies the bytes, so the sender may reuse its buffer. Address and port are turned from
    // network to host order, which lets a test compare them with plain numbers: port bytes 0x1F
    // 0x90 are stored as 8080.
    sent_->push_back({std::vector<uint8_t>(b, b + size), ntohl(to._addr.sin_addr.s_addr), ntohs(to._addr.sin_port)});
    return static_cast<long>(size);
  }
  void close() override {
    open_ = false;
    // Closing and deleting leave separate journal entries, so their order can be checked against
    // each other and against other fakes.
    record("socket close");
  }
  ~FakeSocket() override { record("socket deleted"); }

private:
  std::vector<Sent>* sent_;
  bool open_ = false;
};

// ---- The ghost record ----------------------------------------------------------------------

class FakeGhost : public iGhostResource {
public:
  struct Frame {
    long car, frame, raceTime, raceState;
  };
  int32_t getState() const override { return state; }
  // The state runs from empty to recording here, to ready in closeRecording, and back to empty in
  // reset. load goes straight to ready, and save does not change the state.
  void openRecording(long cars) override {
    armedCars = cars;
    state = kSTATE_RECORDING;
    calls.push_back("open");
  }
  bool set(long car, long frame, long raceTime, long raceState, const cCarState*) override {
    // The state is not consulted: a frame set before openRecording or after closeRecording is kept
    // too, so a test can notice it. The car state is not stored.
    frames.push_back({car, frame, raceTime, raceState});
    return true;
  }
  void closeRecording(unsigned long, cActor*, cActor*, long, long) override {
    state = kSTATE_READY;
    calls.push_back("close");
    record("ghost close");
  }
  bool save(const char* prefix, unsigned long, cActor*, cActor*, long, long, char* nameOut) override {
    savedPrefix = prefix;
    // nameOut must have room for kNameSize bytes. A prefix of "a_" gives "a_ghost.gst", and the
    // name is written even if saveResult makes the save fail.
    std::snprintf(nameOut, kNameSize, "%s%s", prefix, saveName.c_str());
    calls.push_back("save");
    record("ghost save");
    return saveResult;
  }
  bool load(const char* path) override {
    loaded.push_back(path);
    state = kSTATE_READY;
    return true;
  }
  const char* getReplayStockFile(long index) override {
    // Noted before the checks, so requests answered with null are listed as well.
    stockAsked.push_back(index);
    if (index < 0) return nullptr;
    if (stock.empty()) return nullptr;
    // The index wraps around the stock: with three files, 5 gives entry 2. The copy in answer
    // keeps the returned pointer valid until a later call replaces it.
    answer = stock[static_cast<size_t>(index) % stock.size()];
    return answer.c_str();
  }
  void reset() override {
    // Clears only the state; the frames, the loaded paths and the call list remain for the test to
    // read.
    state = kSTATE_EMPTY;
    calls.push_back("reset");
  }

  int32_t state = kSTATE_EMPTY;
  long armedCars = -1;
  std::vector<Frame> frames;
  std::vector<std::string> calls;
  std::string savedPrefix;
  std::string saveName = "ghost.gst";
  bool saveResult = true;
  std::vector<std::string> loaded;
  std::vector<long> stockAsked;
  std::vector<std::string> stock;
  std::string answer;
};

// ---- Tables and characters --------------------------------------------------------------------

class FakeRivals : public iRivalTable {
public:
  int32_t getRivalCount() const override { return count; }
  int32_t getTimeTable(int32_t rival, int32_t entry) const override {
    if (rival < 0 || rival >= count || entry < 0 || entry >= kTimeTableEntries) return 0;
    // The rival's number is added so that each row differs: rival 2 at entry 1 gets 20 + 2 = 22.
    // Anything out of range answers 0.
    return table[entry] + rival;
  }
  // Rival 2 gets song 42; a rival out of range gets -1.
  int32_t getRaceSongIndex(int32_t rival) const override { return rival >= 0 && rival < count ? 40 + rival : -1; }
  int32_t getCourseRivalCount(int32_t) const override { return count; }
  const char* getRivalKey(int32_t) const override { return nullptr; }
  int32_t findRival(const char*) const override { return -1; }
  // Rivals numbered from firstNumber in table order (the number is the id's low byte).
  uint32_t getRivalID(int32_t rival) const override {
    // With firstNumber 5, rival 1 gets 0xFF000006. The sum must stay below 256 to fit the low
    // byte. A rival out of range gets all bits set.
    return rival >= 0 && rival < count ? 0xFF000000u | static_cast<uint32_t>(rival + firstNumber) : 0xFFFFFFFFu;
  }
  // The race reads no records (the story's fakes hold some: StoryFakes.h).
  const cRivalData* getRivalRecord(int32_t) const override { return nullptr; }
  const cRivalData* findRivalAt(int32_t, int32_t) const override { return nullptr; }
  int32_t count = 4;
  int32_t firstNumber = 0;
  int32_t table[4] = {60, 20, 21, 22};
};

class FakeWheels : public iCarTable {
public:
  int32_t getMakerCount() const override { return 1; }
  int32_t getModelCount(int32_t) const override { return 1; }
  int32_t getCarCount() const override { return 1; }
  bool getWheelGeometry(uint16_t carId, float out[4]) const override {
    // Knows a single car, and leaves out untouched for others. The default id equals the one
    // FakeCharacter gives its car, so the two work together without further setup.
    if (carId != known) return false;
    for (int i = 0; i < 4; ++i) out[i] = geometry[i];
    return true;
  }
  uint16_t known = 0x0102;
  float geometry[4] = {0.75f, 0.7f, 1.3f, 1.2f};
};

class FakeCharacter : public cCharacter {
public:
  explicit FakeCharacter(int32_t id = 0x100, const char* name = "Driver", const char* team = "Team")
      : cCharacter(kKIND_PLAYER), id_(id), name_(name), team_(team) {
    car.nCarID = 0x0102;
  }
  int32_t getCharaID() const override { return id_; }
  // Points at the public member, so changes made through it show up in car, and the pointer is
  // good only while the character lives.
  cCarSpec* getCurrentCar() override { return &car; }
  const char* getName() const override { return name_.c_str(); }
  const char* getTeamName() const override { return team_.c_str(); }
  _sSerial::_sTexture* getTeamStickerTexture() override { return sticker; }
  cCarSpec car;
  _sSerial::_sTexture* sticker = nullptr;

private:
  int32_t id_;
  std::string name_;
  std::string team_;
};

// ---- Sound and renderer ------------------------------------------------------------------------

class RecordingSound : public iAppSound {
public:
  // A negative volume means none has been set for this cue yet; setVolume relies on that to find
  // it.
  struct Cue {
    std::string cue;
    caPlayAudio* player;
    float volume;
  };
  caPlayAudio* play(caCueSheetAudio*, caPlayAudio* player, const char* cue) override {
    cues.push_back({cue, player, -1.0f});
    // A null player gets the address of cues as a marker, which is not null and which setVolume
    // recognises. It points to no player, so it may be passed around but must not be dereferenced.
    return player != nullptr ? player : reinterpret_cast<caPlayAudio*>(&cues);
  }
  void setVolume(caPlayAudio* player, float volume) override {
    // Searches from the newest cue for one still without a volume. The marker from play fits any
    // such cue, whichever player it was given. After one cue played with a null player, setVolume
    // with 0.5 fills that cue; a second call with 0.3 finds none open and lands in volumes.
    for (auto it = cues.rbegin(); it != cues.rend(); ++it) {
      if (it->volume < 0.0f && (it->player == player || player == reinterpret_cast<caPlayAudio*>(&cues))) {
        it->volume = volume;
        return;
      }
    }
    volumes.push_back(volume);
  }
  caPlayADX* play(caCueSheetADX*, caPlayADX* player, const char* cue, bool) override {
    music.push_back(cue);
    // Unlike the audio overload, this hands back the player unchanged, so null stays null.
    return player;
  }
  void stop(caPlayADX*) override {
    ++musicStops;
    record("music stop");
  }
  void setOutVolume(caPlayADX*, int32_t v) override { musicVolume = v; }
  void destroyPlayer(caPlayAudio* player) override {
    destroyed.push_back(player);
    record("player destroyed");
  }
  // Shifts the value by 1000, so 100 becomes 1100. A test can tell from musicVolume whether a
  // volume went through this table, since a raw byte stays below 256.
  int32_t adxvolumetbl(uint8_t v) override { return 1000 + v; }
  const char* course_song_list(int32_t index) override {
    // Held in a member so that the returned pointer stays valid until the next call.
    songName = "song" + std::to_string(index);
    return songName.c_str();
  }
  int count(const std::string& cue) const {
    int n = 0;
    for (const Cue& c : cues) n += c.cue == cue ? 1 : 0;
    return n;
  }

  std::vector<Cue> cues;
  std::vector<float> volumes;  // setVolume on a player that played nothing here (the rain fade)
  std::vector<std::string> music;
  int musicStops = 0;
  int32_t musicVolume = -1;
  std::vector<caPlayAudio*> destroyed;
  std::string songName;
};

// Drawing and texture calls do nothing, so code that draws runs without a device. Only the light
// directions, the specular switch and the mirror viewport resets are kept.
class RecordingRenderer : public iAppRenderer {
public:
  void tickGPUTimer() override {}
  void beginUpdate(bool) override {}
  void endUpdate() override {}
  void beginDraw() override {}
  void endDraw() override {}
  void createTexture(_sSerial::_sTexture*, unsigned long, unsigned long, unsigned char) override {}
  void destroyTexture(_sSerial::_sTexture*) override {}
  void setCurrentAttribute(_sAttribute*) override {}
  void drawVerticesUP(_sScene::PRIMITIVE_TYPE, uint32_t, const void*, uint32_t) override {}
  void setLightDirection(LIGHT_ID light, const _sVector3d& d) override {
    // Each light set is listed in order, but only the latest direction is kept, whichever light it
    // belonged to.
    lights.push_back(light);
    lastDirection = d;
  }
  void setEnableDrawCarSpecularMap(bool on) override { specular.push_back(on); }
  void resetBackMirrorViewport() override {
    ++viewportResets;
    record("mirror viewport reset");
  }
  std::vector<int32_t> lights;
  _sVector3d lastDirection{0.0f, 0.0f, 0.0f};
  std::vector<bool> specular;
  int viewportResets = 0;
};

}  // namespace race_fakes
