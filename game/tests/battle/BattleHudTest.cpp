// The battle races' driver texts on the race display, over the data tree's race screens: the
// right block's names, classes, teams and areas of both players, and the start presentation's
// panel of the in-store, network and network event kinds read back from its modules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/app/EventInfo.h"
#include "game/app/seam/OnlineService.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattleRules.h"
#include "game/battle/SeqRivalChallengeRace.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/playerdata/RivalDB.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/VostStart.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/tests/race_screens/RaceScreensFixture.h"
#include "game/vostmodules/velm_primitive_draw.h"

namespace {

using race_test::straightCourse;

// The installed source of the shop's online values. SetUp puts the fixture's one instance in
// place, and a test changes what the battle code reads by assigning a member, as the right block's
// cases do with the place.
class ShopValues : public iOnlineValues {
public:
  // Differs from the home area 5 that Driver gives each record. The expected area texts name
  // prefecture 5, so a line built from this region would not match them.
  int32_t region = 12;
  uint32_t place = 7;
  // Differs from the "Home Shop" stored in the player records: the right block's area line must
  // show this name, the start panel's home line the stored one.
  const char* shop = "Arcade Nine";
  int32_t getRegionNumber() const override { return region; }
  uint32_t getPlaceId() const override { return place; }
  int32_t getTimeZone() const override { return 9; }
  const char* getStoreName() const override { return shop; }
};

// Two rivals, the second on course 0 as its third rival; published for its life.
class TwoRivals : public cRivalDB {
public:
  // Publishes last, when both records exist. The ID of the entry at index 1 is 0x20000: the upper
  // half holds the zero-based rival number 2, the byte below it course 0. The banner test expects
  // portrait pattern 3 from it.
  TwoRivals() {
    slRivalCount = 2;
    pRivals = std::make_unique<cRivalData[]>(2);
    pRivals[1].ulRivalID = 2u << 16 | 0u << 8;
    publish();
  }
  // Takes the database back when the scope ends, so the published pointer does not outlive the
  // object.
  ~TwoRivals() override { unpublish(); }
  void prepare() override {}
};

// A Shift-JIS text as the fixture reads a module's text back: each character beyond ASCII as '?'.
std::string asRead(const std::string& sjis) {
  std::string out;
  for (size_t i = 0; i < sjis.size(); ++i) {
    // Plain char may be signed. Without the cast a byte such as 0x8C would be negative, pass the
    // ASCII test and be copied instead of becoming '?'.
    const auto b = static_cast<unsigned char>(sjis[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      continue;
    }
    out.push_back('?');
    if ((b < 0xA1 || b > 0xDF) && i + 1 < sjis.size()) ++i;  // a two-byte character
  }
  return out;
}

// A player record of the panel's values; its pictures are stand-in addresses the modules only
// keep, handed back before the record goes.
struct Driver {
  cPlayerData data;
  // Three buffers per driver give distinct addresses, so comparing pointers tells the plain,
  // framed and sticker pictures apart, and the player's from the rival's.
  alignas(16) unsigned char avatar[64] = {};
  alignas(16) unsigned char framed[64] = {};
  alignas(16) unsigned char sticker[64] = {};
  // Sets only the plain avatar picture. A test that needs a framed picture or a sticker assigns it
  // afterwards, and a driver without that step counts as having no sticker.
  Driver(const char* name, const char* team, int32_t level, uint32_t games, uint32_t wins) {
    data.init();
    data.setDriverName(name);
    data.setTeamName(team);
    data.setStoreName("Home Shop");
    data.homeAreaID = 5;
    // Stored without a range check, so the cases can hand over classes outside the table, such as
    // -2 and 20.
    data.driverClass.classIndex = level;
    data.storeBattle.games = games;
    data.storeBattle.wins = wins;
    // Twice the store games with the same wins keeps the two records apart: 3 games and 2 wins
    // give 1 loss in the store but 6 games and 4 losses on the network. Reading the wrong record
    // shows in games and losses, not in wins.
    data.netBattle.games = games * 2;
    data.netBattle.wins = wins;
    data.avatar.pTexture = tex(avatar);
  }
  // The pictures point into this object and not at allocated textures. The body runs before the
  // members are destroyed, so the record's own destructor finds null pointers.
  ~Driver() {
    data.avatar.pTexture = nullptr;
    data.avatar.pFramedTexture = nullptr;
    data.teamSticker.pTexture = nullptr;
  }
  static _sSerial::_sTexture* tex(unsigned char* bytes) { return reinterpret_cast<_sSerial::_sTexture*>(bytes); }
};

// Puts the shop values and the network status under the test's control for each test, and reads a
// started presentation back through its column table. The helpers take a column by meaning and
// look up the module's id for the presentation's kind.
class BattleHud : public racescreens_test::RaceScreensFixture {
protected:
  void SetUp() override {
    RaceScreensFixture::SetUp();
    // A fatal assertion leaves only the function it stands in, so a failed base set-up has to be
    // checked here before anything is installed.
    if (HasFatalFailure()) return;
    savedValues_ = iOnlineValues::get();
    iOnlineValues::install(&values_);
    savedNetwork_ = iNetworkStatus::get();
    iNetworkStatus::install(&network_);
  }
  void TearDown() override {
    // Restores the earlier services before the base is torn down; the installed ones are members
    // of this fixture and end with it.
    iNetworkStatus::install(savedNetwork_);
    iOnlineValues::install(savedValues_);
    RaceScreensFixture::TearDown();
  }
  // The start presentation of a battle mode, started.
  void startOf(cVostStart& start, cGameSession::SESSION_MODE session, long mode, bool event) {
    // The race must exist before the presentation initialises. In-store mode 6 then gives kind 2,
    // network mode 5 kind 3, and network mode 5 with the event flag kind 6. Tests that loop
    // destroy the race at the end of each pass.
    makeRace(session, straightCourse(), {&player_, &second_});
    start.initialize(mode, event);
  }
  // The row is the kind, so the presentation must be initialised first. A negative id means that
  // this kind has no such column.
  static int32_t key(const cVostStart& s, int32_t column) { return cVostStart::soft_id_table[s.slKind][column]; }
  static std::string textAt(const cVostStart& s, int32_t column) {
    const int32_t k = key(s, column);
    // The placeholder makes a missing column fail the text comparison visibly, instead of
    // searching the detail with a negative id.
    return k >= 0 ? text2(s.pDetail, k) : std::string("<no column>");
  }
  // Hands the id on unchecked, unlike textAt, so ask only for a column the kind has.
  static bool layerHidden(const cVostStart& s, int32_t column) {
    return s.pDetail->findBlock(key(s, column), 2063).s32(0) == 1;
  }
  // The cast gives null when the module found is not a picture, so the panel test asserts on the
  // avatar's before reading through it.
  static const _velmPrimitiveDraw2* picture(const cVostStart& s, int32_t column) {
    return dynamic_cast<const _velmPrimitiveDraw2*>(s.pDetail->findMom(key(s, column), _velmPrimitiveDraw2::kId));
  }

  ShopValues values_;
  event_fakes::FakeNetworkStatus network_;
  iOnlineValues* savedValues_ = nullptr;
  iNetworkStatus* savedNetwork_ = nullptr;
};

// Fills a fresh block for each case from two records and the shop values. The rival's flag is set
// in every case, so its team stays coloured even where the player's is plain: each side follows
// its own flag.
TEST_F(BattleHud, TheRightBlockNamesBothDriversWithTheirClassesTeamsAndAreas) {
  struct Case {
    const char* name;
    uint16_t teamFlag;
    uint32_t place;
    int32_t level;
    const char* team;
    const char* rivalArea;
    std::string wantTeam;
    bool wantArea;
    int32_t wantGrade;
  };
  // Class 20 is held at 16 and -2 at 0, while 9 and 16 pass unchanged. An empty team name stays
  // empty although the colour flag is set, so no bare colour codes appear.
  const Case cases[] = {
      {"plain team", 0, 7, 9, "Owls", "Far 1", "Owls", true, 9},
      {"coloured team", 0x8000, 7, 16, "Owls", "", "$c[FF9900FF]Owls$c", true, 16},
      {"no team: nothing to colour", 0x8000, 7, 3, "", "x", "", true, 3},
      {"shop without a place", 0, battle::kPlaceNone, 20, "Owls", "y", "Owls", false, 16},
      {"class below the table", 0, 7, -2, "Owls", "z", "Owls", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cVost2DRightBlock block;
    Driver own("Mina", c.team, c.level, 3, 2);
    own.data.teamFlag = c.teamFlag;
    Driver rival("Rook", "Crows", 4, 0, 0);
    rival.data.teamFlag = 0x8000;
    // Only the player's own area depends on the place. With kPlaceNone that line is empty, while
    // the rival's text, passed in ready-made, still appears.
    values_.place = c.place;
    // Raised beforehand so the check at the end proves that the fill lowers them, which makes the
    // display write the new texts again.
    block.bPlayerNameSet = block.bInfoSet = block.bPlayerGradeSet = true;
    battle::fillRightBlock(block, own.data, &rival.data, c.rivalArea);
    EXPECT_STREQ(block.strPlayerName, "Mina");
    EXPECT_STREQ(block.strRivalName, "Rook");
    EXPECT_EQ(block.slPlayerGrade, c.wantGrade);
    EXPECT_EQ(block.slRivalGrade, 4);
    EXPECT_EQ(std::string(block.strTeamName), c.wantTeam);
    EXPECT_STREQ(block.strRivalTeamName, "$c[FF9900FF]Crows$c");
    const std::string area = std::string(cPrefNameDB::getPrefName(5)) + " Arcade Nine";
    EXPECT_EQ(std::string(block.strAreaName), c.wantArea ? area : std::string());
    EXPECT_STREQ(block.strRivalAreaName, c.rivalArea);
    EXPECT_STREQ(block.strCarName, "") << "a car the table lacks";
    EXPECT_FALSE(block.bPlayerNameSet || block.bInfoSet || block.bPlayerGradeSet) << "written again";
  }
}

// The frame number decides and not the presence of a framed picture: both drivers have one, but
// the rival's 0xFF still selects the plain picture.
TEST_F(BattleHud, TheStandingBlockShowsTheChosenAvatarOfEachPlayer) {
  cVost2DRightBlock block;
  Driver own("Mina", "Owls", 1, 0, 0);
  Driver rival("Rook", "Crows", 1, 0, 0);
  own.data.avatar.frameId = 3;  // a frame chosen: the framed picture
  own.data.avatar.pFramedTexture = Driver::tex(own.framed);
  rival.data.avatar.frameId = 0xFF;  // none: the plain one even with a framed one made
  rival.data.avatar.pFramedTexture = Driver::tex(rival.framed);
  block.bPlayerAvatarSet = block.bRivalAvatarSet = true;
  battle::showRightBlockAvatars(block, own.data, &rival.data);
  EXPECT_EQ(block.pPlayerAvatar, Driver::tex(own.framed));
  EXPECT_EQ(block.pRivalAvatar, Driver::tex(rival.avatar));
  EXPECT_FALSE(block.bPlayerAvatarSet || block.bRivalAvatarSet) << "written again";
  // The drivers were declared after the block and are destroyed before it, so the block must drop
  // the addresses of their buffers first.
  block.pPlayerAvatar = block.pRivalAvatar = nullptr;
}

TEST_F(BattleHud, AreaLinesCapThePrefectureAndReadAShopNameWithoutTerminator) {
  char shop[8];
  std::memcpy(shop, "ABCDEFGH", sizeof shop);  // full: no terminator
  char out[64];
  // Prefecture 200 is capped to 53, and the size limit of 8 ends the shop name that has no
  // terminator. The following calls use size 5, four letters and the terminator, and each lacks
  // one part, which empties the whole line.
  battle::areaLine(out, sizeof out, battle::prefectureText(200), shop, sizeof shop, 3);
  EXPECT_EQ(std::string(out), std::string(cPrefNameDB::getPrefName(53)) + " ABCDEFGH");
  battle::areaLine(out, sizeof out, "", "shop", 5, 3);
  EXPECT_STREQ(out, "") << "no prefecture text";
  battle::areaLine(out, sizeof out, "P", "shop", 5, 0xF000);
  EXPECT_STREQ(out, "") << "no place";
}

// Fills the same pair of drivers into both kinds and compares each column the kind has with a
// value worked out from the chosen record. Class 16 must show the top class's layer and class 7
// must hide it.
TEST_F(BattleHud, TheStartPanelShowsBothPlayersAndTheirRecordByKind) {
  struct Case {
    const char* name;
    cGameSession::SESSION_MODE session;
    long mode;
    battle::PANEL_RECORD record;
    // True puts the prefecture before the home shop's name, false shows the shop's name alone.
    bool networkHome;
    int32_t kind;
  };
  const Case cases[] = {
      {"in-store", cGameSession::kSESSION_MODE_STORE_BATTLE, 6, battle::kPANEL_STORE, false, 2},
      {"network", cGameSession::kSESSION_MODE_NET_BATTLE, 5, battle::kPANEL_NET, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cVostStart start;
    startOf(start, c.session, c.mode, false);
    ASSERT_EQ(start.slKind, c.kind);
    Driver own("Mina", "Owls", 16, 3, 2);
    own.data.teamSticker.pTexture = Driver::tex(own.sticker);
    // Large enough to reach the cap of 99999 on wins and losses. On the network, 400000 games and
    // 100001 wins leave 299999 losses, so both show 99999, while the games are expected in full.
    Driver rival("Rook", "Crows", 7, 200000, 100001);
    battle::sStartPanel how;
    how.record = c.record;
    how.networkHome = c.networkHome;
    ASSERT_TRUE(battle::fillStartPanel(start, own.data, &rival.data, how));
    const sBattleRecord& mine = c.record == battle::kPANEL_STORE ? own.data.storeBattle : own.data.netBattle;
    const sBattleRecord& theirs = c.record == battle::kPANEL_STORE ? rival.data.storeBattle : rival.data.netBattle;
    // Added to a player's column, this gives the same datum's column on the rival's side.
    const int32_t r = cVostStart::kSTART_RIVAL_SHIFT;
    // Every column the kind has carries its datum.
    const struct {
      int32_t column;
      std::string want;
    } texts[] = {
        {cVostStart::kSTART_NAME, "Mina"},
        {cVostStart::kSTART_TEAM, "Owls"},
        {cVostStart::kSTART_HOME,
         c.networkHome ? asRead(std::string(cPrefNameDB::getPrefName(5)) + " Home Shop") : "Home Shop"},
        {cVostStart::kSTART_WIN_RATE, std::to_string(battle::winRateDigits(mine.games, mine.wins))},
        {cVostStart::kSTART_BATTLES, std::to_string(mine.games)},
        {cVostStart::kSTART_WINS, std::to_string(mine.wins)},
        {cVostStart::kSTART_LOSSES, std::to_string(mine.games - mine.wins)},
        {cVostStart::kRivalNameColumn, "Rook"},
        {cVostStart::kSTART_RIVAL_TEAM, "Crows"},
        {cVostStart::kSTART_WIN_RATE + r, std::to_string(battle::winRateDigits(theirs.games, theirs.wins))},
        {cVostStart::kSTART_BATTLES + r, std::to_string(theirs.games)},
        {cVostStart::kSTART_WINS + r, std::to_string(std::min<uint32_t>(theirs.wins, 99999))},
        {cVostStart::kSTART_LOSSES + r, std::to_string(std::min<uint32_t>(theirs.games - theirs.wins, 99999))},
    };
    int shownTexts = 0;
    for (const auto& t : texts) {
      // Kinds differ in their columns, so absent ones are skipped. The count of shown texts
      // afterwards keeps a table full of negative ids from passing unnoticed: at least 6 of the 13
      // for the in-store kind and 12 for the network kind.
      if (key(start, t.column) < 0) continue;
      ++shownTexts;
      EXPECT_EQ(textAt(start, t.column), t.want) << "column " << t.column;
    }
    EXPECT_GE(shownTexts, c.kind == 2 ? 6 : 12);
    EXPECT_EQ(start.pDetail->getPatternListDraw2(key(start, cVostStart::kSTART_CLASS), 0), 16);
    EXPECT_FALSE(layerHidden(start, cVostStart::kSTART_CLASS_TOP)) << "the top class's layer";
    EXPECT_EQ(start.pDetail->getPatternListDraw2(key(start, cVostStart::kSTART_RIVAL_CLASS), 0), 7);
    EXPECT_TRUE(layerHidden(start, cVostStart::kSTART_RIVAL_CLASS_TOP));
    ASSERT_NE(picture(start, cVostStart::kSTART_AVATAR), nullptr);
    EXPECT_EQ(picture(start, cVostStart::kSTART_AVATAR)->pUserTexture, Driver::tex(own.avatar));
    EXPECT_TRUE(picture(start, cVostStart::kSTART_STICKER)->getEnable());
    EXPECT_EQ(picture(start, cVostStart::kSTART_STICKER)->pUserTexture, Driver::tex(own.sticker));
    EXPECT_EQ(picture(start, cVostStart::kSTART_AVATAR + r)->pUserTexture, Driver::tex(rival.avatar));
    EXPECT_FALSE(picture(start, cVostStart::kSTART_STICKER + r)->getEnable()) << "a rival without a sticker";
    session_.destroyRace();
  }
}

// Asks for the network home line with the service unauthorised. Only that line may be empty; the
// name shows that the fill went on and still returned true.
TEST_F(BattleHud, TheHomeLineIsEmptyUnlessTheServiceIsAuthorised) {
  cVostStart start;
  startOf(start, cGameSession::kSESSION_MODE_NET_BATTLE, 5, false);
  Driver own("Mina", "Owls", 3, 1, 1);
  network_.authorized = false;
  battle::sStartPanel how;
  how.record = battle::kPANEL_NET;
  how.networkHome = true;
  ASSERT_TRUE(battle::fillStartPanelOwn(start, own.data, how));
  EXPECT_EQ(textAt(start, cVostStart::kSTART_HOME), "");
  EXPECT_EQ(textAt(start, cVostStart::kSTART_NAME), "Mina") << "the rest is written";
}

TEST_F(BattleHud, TheEventPanelShowsTheEventAndBothPlayersCounters) {
  struct Case {
    uint16_t flags;
    int32_t icon;
    uint32_t ownCounter, rivalCounter;
  };
  // The flags pick the icon: 0x10 and 0x00 give pattern 0, 0x20 gives 2 and 0x30 gives 1. The
  // counters lie around 1000, where the extra digit's layer appears: 999 hides it, 1000 shows it,
  // and 123456 is still written in full.
  const Case cases[] = {{0x10, 0, 999, 1000}, {0x20, 2, 1000, 5}, {0x30, 1, 0, 0}, {0x00, 0, 123456, 999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    cVostStart start;
    startOf(start, cGameSession::kSESSION_MODE_NET_BATTLE, 5, true);
    ASSERT_EQ(start.slKind, 6);
    cEventInfo info;
    std::strcpy(info.strTitle, "Spring Cup");
    info.usFlags = c.flags;
    Driver own("Mina", "Owls", 2, 10, 5);
    Driver rival("Rook", "Crows", 2, 10, 5);
    own.data.eventProgress.ulWords[0] = c.ownCounter;
    rival.data.eventProgress.ulWords[0] = c.rivalCounter;
    battle::sStartPanel how;
    how.record = battle::kPANEL_EVENT;
    how.networkHome = true;
    how.event = &info;
    ASSERT_TRUE(battle::fillStartPanel(start, own.data, &rival.data, how));
    EXPECT_EQ(textAt(start, cVostStart::kSTART_EVENT_NAME), "Spring Cup");
    // The icon columns follow one another, and each must carry the same pattern.
    for (int32_t i = 0; i < battle::kEventIcons; ++i) {
      EXPECT_EQ(start.pDetail->getPatternListDraw2(key(start, cVostStart::kSTART_EVENT_ICON + i), 0), c.icon);
    }
    EXPECT_EQ(textAt(start, cVostStart::kSTART_EVENT_COUNTER), std::to_string(c.ownCounter));
    EXPECT_EQ(layerHidden(start, cVostStart::kSTART_EVENT_DIGIT), c.ownCounter < 1000);
    EXPECT_EQ(textAt(start, cVostStart::kSTART_EVENT_COUNTER + cVostStart::kSTART_RIVAL_SHIFT),
              std::to_string(c.rivalCounter));
    EXPECT_EQ(layerHidden(start, cVostStart::kSTART_EVENT_DIGIT + cVostStart::kSTART_RIVAL_SHIFT),
              c.rivalCounter < 1000);
    EXPECT_EQ(key(start, cVostStart::kSTART_WIN_RATE), -1) << "no record in an event battle";
    session_.destroyRace();
  }
}

// Drives the fill through the sequence, which takes its players from the session and the portrait
// from the published rivals. It is called once without rivals and once with them, so the first
// call must leave the banner able to be filled later.
TEST_F(BattleHud, TheRivalChallengeBannerShowsThePlayerAndNamesTheRival) {
  session_.initialize();
  makeRace(cGameSession::kSESSION_MODE_STORY, straightCourse(), {&player_, &second_}, 0.0f, 0x10);
  cVostGamePack& pack = currentPack(3);
  ASSERT_NE(pack.pStart, nullptr);
  ASSERT_EQ(pack.pStart->slKind, 4) << "the rival challenge's presentation";
  cPlayerData& me = session_.pPlayer->playerData;
  me.setDriverName("Mina");
  me.setTeamName("Owls");
  me.netBattle.games = 4;
  me.netBattle.wins = 1;
  // The session holds its opponent by a raw pointer, so the old one is deleted before the new one
  // takes its place.
  delete session_.pOpponent;
  auto* rival = new cPlayer();
  rival->playerData.setDriverName("Rook");
  rival->playerData.setTeamName("Crows");
  session_.pOpponent = rival;
  seqRivalChallengeRace seq;
  seq.fillStartPanel();
  EXPECT_FALSE(seq.bStartPanelFilled) << "no rival record: no portrait, the banner waits";
  {
    // The block limits the publication to the second fill. The checks after it read what the
    // presentation already holds.
    TwoRivals rivals;
    // Selects the entry at index 1, the one whose ID the constructor set.
    pack.slRivalNo = 1;
    seq.fillStartPanel();
  }
  EXPECT_TRUE(seq.bStartPanelFilled);
  const cVostStart& start = *pack.pStart;
  EXPECT_TRUE(start.bStarted);
  EXPECT_EQ(start.pDetail->getPatternListDraw2(13, 0), 3) << "the rival's portrait";
  EXPECT_EQ(textAt(start, cVostStart::kSTART_NAME), "Mina");
  EXPECT_EQ(textAt(start, cVostStart::kSTART_TEAM), "Owls");
  // One win in 4 games is 25.0 percent, written as digits without the point; the losses are 4 - 1
  // = 3.
  EXPECT_EQ(textAt(start, cVostStart::kSTART_WIN_RATE), "250");
  EXPECT_EQ(textAt(start, cVostStart::kSTART_LOSSES), "3");
  EXPECT_EQ(textAt(start, cVostStart::kRivalNameColumn), "Rook");
  EXPECT_EQ(textAt(start, cVostStart::kSTART_RIVAL_TEAM), "Crows");
}

TEST_F(BattleHud, NothingIsWrittenBeforeThePresentationStarts) {
  makeRace(cGameSession::kSESSION_MODE_STORY, straightCourse(), {&player_, &second_});
  cVostStart start;
  start.initialize(3, false);  // the story kind waits for its portrait
  // Confirms the waiting state first, so that the refusal below is tested on a presentation that
  // has not started.
  ASSERT_FALSE(start.bStarted);
  Driver own("Mina", "Owls", 2, 10, 5);
  EXPECT_FALSE(battle::fillStartPanel(start, own.data, nullptr, battle::sStartPanel{}));
}

// Both drivers carry the team name "Owls" in both passes, so only the team ID can decide: 42
// against 42 switches the branch, 42 against 43 does not.
TEST_F(BattleHud, TheInStorePanelSwitchesItsBranchForOneTeam) {
  for (const int32_t rivalTeam : {42, 43}) {
    cVostStart start;
    startOf(start, cGameSession::kSESSION_MODE_STORE_BATTLE, 6, false);
    Driver own("Mina", "Owls", 2, 10, 5);
    Driver rival("Rook", "Owls", 2, 10, 5);
    own.data.teamID = 42;
    rival.data.teamID = rivalTeam;
    // Cleared before the fill, so a 1 found afterwards was written by it and is not left from
    // initialisation.
    start.pDetail->ulSwapFirst = start.pDetail->ulSwapSecond = 0;
    battle::sStartPanel how;
    how.sameTeamBranch = true;
    ASSERT_TRUE(battle::fillStartPanel(start, own.data, &rival.data, how));
    const bool switched = start.pDetail->ulSwapFirst == 1 && start.pDetail->ulSwapSecond == 1;
    EXPECT_EQ(switched, rivalTeam == 42) << rivalTeam;
    session_.destroyRace();
  }
}

}  // namespace
