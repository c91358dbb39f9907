// The entity tree: children in the reverse order of their addition, the kind tests over one id
// and over ranges, a nested tree destroyed once with its root, the task registration kind, and
// the shared context as the engine leaves it between clips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/devviewers/AdvEntity.h"
#include "game/devviewers/AdvRegisterTask.h"

namespace {

// An entity of a chosen kind that logs its name when it runs and counts its destruction.
class Probe : public cAdvEntity {
public:
  // The log and the counter are kept by reference, so both must outlive the probe. Here they
  // belong to the fixture, which outlasts the probes on a test's stack and those in their trees.
  Probe(ENTITYID id, std::string name, std::vector<std::string>& log, int& destroyed)
      : id_(id), name_(std::move(name)), log_(log), destroyed_(destroyed) {}
  ~Probe() override { ++destroyed_; }
  ENTITYID identify() const override { return id_; }
  void exec() override { log_.push_back(name_); }

private:
  ENTITYID id_;
  std::string name_;
  std::vector<std::string>& log_;
  int& destroyed_;
};

class DevviewersEntity : public ::testing::Test {
protected:
  // Returns a bare pointer that nobody owns yet. addChild takes it over, and a probe that is never
  // added has to be deleted by the test.
  Probe* make(cAdvEntity::ENTITYID id, const char* name) { return new Probe(id, name, log_, destroyed_); }
  std::vector<std::string> log_;
  int destroyed_ = 0;
};

TEST_F(DevviewersEntity, ChildrenRunInReverseOrderOfAddition) {
  Probe root(cAdvEntity::kENTITYID_TIME, "time", log_, destroyed_);
  root.addChild(make(cAdvEntity::kENTITYID_CAR1, "car"));
  root.addChild(make(cAdvEntity::kENTITYID_CAMERA, "camera"));
  root.addChild(make(cAdvEntity::kENTITYID_FADE, "fade"));
  // Adding null must leave the list as it is: the log below still holds three names.
  root.addChild(nullptr);
  // The walk starts at the first child, so the root's own name "time" stays out of the log.
  for (cAdvEntity* c = root.child; c != nullptr; c = c->next) c->exec();
  EXPECT_EQ(log_, (std::vector<std::string>{"fade", "camera", "car"}));
}

TEST_F(DevviewersEntity, KindTestsOverOneIdAndRanges) {
  Probe root(cAdvEntity::kENTITYID_TIME, "time", log_, destroyed_);
  EXPECT_FALSE(root.hasChild(cAdvEntity::kENTITYID_TIME)) << "the entity itself is no child";
  root.addChild(make(cAdvEntity::kENTITYID_CAR2, "car"));
  root.addChild(make(cAdvEntity::kENTITYID_POLY2D, "poly"));
  using E = cAdvEntity;
  // Both ends belong to the range. With CAR2 and POLY2D as the children, CAR4..CAMERA finds
  // nothing because one child lies below it and the other above.
  const struct {
    E::ENTITYID low, high;
    bool has;
  } cases[] = {
      {E::kENTITYID_CAR2, E::kENTITYID_CAR2, true},  {E::kENTITYID_CAR1, E::kENTITYID_CAR1, false},
      {E::kENTITYID_CAR1, E::kENTITYID_CAR6, true},  {E::kENTITYID_CAR4, E::kENTITYID_CAMERA, false},
      {E::kENTITYID_CAMERA, E::kENTITYID_POLY2D, true}, {E::kENTITYID_TIME, E::kENTITYID_FADE, false},
      {E::kENTITYID_POLY2D, E::kENTITYID_CAR2, false},  // an empty range
  };
  for (const auto& k : cases) {
    EXPECT_EQ(root.hasChild(k.low, k.high), k.has) << k.low << ".." << k.high;
    if (k.low == k.high) {
      // The form with one id must agree with a range whose two ends are equal.
      EXPECT_EQ(root.hasChild(k.low), k.has) << k.low;
    }
  }
}

TEST_F(DevviewersEntity, ANestedTreeIsDestroyedOnce) {
  auto* root = make(cAdvEntity::kENTITYID_TIME, "root");
  // Each round builds four probes: a camera holding a sound and a fade, and a poly inside the
  // fade. Three rounds make the 12 destructions expected below, with the root still alive.
  for (int i = 0; i < 3; ++i) {
    Probe* c = make(cAdvEntity::kENTITYID_CAMERA, "camera");
    c->addChild(make(cAdvEntity::kENTITYID_SOUND, "sound"));
    Probe* g = make(cAdvEntity::kENTITYID_FADE, "fade");
    g->addChild(make(cAdvEntity::kENTITYID_POLY2D, "poly"));
    c->addChild(g);
    root->addChild(c);
  }
  root->removeAllChildren();
  EXPECT_EQ(destroyed_, 12);
  EXPECT_EQ(root->child, nullptr);
  EXPECT_FALSE(root->hasChild(cAdvEntity::kENTITYID_TIME, cAdvEntity::kENTITYID_REGISTER_TASK));
  root->addChild(make(cAdvEntity::kENTITYID_SOUND, "again"));
  delete root;
  EXPECT_EQ(destroyed_, 14) << "the new child and the root; nothing twice";
}

TEST_F(DevviewersEntity, TaskRegistrationAndTheSharedContext) {
  cAdvRegisterTask task;
  EXPECT_EQ(task.identify(), 10);
  task.init();
  task.exec();
  task.term();
  EXPECT_EQ(task.child, nullptr);
  EXPECT_EQ(task.next, nullptr);
  // These members are static, so a test in the same process that sets them has to put them back.
  EXPECT_EQ(cAdvEntity::_pCourse, nullptr);
  EXPECT_EQ(cAdvEntity::_idxHalvern, -1);
  for (cCarState* c : cAdvEntity::_pCarStateTbl) EXPECT_EQ(c, nullptr);
  EXPECT_EQ(cAdvEntity::kENTITYID_CAR6, 7);
  EXPECT_EQ(cAdvEntity::kENTITYID_CAMERA, 8);
}

}  // namespace
