// The character viewer's parts that need no display: the facial animation over a recording
// character (the first transition over 6 updates, later ones over 7, the 17-step target
// pattern, freezing with blend 0 and 1, a character without expressions skipped), the near
// clip with empty slots, and the character list's moves and initial jump. Beside them the
// snapshot tool's codes, its parts list file, and a batch that does not fit.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/ViewerCamera.h"
#include "game/devviewers/SeqCharacterViewer.h"
#include "game/devviewers/SeqSnapshotCar.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/Renderer.h"
#include "game/tests/devtools/CarTableFixture.h"
#include "game/util/CommandQueue.h"

namespace {

// A character without a model that records the expressions it is given.
class RecordingCharacter : public cRivalObject {
public:
  // The count given here is the modulus by which animateFace wraps its targets, and a count of 0
  // makes it leave the character alone.
  explicit RecordingCharacter(uint32_t expressions) : count_(expressions) {}
  uint32_t getExpressionNumber() const override { return count_; }
  void setExpression(uint32_t a, uint32_t b, float weight) override { mixes.push_back({a, b, weight}); }
  void setExpression(uint32_t faceA, SOUND_ID mouthA, uint32_t faceB, SOUND_ID mouthB, float weight) override {
    // Packs face and mouth into one number so that one comparison checks both: face 1 with SOUND_2
    // gives 1 * 7 + 2 = 9. The packing is unambiguous as long as the mouth value stays below 7.
    frozen.push_back({faceA * 7 + mouthA, faceB * 7 + mouthB, weight});
  }
  struct Mix {
    uint32_t a, b;
    float weight;
  };
  // Which list grows tells which overload was called: mixes for the running animation, frozen for
  // a fixed pair of expressions.
  std::vector<Mix> mixes, frozen;

private:
  uint32_t count_;
};

// A slot as a decide leaves it.
seqCharacterViewer::sSlot newSlot(cRivalObject* character) {
  // Length 5 gives the first transition the weights 0/5 to 5/5, which is six updates. The fields
  // not set here keep their defaults, and the tests rely on them.
  seqCharacterViewer::sSlot slot;
  slot.ulFacialLength = 5;
  slot.ulFacialTo = 1;
  slot.pCharacter = character;
  return slot;
}

TEST(CharacterViewerFace, FirstTransitionTakesSixUpdatesLaterOnesSeven) {
  RecordingCharacter c(4);
  seqCharacterViewer::sSlot slot = newSlot(&c);
  // The 13 updates are the 6 of the first transition and the 7 of the second, with one recorded
  // mix for each.
  for (int i = 0; i < 13; ++i) seqCharacterViewer::animateFace(slot);
  ASSERT_EQ(c.mixes.size(), 13u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(c.mixes[i].a, 1u);
    EXPECT_EQ(c.mixes[i].b, 0u);
    // The weight belongs to the target a. Update 0 still shows only the old expression and update
    // 5 reaches 5/5, so both ends of the blend are shown and a length of n takes n + 1 updates.
    EXPECT_FLOAT_EQ(c.mixes[i].weight, static_cast<float>(i) / 5.0f) << i;
  }
  // The second transition: from 1 to 2 (forwarding step 1 holds 1), over length 6.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(c.mixes[6 + i].a, 2u);
    EXPECT_EQ(c.mixes[6 + i].b, 1u);
    EXPECT_FLOAT_EQ(c.mixes[6 + i].weight, static_cast<float>(i) / 6.0f) << i;
  }
}

TEST(CharacterViewerFace, SeventeenTransitionsAdvanceSevenTimesAndWrap) {
  RecordingCharacter c(3);
  seqCharacterViewer::sSlot slot = newSlot(&c);
  // Run through the first transition, then record each new target.
  for (int i = 0; i < 6; ++i) seqCharacterViewer::animateFace(slot);
  std::vector<uint32_t> targets;
  for (int t = 0; t < 17; ++t) {
    // The target changes in the first of these seven updates, so the value read after them is the
    // one they blended to.
    for (int i = 0; i < 7; ++i) seqCharacterViewer::animateFace(slot);
    targets.push_back(slot.ulFacialTo);
  }
  // Steps 1 to 6 advance, 7 to 16 hold, step 0 advances again; modulo 3 from 1.
  const std::vector<uint32_t> expected = {2, 0, 1, 2, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
  EXPECT_EQ(targets, expected);
  // Seventeen steps from 0 pass through 1 to 16 and come back to 0, so the pattern starts over
  // from here.
  EXPECT_EQ(slot.ulFacialStep, 0u);
}

TEST(CharacterViewerFace, FreezeShowsPairAOrPairB) {
  RecordingCharacter c(14);
  seqCharacterViewer::sSlot slot = newSlot(&c);
  slot.bFreezeFacial = true;
  slot.ulExpressionA = 1;
  slot.eSoundA = cRivalObject::SOUND_2;
  slot.ulExpressionB = 0;
  slot.eSoundB = cRivalObject::SOUND_4;
  slot.fBlend = 0.0f;
  // A frozen slot hands over its two pairs in every update, with no transition to wait for, so
  // each of the two calls leaves one entry.
  seqCharacterViewer::animateFace(slot);
  slot.fBlend = 1.0f;
  seqCharacterViewer::animateFace(slot);
  ASSERT_EQ(c.frozen.size(), 2u);
  EXPECT_TRUE(c.mixes.empty());
  EXPECT_EQ(c.frozen[0].a, 9u);
  EXPECT_EQ(c.frozen[0].b, 4u);
  // The weight is the share of pair A, so it runs against fBlend: 0 gives 1 and 1 gives 0.
  EXPECT_FLOAT_EQ(c.frozen[0].weight, 1.0f) << "blend 0: pair A only";
  EXPECT_FLOAT_EQ(c.frozen[1].weight, 0.0f) << "blend 1: pair B only";
}

TEST(CharacterViewerFace, CharacterWithoutExpressionsIsSkipped) {
  RecordingCharacter c(0);
  seqCharacterViewer::sSlot slot = newSlot(&c);
  seqCharacterViewer::animateFace(slot);
  EXPECT_TRUE(c.mixes.empty());
  // The counter has not moved either, so the character is passed over before the animation
  // advances, not just before it is drawn.
  EXPECT_EQ(slot.ulFacialCounter, 0u);
}

TEST(CharacterViewerNearClip, EmptySlotsKeepTheNearClipAt0_1) {
  cCameraInterface cameras;
  cameras.slMainChannel = cameras.attach(cRenderer::kSCENE_MANAGER_ID_MAIN);
  // The viewer finds the cameras through this static pointer, so it has to be set before trimNear
  // is called.
  cCameraInterface::_pInstance = &cameras;
  seqCharacterViewer viewer;
  auto* camera = new cViewerCamera;
  // Any value other than 0.1 would do; it makes the reset visible, since no slot holds a character
  // that could set the distance.
  camera->fNear = 5.0f;
  viewer.slViewerCamera = cameras.getMainChannel()->addCamera(camera);
  viewer.trimNear(viewer.slViewerCamera);
  EXPECT_FLOAT_EQ(camera->fNear, 0.1f);
  EXPECT_TRUE(camera->bUpdateProjection);
  viewer.trimNear(-1);  // a negative handle is ignored
  // The interface is a local of this test, so the static pointer must not outlive it and reach the
  // next test.
  cCameraInterface::_pInstance = nullptr;
}

class CharacterListTest : public ::testing::Test {
protected:
  // An item's index is its position in the list passed in. The initials are rebuilt after the last
  // item is added, because setInitial is derived from the whole list.
  void fill(const std::vector<std::pair<const char*, bool>>& items) {
    for (const auto& [name, enabled] : items) list_.addItem(name, nullptr, enabled);
    list_.rebuildInitials();
  }
  cRivalCharacterSelector list_;
};

TEST_F(CharacterListTest, InitialJumpSearchesOnceAroundFromTheNextItem) {
  fill({{"Akira", true}, {"Bell", true}, {"Anna", false}, {"Aoi", true}, {"boris", true}});
  // Case is kept, so Bell and boris give two entries, while the names beginning with A share one.
  EXPECT_EQ(list_.setInitial, (std::set<char>{'A', 'B', 'b'}));
  list_.setCursor(0);
  // From 0 the search starts at 1: Bell does not match, Anna is disabled, Aoi at 3 is taken. The
  // second jump starts at 4 and wraps to Akira at 0.
  EXPECT_TRUE(list_.jumpTo('A'));
  EXPECT_EQ(list_.getCursor(), 3) << "the disabled Anna is passed";
  EXPECT_TRUE(list_.jumpTo('A'));
  EXPECT_EQ(list_.getCursor(), 0) << "wraps once around";
  EXPECT_FALSE(list_.jumpTo('C'));
  EXPECT_EQ(list_.getCursor(), 0);
  // A lower-case name is reached only by its own code.
  EXPECT_FALSE(list_.jumpTo('B') && list_.getCursor() == 4);
  // The call above has moved the cursor to Bell at 1, since jumpTo runs before the cursor is
  // compared. This search therefore starts at 2.
  EXPECT_TRUE(list_.jumpTo('b'));
  EXPECT_EQ(list_.getCursor(), 4);
}

TEST_F(CharacterListTest, MovesPassDisabledItemsAndStopAfterOneRound) {
  fill({{"A", true}, {"B", false}, {"C", true}});
  list_.setCursor(0);
  list_.step(1);
  EXPECT_EQ(list_.getCursor(), 2);
  list_.step(1);
  EXPECT_EQ(list_.getCursor(), 0) << "from the last to the first";
  list_.step(-1);
  EXPECT_EQ(list_.getCursor(), 2);
  cRivalCharacterSelector none;
  none.addItem("X", nullptr, false);
  none.addItem("Y", nullptr, false);
  // The cursor may be put on a disabled item; step then passes 0, comes back to 1 and has to stop
  // there instead of looping.
  none.setCursor(1);
  none.step(1);
  EXPECT_EQ(none.getCursor(), 1) << "no item enabled: back where it started";
  EXPECT_EQ(cRivalCharacterSelector().putList(3, 1, "Select Character", true), 0);
}

// ---- The snapshot tool ----

TEST(SnapshotCar, CodesStopAtTheFirstZeroAndTheBaseNameStartsEmpty) {
  EXPECT_EQ(seqSnapshotCar::codeText(0x42), "B");
  EXPECT_EQ(seqSnapshotCar::codeText(0x5742), "BW");
  // The bytes are read from the lowest up: 0x47 is G, the next byte is 0 and ends the text, so
  // 0x42 and 0x33 above it are not used.
  EXPECT_EQ(seqSnapshotCar::codeText(0x33420047), "G");
  EXPECT_EQ(seqSnapshotCar::codeText(0), "");
  cRenderer renderer;
  // onSnapShot leaves the file name in the published renderer, so the pointer is set before the
  // call and cleared again before the local renderer goes.
  cRenderer::_pInstance = &renderer;
  seqSnapshotCar tool;
  tool.onSnapShot(0x5742);
  EXPECT_STREQ(renderer.getSnapshotName(), "_BW.dds") << "no car yet: the name begins with the underscore";
  cRenderer::_pInstance = nullptr;
}

TEST(SnapshotCar, BatchThatDoesNotFitPostsNothing) {
  seqSnapshotCar tool;
  tool.pCommandQueue = new cCommandQueue;
  tool.pCommandQueue->initialize(seqSnapshotCar::kCommandRoom);
  // Leaves exactly four places free, so a batch of five is one too many and a batch of four just
  // fits.
  for (uint32_t i = 0; i < seqSnapshotCar::kCommandRoom - 4; ++i) tool.pCommandQueue->postCommand(0, i, 0);
  const std::vector<seqSnapshotCar::sCommand> five(5, seqSnapshotCar::sCommand{0, 1, 0});
  EXPECT_FALSE(tool.postBatch(five));
  // The count is unchanged: a batch goes in whole or not at all, and the four commands that had
  // room were not posted.
  EXPECT_EQ(tool.pCommandQueue->getCommandNumber(), seqSnapshotCar::kCommandRoom - 4);
  EXPECT_TRUE(tool.postBatch({five.begin(), five.begin() + 4}));
  EXPECT_EQ(tool.pCommandQueue->getCommandNumber(), seqSnapshotCar::kCommandRoom);
  tool.onExit(nullptr);
}

TEST(SnapshotCar, PartsListFileNamesEachFittedPart) {
  using car_table_test::Car;
  Car c{0, 0x0000, "Kite", "ARV_KITE"};
  c.parts = {{0x1201, "bumper_a"}, {0x2001, "wing"}};
  c.sets = {{0xFE00, {0x1201}, "default"}};
  car_table_test::TestCarTable table({"Maker"}, {c});
  // The attribute is the digit printed before the colon, so wing comes out as 3:wing and bumper_a,
  // left as it was, as 0:bumper_a.
  table.car(0).parts[1]->ulAttribute = 3;
  seqSnapshotCar tool;
  tool.pCarSpec = new cCarSpec;
  tool.pCarSpec->nCarID = 0;
  // The second 0x1201 stands behind the end marker 0xFF00; a dump that ran past the marker would
  // print bumper_a twice.
  const uint16_t list[] = {0x1201, 0xFE00, 0x12FF, 0x2001, 0xFCFF, 0xFF00, 0x1201};
  for (size_t i = 0; i < std::size(list); ++i) tool.pCarSpec->partsInfo[i] = list[i];
  // The base name carries the folder as well, so the dump lands in the test's temporary directory.
  // The code P adds _P to it.
  std::snprintf(tool.szBaseName, sizeof tool.szBaseName, "%s/DEFAULT_ARV_KITE", ::testing::TempDir().c_str());
  tool.onDumpPartsMap('P');
  std::ifstream in(::testing::TempDir() + "/DEFAULT_ARV_KITE_P.txt");
  std::stringstream text;
  text << in.rdbuf();
  // Sets and removal entries below 0xFC00 are left out (0xFCFF stays, a part without a record
  // of its own); the list ends at its end marker.
  EXPECT_EQ(text.str(), "1201 0:bumper_a\n2001 3:wing\nfcff 0:\n");
  tool.onExit(nullptr);
}

TEST(SnapshotCar, PartsMapByGroupAndCategory) {
  using car_table_test::Car;
  Car c{0, 0x0000, "Kite", "ARV_KITE"};
  c.parts = {{0x1201, "bumper_a"}, {0x1202, "bumper_b"}, {0x1203, seqSnapshotCar::kBumperNameShort}, {0x2001, "wing"}};
  car_table_test::TestCarTable table({"Maker"}, {c});
  // The attribute serves as the part's group: three parts go to group 3 and the short-named bumper
  // alone to group 1. It must be set before the map is built.
  for (int i : {0, 1, 3}) table.car(0).parts[static_cast<size_t>(i)]->ulAttribute = 3;
  table.car(0).parts[2]->ulAttribute = 1;
  seqSnapshotCar::PartsMap map;
  seqSnapshotCar::getPartsMap(0, 3, map);
  ASSERT_EQ(map.size(), 2u);
  // Group 3 takes the one-piece bumper of group 1 as its only bumper.
  EXPECT_EQ(map[0x12], (std::vector<unsigned short>{0x1203}));
  EXPECT_EQ(map[0x20], (std::vector<unsigned short>{0x2001}));
  seqSnapshotCar tool;
  EXPECT_EQ(tool.getMaxSameCategoryPartsNumber(0, 1), 1u);
  // The lookup needs both group and name to match, and returns the table's own record rather than
  // a copy.
  EXPECT_EQ(tool.getParts(0, 3, "wing"), table.car(0).parts[3].get());
  EXPECT_EQ(tool.getParts(0, 1, "wing"), nullptr);
  EXPECT_EQ(tool.getZELColorIndex(0), 3);
  EXPECT_EQ(tool.getColorIndex(0), 0);
}

}  // namespace
