// The developer menu driven through the game input frame by frame: its cursor over the 17 rows,
// the ways out, a tool started as its child and the list coming back when the tool ends, keys
// ignored while a tool runs, every row but the last with a tool, and a selection that creates
// nothing (a full sequence tree) returning to the list at once.
#include <string>
#include <vector>

#include "game/app/Application.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtests/SeqTest.h"
#include "game/devviewers/SeqNewsTest.h"
#include "game/devviewers/SeqSlotViewer.h"
#include "game/devviewers/SeqVelostra.h"
#include "game/tests/devtests/DevTestFixture.h"

namespace {

using devtests_test::DevFixture;

// The menu's parent: keeps the result of its ended child.
class Parent : public cSequence {
public:
  void childTerminationHandler(long, long result) override {
    ended = true;
    this->result = static_cast<int32_t>(result);
  }
  bool ended = false;
  int32_t result = -1;
};

class DevMenu : public DevFixture {
protected:
  void SetUp() override {
    DevFixture::SetUp();
    parent_ = new Parent;
    add(parent_);
    menu_ = new seqTest;
    handle_ = add(menu_, parent_->slHandle);
    step();
  }
  // The menu, or null once it has been removed.
  const seqTest* menu() const { return manager_.getSequence(handle_) == menu_ ? menu_ : nullptr; }
  int32_t cursor() const { return menu_->getSelector()->getCursor(); }
  const cSequence* child() const { return manager_.getSequence(menu_->slFirstChild); }

  Parent* parent_ = nullptr;
  seqTest* menu_ = nullptr;
  int32_t handle_ = -1;
};

struct Frame {
  uint32_t pressed;
  int32_t cursor;  // -1: the menu has ended
};
struct Script {
  const char* what;
  std::vector<Frame> frames;
};

TEST_F(DevMenu, TheCursorAndTheWaysOutFollowTheKeys) {
  constexpr uint32_t up = seqTest::kKEY_UP, down = seqTest::kKEY_DOWN;
  const Script scripts[] = {
      {"up from row 0 wraps to the last row", {{up, 16}, {up, 15}}},
      {"down from the last row wraps to row 0", {{up, 16}, {down, 0}, {down, 1}}},
      {"up and down together leave the cursor", {{up | down, 0}, {down, 1}, {up | down, 1}}},
      {"escape ends the menu", {{down, 1}, {0x8, -1}}},
      {"the other leave bit ends it too", {{0x20000, -1}}},
      {"leave wins over select", {{0x8 | 0x1, -1}}},
      {"Return to Game ends the menu", {{up, 16}, {0x10, -1}}},
  };
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.what);
    TearDown();
    SetUp();
    EXPECT_EQ(cursor(), 0) << "the cursor starts on row 0";
    for (const Frame& f : s.frames) {
      step(f.pressed);
      if (f.cursor < 0) {
        EXPECT_EQ(menu_->slResult, 1);
        EXPECT_EQ(child(), nullptr) << "nothing started";
        for (int i = 0; i < 3; ++i) step();
        EXPECT_EQ(menu(), nullptr);
        EXPECT_TRUE(parent_->ended);
        EXPECT_EQ(parent_->result, 1);
        break;
      }
      EXPECT_EQ(cursor(), f.cursor);
      EXPECT_EQ(menu_->getRunningMode(), -1);
    }
  }
}

TEST_F(DevMenu, HoldsTheSeventeenRowsInTableOrder) {
  ASSERT_EQ(menu_->getSelector()->getSize(), 17);
  const char* first = seqInfo[0].name;
  EXPECT_EQ(menu_->getSelector()->getItem(0)->strTitle, first);
  EXPECT_EQ(menu_->getSelector()->getItem(16)->strTitle, "Return to Game");
  EXPECT_EQ(menu_->getSelector()->getItem(16)->pData->mode, 0);
  EXPECT_EQ(menu_->getSelector()->putList(3, 3, nullptr, true), 17) << "visits the rows";
}

TEST_F(DevMenu, ASelectedToolRunsAsItsChildAndTheListComesBackOnItsRow) {
  // Row 0 starts the 2D-object list, which ends with 0 at its first tick.
  step(0x1);
  EXPECT_EQ(menu_->getRunningMode(), 6);
  const cSequence* tool = child();
  ASSERT_NE(tool, nullptr);
  EXPECT_NE(dynamic_cast<const seqVelostra*>(tool), nullptr);
  for (int i = 0; i < 4 && menu_->getRunningMode() >= 0; ++i) step();
  EXPECT_EQ(menu_->getRunningMode(), -1);
  EXPECT_EQ(menu_->getChildResult(), -1);
  EXPECT_EQ(cursor(), 0);
  EXPECT_EQ(child(), nullptr);
  EXPECT_EQ(seqVelostra::_pMy, nullptr);
  step(seqTest::kKEY_DOWN);
  EXPECT_EQ(cursor(), 1) << "keys count again";
}

TEST_F(DevMenu, KeysAreIgnoredWhileAToolRuns) {
  for (int i = 0; i < 12; ++i) step(seqTest::kKEY_DOWN);
  ASSERT_EQ(menu_->getSelector()->getItem(cursor())->strTitle, "News Test");
  step(0x10);
  ASSERT_NE(dynamic_cast<const seqNewsTest*>(child()), nullptr);
  for (uint32_t keys : {seqTest::kKEY_UP, seqTest::kKEY_DOWN, 0x8u, 0x1u}) {
    step(keys);
    EXPECT_NE(menu(), nullptr);
    EXPECT_EQ(menu_->slResult, 0);
    EXPECT_EQ(cursor(), 12);
    EXPECT_EQ(menu_->getRunningMode(), 29);
  }
  tap(XK_Escape);  // the news test's own way out
  for (int i = 0; i < 4 && menu_->getRunningMode() >= 0; ++i) step();
  EXPECT_EQ(menu_->getRunningMode(), -1);
  EXPECT_EQ(cursor(), 12);
}

TEST_F(DevMenu, TheSlotViewerRowStartsTheViewerAndItsLeaveKeyBringsTheListBack) {
  for (int i = 0; i < 13; ++i) step(seqTest::kKEY_DOWN);
  ASSERT_EQ(menu_->getSelector()->getItem(cursor())->strTitle, "Slot Viewer");
  step(0x1);
  EXPECT_EQ(menu_->getRunningMode(), 30);
  const auto* viewer = dynamic_cast<const seqSlotViewer*>(child());
  ASSERT_NE(viewer, nullptr);
  step();
  EXPECT_EQ(viewer->slPhase, seqSlotViewer::kPHASE_SET_DATA) << "waits on its conditions panel";
  tap(XK_Escape);
  for (int i = 0; i < 4 && menu_->getRunningMode() >= 0; ++i) step();
  EXPECT_EQ(menu_->getRunningMode(), -1);
  EXPECT_EQ(child(), nullptr);
  EXPECT_EQ(cursor(), 13);
}

TEST_F(DevMenu, ASelectionThatCreatesNothingReturnsToTheListAtOnce) {
  // The menu's table holds no mode without a tool: every row but the last starts one.
  for (int32_t row = 0; row < kSeqInfoCount - 1; ++row) {
    EXPECT_NE(devtool::byMode(seqInfo[row].mode), nullptr) << seqInfo[row].name;
  }
  // A full tree refuses the tool: the list again at once, nothing left behind, and the list
  // takes keys at the next frame.
  for (int i = 0; i < 13; ++i) step(seqTest::kKEY_DOWN);
  ASSERT_EQ(menu_->getSelector()->getItem(cursor())->strTitle, "Slot Viewer");
  while (manager_.regist(new cSequence, -1, false) >= 0) {
  }
  step(0x1);
  EXPECT_EQ(menu_->getRunningMode(), -1);
  EXPECT_EQ(child(), nullptr);
  step(seqTest::kKEY_UP);
  EXPECT_EQ(cursor(), 12);
}

TEST(DevToolTable, ModesAndNamesAreUniqueAndEachFactoryMakesItsClass) {
  for (size_t i = 0; i < devtool::count(); ++i) {
    const sDevTool& t = devtool::list()[i];
    EXPECT_EQ(devtool::byName(t.szName), &t);
    if (t.slMode != sDevTool::kNoMode) {
      EXPECT_EQ(devtool::byMode(t.slMode), &t);
    }
    cSequence* s = t.pfnCreate();
    ASSERT_NE(s, nullptr) << t.szName;
    delete s;
  }
  EXPECT_EQ(devtool::byMode(-1), nullptr);
  EXPECT_EQ(devtool::byMode(0), nullptr) << "0 ends the menu";
  EXPECT_EQ(devtool::byName("seqUnknown"), nullptr);
  EXPECT_EQ(devtool::byName(nullptr), nullptr);
}

class DevMenuApp : public DevFixture {};

TEST_F(DevMenuApp, SetsTheDevelopersModeWordAndVolumes) {
  cApplication app;
  app.ulGameMode = 0x01020304u;
  app.ucVolume[0][0] = 0;
  add(new seqTest);
  step();
  EXPECT_EQ(app.ulGameMode, 0x05FF0000u);
  cApplication reference;
  reference.setVolumeDebug();
  EXPECT_EQ(std::vector<uint8_t>(app.ucVolume[0], app.ucVolume[0] + sizeof app.ucVolume[0]),
            std::vector<uint8_t>(reference.ucVolume[0], reference.ucVolume[0] + sizeof reference.ucVolume[0]));
}

}  // namespace
