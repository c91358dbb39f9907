// The slot viewer: its two panels (the texts, the kept settings, the tabs on the debugger's top
// control), the starting avatars and their draws, and whole turns run frame by frame on the 2D
// layer with the data tree's slot screen and avatar files: the prize put on the worn avatar,
// the 99 s question and its warnings, the text kept for paying members, and the leave key in
// every phase releasing the pictures and the screens.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtools/DevText.h"
#include "game/devviewers/SeqSlotViewer.h"
#include "game/devviewers/SlotViewerPanels.h"
#include "game/playerdata/Avatar.h"
#include "game/playerdata/AvatarItem.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostMyCharaSlot.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/battle/SeqNetAvatarSlot.h"
#include "game/playerdata/RendererTexture.h"
#include "game/tests/battle/BattleFixture.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "game/tests/fakes/RendererFakes.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UITextBox.h"
#include "tools/mkavatar/AvatarWriter.h"

namespace {

// A button as a user's click leaves it for one frame, reached through a member pointer named
// in a derived scope.
struct ClickedButton : cButtonUI {
  // Taken through ClickedButton, the pointer still has the type of a cButtonUI member, so it can
  // be applied to a button that is not a ClickedButton and no cast is needed. The flag is set
  // directly, without a mouse event, so the next code that reads it sees the release.
  static void release(cButtonUI* b) { b->*released() = true; }
  static constexpr bool cButtonUI::*released() { return &ClickedButton::bOnReleased; }
};

// The expected texts are written here in UTF-8 and the controls hold converted bytes, so a literal
// has to pass through the same conversion before the two can be compared.
std::string sjis(const char* utf8) { return devtext::forControls(utf8); }

// Copies the texts in list order, so that a whole list can be compared at once and a missing,
// extra or swapped entry fails the test.
std::vector<std::string> entries(const cListBoxUI* l) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < l->getItemNumber(); ++i) {
    cListBoxUI::sItem item;
    l->getItem(i, item);
    out.push_back(item.strText);
  }
  return out;
}

// The parameter is stored unsigned; the cast lets it be compared with signed settings and slot
// numbers.
int32_t paramAt(const cListBoxUI* l, uint32_t i) {
  cListBoxUI::sItem item;
  l->getItem(i, item);
  return static_cast<int32_t>(item.ulParam);
}

// The texts of the labels of a panel's page, in order.
std::vector<std::string> labels(const iUIControl* page) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < page->getChildNumber(); ++i) {
    const auto* t = dynamic_cast<const cTextUI*>(page->getChild(i));
    // A control that is both a text and a button is left out, otherwise the start button's caption
    // would turn up among the labels.
    if (t != nullptr && dynamic_cast<const cButtonUI*>(t) == nullptr) out.push_back(t->getText());
  }
  return out;
}

// The class-wide settings put back for every test.
struct KeptSettings {
  // The settings are static and outlive each viewer. Clearing them on construction shields a test
  // from what ran before it, and clearing them on destruction shields the next one, even when a
  // failed assertion leaves the test early.
  KeptSettings() { set(0, false, 0, 0, 0); }
  ~KeptSettings() { set(0, false, 0, 0, 0); }
  // The arguments follow the order of the panel's lists: sex, billing, patch, present, starting
  // avatar. The five values passed here can therefore be compared directly with list numbers 0 to
  // 4.
  static void set(int32_t type, bool charged, int32_t patch, int32_t event, int32_t chara) {
    seqSlotViewer::_typeID = type;
    seqSlotViewer::_fMobileCharged = charged;
    seqSlotViewer::_patch = patch;
    seqSlotViewer::_event = event;
    seqSlotViewer::_charaType = chara;
  }
};

TEST(SlotViewerPanels, TheConditionsPanelShowsItsListsWithTheKeptSettingsOnTheDebugger) {
  KeptSettings kept;
  debugger_fake::DebuggedRenderer debugged;
  // This has to come before the viewer is made, because its constructor builds the conditions
  // panel and selects the entries from these settings. The values differ from the defaults in
  // every list, so a list left at its first entry is noticed.
  KeptSettings::set(1, true, 3, 1, 2);
  auto* viewer = new seqSlotViewer();
  cTestController* c = viewer->pTestController;
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->pTab, nullptr);
  EXPECT_EQ(c->pTab->getName(), "1st Setting");
  EXPECT_EQ(c->pTab->getParent(), &debugged.debugger.top) << "hung on the top control";
  EXPECT_TRUE(c->pTab->isEnableVisible());
  EXPECT_FALSE(c->pTab->isMinimized());
  ASSERT_EQ(c->pTab->getChildNumber(), 1u);
  const iUIControl* page = c->pTab->getChild(0);
  EXPECT_EQ(page->getName(), sjis(" 条件設定 "));
  EXPECT_EQ(labels(page), (std::vector<std::string>{sjis("性別"), sjis("課金"), sjis("パッチ開放"), sjis("プレゼント系"),
                                                     sjis("初期アバター")}));
  EXPECT_EQ(entries(c->apList[cTestController::kLIST_PATCH]),
            (std::vector<std::string>{sjis("第１弾"), sjis("第２弾"), sjis("第３弾"), sjis("第４弾"), sjis("第５弾")}));
  EXPECT_EQ(entries(c->apList[cTestController::kLIST_AVATAR]),
            (std::vector<std::string>{sjis("デフォルト"), sjis("キャラなし"), sjis("ランダム")}));
  EXPECT_EQ(entries(c->apList[cTestController::kLIST_SEX]), (std::vector<std::string>{sjis("男"), sjis("女")}));
  // The kept settings are the selections.
  const int32_t want[cTestController::kLISTS] = {1, 1, 3, 1, 2};
  // The selection is read back through getParam, not as an index. The rows lie 20 apart from y =
  // 40 on, so list 0 is at 40 and list 4 at 120.
  for (int32_t n = 0; n < cTestController::kLISTS; ++n) {
    EXPECT_EQ(c->getParam(static_cast<cTestController::LIST>(n)), want[n]) << "list " << n;
    EXPECT_EQ(c->apList[n]->getPosition().x, 150.0f);
    EXPECT_EQ(c->apList[n]->getPosition().y, 40.0f + 20.0f * static_cast<float>(n));
  }
  EXPECT_EQ(c->pButton->getText(), sjis("中身設定に移行"));
  EXPECT_FALSE(c->isOnButton());
  ClickedButton::release(c->pButton);
  EXPECT_TRUE(c->isOnButton());
  // The viewer's end takes its panel off the top control.
  const uint32_t before = debugged.debugger.top.getChildNumber();
  delete viewer;
  EXPECT_EQ(debugged.debugger.top.getChildNumber(), before - 1);
}

TEST(SlotViewerPanels, TheSlotPanelListsRandomFirstThenEachItemGiven) {
  debugger_fake::DebuggedRenderer debugged;
  cAvatarItem::set(0, true, 4, 1);
  cItemSetter s;
  s.initialize();
  ASSERT_NE(s.pTab, nullptr);
  EXPECT_EQ(s.pTab->getName(), "Slot Setting");
  EXPECT_EQ(s.pTab->getParent(), &debugged.debugger.top);
  EXPECT_EQ(s.pTab->getChild(0)->getName(), sjis(" スロット設定 "));
  EXPECT_EQ(labels(s.pTab->getChild(0)), std::vector<std::string>{sjis("中身の設定")});
  EXPECT_EQ(s.pButton->getText(), sjis("開(´・ω・｀)始"));
  // Without obtainable items only the random entry is listed, and it is selected.
  EXPECT_EQ(entries(s.pList), std::vector<std::string>{sjis("完全ランダム")});
  EXPECT_EQ(s.getParam(), cItemSetter::kRANDOM);
  s.setItem(nullptr, 7);
  EXPECT_EQ(s.pList->getItemNumber(), 1u) << "no entry for no item";
  // One entry per item: the id, the rarity's letter, the stage + 1 and the Shift-JIS name.
  struct Row {
    int32_t rarity;
    char letter;
  };
  const sAvatarItemEntry* table = cAvatarItem::table(0, false);
  std::vector<int32_t> ids;
  // For each rarity, the first item whose stage is at least 1 is taken. Stage 0 would print as
  // version 1; with stage 1 the text must read "ver.2", which shows that one is added. The search
  // begins at id 1, and the size check below fails if a rarity has no such item.
  for (const Row r : {Row{0, 'C'}, Row{1, 'U'}, Row{2, 'R'}}) {
    for (int n = 1; n < cAvatarItem::count(0); ++n) {
      if (table[n].rarity != r.rarity || table[n].patch < 1) continue;
      ids.push_back(n);
      break;
    }
  }
  ASSERT_EQ(ids.size(), 3u);
  // The parameters 10, 11 and 12 differ from the list positions 1, 2 and 3, so the check below
  // proves that the given number is stored and not the position.
  for (size_t k = 0; k < ids.size(); ++k) s.setItem(&table[ids[k]], static_cast<long>(10 + k));
  ASSERT_EQ(s.pList->getItemNumber(), 4u);
  const char letters[3] = {'C', 'U', 'R'};
  for (size_t k = 0; k < ids.size(); ++k) {
    char name[cAvatarItem::kNameSize];
    cAvatarItem::getidxname(name, ids[k]);
    char want[128];
    std::snprintf(want, sizeof want, "No.%03d %c ver.%d %s", ids[k], letters[k], table[ids[k]].patch + 1, name);
    EXPECT_EQ(entries(s.pList)[k + 1], want);
    EXPECT_EQ(paramAt(s.pList, static_cast<uint32_t>(k + 1)), static_cast<int32_t>(10 + k));
  }
  // destroy both clears the pointer and takes the panel off the top control; the count below would
  // show a panel that was forgotten there.
  s.destroy();
  EXPECT_EQ(s.pTab, nullptr);
  EXPECT_EQ(debugged.debugger.top.getChildNumber(), 1u) << "only the debugger's own tabs";
}

TEST(SlotViewerAvatar, StartingAvatarsOfEachKindAndBody) {
  int32_t items[7];
  // The second argument is the body, the same 0 or 1 as the sex setting. The default avatars fill
  // five of the seven entries and leave the last two at 0, which stands for an empty entry.
  seqSlotViewer::startingAvatar(seqSlotViewer::kCHARA_DEFAULT, 1, items);
  EXPECT_EQ(std::vector<int32_t>(items, items + 7), (std::vector<int32_t>{21, 143, 182, 216, 370, 0, 0}));
  seqSlotViewer::startingAvatar(seqSlotViewer::kCHARA_DEFAULT, 0, items);
  EXPECT_EQ(std::vector<int32_t>(items, items + 7), (std::vector<int32_t>{24, 141, 179, 225, 368, 0, 0}));
  seqSlotViewer::startingAvatar(seqSlotViewer::kCHARA_NONE, 1, items);
  EXPECT_EQ(std::vector<int32_t>(items, items + 7), std::vector<int32_t>(7, 0));
  // A random avatar: one 16-bit draw per entry in entry order, as the standard Mersenne twister
  // of the same seed gives them.
  const int32_t ranges[2][7][2] = {
      {{1, 23}, {25, 140}, {142, 178}, {180, 224}, {226, 263}, {265, 277}, {279, 389}},
      {{1, 20}, {22, 142}, {144, 181}, {183, 215}, {217, 255}, {257, 269}, {271, 387}},
  };
  for (int32_t body = 0; body < 2; ++body) {
    for (uint32_t seed : {5u, 31337u, 4000000000u}) {
      // Seeded again for each body and seed, so that the game's generator and the standard one
      // below start from the same state. One draw too many or too few would shift all the entries
      // after it.
      _sRandom::initRandMT(seed);
      seqSlotViewer::startingAvatar(seqSlotViewer::kCHARA_RANDOM, body, items);
      std::mt19937 mt(seed);
      for (int32_t i = 0; i < 7; ++i) {
        const int32_t first = ranges[body][i][0], last = ranges[body][i][1];
        // The low 16 bits are reduced to the size of the range and moved to its first id. For body
        // 0, entry 0 the range is 1 to 23: a draw of 65535 leaves 8 when divided by 23 and gives
        // item 9.
        EXPECT_EQ(items[i], static_cast<int32_t>(mt() & 0xFFFF) % (last - first + 1) + first)
            << "body " << body << " seed " << seed << " entry " << i;
      }
    }
  }
}

TEST(SlotViewerTool, ModeThirtyAndItsNameMakeTheViewer) {
  const sDevTool* tool = devtool::byMode(30);
  ASSERT_NE(tool, nullptr);
  EXPECT_STREQ(tool->szName, "seqSlotViewer");
  EXPECT_EQ(devtool::byName("seqSlotViewer"), tool);
  // The create function hands over a new object that the caller owns. The cast below then proves
  // that it is a slot viewer and not merely some sequence.
  std::unique_ptr<cSequence> made(tool->pfnCreate());
  auto* viewer = dynamic_cast<seqSlotViewer*>(made.get());
  ASSERT_NE(viewer, nullptr);
  viewer->makeName();
  EXPECT_STREQ(viewer->strName, "seqSlotViewer");
  EXPECT_NE(viewer->pTestController, nullptr) << "made with its conditions panel";
}

// ---- Whole turns on the 2D layer ----

// The first item of the selected catalogue of that part, not `other`.
int32_t itemOfPart(int part, int32_t other = 0) {
  // The search uses the body selected at the time of the call, so conditions() has to run first.
  // Id 0 is skipped because it means an empty entry, and for the same reason 0 is the result when
  // nothing fits.
  for (int n = 1; n < cAvatarItem::count(cAvatarItem::_bodyType); ++n) {
    if (n != other && cAvatarItem::getidxpartno(n) == part) return n;
  }
  return 0;
}

class SlotViewer : public battle_test::BattleFixture {
protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // A failed assertion in the base SetUp returns only from that function, so it has to be asked
    // for here before the rest is built on a broken fixture.
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(mkavatar::writeTree("data", &error)) << error;
    _sInterface::resetForTest();
    // The abort flag is static and a row that closes the window leaves it set. Without clearing
    // it, the next viewer would be told to end at its start.
    _sSystem::ulFlags &= ~static_cast<uint32_t>(_sSystem::kFLAG_ABORT);
    // A table's rows each run on a fresh fixture: nothing heard or seen before counts.
    sound_.calls.clear();
    phases_.clear();
    timed_.clear();
  }
  void TearDown() override {
    // Several tests end with the viewer still running. It is destroyed first, before the base
    // fixture that it runs on is taken down.
    seqs_.reset();
    _sSystem::ulFlags &= ~static_cast<uint32_t>(_sSystem::kFLAG_ABORT);
    _sInterface::resetForTest();
    BattleFixture::TearDown();
  }

  seqSlotViewer* viewer() const { return running<seqSlotViewer>(); }

  // The viewer made and its first frame run.
  seqSlotViewer* begin() {
    seqSlotViewer* v = start(new seqSlotViewer());
    frame1();
    return v;
  }
  // The conditions chosen (list indices) and the button released; the slot panel's phase
  // current from the frame after.
  void conditions(uint32_t sex, uint32_t billing, uint32_t patch, uint32_t present, uint32_t avatar) {
    // The panel exists only while the conditions phase lasts, so this can be called once per
    // viewer. The assertion leaves just this helper; the test calling it goes on.
    cTestController* c = viewer()->pTestController;
    ASSERT_NE(c, nullptr);
    const uint32_t picks[cTestController::kLISTS] = {sex, billing, patch, present, avatar};
    // All five lists are set each time, because the panel starts from the kept settings and these
    // may come from an earlier row of the same test.
    for (int32_t n = 0; n < cTestController::kLISTS; ++n) c->apList[n]->setSelectedItemByIndex(picks[n]);
    ClickedButton::release(c->pButton);
    frame1();
    frame1();
  }
  // The slot panel's entry chosen and its button released.
  void slots(uint32_t entry) {
    // Entry 0 is the random one, and entry k + 1 is obtainable item k. The preparation that uses
    // the choice runs in the frame after this helper returns.
    cItemSetter* s = viewer()->pItemSetter;
    ASSERT_NE(s, nullptr);
    s->pList->setSelectedItemByIndex(entry);
    ClickedButton::release(s->pButton);
    frame1();
  }
  // Frames until the phase is current (false when the viewer ended or the limit passed).
  bool until(int32_t phase, int limit = 3000, int32_t ms = kFrameMs) {
    // The phase is looked at before a frame is run, so a phase that is already current returns at
    // once and its first frame is left to the caller.
    for (int i = 0; i < limit; ++i) {
      if (viewer() == nullptr) return false;
      if (viewer()->slPhase == phase) return true;
      frame1(0, ms);
    }
    return false;
  }
  // From the spin to the question: start once it counts, then the reels' stop and the prize.
  void spinToQuestion() {
    ASSERT_TRUE(until(seqSlotViewer::kPHASE_START));
    // Time is measured from here because start is ignored for the first part of the spin. Pressing
    // it in every frame up to 1500 ms must bring no sound, and within ten more frames it must be
    // taken.
    const int32_t spinning = sinceStart();
    while (sinceStart() - spinning < 1500) frame1(cUi::kBTN_START);
    EXPECT_EQ(heard("button02"), 0) << "start counts only after 1570 ms";
    for (int i = 0; i < 10 && heard("button02") == 0; ++i) frame1(cUi::kBTN_START);
    ASSERT_EQ(heard("button02"), 1);
    // The cues are counted from the fixture's SetUp on, so this helper can run once per fixture.
    // Callers check HasFatalFailure afterwards, since a failed assertion here does not stop them.
    ASSERT_TRUE(until(seqSlotViewer::kPHASE_GET_IT));
    for (const char* cue : {"decide", "parts_buy"}) EXPECT_EQ(heard(cue), 1) << cue;
  }
  // A key of port 1 tapped in one frame.
  void tapEscape() {
    // X keycodes start at 8, hence the offset: the Escape keysym 0xff1b gives 0x1b + 8 = 35. The
    // interface is run after the press so that the frame sees the key down, and again after the
    // release so that later frames do not.
    _sInterface::onKeyPress((XK_Escape & 0xff) + 8, XK_Escape);
    _sInterface::execute();
    frame1();
    _sInterface::onKeyRelease((XK_Escape & 0xff) + 8, XK_Escape);
    _sInterface::execute();
  }
  const cVostMessageDialog* dialog() const { return manager_->getMessageDialog(); }

  // Counts the pictures made and destroyed; equal counts at a viewer's end show that it released
  // what it created.
  renderer_fake::TextureRenderer textures_;
  // A member, so it is reset once per test and not by the TearDown and SetUp calls inside the row
  // loops. The settings chosen in one row are still there in the next.
  KeptSettings kept_;
};

TEST_F(SlotViewer, TheQuestionEndsWithTheCurrentChoiceAfter99Seconds) {
  struct Row {
    const char* what;
    std::vector<uint32_t> keys;  // pressed one per frame at the question's start
    int moves;                   // the cursor moves heard
    bool accepted;
    const char* cue;
    int32_t phase;
  };
  const Row rows[] = {
      {"nothing pressed: accept", {}, 0, true, "kettei_norm", seqSlotViewer::kPHASE_CHANGE},
      {"moved to no: refuse", {cUi::kBTN_STEP_RIGHT}, 1, false, "cancel", seqSlotViewer::kPHASE_NO_CHANGE},
      {"to no and back: accept", {cUi::kBTN_STEP_RIGHT, cUi::kBTN_STEP_LEFT}, 2, true, "kettei_norm", seqSlotViewer::kPHASE_CHANGE},
      {"left while accepting changes nothing", {cUi::kBTN_STEP_LEFT}, 0, true, "kettei_norm", seqSlotViewer::kPHASE_CHANGE},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row gets its own fixture by calling these by hand. The first call undoes the SetUp that
    // the framework made, and the framework's own TearDown closes the last row, so the calls stay
    // paired.
    TearDown();
    SetUp();
    begin();
    conditions(0, 1, 4, 0, 0);
    slots(0);
    spinToQuestion();
    if (HasFatalFailure()) return;
    // The question opened in the frame the phase began.
    const int32_t asked = viewer()->slTimer;
    EXPECT_EQ(viewer()->slDeadline - asked, 99000);
    EXPECT_EQ(cUi::lightPatternMask[0], seqSlotViewer::kQuestionLamps);
    for (uint32_t k : r.keys) frame1(k);
    EXPECT_EQ(heard("cursol_move"), r.moves);
    while (viewer() != nullptr && viewer()->slStep == 1 && seqcommon::now() - asked < 120000) frame1(0, 100);
    // The loop above can also stop because the viewer ended or because 120 s passed. This rules
    // out the first, and the upper bound below rules out the second.
    ASSERT_NE(viewer(), nullptr);
    const int32_t waited = seqcommon::now() - asked;
    // The wait runs in frames of 100 ms and the question is still open at exactly 99000 ms, so the
    // answer falls within the one frame after that.
    EXPECT_GT(waited, 99000);
    EXPECT_LE(waited, 99000 + 100);
    EXPECT_EQ(viewer()->bAnswer, r.accepted);
    EXPECT_EQ(heard(r.cue), 1);
    EXPECT_EQ(heard(r.accepted ? "cancel" : "kettei_norm"), 0);
    EXPECT_EQ(heard("time_aleat_light"), 7) << "at 6, 5, 4, 3, 2, 1 and 0 seconds";
    ASSERT_TRUE(until(r.phase, 200));
    EXPECT_GE(seqcommon::now() - asked - waited, 1000) << "a second before the message";
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(heard("info_dialog"), 1);
    EXPECT_EQ(textures_.created, textures_.destroyed);
  }
}

TEST_F(SlotViewer, StartOnNoRefusesAtOnceWithCancelAndTheUnchangedMessage) {
  begin();
  conditions(1, 0, 0, 0, 2);
  slots(0);
  spinToQuestion();
  // Gives the question a frame to open before a key is pressed.
  frame1();
  frame1(cUi::kBTN_STEP_RIGHT);
  EXPECT_FALSE(viewer()->bAnswer);
  // kBTN_ACCEL confirms the current choice, which is now no. Step 2 right after this frame shows
  // that the answer does not wait for the 99 s to pass.
  frame1(cUi::kBTN_ACCEL);
  EXPECT_EQ(viewer()->slStep, 2);
  EXPECT_EQ(heard("cancel"), 1);
  EXPECT_EQ(heard("kettei_norm"), 0);
  ASSERT_TRUE(until(seqSlotViewer::kPHASE_NO_CHANGE, 200));
  frame1();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_TRUE(dialog()->isStart());
  EXPECT_STREQ(dialog()->getTitle(), rscDialogMessagesUTF8::noChangeEXP.japanese[0]);
  EXPECT_EQ(cUi::lightPatternMask[0], seqSlotViewer::kMessageLamps);
  frame1(cUi::kBTN_START);  // the message closes on start
  EXPECT_EQ(viewer()->slStep, 2);
  ASSERT_TRUE(runToEnd());
  EXPECT_FALSE(visited(seqSlotViewer::kPHASE_CHANGE));
  EXPECT_TRUE(visited(seqSlotViewer::kPHASE_EXIT));
}

TEST_F(SlotViewer, ThePrizeTakesTheFirstEmptyNoPartOrSamePartEntry) {
  struct Row {
    const char* what;
    int32_t worn[7];  // -1: the same-part item; -2: another part's item
    int32_t entry;    // where the prize goes
    bool replaces;    // the same-part item is recorded as replaced
  };
  const Row rows[] = {
      {"an empty entry before the same part", {-2, 0, -1, 0, 0, 0, 0}, 1, false},
      {"the same part before an empty entry", {-2, -1, 0, 0, 0, 0, 0}, 1, true},
      {"an item of no part before the same part", {-2, 9999, -1, 0, 0, 0, 0}, 1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TearDown();
    SetUp();
    begin();
    conditions(0, 1, 4, 1, 0);
    seqSlotViewer* v = viewer();
    // The entry whose ten slots start with an obtainable item of part 3 (entry 0 is random).
    int32_t first = -1;
    // Searches the obtainable items in the order in which the slot panel lists them. The index
    // found therefore gives both the prize and, plus one, the entry to choose.
    for (int32_t i = 0; i < cAvatarItem::getActiveCount() && first < 0; ++i) {
      if (cAvatarItem::getidxpartno(cAvatarItem::getActiveItem(i)) == 3) first = i;
    }
    ASSERT_GE(first, 0);
    const int32_t prize = cAvatarItem::getActiveItem(first);
    // Must differ from the prize although it has the same part; with the same id a replacement
    // could not be told from an item left alone.
    const int32_t same = itemOfPart(3, prize);
    const int32_t other = itemOfPart(1);
    int32_t worn[7];
    for (int32_t i = 0; i < 7; ++i) worn[i] = r.worn[i] == -1 ? same : (r.worn[i] == -2 ? other : r.worn[i]);
    // Both avatars are overwritten after the conditions have filled them and before the slot panel
    // is released, because the preparation puts the prize on the worn one and draws its pictures
    // from both.
    std::memcpy(v->aslBaseAvatar, worn, sizeof worn);
    std::memcpy(v->aslAvatar, worn, sizeof worn);
    slots(static_cast<uint32_t>(first + 1));
    frame1();  // the preparation
    ASSERT_EQ(v->slPhase, seqSlotViewer::kPHASE_INITIALIZE);
    ASSERT_EQ(v->slNextPhase, seqSlotViewer::kPHASE_START);
    ASSERT_EQ(v->aSlot[0].usItemId, prize);
    int32_t want[7];
    std::memcpy(want, worn, sizeof want);
    // Just one entry may change. In the first row the prize goes to the empty entry 1, the
    // same-part item stays in entry 2 and 0 is recorded; in the second it takes entry 1 from that
    // item, whose id is recorded.
    want[r.entry] = prize;
    EXPECT_EQ(std::vector<int32_t>(v->aslAvatar, v->aslAvatar + 7), std::vector<int32_t>(want, want + 7));
    EXPECT_EQ(v->slReplaced, r.replaces ? same : 0);
    EXPECT_EQ(std::vector<int32_t>(v->aslBaseAvatar, v->aslBaseAvatar + 7), std::vector<int32_t>(worn, worn + 7))
        << "the base avatar stays";
    // Picture 0 is the worn avatar after the change, picture 1 the base avatar with slot 1.
    const auto same_texels = [](_sSerial::_sTexture* a, const int32_t items[7]) {
      _sSerial::_sTexture* b = createAvatar(0, items, -1);
      const bool equal = std::memcmp(renderer_fake::texels(a), renderer_fake::texels(b), 256 * 256 * 4) == 0;
      releaseRendererTexture(b);
      return equal;
    };
    ASSERT_NE(v->apAvatar[0], nullptr);
    EXPECT_TRUE(same_texels(v->apAvatar[0], want));
    EXPECT_TRUE(same_texels(v->pAvatarBefore, worn));
    int32_t withOne[7];
    std::memcpy(withOne, worn, sizeof withOne);
    int32_t ignored = 0;
    // Changes the copy in place by the same rule as the viewer's preparation. Slot 1 starts from
    // the base avatar, so the prize of slot 0 must not show in its picture.
    seqNetAvatarSlot::placePrize(v->aSlot[1].usItemId, withOne, ignored);
    EXPECT_TRUE(same_texels(v->apAvatar[1], withOne));
    if (r.replaces) {
      EXPECT_FALSE(same_texels(v->apAvatar[0], worn)) << "the prize in the old part's place";
    }
  }
}

TEST_F(SlotViewer, NoCharacterFillsEntryOneAndTheSlotsFollowTheChosenItem) {
  begin();
  conditions(1, 0, 0, 0, 1);
  seqSlotViewer* v = viewer();
  EXPECT_EQ(std::vector<int32_t>(v->aslAvatar, v->aslAvatar + 7), std::vector<int32_t>(7, 0));
  EXPECT_EQ(seqSlotViewer::_typeID, 1);
  EXPECT_FALSE(seqSlotViewer::_fMobileCharged);
  EXPECT_EQ(cAvatarItem::_bodyType, 1);
  ASSERT_NE(v->pItemSetter, nullptr);
  EXPECT_EQ(v->pTestController, nullptr) << "the conditions panel goes";
  const int32_t n = cAvatarItem::getActiveCount();
  // With more than ten items the ten slots hold ten different list positions, so the wrap checked
  // below cannot be confused with a repeat.
  ASSERT_GT(n, 10);
  EXPECT_EQ(v->pItemSetter->pList->getItemNumber(), static_cast<uint32_t>(n + 1));
  // Without paid plays no paid item is listed.
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(cAvatarItem::table(1, false)[cAvatarItem::getActiveItem(i)].paid, 0);
  // Ten consecutive items from the last one on, wrapping to the first.
  slots(static_cast<uint32_t>(n));
  frame1();
  EXPECT_EQ(v->pItemSetter, nullptr);
  EXPECT_EQ(v->aSlot[0].usItemId, cAvatarItem::getActiveItem(n - 1));
  EXPECT_EQ(v->aSlot[1].usItemId, cAvatarItem::getActiveItem(0));
  EXPECT_EQ(v->aSlot[9].usItemId, cAvatarItem::getActiveItem(8));
  ASSERT_NE(v->pSlot, nullptr);
  // The slot screen gets the same items, with the winning mark on slot 0, which is the slot whose
  // item is put on the avatar.
  EXPECT_EQ(v->pSlot->aItem[0].usItemId, v->aSlot[0].usItemId);
  EXPECT_TRUE(v->pSlot->aItem[0].bWon);
  EXPECT_FALSE(v->pSlot->aItem[1].bWon);
  EXPECT_EQ(v->aslAvatar[0], v->aSlot[0].usItemId) << "seven empty entries: the first takes the prize";
  for (int32_t i = 1; i < 7; ++i) EXPECT_EQ(v->aslAvatar[i], 0);
  EXPECT_EQ(v->slReplaced, 0);
}

TEST_F(SlotViewer, APayingMembersCursorChangesOnlyTheCursor) {
  const std::string yesNote = rscDialogMessagesUTF8::getPartsYes.japanese[3 - 1];
  const std::string noNote = rscDialogMessagesUTF8::getPartsNo.japanese[3 - 1];
  // If the two notes were equal, the checks below would pass whether or not the text follows the
  // cursor.
  ASSERT_NE(yesNote, noNote);
  for (const bool charged : {true, false}) {
    SCOPED_TRACE(charged ? "paying member" : "not paying");
    TearDown();
    SetUp();
    begin();
    conditions(0, charged ? 1 : 0, 2, 0, 0);
    EXPECT_EQ(seqSlotViewer::_fMobileCharged, charged);
    slots(0);
    spinToQuestion();
    frame1();
    ASSERT_TRUE(dialog()->isStart());
    EXPECT_EQ(dialog()->getLine(1), yesNote);
    frame1(cUi::kBTN_STEP_RIGHT);
    EXPECT_FALSE(dialog()->isYes());
    // For a paying member the cursor moves to no but the note stays; otherwise the note changes
    // with it. Moving back must show the first note again in both cases.
    EXPECT_EQ(dialog()->getLine(1), charged ? yesNote : noNote);
    frame1(cUi::kBTN_STEP_LEFT);
    EXPECT_TRUE(dialog()->isYes());
    EXPECT_EQ(dialog()->getLine(1), yesNote);
    EXPECT_EQ(heard("cursol_move"), 2);
    EXPECT_TRUE(dialog()->isStart()) << "still asking";
  }
}

TEST_F(SlotViewer, TheSettingsAreKeptForTheNextRun) {
  begin();
  conditions(1, 0, 3, 1, 2);
  // Left from the slot panel, before a spin: the settings are stored when the conditions are
  // confirmed, not when a turn is completed.
  tapEscape();
  ASSERT_TRUE(runToEnd(5));
  EXPECT_EQ(seqSlotViewer::_typeID, 1);
  EXPECT_FALSE(seqSlotViewer::_fMobileCharged);
  EXPECT_EQ(seqSlotViewer::_patch, 3);
  EXPECT_EQ(seqSlotViewer::_event, 1);
  EXPECT_EQ(seqSlotViewer::_charaType, 2);
  // Made directly, without running as a sequence, since the constructor alone has to select the
  // kept settings. It is destroyed at the end of the test, before the fixture.
  seqSlotViewer next;
  const int32_t want[cTestController::kLISTS] = {1, 0, 3, 1, 2};
  for (int32_t n = 0; n < cTestController::kLISTS; ++n) {
    EXPECT_EQ(next.pTestController->getParam(static_cast<cTestController::LIST>(n)), want[n]) << n;
  }
}

TEST_F(SlotViewer, TheLeaveKeyInAnyPhaseReleasesThePicturesAndTheScreens) {
  struct Row {
    const char* what;
    int32_t phase;  // the phase to reach; kPHASE_INITIALIZE: the frame after the slot panel
    bool closeWindow;
  };
  const Row rows[] = {
      {"conditions", seqSlotViewer::kPHASE_SET_DATA, false},
      {"slot contents", seqSlotViewer::kPHASE_SET_ITEM, false},
      {"prepare", seqSlotViewer::kPHASE_INITIALIZE, false},
      {"spin", seqSlotViewer::kPHASE_START, false},
      {"stop", seqSlotViewer::kPHASE_STOP, false},
      {"question", seqSlotViewer::kPHASE_GET_IT, false},
      {"changed message", seqSlotViewer::kPHASE_CHANGE, false},
      {"closing the window while spinning", seqSlotViewer::kPHASE_START, true},
      {"closing the window in the exit", seqSlotViewer::kPHASE_EXIT, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TearDown();
    SetUp();
    begin();
    // Each step below carries the viewer one stage further, and a row takes just the steps that
    // lead to its phase. The starting avatar is the random one, so differing item pictures have to
    // be released too.
    if (r.phase != seqSlotViewer::kPHASE_SET_DATA) conditions(0, 1, 4, 1, 2);
    if (r.phase != seqSlotViewer::kPHASE_SET_DATA && r.phase != seqSlotViewer::kPHASE_SET_ITEM) slots(0);
    if (r.phase == seqSlotViewer::kPHASE_STOP || r.phase == seqSlotViewer::kPHASE_GET_IT ||
        r.phase == seqSlotViewer::kPHASE_CHANGE || r.phase == seqSlotViewer::kPHASE_EXIT) {
      spinToQuestion();
      if (HasFatalFailure()) return;
    }
    if (r.phase == seqSlotViewer::kPHASE_STOP) {
      // Back into the stop: run a fresh viewer to the reels' rest instead.
      TearDown();
      SetUp();
      begin();
      conditions(0, 1, 4, 1, 2);
      slots(0);
      ASSERT_TRUE(until(seqSlotViewer::kPHASE_START));
      for (int i = 0; i < 100 && heard("button02") == 0; ++i) frame1(cUi::kBTN_START);
      ASSERT_TRUE(until(seqSlotViewer::kPHASE_STOP));
      frame1();
    }
    if (r.phase == seqSlotViewer::kPHASE_CHANGE || r.phase == seqSlotViewer::kPHASE_EXIT) {
      frame1();
      // The cursor starts on yes, so start accepts and leads to the changed message. The frame
      // after that phase is reached opens the message, so that the leave key finds it on the
      // screen.
      frame1(cUi::kBTN_START);
      ASSERT_TRUE(until(seqSlotViewer::kPHASE_CHANGE, 200));
      frame1();
    }
    if (r.phase == seqSlotViewer::kPHASE_EXIT) {
      // Start closes the message, which leads to the exit phase.
      frame1(cUi::kBTN_START);
      ASSERT_TRUE(until(seqSlotViewer::kPHASE_EXIT, 200));
    }
    if (r.phase == seqSlotViewer::kPHASE_START) {
      ASSERT_TRUE(until(seqSlotViewer::kPHASE_START));
    }
    // The preparation has not begun at this point: it runs in the very frame in which the key is
    // tapped. Its phase is therefore not asserted here, and the number of pictures made is checked
    // afterwards instead.
    if (r.phase != seqSlotViewer::kPHASE_INITIALIZE) {
      ASSERT_EQ(viewer()->slPhase, r.phase);
    }
    if (r.closeWindow) {
      // Stands for the window being closed. No key is involved, so this checks the other way of
      // leaving against the same clean-up; the fixture clears the flag again.
      _sSystem::ulFlags |= _sSystem::kFLAG_ABORT;
      frame1();
    } else {
      tapEscape();
    }
    if (r.phase == seqSlotViewer::kPHASE_INITIALIZE) {
      EXPECT_GT(textures_.created, 10) << "the pictures were made";
    }
    // Few frames are allowed, so a viewer that plays the turn to its end instead of leaving fails
    // here.
    ASSERT_TRUE(runToEnd(3));
    EXPECT_EQ(textures_.created, textures_.destroyed);
    // The screens belong to the manager, which outlives the viewer, so one left behind would still
    // be found here after the viewer is gone.
    EXPECT_EQ(manager_->getTopBar(), nullptr);
    EXPECT_EQ(manager_->getBackGround(), nullptr);
    EXPECT_EQ(manager_->getBackGroundBlend(), nullptr);
    EXPECT_EQ(manager_->getMessageDialog(), nullptr);
    EXPECT_EQ(cUi::lightPatternMask[0], 0u) << "the lamps off";
    EXPECT_EQ(cUi::lightPatternMask[1], 0u);
  }
}

}  // namespace
