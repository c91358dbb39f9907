// The race director's obstacle tests: a box's faces placed by a world matrix, the near-plane
// rectangle of a view against the boxes, and the loose, wide and focus boxes built from the
// cars' model bounds and moved with the cars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/app/Actor.h"
#include "game/camera/CourseCodeNames.h"
#include "game/camera/SuperPlayCamera.h"
#include "game/tests/fakes/RaceFakes.h"

namespace {

using SP = cSuperPlayCamera;
using V = _sSerial::_sVector3d;

_sSerial::_sMatrix34 identity() {
  _sSerial::_sMatrix34 m{};
  for (int i = 0; i < 3; ++i) m.m[i][i] = 1.0f;
  return m;
}

// A quarter turn about +Y (local x goes to world -z, local z to world +x), then moved by t.
_sSerial::_sMatrix34 quarterTurnAt(const V& t) {
  _sSerial::_sMatrix34 m{};
  m.m[0][2] = 1.0f;
  m.m[1][1] = 1.0f;
  m.m[2][0] = -1.0f;
  m.m[0][3] = t.x;
  m.m[1][3] = t.y;
  m.m[2][3] = t.z;
  return m;
}

cArith::cQuadrangle pointQuad(const V& p) {
  cArith::cQuadrangle q;
  for (V& c : q.vCorner) c = p;
  return q;
}

TEST(DirectorBox, DefaultsAndPlanes) {
  const SP::cBB box;
  EXPECT_EQ(box.v3Min.x, -1.0f);
  EXPECT_EQ(box.v3Max.z, 1.0f);
  for (const SP::cBB::sPlane& p : box.aPlane) {
    EXPECT_EQ(p.v3Point.x, 0.0f);
    EXPECT_EQ(p.v3Normal.y, 1.0f);
  }
  // Placed with the identity, every face normal points into the box, in face order.
  SP::cBB placed;
  placed.calcPlanes(identity());
  const V normals[6] = {{0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
  for (int f = 0; f < 6; ++f) {
    EXPECT_NEAR(placed.aPlane[f].v3Normal.x, normals[f].x, 1e-6f) << f;
    EXPECT_NEAR(placed.aPlane[f].v3Normal.y, normals[f].y, 1e-6f) << f;
    EXPECT_NEAR(placed.aPlane[f].v3Normal.z, normals[f].z, 1e-6f) << f;
  }
}

TEST(DirectorBox, CornersOnAndOffEachFace) {
  struct Case {
    V min, max;
    bool turned;
    V point;
    bool inside;
  };
  const V lo{-1, -1, -1}, hi{1, 1, 1};
  // A 4 x 1 x 2 box turned a quarter about +Y and moved to (10, 0, 0): it covers world x
  // 9 ... 11 and z -2 ... 2.
  const V cl{-2, -0.5f, -1}, ch{2, 0.5f, 1};
  const Case cases[] = {
      {lo, hi, false, {0, 0, 0}, true},        {lo, hi, false, {0, 1, 0}, true},
      {lo, hi, false, {0, 1.01f, 0}, false},   {lo, hi, false, {0, -1.01f, 0}, false},
      {lo, hi, false, {1.01f, 0, 0}, false},   {lo, hi, false, {-1.01f, 0, 0}, false},
      {lo, hi, false, {0, 0, 1.01f}, false},   {lo, hi, false, {0, 0, -1.01f}, false},
      {lo, hi, false, {1, -1, 1}, true},       {cl, ch, true, {10, 0, 1.9f}, true},
      {cl, ch, true, {10, 0, -1.9f}, true},    {cl, ch, true, {10.9f, 0.4f, 0}, true},
      {cl, ch, true, {11.1f, 0, 0}, false},    {cl, ch, true, {10, 0, 2.1f}, false},
      {cl, ch, true, {10, 0.6f, 0}, false},    {cl, ch, true, {8, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SP::cBB box(c.min, c.max);
    box.calcPlanes(c.turned ? quarterTurnAt({10, 0, 0}) : identity());
    EXPECT_EQ(box.isOverlapped(pointQuad(c.point)), c.inside)
        << c.point.x << " " << c.point.y << " " << c.point.z << (c.turned ? " turned" : "");
  }
}

TEST(DirectorBox, AnyCornerInsideOverlaps) {
  SP::cBB box;
  box.calcPlanes(identity());
  for (int inside = 0; inside < 4; ++inside) {
    cArith::cQuadrangle q = pointQuad({5, 5, 5});
    q.vCorner[inside] = V{0.5f, 0.5f, 0.5f};
    EXPECT_TRUE(box.isOverlapped(q)) << inside;
  }
  EXPECT_FALSE(box.isOverlapped(pointQuad({5, 5, 5})));
}

// The camera at (3, 2, 5) looking along -Z: rows right +X, up +Y, back +Z.
struct NearRectangle : ::testing::Test {
  SP director;
  const V eye{3, 2, 5};
  const _sSerial::_sMatrix34 view = identity();
  static constexpr float kNear = 0.1f;
  static constexpr float kFov = 0.5235988f;  // 30 degrees
  static constexpr float kAspect = 4.0f / 3.0f;

  // A placed box round (x, y) of the near plane's centre, in half sizes.
  SP::BoxMap boxAt(float x0, float x1, float y0, float y1) const {
    SP::BoxMap boxes;
    SP::cBB box(V{eye.x + x0, eye.y + y0, eye.z - 0.2f}, V{eye.x + x1, eye.y + y1, eye.z - 0.05f});
    box.calcPlanes(identity());
    boxes[1] = box;
    return boxes;
  }
};

TEST_F(NearRectangle, SizeAndCentre) {
  cArith::cQuadrangle q;
  SP::calcNearQuadrangle(eye, view, kNear, kAspect, kFov, q);
  EXPECT_NEAR(q.vCorner[0].x - q.vCorner[1].x, 0.0268f, 1e-4f);
  EXPECT_NEAR(q.vCorner[0].y - q.vCorner[3].y, 0.0179f, 1e-4f);
  const V expect[4] = {{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(q.vCorner[i].x, eye.x + expect[i].x * 0.0134f, 1e-4f) << i;
    EXPECT_NEAR(q.vCorner[i].y, eye.y + expect[i].y * 0.00893f, 1e-4f) << i;
    EXPECT_NEAR(q.vCorner[i].z, eye.z - kNear, 1e-6f) << i;
  }
}

TEST_F(NearRectangle, BoxesJustReachingOrMissingTheRectangle) {
  struct Case {
    float x0, x1, y0, y1;
    bool hit;
  };
  const float h = 0.0134f, v = 0.0089f;
  const Case cases[] = {
      {h - 0.0005f, 1, -1, 1, true},   {h + 0.0005f, 1, -1, 1, false},  {-1, -h + 0.0005f, -1, 1, true},
      {-1, -h - 0.0005f, -1, 1, false}, {-1, 1, v - 0.0005f, 1, true},   {-1, 1, v + 0.0005f, 1, false},
      {-1, 1, -1, -v - 0.0005f, false}, {-1, 1, -1, -v + 0.0005f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(director.isOverlapped(eye, view, kNear, kAspect, kFov, boxAt(c.x0, c.x1, c.y0, c.y1)), c.hit)
        << c.x0 << " " << c.x1 << " " << c.y0 << " " << c.y1;
  }
  EXPECT_FALSE(director.isOverlapped(eye, view, kNear, kAspect, kFov, SP::BoxMap{}));
  // Behind the camera the same box is not met.
  SP::BoxMap behind;
  SP::cBB box(V{eye.x - 1, eye.y - 1, eye.z + 0.05f}, V{eye.x + 1, eye.y + 1, eye.z + 0.2f});
  box.calcPlanes(identity());
  behind[0] = box;
  EXPECT_FALSE(director.isOverlapped(eye, view, kNear, kAspect, kFov, behind));
}

struct DirectorBoxes : ::testing::Test {
  DirectorBoxes() : car0(nullptr, nullptr), car1(nullptr, nullptr) {
    car0.slSlot = 0;
    car1.slSlot = 1;
    car0.pCurrentCarState = &car0.carState;
    car1.pCurrentCarState = &car1.carState;
    // A 4 x 1.5 x 2 model off its origin: centre (1, 0.75, -2).
    auto* model = new race_fakes::FakeCarModel;  // the actor owns its model
    model->aabbMin = V{-1, 0, -3};
    model->aabbMax = V{3, 1.5f, -1};
    car0.pCarModel = model;
  }
  static void expectBox(const SP::cBB& box, const V& size, const char* what) {
    EXPECT_NEAR(box.v3Max.x - box.v3Min.x, size.x, 1e-5f) << what;
    EXPECT_NEAR(box.v3Max.y - box.v3Min.y, size.y, 1e-5f) << what;
    EXPECT_NEAR(box.v3Max.z - box.v3Min.z, size.z, 1e-5f) << what;
    EXPECT_NEAR(0.5f * (box.v3Max.x + box.v3Min.x), 1.0f, 1e-5f) << what;
    EXPECT_NEAR(0.5f * (box.v3Max.y + box.v3Min.y), 0.75f, 1e-5f) << what;
    EXPECT_NEAR(0.5f * (box.v3Max.z + box.v3Min.z), -2.0f, 1e-5f) << what;
  }
  SP director;
  cActor car0, car1;
};

TEST_F(DirectorBoxes, LooseWideAndFocusBoxesFromTheModel) {
  director.setCars(&car0, &car1);
  for (int focus = 0; focus < 2; ++focus) {
    director.setFocus(focus);
    director.buildBoxes();
    ASSERT_EQ(director.getLooseBoxes().size(), 2u);
    expectBox(director.getLooseBoxes().at(0), V{4.8f, 1.8f, 2.4f}, "loose");
    expectBox(director.getWideBoxes().at(0), V{12, 4.5f, 6}, "wide");
    expectBox(director.getFocusBoxes().at(0), focus == 0 ? V{4.8f, 1.8f, 2.4f} : V{12, 4.5f, 6}, "focus");
    // The second car has no model: the default box, widened the same way.
    const SP::cBB& loose1 = director.getLooseBoxes().at(1);
    EXPECT_NEAR(loose1.v3Min.x, -1.2f, 1e-6f);
    EXPECT_NEAR(loose1.v3Max.y, 1.2f, 1e-6f);
    EXPECT_NEAR(director.getFocusBoxes().at(1).v3Max.z, focus == 1 ? 1.2f : 3.0f, 1e-6f) << focus;
  }
  // A slot without a car gets no boxes; building again replaces the old ones.
  director.setCars(&car0, nullptr);
  director.buildBoxes();
  EXPECT_EQ(director.getLooseBoxes().count(1), 0u);
  EXPECT_EQ(director.getWideBoxes().count(1), 0u);
  EXPECT_EQ(director.getFocusBoxes().size(), 1u);
}

TEST_F(DirectorBoxes, BoxesFollowTheCarsMatrices) {
  director.setCars(&car0, &car1);
  car0.carState.matrix = quarterTurnAt({10, 0, 0});
  car1.carState.matrix = quarterTurnAt({-20, 0, 0});
  // Without a build the boxes are made with the default size when the cars move.
  director.moveBoxes();
  ASSERT_EQ(director.getWideBoxes().size(), 2u);
  EXPECT_TRUE(director.getWideBoxes().at(1).isOverlapped(pointQuad({-20.9f, 0, 0})));
  EXPECT_FALSE(director.getWideBoxes().at(1).isOverlapped(pointQuad({-21.1f, 0, 0})));

  director.buildBoxes();
  director.moveBoxes();
  // The loose box of car 0 covers local z -3.24 ... -0.76, world x 6.76 ... 9.24.
  const SP::cBB& loose = director.getLooseBoxes().at(0);
  EXPECT_TRUE(loose.isOverlapped(pointQuad({7, 0.75f, -1})));
  EXPECT_FALSE(loose.isOverlapped(pointQuad({10, 0.75f, -1})));
  EXPECT_FALSE(director.getLooseBoxes().at(1).isOverlapped(pointQuad({10, 0, 0})));
  // A car without a state keeps its boxes where they were.
  car1.pCurrentCarState = nullptr;
  car1.carState.matrix = identity();
  director.moveBoxes();
  EXPECT_TRUE(director.getLooseBoxes().at(1).isOverlapped(pointQuad({-20, 0, 0})));
}

// A mode whose sub-modes place the camera on +Z looking at the origin, either 1.05 away (its
// near plane inside a default box there) or 5 away (clear); a sub-mode at or past failFrom
// cannot be placed.
class ScriptedMode : public SP::cMode {
public:
  ScriptedMode(std::vector<bool> blocked, unsigned long failFrom = 99)
      : SP::cMode(static_cast<unsigned long>(blocked.size())), blocked_(std::move(blocked)), failFrom_(failFrom) {}
  void init(cRinCamera*) override {}
  void term() override {}
  void update(cRinCamera*, bool) override {}
  bool createInitially(unsigned long sub, cRinCamera* camera, bool& nearSet) const override {
    ++tries;
    if (sub >= failFrom_) return false;
    camera->v3Position = V{0, 0, blocked_[sub] ? 1.05f : 5.0f};
    camera->v3Interest = V{0, 0, 0};
    camera->fNear = 0.1f;
    nearSet = true;
    return true;
  }
  mutable int tries = 0;

private:
  std::vector<bool> blocked_;
  unsigned long failFrom_;
};

struct DirectorCleanShot : ::testing::Test {
  DirectorCleanShot() {
    SP::cBB box;
    box.calcPlanes(identity());
    boxes[0] = box;
  }
  void TearDown() override { SP::_pCourseDef = nullptr; }
  void install(int32_t mode, ScriptedMode* object) { director.setModeSlot(mode, object); }
  SP director;
  SP::BoxMap boxes;
};

TEST_F(DirectorCleanShot, FirstClearSubModeOfTheShuffledCandidates) {
  struct Case {
    const char* what;
    std::vector<bool> front, rear;
    unsigned long frontFailFrom;
    bool found;
    int32_t mode;
    unsigned long sub;
  };
  const Case cases[] = {
      {"front's second sub-mode", {true, false}, {true}, 99, true, SP::kPATH_FRONT_00, 1},
      {"a failed placement ends the mode", {true, false, false}, {true}, 1, false, -1, 7},
      {"everything blocked", {true, true}, {true}, 99, false, -1, 7},
  };
  for (const Case& c : cases) {
    ScriptedMode front(c.front, c.frontFailFrom), rear(c.rear), linear({false});
    install(SP::kPATH_FRONT_00, &front);
    install(SP::kPATH_REAR_00, &rear);
    install(SP::kFIX_LINEAR, &linear);
    for (unsigned seed = 1; seed <= 6; ++seed) {
      srand(seed);
      int32_t mode = 42;
      unsigned long sub = 7;
      const bool found =
          director.getNonOverlapped(&director.getOpenRoadSet(), SP::kFIX_LINEAR, 1.333f, boxes, 100, -1, mode, sub);
      EXPECT_EQ(found, c.found) << c.what << " seed " << seed;
      EXPECT_EQ(mode, c.mode) << c.what << " seed " << seed;
      EXPECT_EQ(sub, c.sub) << c.what << " seed " << seed;
    }
    EXPECT_EQ(linear.tries, 0) << c.what << ": the excluded mode is never tried";
    EXPECT_EQ(rear.tries, 6) << c.what << ": two candidates are swapped, the rear mode goes first";
  }
}

TEST_F(DirectorCleanShot, ExcludedAndForbiddenModesAreNeverFound) {
  // kCORNER_FIX_IN is forbidden on 1660 ... 1700 of course 4 and kCORNER_IN2OUT is excluded:
  // the candidates are kCORNER_FIX_OUT and kCORNER_ONPATH, and a shuffle of two swaps them.
  for (const bool onPathBlocked : {false, true}) {
    ScriptedMode in({false}), out({false}), in2out({false}), onPath({onPathBlocked});
    install(SP::kCORNER_FIX_IN, &in);
    install(SP::kCORNER_FIX_OUT, &out);
    install(SP::kCORNER_IN2OUT, &in2out);
    install(SP::kCORNER_ONPATH, &onPath);
    director.selectCourse(course_names::kCodeName[4], 1);
    for (unsigned seed = 1; seed <= 10; ++seed) {
      srand(seed);
      int32_t mode = -5;
      unsigned long sub = 9;
      ASSERT_TRUE(director.getNonOverlapped(&director.getCornerSet(), SP::kCORNER_IN2OUT, 1.333f, boxes, 1660, 1700,
                                            mode, sub));
      EXPECT_EQ(sub, 0u);
      EXPECT_EQ(mode, onPathBlocked ? SP::kCORNER_FIX_OUT : SP::kCORNER_ONPATH) << seed;
    }
    EXPECT_EQ(in.tries + in2out.tries, 0);
    EXPECT_EQ(out.tries, onPathBlocked ? 10 : 0);
    // Off the stretch kCORNER_FIX_IN is a candidate again.
    srand(1);
    int32_t mode = -5;
    unsigned long sub = 9;
    const std::set<int32_t> inOnly = {SP::kCORNER_FIX_IN};
    EXPECT_FALSE(director.getNonOverlapped(&inOnly, -1, 1.333f, boxes, 1660, 1700, mode, sub));
    EXPECT_TRUE(director.getNonOverlapped(&inOnly, -1, 1.333f, boxes, 1700, 1750, mode, sub));
    EXPECT_EQ(mode, SP::kCORNER_FIX_IN);
  }
}

TEST_F(DirectorCleanShot, NoCandidateOrOnlyModeZero) {
  ScriptedMode fix({false});
  install(SP::kFIX, &fix);
  int32_t mode = 42;
  unsigned long sub = 7;
  const std::set<int32_t> onlyExcluded = {SP::kPATH_FRONT_00};
  EXPECT_FALSE(director.getNonOverlapped(&onlyExcluded, SP::kPATH_FRONT_00, 1.333f, boxes, 0, -1, mode, sub));
  EXPECT_EQ(mode, 42);
  EXPECT_EQ(sub, 7u);
  // A clear kFIX is stored but does not count as found.
  const std::set<int32_t> onlyFix = {SP::kFIX};
  EXPECT_FALSE(director.getNonOverlapped(&onlyFix, -1, 1.333f, boxes, 0, -1, mode, sub));
  EXPECT_EQ(mode, SP::kFIX);
  EXPECT_EQ(sub, 0u);
  // Without boxes every placement is clear.
  ScriptedMode front({true});
  install(SP::kPATH_FRONT_00, &front);
  const std::set<int32_t> onlyFront = {SP::kPATH_FRONT_00};
  EXPECT_TRUE(director.getNonOverlapped(&onlyFront, -1, 1.333f, SP::BoxMap{}, 0, -1, mode, sub));
  EXPECT_EQ(mode, SP::kPATH_FRONT_00);
}

// Sub-modes as distances on +Z from the origin: 'n' 1.05 (inside the loose box of a default
// model there), 'm' 2 (inside only its wide box), 'f' 5 (clear), 'x' cannot be placed. The
// mode places the director the same way when started.
class PlacedMode : public SP::cMode {
public:
  PlacedMode(const char* subs, std::vector<std::string>* log, int32_t id)
      : SP::cMode(static_cast<unsigned long>(std::string(subs).size())), subs_(subs), log_(log), id_(id) {}
  void init(cRinCamera*) override { note("init"); }
  void term() override {}
  void update(cRinCamera* camera, bool) override {
    note("update " + std::to_string(ulSubMode));
    place(ulSubMode, camera);
  }
  bool createInitially(unsigned long sub, cRinCamera* camera, bool& nearSet) const override {
    note("try " + std::to_string(sub));
    if (subs_[sub] == 'x') return false;
    place(sub, camera);
    nearSet = true;
    return true;
  }

private:
  void place(unsigned long sub, cRinCamera* camera) const {
    const char c = subs_[sub];
    camera->v3Position = V{0, 0, c == 'n' ? 1.05f : c == 'm' ? 2.0f : 5.0f};
    camera->v3Interest = V{0, 0, 0};
    camera->fNear = 0.1f;
  }
  void note(const std::string& what) const { log_->push_back(std::to_string(id_) + " " + what); }
  std::string subs_;
  std::vector<std::string>* log_;
  int32_t id_;
};

TEST(DirectorRepair, OrderOfTheTriedShots) {
  struct Case {
    const char* what;
    int32_t current;
    const char* currentSubs;
    unsigned long currentSub;
    const char* other;  // the sub-modes of the open road's other two modes
    bool cornerSet;     // drawn from the corner set (whose one mode is blocked)
    bool repaired;
    int32_t mode;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"next sub-modes, wrapping to 0", SP::kFIX_LINEAR, "fnnn", 2, "f", false, true, SP::kFIX_LINEAR,
       {"1 try 3", "1 try 0", "1 init", "1 update 0"}},
      {"the same mode is tested against the loose boxes", SP::kFIX_LINEAR, "nnmn", 1, "f", false, true,
       SP::kFIX_LINEAR, {"1 try 2", "1 init", "1 update 2"}},
      {"a failed placement ends the sub-modes", SP::kFIX_LINEAR, "nnxf", 1, "f", false, true, SP::kPATH_REAR_00,
       {"1 try 2", "4 try 0", "4 init", "4 update 0"}},
      {"one sub-mode goes straight to another mode", SP::kPATH_FRONT_00, "n", 0, "f", false, true,
       SP::kPATH_REAR_00, {"4 try 0", "4 init", "4 update 0"}},
      {"another mode is tested against the wide boxes", SP::kPATH_FRONT_00, "n", 0, "m", false, false,
       SP::kPATH_FRONT_00, {"4 try 0", "1 try 0"}},
      // Three open-road candidates: with srand(3) the shuffle puts kPATH_FRONT_00 first.
      {"the corner set falls back to the open road", SP::kCORNER_FIX_IN, "n", 0, "f", true, true,
       SP::kPATH_FRONT_00, {"7 try 0", "3 try 0", "3 init", "3 update 0"}},
      {"kMANUAL is never repaired", SP::kMANUAL, "nn", 0, "f", false, false, SP::kMANUAL, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    SP director;
    cActor car(nullptr, nullptr);
    car.slSlot = 0;
    car.pCurrentCarState = &car.carState;
    car.carState.matrix = identity();
    director.setCars(&car, nullptr);
    director.buildBoxes();
    director.moveBoxes();
    PlacedMode current(c.currentSubs, &log, c.current);
    PlacedMode front(c.other, &log, SP::kPATH_FRONT_00), rear(c.other, &log, SP::kPATH_REAR_00);
    PlacedMode linear(c.other, &log, SP::kFIX_LINEAR), cornerOut("n", &log, SP::kCORNER_FIX_OUT);
    director.setModeSlot(SP::kPATH_FRONT_00, &front);
    director.setModeSlot(SP::kPATH_REAR_00, &rear);
    director.setModeSlot(SP::kFIX_LINEAR, &linear);
    director.setModeSlot(SP::kCORNER_FIX_OUT, &cornerOut);
    director.setModeSlot(c.current, &current);
    const std::set<int32_t> corners = {SP::kCORNER_FIX_IN, SP::kCORNER_FIX_OUT};
    if (c.cornerSet) director.setDrawnFromSet(&corners);
    director.setCurrentMode(c.current);
    current.setSubMode(c.currentSub);
    director.v3Position = V{0, 0, 1.05f};
    director.v3Interest = V{0, 0, 0};
    director.fNear = 0.1f;
    director.cRinCamera::update(false);
    srand(3);
    EXPECT_EQ(director.repairBlockedShot(4.0f / 3.0f), c.repaired) << c.what;
    EXPECT_EQ(director.getCurrentMode(), c.mode) << c.what;
    EXPECT_EQ(director.getRequestedMode(), c.mode) << c.what;
    EXPECT_EQ(director.isShotChanged(), c.repaired) << c.what;
    EXPECT_EQ(log, c.log) << c.what;
    if (c.repaired) {
      EXPECT_GT(director.v3Position.z, 1.5f) << c.what;
    }
  }
}

TEST(DirectorRepair, AClearShotIsLeftAlone) {
  std::vector<std::string> log;
  SP director;
  cActor car(nullptr, nullptr);
  car.pCurrentCarState = &car.carState;
  car.carState.matrix = identity();
  director.setCars(&car, nullptr);
  director.buildBoxes();
  director.moveBoxes();
  PlacedMode front("nf", &log, SP::kPATH_FRONT_00);
  director.setModeSlot(SP::kPATH_FRONT_00, &front);
  director.setCurrentMode(SP::kPATH_FRONT_00);
  director.v3Position = V{0, 0, 1.5f};  // the near plane at 1.4 is outside the loose box
  director.v3Interest = V{0, 0, 0};
  director.fNear = 0.1f;
  director.cRinCamera::update(false);
  EXPECT_FALSE(director.repairBlockedShot(4.0f / 3.0f));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(director.isShotChanged());
}

}  // namespace
