// The dialog viewer driven through the sequence manager and the game input: its four
// catalogues and their ends (the dialog messages' last entry wraps to the first, ten back from
// entry 3 is the last, the card-error table's 29th record is reachable), the catalogue keys
// wrapping both ways, the card dialog's start-argument cycle and value in the card messages
// only, the 250 ms input pause and the close waits per catalogue, and the language: each pair
// filled in Japanese then Chinese, Japanese left set between pairs and the player's setting
// back after the viewer.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game/devtests/DevToolTable.h"
#include "game/devviewers/SeqDialogViewer.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/messages/MessageTables.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "game/util/System.h"

namespace {

using devtests_test::DevFixture;
using V = seqDialogViewer;

class DialogViewer : public DevFixture {
protected:
  void SetUp() override {
    DevFixture::SetUp();
    cSystem::_pInstance = &system_;
    system_.Config.bChinese = true;  // the player's setting, to be put back
    const sDevTool* tool = devtool::byName("seqDialogViewer");
    ASSERT_NE(tool, nullptr);
    viewer_ = static_cast<V*>(tool->pfnCreate());
    handle_ = add(viewer_);
    step();  // created, phase 0
    step();  // catalogue 0, entry 0: phase 1 from the next frame
    step();  // first view frame: the pair is shown
    ASSERT_EQ(viewer_->slPhase, V::kPHASE_VIEW);
  }
  void TearDown() override {
    DevFixture::TearDown();
    cSystem::_pInstance = nullptr;
  }
  // One key frame after the input pause, then frames through the change until the next pair
  // shows.
  void key(uint32_t pressed, uint32_t held = 0) {
    step(0, 0, V::kInputDelayMs);
    step(pressed, held);
    bool changed = false;
    for (int i = 0; i < 200; ++i) {
      step(0, 0, 50);
      changed = changed || viewer_->slPhase == V::kPHASE_CHANGE;
      if (changed && viewer_->slPhase == V::kPHASE_VIEW) break;  // this frame showed the new pair
    }
    ASSERT_TRUE(changed);
    ASSERT_EQ(viewer_->slPhase, V::kPHASE_VIEW);
  }
  void toCatalogue(int32_t catalogue) {
    while (viewer_->getCatalogue() != catalogue) key(V::kKEY_NEXT_CATALOGUE);
  }

  cSystem system_;
  V* viewer_ = nullptr;
  int32_t handle_ = -1;
};

TEST_F(DialogViewer, TheMenuRowStartsIt) {
  const sDevTool* tool = devtool::byMode(22);
  ASSERT_NE(tool, nullptr);
  EXPECT_STREQ(tool->szName, "seqDialogViewer");
}

TEST_F(DialogViewer, EachCatalogueListsItsRecords) {
  struct Case {
    int32_t catalogue;
    int32_t entries;
  };
  for (const Case& c : {Case{V::kCATALOGUE_ERROR, kErrorMsgCount}, Case{V::kCATALOGUE_CARD, kMsgLangSetCount},
                        Case{V::kCATALOGUE_DIALOG, kDialogMsgCount}, Case{V::kCATALOGUE_CARD_ERROR, kCardErrorRecords}}) {
    EXPECT_EQ(V::entryCount(viewer_->catalogue(c.catalogue)), c.entries) << "catalogue " << c.catalogue;
  }
  const sErrorMsg* const* cardErrors = viewer_->getCardErrorList();
  ASSERT_NE(cardErrors, nullptr);
  for (int32_t i = 0; i < kCardErrorRecords; ++i) EXPECT_EQ(cardErrors[i], &card_error[i].msg) << i;
  EXPECT_EQ(cardErrors[kCardErrorRecords], nullptr);
  EXPECT_EQ(V::entryCount(viewer_->catalogue(V::kCATALOGUES)), 0) << "no fifth catalogue";
}

// The game's sources: every file's text below game/, the tests' folders left out.
std::vector<std::pair<std::string, std::string>> gameSources() {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> out;
  const fs::path root = fs::path(VANTOR_SOURCE_DIR) / "game";
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), root);
    bool test = false;
    for (const fs::path& part : rel) test = test || part == "tests";
    const std::string ext = e.path().extension().string();
    if (test || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    out.emplace_back(rel.generic_string(), text.str());
  }
  return out;
}

// Every message record and record table the game defines for its dialogs (the message
// dialog's sDialogMsg, the error dialogs' sErrorMsg and the card dialog's sMsgLangSet, and the
// card and network error tables that hold error dialog texts) is named by the viewer's
// catalogues: the lists of the message tables or the viewer's own card-error list. A record
// added anywhere in the game and left out of them fails here by its name.
TEST(DialogViewerCatalogue, EveryDialogRecordOfTheGameIsInACatalogue) {
  const std::regex definition(
      R"(^\s*(?:static\s+)?(?:(?:constexpr|const)\s+)+(sDialogMsg|sErrorMsg|sMsgLangSet|sCardErrorRecord|sNetworkErrorRecord)\s+(\w+)\s*(?:\[[^\]]*\])?\s*=\s*\{)");
  std::string catalogues;
  struct Found {
    std::string name, type, file;
  };
  std::vector<Found> found;
  for (const auto& [file, text] : gameSources()) {
    if (file == "screens2d/messages/MessageTables.cpp" || file == "devviewers/SeqDialogViewer.cpp") catalogues += text;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      std::smatch m;
      if (std::regex_search(line, m, definition)) found.push_back({m[2].str(), m[1].str(), file});
    }
  }
  ASSERT_FALSE(catalogues.empty()) << "the catalogues' sources";
  // The scan sees the records of every kind, in the message units and outside them.
  std::set<std::string> names;
  for (const Found& f : found) names.insert(f.name);
  for (const char* known : {"accessing_checking", "interim_exec", "fail_newcard", "card_error", "network_error",
                            "systemerr_unknown", "screen_shot_networkerr", "name_entry_ngword", "event_regulation"}) {
    EXPECT_EQ(names.count(known), 1u) << known;
  }
  EXPECT_GE(found.size(), static_cast<size_t>(kDialogMsgCount + kMsgLangSetCount));
  for (const Found& f : found) {
    const std::regex reference("(::|&)" + f.name + "\\b");
    EXPECT_TRUE(std::regex_search(catalogues, reference))
        << f.type << " " << f.name << " of " << f.file << " is in no catalogue of the dialog viewer";
  }
}

TEST_F(DialogViewer, TheCatalogueKeysWrapBothWays) {
  EXPECT_EQ(viewer_->getCatalogue(), V::kCATALOGUE_ERROR);
  key(V::kKEY_PREV_CATALOGUE);
  EXPECT_EQ(viewer_->getCatalogue(), V::kCATALOGUE_CARD_ERROR);
  key(V::kKEY_NEXT_CATALOGUE);
  EXPECT_EQ(viewer_->getCatalogue(), V::kCATALOGUE_ERROR);
  key(V::kKEY_NEXT_CATALOGUE);
  EXPECT_EQ(viewer_->getCatalogue(), V::kCATALOGUE_CARD);
  EXPECT_EQ(viewer_->getEntry(), 0);
  EXPECT_EQ(viewer_->getShown(), tbl_sMsgLangSet[0]);
}

TEST_F(DialogViewer, TheDialogMessagesWrapAtBothEnds) {
  toCatalogue(V::kCATALOGUE_DIALOG);
  const int32_t last = kDialogMsgCount - 1;
  EXPECT_EQ(viewer_->getLastEntry(), last);
  struct Move {
    uint32_t held;
    int32_t entry;
  };
  const Move moves[] = {
      {V::kKEY_PREV_ENTRY, last},                      // below 0: the last
      {V::kKEY_NEXT_ENTRY, 0},                         // past the end: the first
      {V::kKEY_NEXT_ENTRY, 1},
      {V::kKEY_NEXT_ENTRY | V::kKEY_CARD_VALUE, 11},   // ten with view change held
      {V::kKEY_PREV_ENTRY | V::kKEY_CARD_VALUE, 1},
      {V::kKEY_NEXT_ENTRY, 2},
      {V::kKEY_NEXT_ENTRY, 3},
      {V::kKEY_PREV_ENTRY | V::kKEY_CARD_VALUE, last},  // -10 from entry 3
  };
  for (const Move& m : moves) {
    key(0, m.held);
    EXPECT_EQ(viewer_->getEntry(), m.entry) << "held 0x" << std::hex << m.held;
    EXPECT_EQ(viewer_->getShown(), tbl_sDialogMsg[m.entry]);
  }
}

TEST_F(DialogViewer, TheTwentyNinthCardErrorIsReachableAndWrapsToTheFirst) {
  toCatalogue(V::kCATALOGUE_CARD_ERROR);
  key(0, V::kKEY_PREV_ENTRY);
  EXPECT_EQ(viewer_->getEntry(), kCardErrorRecords - 1);
  EXPECT_EQ(viewer_->getShown(), &card_error[kCardErrorRecords - 1].msg);
  EXPECT_EQ(viewer_->getErrorDialog(V::kJAPANESE)->apText[0], card_error[kCardErrorRecords - 1].msg.apJapanese[0]);
  key(0, V::kKEY_NEXT_ENTRY);
  EXPECT_EQ(viewer_->getEntry(), 0);
}

TEST_F(DialogViewer, TheStartKeyCyclesTheCardDialogsArgumentsInTheCardMessagesOnly) {
  step(0, 0, V::kInputDelayMs);
  step(V::kKEY_CARD_CYCLE);
  step();
  EXPECT_EQ(viewer_->slPhase, V::kPHASE_VIEW) << "nothing outside the card messages";
  EXPECT_TRUE(viewer_->getCardFlag());
  EXPECT_EQ(viewer_->getCardKind(), 2);
  step(0, 0, V::kInputDelayMs);
  step(V::kKEY_CARD_VALUE);
  step();
  EXPECT_EQ(viewer_->slPhase, V::kPHASE_VIEW) << "the value key does nothing there either";
  EXPECT_EQ(viewer_->getCardValue(), 0);

  toCatalogue(V::kCATALOGUE_CARD);
  struct Arguments {
    bool flag;
    int32_t kind;
  };
  for (const Arguments& a : {Arguments{true, 0}, Arguments{false, 0}, Arguments{true, 1}, Arguments{true, 2}, Arguments{true, 0}}) {
    key(V::kKEY_CARD_CYCLE);
    EXPECT_EQ(viewer_->getCardFlag(), a.flag);
    EXPECT_EQ(viewer_->getCardKind(), a.kind);
    EXPECT_EQ(viewer_->getEntry(), 0) << "the same entry again";
    EXPECT_EQ(viewer_->getCardDialog(V::kJAPANESE)->slKind, a.kind) << "shown with the new arguments";
    EXPECT_EQ(viewer_->getCardDialog(V::kCHINESE)->bStartFlag, a.flag);
  }
  key(V::kKEY_CARD_VALUE);
  EXPECT_EQ(viewer_->getCardValue(), 1);
  EXPECT_EQ(viewer_->getCardDialog(V::kJAPANESE)->slValue, 1);
  key(V::kKEY_CARD_VALUE);
  EXPECT_EQ(viewer_->getCardValue(), 0);
}

TEST_F(DialogViewer, InputWaitsAQuarterSecondAfterAnEntryShows) {
  step(0, V::kKEY_NEXT_ENTRY, 100);
  EXPECT_EQ(viewer_->slNextPhase, V::kPHASE_VIEW) << "held within 250 ms of the display: ignored";
  step(0, V::kKEY_NEXT_ENTRY, 200);
  EXPECT_EQ(viewer_->slNextPhase, V::kPHASE_CHANGE);
}

// The close waits: error dialogs 250 ms after the display, the card dialog until its closing
// time 500 ms after its stop, message dialogs none.
TEST_F(DialogViewer, TheChangeWaitsForTheDialogsOfItsCatalogue) {
  toCatalogue(V::kCATALOGUE_CARD);
  step(0, 0, V::kInputDelayMs);
  step(0, V::kKEY_NEXT_ENTRY);
  step(0, 0, 16);  // the change's first frame stops the card dialogs
  ASSERT_EQ(viewer_->slPhase, V::kPHASE_CHANGE);
  step(0, 0, 400);
  step(0, 0, 16);
  EXPECT_EQ(viewer_->slNextPhase, V::kPHASE_CHANGE) << "416 ms after the stop";
  step(0, 0, 100);
  EXPECT_EQ(viewer_->slNextPhase, V::kPHASE_VIEW);
  step();  // the next entry shows

  key(V::kKEY_NEXT_CATALOGUE);
  ASSERT_EQ(viewer_->getCatalogue(), V::kCATALOGUE_DIALOG);
  step(0, 0, V::kInputDelayMs);
  step(0, V::kKEY_NEXT_ENTRY);
  step();  // closes
  step();
  EXPECT_EQ(viewer_->slNextPhase, V::kPHASE_VIEW) << "message dialogs: no wait";
}

TEST_F(DialogViewer, EachPairIsFilledInJapaneseThenChineseAndTheSettingComesBack) {
  auto errorTitle = [&](int32_t language) { return viewer_->getErrorDialog(language)->apText[0]; };
  auto cardTitle = [&](int32_t language) { return viewer_->getCardDialog(language)->apText[0]; };
  EXPECT_EQ(errorTitle(V::kJAPANESE), tbl_sErrorMsg[0]->apJapanese[0]);
  EXPECT_EQ(errorTitle(V::kCHINESE), tbl_sErrorMsg[0]->apChinese[0]);
  EXPECT_EQ(viewer_->getErrorDialog(V::kJAPANESE)->slCode, 1);
  EXPECT_FALSE(system_.Config.bChinese) << "Japanese between pairs";
  key(V::kKEY_NEXT_CATALOGUE);
  EXPECT_EQ(cardTitle(V::kJAPANESE), tbl_sMsgLangSet[0]->japanese[0]);
  EXPECT_EQ(cardTitle(V::kCHINESE), tbl_sMsgLangSet[0]->chinese[0]);
  key(V::kKEY_NEXT_CATALOGUE);
  key(0, V::kKEY_NEXT_ENTRY);  // an entry whose languages differ in their titles
  const sDialogMsg& shown = *tbl_sDialogMsg[1];
  ASSERT_STRNE(shown.japanese[0], shown.chinese[0]);
  EXPECT_EQ(std::string(viewer_->getMessageDialog(V::kJAPANESE)->getTitle()), shown.japanese[0]);
  EXPECT_EQ(std::string(viewer_->getMessageDialog(V::kCHINESE)->getTitle()), shown.chinese[0]);
  EXPECT_EQ(viewer_->getMessageDialog(V::kJAPANESE)->getKind(), shown.kind);
  EXPECT_TRUE(viewer_->getMessageDialog(V::kCHINESE)->isStart());
  EXPECT_FALSE(system_.Config.bChinese);

  step(0, 0, V::kInputDelayMs);
  step(V::kKEY_END);
  for (int i = 0; i < 4; ++i) step();
  EXPECT_EQ(manager_.getSequence(handle_), nullptr) << "escape ends it";
  EXPECT_TRUE(system_.Config.bChinese) << "the player's setting is back";
}

// The error and card pairs stand apart, the Japanese dialog above the Chinese one, as the
// message pair does: the two would otherwise lie one over the other, titles over titles.
TEST_F(DialogViewer, TheErrorAndCardPairsStandApart) {
  auto y = [](const cVostEffect* e) { return e != nullptr && e->bStarted ? e->matrix.m[1][3] : 0.0f; };
  for (int32_t catalogue : {V::kCATALOGUE_ERROR, V::kCATALOGUE_CARD}) {
    toCatalogue(catalogue);
    const cVostEffect* japanese = catalogue == V::kCATALOGUE_ERROR ? viewer_->getErrorDialog(V::kJAPANESE)->getEffect()
                                                                   : viewer_->getCardDialog(V::kJAPANESE)->getEffect();
    const cVostEffect* chinese = catalogue == V::kCATALOGUE_ERROR ? viewer_->getErrorDialog(V::kCHINESE)->getEffect()
                                                                  : viewer_->getCardDialog(V::kCHINESE)->getEffect();
    EXPECT_FLOAT_EQ(y(japanese), V::kPairOffsetY) << "catalogue " << catalogue;
    EXPECT_FLOAT_EQ(y(chinese), -V::kPairOffsetY) << "catalogue " << catalogue;
  }
}

}  // namespace
