// The credit handlers: coins still to insert, the texts, the configuration written to the
// platform, payment in free play and without a mode, the coin sound, the sprites of the credit
// line and the prompt, the text pool and the desktop variant's counting.
#include "cabinet/ArcadeManager.h"
#include "cabinet/CreditService.h"
#include "cabinet/SysData.h"
#include "cabinet/board/BaseBoard.h"
#include "game/input/Ui.h"
#include "game/tests/util/CabinetFixture.h"
#include "game/util/Credit.h"
#include "game/util/CreditSprite.h"

#include <cstring>
#include <string>
#include <vector>

namespace cabinet_services_test {
namespace {

using arcade::_sArcadeManager;
using cabinet_fakes::FakeSound;
using cabinet_fakes::RecordingSprite;

// A platform configuration with the parts the tests vary: free play in byte 7, the multiplier in
// 8, the bonus in 10, the coins a credit in 11 and the cost of mode 0 in 12. The costs of the
// other seven modes are 1, since the platform refuses a 0 there; the bytes after them stay 0.
AM_CREDIT_CONFIG platformConfig(uint8_t perCredit, uint8_t cost0, uint8_t multiplier = 1, uint8_t bonus = 0,
                                bool freePlay = false) {
  AM_CREDIT_CONFIG c{};
  c.byte[0] = 9;
  c.byte[1] = 9;
  c.byte[2] = 1;
  c.byte[6] = 1;
  c.byte[7] = freePlay ? 1 : 0;
  c.byte[8] = multiplier;
  c.byte[9] = 1;
  c.byte[10] = bonus;
  c.byte[11] = perCredit;
  c.byte[12] = cost0;
  for (int i = 13; i < 20; ++i) c.byte[i] = 1;
  return c;
}

// A user interface without devices: its keys read as released and its axes as 0. A test sets
// ucFlags itself when it needs a button.
class TestUi : public cUi {
protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

class CreditHandlerTest : public CabinetServicesFixture {
protected:
  // The base comes first, as it sets up the services. The sprite factory, the sink and the sound
  // are global, so each handler a test creates afterwards draws into sprites_ and plays through
  // sound_.
  void SetUp() override {
    CabinetServicesFixture::SetUp();
    cCredit::setSpriteFactory(RecordingSprite::make);
    RecordingSprite::sink = &sprites_;
    iAppSound::install(&sound_);
  }
  // Takes the globals back before the members they point to are destroyed; otherwise the next test
  // would draw or play through dangling pointers. The real sprite factory is put back as well.
  void TearDown() override {
    iAppSound::install(nullptr);
    RecordingSprite::sink = nullptr;
    cCredit::setSpriteFactory(cCreditSprite::make);
    CabinetServicesFixture::TearDown();
  }
  // The platform has to be initialized before it takes a configuration. The copy is there because
  // setCreditConfig wants a pointer to a non-const object. A failing ASSERT leaves this helper but
  // not the test that called it.
  void startPlatform(const AM_CREDIT_CONFIG& config) {
    ASSERT_EQ(_sArcadeManager::initialize(), 0);
    AM_CREDIT_CONFIG c = config;
    ASSERT_TRUE(_sArcadeManager::setCreditConfig(&c));
  }
  // Puts n coins into slot 0 of the board and lets the platform run once to count them. The
  // handler's own execute is a separate step, which the tests call where they need it.
  static void coins(uint32_t n) {
    ASSERT_TRUE(arcade::board::BaseBoard::instance().insertCoin(0, n));
    ASSERT_EQ(_sArcadeManager::execute(), 0);
  }
  // Collects the sprites of successive draw calls, so a test clears it before it looks at the next
  // one.
  std::vector<sCreditSprite> sprites_;
  FakeSound sound_;
};

TEST_F(CreditHandlerTest, CoinsStillToInsert) {
  // credits, remain and bonusCount are the state before the next coin; withCurrent tells whether
  // getCoinCost may count the credits and coins already in.
  struct CostCase {
    const char* name;
    uint8_t perCredit, cost, multiplier, bonus;
    uint8_t credits, remain, bonusCount;
    bool withCurrent;
    int32_t expected;
  };
  // The first case needs 2 * 2 = 4 units and has 1, so 3 coins; without the current coins it is 4.
  // With a bonus every third unit, three coins make 4 units. With the counter at 2, the first coin
  // already brings the bonus, so two coins make 3. A covered cost still answers 1, not 0.
  const CostCase cases[] = {
      {"one coin of two towards two credits", 2, 2, 1, 0, 0, 1, 0, true, 3},
      {"the same without the current coins", 2, 2, 1, 0, 0, 1, 0, false, 4},
      {"already covered", 1, 2, 1, 0, 5, 0, 0, true, 1},
      {"a bonus unit every third", 1, 4, 1, 3, 0, 0, 0, true, 3},
      {"bonus counter carried in", 1, 3, 1, 3, 0, 0, 2, true, 2},
      {"multiplier 3", 2, 3, 3, 0, 0, 0, 0, true, 2},
      {"multiplier 0 counts as 1", 1, 2, 0, 0, 0, 0, 0, true, 2},
      {"one coin per credit", 0, 3, 1, 0, 1, 0, 0, true, 2},
  };
  ASSERT_EQ(_sArcadeManager::initialize(), 0);
  cCreditAM credit(false);
  for (const CostCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Written straight into the platform's context, so setCreditConfig does not get to refuse a
    // value. The coins a credit are stored twice, in the configuration and in the credit data, and
    // are kept equal.
    AM_CREDIT_CONFIG& config = _sArcadeManager::_arcadeContext.creditConfig;
    config = platformConfig(c.perCredit, c.cost, c.multiplier, c.bonus);
    AM_CREDIT_DATA& data = _sArcadeManager::_arcadeContext.creditData[0];
    data.credit = c.credits;
    data.coinRemain = c.remain;
    data.bonusCount = c.bonusCount;
    data.coinPerCredit = c.perCredit;
    EXPECT_EQ(credit.getCoinCost(c.withCurrent, 0), c.expected);
  }
  // -1 is the number of no mode. The configuration holds eight costs, bytes 12 to 19, so mode 8 is
  // the first one past the end.
  EXPECT_EQ(credit.getCoinCost(true, -1), -1);
  EXPECT_EQ(credit.getCreditCost(-1), -1);
  EXPECT_EQ(credit.getCreditCost(8), -1);
}

// The count as the coins go in, one by one: what the handlers' answer must agree with.
int32_t coinsByCounting(int32_t c, int32_t u, int32_t b, int32_t cost, int32_t m, int32_t bonus, int32_t perCredit) {
  // A mode that costs nothing needs no coin. For any other cost the loop tests after adding a
  // coin, so the answer is at least 1 even when the credits suffice.
  if (cost <= 0) return 0;
  if (m < 1) m = 1;
  for (int32_t k = 1;; ++k) {
    u += m;
    // A bonus of 0 or 1 means none. A multiplier may pass several bonus marks at once: 5 units
    // with a bonus every 2 give 2 extra, and 1 stays in the counter. The extra units do not count
    // towards the next bonus.
    if (bonus > 1) {
      b += m;
      while (b >= bonus) {
        u += 1;
        b -= bonus;
      }
    }
    // With 0 or 1 coins a credit each unit is a credit and nothing remains; this also keeps the
    // loop below from running forever on a perCredit of 0.
    if (perCredit < 2) {
      c += u;
      u = 0;
    } else {
      while (u >= perCredit) {
        c += 1;
        u -= perCredit;
      }
    }
    if (c >= cost) return k;
  }
}

TEST_F(CreditHandlerTest, CoinsStillToInsertAgreeWithCountingCoinByCoin) {
  ASSERT_EQ(_sArcadeManager::initialize(), 0);
  cCreditAM credit(false);
  AM_CREDIT_CONFIG& config = _sArcadeManager::_arcadeContext.creditConfig;
  AM_CREDIT_DATA& data = _sArcadeManager::_arcadeContext.creditData[0];
  // 10,800 combinations, among them values the platform would refuse, such as 0 coins a credit or
  // a cost of 24. The ASSERT ends the test at the first difference, so the output is one case and
  // not thousands.
  for (uint8_t perCredit : {0, 1, 2, 3, 7})
    for (uint8_t cost : {1, 2, 5, 24})
      for (uint8_t multiplier : {0, 1, 2, 5})
        for (uint8_t bonus : {0, 1, 2, 3, 4})
          for (uint8_t credits : {0, 1, 6})
            for (uint8_t remain : {0, 1, 2})
              for (uint8_t bonusCount : {0, 1, 3}) {
                config = platformConfig(perCredit, cost, multiplier, bonus);
                data.credit = credits;
                data.coinRemain = remain;
                data.bonusCount = bonusCount;
                data.coinPerCredit = perCredit;
                const int32_t expected =
                    coinsByCounting(credits, remain, bonusCount, cost, multiplier, bonus, perCredit);
                ASSERT_EQ(credit.getCoinCost(true, 0), expected)
                    << "per credit " << int(perCredit) << ", cost " << int(cost) << ", multiplier " << int(multiplier)
                    << ", bonus " << int(bonus) << ", credits " << int(credits) << ", remain " << int(remain)
                    << ", bonus count " << int(bonusCount);
              }
}

TEST_F(CreditHandlerTest, DesktopVariantWithHugeSettingsAnswersAtOnce) {
  cSystem system;
  // The handler finds its configuration through this global pointer. The object lives on the
  // stack, so the pointer has to be cleared before the test returns.
  cSystem::_pInstance = &system;
  system.Config.nCreditBase = 1000000000;
  system.Config.nCreditGameStart = 2;
  system.Config.nCreditContinue = INT32_MAX;
  system.Config.nCreditMulti = 1;
  system.Config.nCreditBonus = 0;
  cCreditPC credit;
  credit.initialize();
  credit.setCreditParam();
  // Two billion coins for two credits of a billion each; more than 32 bits of coins gives the
  // largest count.
  EXPECT_EQ(credit.getCoinCost(true, 0), 2000000000);
  system.Config.nCreditBase = 2;
  // The handler works on its own copy of the configuration, so a change has no effect until
  // setCreditParam runs again. Here 2 * 2,147,483,647 coins do not fit an int32_t, and the answer
  // stops at the largest one.
  credit.setCreditParam();
  EXPECT_EQ(credit.getCoinCost(false, 1), INT32_MAX);
  // A multiplier of 2^31 - 1 with a bonus every 2 units: 2^31 - 1 + 2^30 - 1 units, no overflow.
  system.Config.nCreditBase = 1000000000;
  system.Config.nCreditMulti = INT32_MAX;
  system.Config.nCreditBonus = 2;
  credit.setCreditParam();
  // One coin gives 2,147,483,647 units and 1,073,741,823 bonus units, together 3,221,225,470. At a
  // billion a credit that is 3 credits with a rest; as a number of coins it is above INT32_MAX and
  // is held there.
  credit.insertCoin();
  EXPECT_EQ(credit.getCredits(), 3);
  EXPECT_EQ(credit.getCoins(), INT32_MAX);
  cSystem::_pInstance = nullptr;
}

TEST_F(CreditHandlerTest, CreditStrings) {
  startPlatform(platformConfig(1, 2));
  cCreditAM credit(false);
  credit.initialize();
  EXPECT_STREQ(credit.getCreditString(0), "");  // no mode
  // From here the even numbers give the call for coins or for the start button, the odd ones the
  // credits required. The caller can therefore pass a running counter to alternate the two texts.
  credit.nCreditMode = kCREDIT_MODE_START;
  EXPECT_STREQ(credit.getCreditString(1), "Require 02 Credit(s)");
  EXPECT_STREQ(credit.getCreditString(0), "Insert Coin(s)");
  coins(1);
  // One credit of the two is in, hence "More". The text follows the platform's count directly; the
  // handler's execute has not run since the coin.
  EXPECT_STREQ(credit.getCreditString(2), "Insert More Coin(s)");
  coins(1);
  EXPECT_STREQ(credit.getCreditString(4), "PRESS START BUTTON");
  EXPECT_STREQ(credit.getCreditString(3), "Require 02 Credit(s)");
  AM_CREDIT_CONFIG free = platformConfig(1, 2, 1, 0, true);
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&free));
  EXPECT_STREQ(credit.getCreditString(0), "FREE PLAY");
  EXPECT_STREQ(credit.getCreditString(1), "PRESS START BUTTON");

  // The base class is a handler without any payment: it is always enough, costs no coin and gives
  // -1 for counts it does not have.
  cCredit base;
  EXPECT_STREQ(base.getCreditString(0), "FREE PLAY");
  EXPECT_STREQ(base.getCreditString(1), "PRESS ENTER KEY");
  EXPECT_TRUE(base.isEnough());
  EXPECT_EQ(base.getStatus(), 0);
  EXPECT_EQ(base.getCredits(), -1);
  EXPECT_EQ(base.getCoins(), -1);
  EXPECT_EQ(base.getCoinBase(), 1);
  EXPECT_EQ(base.getCoinCost(true, 0), 0);
}

TEST_F(CreditHandlerTest, CreditConfigurationWrittenAtAnOperatorReset) {
  struct RegionCase {
    uint8_t region;
    uint8_t maxCredits;
  };
  // The region decides the most credits the platform may hold: 9 in region 0, 24 in regions 1 and
  // 2.
  for (const RegionCase& c : {RegionCase{0, 9}, RegionCase{1, 24}, RegionCase{2, 24}}) {
    SCOPED_TRACE(int(c.region));
    writeBoardConfig("region = " + std::to_string(c.region) + "\n");
    writeSettings(
        "[ Credit ]\nCREDIT_BASE = 2\nCREDIT_GAME_START = 3\nCREDIT_CONTINUE = 2\nCREDIT_FIRST_BUY_CARD = 4\n"
        "CREDIT_FIRST_BUY_CAR = 1\n");
    std::remove((settings_.stateDir + "/eeprom.bin").c_str());  // a blank EEPROM: the reset
    // The board file, the settings and the removed EEPROM must be in place before this, because
    // the restart reads them.
    cSystem& system = restartSystem();
    ASSERT_TRUE(system.Config.bEepromReset);
    auto* credit = static_cast<cCreditAM*>(system.pCredit);
    ASSERT_NE(credit, nullptr);
    EXPECT_TRUE(credit->isWriteCreditConfig());
    system.initCredit();
    system.pCredit->setCreditParam();
    AM_CREDIT_CONFIG stored{};
    ASSERT_EQ(amBackupRecordReadDup(&amSysDataRecord_CreditConfig, &stored), 0);
    // Byte 0 is the region's limit. Bytes 11 to 15 are the settings above in the order coins a
    // credit, play, continue, card, car: 2, 3, 2, 4, 1. The three costs without a setting are 1.
    const uint8_t expected[20] = {c.maxCredits, 9, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 3, 2, 4, 1, 1, 1, 1, 1};
    EXPECT_EQ(std::memcmp(stored.byte, expected, 20), 0);
    for (int i = 20; i < 32; ++i) EXPECT_EQ(stored.byte[i], 0) << i;
    // Started at -1 so that a value the call does not write shows up.
    int32_t a = -1, b = -1;
    _sArcadeManager::creditService().distribution(&a, &b);
    EXPECT_EQ(a, 32);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(system.pCredit->isFreePlay());
    EXPECT_EQ(system.pCredit->getCreditCost(0), 3);
    EXPECT_EQ(system.pCredit->getCreditCost(2), 4);
  }
  // With a valid configuration and record the platform's stays, free play included.
  AM_CREDIT_CONFIG free = platformConfig(1, 2, 1, 0, true);
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&free));
  // This time the EEPROM stays, so the record stored just before is found valid and the settings
  // file's prices must not replace it.
  cSystem& system = restartSystem();
  EXPECT_FALSE(static_cast<cCreditAM*>(system.pCredit)->isWriteCreditConfig());
  system.initCredit();
  system.pCredit->setCreditParam();
  EXPECT_TRUE(system.pCredit->isFreePlay());
  AM_CREDIT_CONFIG stored{};
  ASSERT_EQ(amBackupRecordReadDup(&amSysDataRecord_CreditConfig, &stored), 0);
  EXPECT_EQ(stored.byte[7], 1);
}

// The platform stores coins a credit and each cost from 1 to 9 and refuses a configuration
// with any other: a 0 from the settings file (or a negative number, which the file's reader
// takes as 0) is written as 1 and named, so that the operator's other values still count.
TEST_F(CreditHandlerTest, ASettingThePlatformCannotStoreIsWrittenAsItsLeastAndTheOthersStand) {
  struct Case {
    const char* settings;
    uint8_t stored[5];  // coins a credit, then the costs of a play, a continue, a card, a car
    const char* lines;
  };
  // Keys that a case leaves out show the defaults: 2 for a continue, 3 for a card, 1 for a car.
  // CREDIT_BASE = -2 is named twice, first by the reader that turns it into 0 and then by the step
  // that turns 0 into 1. The last case is valid and must not print a line.
  const Case cases[] = {
      {"CREDIT_BASE = 2\nCREDIT_GAME_START = 3\nCREDIT_CONTINUE = 0\nCREDIT_FIRST_BUY_CARD = 4\n",
       {2, 3, 1, 4, 1},
       "[ Credit ] CREDIT_CONTINUE = 0 is not a number of credits the platform stores (1 to 9); 1 is used instead\n"},
      {"CREDIT_BASE = -2\nCREDIT_GAME_START = 3\nCREDIT_FIRST_BUY_CAR = 0\n", {1, 3, 2, 3, 1},
       "[ Credit ] CREDIT_BASE = -2 is not a number of coins from 0 to 9; 0 is used instead\n"
       "[ Credit ] CREDIT_BASE = 0 is not a number of coins the platform stores (1 to 9); 1 is used instead\n"
       "[ Credit ] CREDIT_FIRST_BUY_CAR = 0 is not a number of credits the platform stores (1 to 9); 1 is used instead\n"},
      {"CREDIT_BASE = 2\nCREDIT_GAME_START = 3\n", {2, 3, 2, 3, 1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    writeSettings(std::string("[ Credit ]\n") + c.settings);
    std::remove((settings_.stateDir + "/eeprom.bin").c_str());  // a blank EEPROM: the reset
    ::testing::internal::CaptureStderr();
    cSystem& system = restartSystem();
    system.initCredit();
    system.pCredit->setCreditParam();
    std::string said = ::testing::internal::GetCapturedStderr();
    // Only the credit lines: the file's path, the platform's own words about the blank EEPROM aside.
    std::string lines;
    // The full beginning of a settings warning, path included, so that other output on stderr is
    // not taken for one.
    const std::string head = "WARNING: settings file " + std::string(app_->strSettingFile) + ": ";
    // Cuts the beginning off each warning and keeps the rest with its line end; the search goes on
    // from there. The comparison below is exact, so an extra warning or another order fails as
    // well.
    for (size_t at = said.find(head); at != std::string::npos; at = said.find(head, at)) {
      const size_t end = said.find('\n', at);
      lines += said.substr(at + head.size(), end + 1 - at - head.size());
      at = end;
    }
    EXPECT_EQ(lines, c.lines) << said;
    AM_CREDIT_CONFIG stored{};
    ASSERT_EQ(amBackupRecordReadDup(&amSysDataRecord_CreditConfig, &stored), 0);
    // Five bytes from byte 11: the coins a credit and the four costs.
    EXPECT_EQ(std::memcmp(stored.byte + 11, c.stored, 5), 0)
        << int(stored.byte[11]) << " " << int(stored.byte[12]) << " " << int(stored.byte[13]) << " "
        << int(stored.byte[14]) << " " << int(stored.byte[15]);
    EXPECT_EQ(system.pCredit->getCreditCost(0), c.stored[1]);
  }
}

TEST_F(CreditHandlerTest, PaymentInFreePlayAndWithoutAMode) {
  startPlatform(platformConfig(1, 1, 1, 0, true));
  TestUi ui;
  // isEnough looks at the start button through this global. It is cleared at the end, since ui is
  // a local object.
  cUi::pInstance = &ui;
  cCreditAM credit(false);
  credit.initialize();
  credit.execute();
  EXPECT_FALSE(credit.isEnough());  // no mode
  credit.nCreditMode = kCREDIT_MODE_START;
  // The status is 0 with nothing in, 1 with something but too little, and 2 when it is enough.
  // Free play counts as enough, yet isEnough still waits for the start button.
  EXPECT_EQ(credit.getStatus(), 2);
  EXPECT_EQ(credit.getCredits(), -1);
  EXPECT_EQ(credit.getCoins(), -1);
  EXPECT_EQ(credit.getServiceCredits(), -1);
  EXPECT_FALSE(credit.isEnough());  // start not pressed
  ui.ucFlags = cUi::kFLAG_START;
  EXPECT_TRUE(credit.isEnough());

  // Two coins a credit and a cost of one credit, so the first coin below leaves a remainder and
  // the second completes the credit.
  AM_CREDIT_CONFIG paid = platformConfig(2, 1);
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&paid));
  credit.nCreditMode = kCREDIT_MODE_NONE;
  EXPECT_EQ(credit.getStatus(), 0);
  EXPECT_FALSE(credit.isEnough());
  credit.nCreditMode = kCREDIT_MODE_START;
  coins(1);
  credit.execute();
  EXPECT_EQ(credit.getStatus(), 1);
  EXPECT_EQ(credit.getCoins(), 1);
  EXPECT_FALSE(credit.isEnough());
  coins(1);
  credit.execute();
  EXPECT_EQ(credit.getCredits(), 1);
  // The coins are the credits turned back into coins plus the remainder: 1 * 2 + 0.
  EXPECT_EQ(credit.getCoins(), 2);
  EXPECT_EQ(credit.getCoinBase(), 2);
  // A successful isEnough also pays, so it must not be called twice for one start. The platform
  // and then the handler have to run before the count shows the 0.
  EXPECT_TRUE(credit.isEnough());  // takes the credit
  ASSERT_EQ(_sArcadeManager::execute(), 0);
  credit.execute();
  EXPECT_EQ(credit.getCredits(), 0);
  cUi::pInstance = nullptr;
}

TEST_F(CreditHandlerTest, CoinSoundCueAndPlayers) {
  startPlatform(platformConfig(1, 2));
  cCreditAM credit(false);
  credit.initialize();
  coins(1);
  credit.execute();  // no mode: the plain coin cue
  credit.nCreditMode = kCREDIT_MODE_START;
  coins(1);
  // The second coin completes the cost of 2, which selects the other cue. It also goes to the
  // other player, as the two take turns.
  credit.execute();  // now enough for mode 0
  ASSERT_EQ(sound_.plays.size(), 2u);
  EXPECT_EQ(sound_.plays[0].cue, "credit_cell_sound_1");
  EXPECT_EQ(sound_.plays[0].player, 0);
  EXPECT_EQ(sound_.plays[1].cue, "credit_cell_sound_2");
  EXPECT_EQ(sound_.plays[1].player, 1);
  EXPECT_FLOAT_EQ(sound_.plays[0].volume, 175.0f / 255.0f);
  // After two coins the turn is back at player 0, which the next coin confirms.
  EXPECT_EQ(app_->slCoinToggle, 0);
  credit.execute();  // no new request: no sound
  EXPECT_EQ(sound_.plays.size(), 2u);

  // A volume setting of 0 still starts the sound, at 0.001 and not at 0.
  sound_.coinVolume = 0;
  coins(1);
  credit.execute();
  ASSERT_EQ(sound_.plays.size(), 3u);
  EXPECT_FLOAT_EQ(sound_.plays[2].volume, 0.001f);
  EXPECT_EQ(sound_.plays[2].player, 0);
  // The fourth coin is player 1's turn. With that player gone, the sound is dropped and not moved
  // to player 0.
  sound_.players[1] = false;  // no player, no sound
  coins(1);
  credit.execute();
  EXPECT_EQ(sound_.plays.size(), 3u);
  iAppSound::install(nullptr);
  coins(1);
  credit.execute();
  EXPECT_EQ(sound_.plays.size(), 3u);
}

// The sprites' x positions and the entries they show, in drawing order.
struct Drawn {
  float x;
  int32_t entry;
};

// Finds the table entry of each sprite by its texture corners and its width. The exact float
// comparison works because the values come from the table unchanged. A sprite that fits no entry
// gets -1 and so fails the comparison in expectDrawn.
std::vector<Drawn> drawn(const std::vector<sCreditSprite>& sprites, const cCredit::__texuvwh* table) {
  std::vector<Drawn> out;
  for (const sCreditSprite& s : sprites) {
    int32_t entry = -1;
    for (int32_t i = 0; i < cCredit::kTEX_COUNT; ++i) {
      if (table[i].u0 == s.u0 && table[i].v0 == s.v0 && table[i].u1 == s.u1 && table[i].v1 == s.v1 &&
          static_cast<float>(table[i].w) == s.w)
        entry = i;
    }
    out.push_back({s.x, entry});
  }
  return out;
}

void expectDrawn(const std::vector<sCreditSprite>& sprites, const std::vector<Drawn>& expected,
                 const cCredit::__texuvwh* table = cCredit::credittexuvtbl) {
  const std::vector<Drawn> got = drawn(sprites, table);
  // An ASSERT, because the loop below uses one index for both lists.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_FLOAT_EQ(got[i].x, expected[i].x) << i;
    EXPECT_EQ(got[i].entry, expected[i].entry) << i;
  }
}

TEST_F(CreditHandlerTest, CreditLineSprites) {
  cCreditPC credit;
  credit.initialize();
  EXPECT_EQ(RecordingSprite::loaded, "./data/SPRITEBG/Common_coin_credit_m.zfo");
  constexpr int32_t L = cCredit::kTEX_CREDIT_LABEL;
  constexpr int32_t D = cCredit::kTEX_DIGIT_0;
  constexpr int32_t S = cCredit::kTEX_SLASH;
  // The arguments are credits, coins towards the next credit and coins a credit. With no whole
  // credit the leading 0 is left out and the fraction 1/2 stands alone, each sign 20 pixels after
  // the one before.
  credit.displayBottomPosition(0, 1, 2);  // 2 coins per credit, 1 coin in
  expectDrawn(sprites_, {{48, L}, {200, D + 1}, {220, S}, {240, D + 2}});
  for (const sCreditSprite& s : sprites_) {
    EXPECT_FLOAT_EQ(s.y, 708.0f);
    EXPECT_EQ(s.alpha, 255);
    EXPECT_FLOAT_EQ(s.depth, 1.0f);
    EXPECT_EQ(s.sortGroup, 500);
    EXPECT_FLOAT_EQ(s.h, 24.0f);
  }
  sprites_.clear();
  credit.displayBottomPosition(3, 0, 2);
  expectDrawn(sprites_, {{48, L}, {200, D + 3}});
  sprites_.clear();
  // The 12 takes 200 and 220; the fraction begins at 220 + 20 + 8 = 248, the 8 being the gap after
  // whole credits.
  credit.displayBottomPosition(12, 11, 15);  // two-digit credits and fraction
  expectDrawn(sprites_, {{48, L}, {200, D + 1}, {220, D + 2}, {248, D + 1}, {268, D + 1}, {288, S},
                         {308, D + 1}, {328, D + 5}});
  sprites_.clear();
  credit.displayBottomPosition(0, 0, 1);  // one coin per credit: the 0 stands alone
  expectDrawn(sprites_, {{48, L}, {200, D + 0}});
  sprites_.clear();
  credit.displayBottomPosition(0, 0, 3);  // nothing in yet: 0/3
  expectDrawn(sprites_, {{48, L}, {200, D + 0}, {220, S}, {240, D + 3}});
  sprites_.clear();
  // -1 credits is what the handlers report in free play, and it replaces the whole line with the
  // free play label.
  credit.displayBottomPosition(-1, 0, 0);
  expectDrawn(sprites_, {{48, cCredit::kTEX_FREE_PLAY}});
  credit.terminate();
  sprites_.clear();
  credit.displayBottomPosition(3, 0, 2);  // no sprite, nothing drawn
  EXPECT_TRUE(sprites_.empty());
}

TEST_F(CreditHandlerTest, CoinPromptSprites) {
  cCreditPC credit;
  credit.initialize();
  // The arguments are the status, the credits required and the time. The number and the text
  // behind it swap with the coin prompt every 4000 of time.
  credit.displayCenterPosition(1, 2, 12000);  // 12000 / 4000 is odd: the required credits
  expectDrawn(sprites_, {{514, cCredit::kTEX_DIGIT_0 + 2}, {542, cCredit::kTEX_PROMPT_REQUIRED}});
  EXPECT_FLOAT_EQ(sprites_[0].y, 652.0f);
  EXPECT_EQ(sprites_[0].alpha, 255);
  sprites_.clear();
  credit.displayCenterPosition(1, 2, 8000);
  expectDrawn(sprites_, {{512, cCredit::kTEX_PROMPT_SOME_COIN}});
  sprites_.clear();
  credit.displayCenterPosition(0, 2, 8250);
  expectDrawn(sprites_, {{512, cCredit::kTEX_PROMPT_NO_COIN}});
  // The prompt fades within each half thousand: 250 in, 255 * 250 / 500 is 127 after truncation.
  // At 4499 it is 499 in, which takes 254 and leaves an alpha of 1.
  EXPECT_EQ(sprites_[0].alpha, 255 - 127);
  sprites_.clear();
  // A second digit moves the number 10 pixels to the left, from 514 to 504, and the text 10 to the
  // right, so the group stays centred.
  credit.displayCenterPosition(1, 12, 4499);  // two digits
  expectDrawn(sprites_, {{504, cCredit::kTEX_DIGIT_0 + 1}, {524, cCredit::kTEX_DIGIT_0 + 2},
                         {552, cCredit::kTEX_PROMPT_REQUIRED}});
  EXPECT_EQ(sprites_[0].alpha, 255 - 254);
  sprites_.clear();
  credit.displayCenterPosition(2, 2, 12000);  // enough
  expectDrawn(sprites_, {{512, cCredit::kTEX_PROMPT_ENOUGH}});
  sprites_.clear();
  credit.displayCenterPosition(0, 0, 12000);  // nothing to pay
  expectDrawn(sprites_, {{512, cCredit::kTEX_PROMPT_ENOUGH}});
}

TEST_F(CreditHandlerTest, ChineseEdition) {
  cSystem system;  // only its configuration
  cSystem::_pInstance = &system;
  // Set before initialize, which picks the texture file by it.
  system.Config.bChinese = true;
  cCreditPC credit;
  credit.initialize();
  EXPECT_EQ(RecordingSprite::loaded, "./data/SPRITEBG/C_Common_coin_credit_m_R8A.zfo");
  credit.displayCenterPosition(1, 2, 12000);
  // Here the text comes first and the number after it, the reverse of the other edition. The
  // Chinese table has to be passed along, or entry 2 would not be recognized.
  expectDrawn(sprites_, {{520, cCredit::kTEX_PROMPT_REQUIRED}, {670, cCredit::kTEX_DIGIT_0 + 2}},
              cCredit::credittexuvtbl_CH);
  sprites_.clear();
  credit.displayCenterPosition(1, 12, 12000);
  expectDrawn(sprites_, {{520, cCredit::kTEX_PROMPT_REQUIRED}, {659, cCredit::kTEX_DIGIT_0 + 1},
                         {679, cCredit::kTEX_DIGIT_0 + 2}},
              cCredit::credittexuvtbl_CH);
  sprites_.clear();
  credit.displayBottomPosition(3, 0, 2);  // no 8-pixel gap; the unit sign 2 pixels back
  expectDrawn(sprites_, {{48, cCredit::kTEX_CREDIT_LABEL}, {192, cCredit::kTEX_DIGIT_0 + 3},
                         {218, cCredit::kTEX_SLASH}},
              cCredit::credittexuvtbl_CH);
  cSystem::_pInstance = nullptr;
  // The two tables differ in entry 2 only.
  for (int32_t i = 0; i < cCredit::kTEX_COUNT; ++i) {
    const bool same = std::memcmp(&cCredit::credittexuvtbl[i], &cCredit::credittexuvtbl_CH[i],
                                  sizeof(cCredit::__texuvwh)) == 0;
    EXPECT_EQ(same, i != 2) << i;
  }
  EXPECT_EQ(cCredit::credittexuvtbl_CH[2].w, 336);
  EXPECT_FLOAT_EQ(cCredit::credittexuvtbl_CH[2].u0, 0.0f);
  EXPECT_FLOAT_EQ(cCredit::credittexuvtbl[16].u0, 0.046875f * 9);
}

TEST_F(CreditHandlerTest, CreditInfoByState) {
  startPlatform(platformConfig(2, 2));
  cCreditAM credit(false);
  credit.initialize();
  // The time 12000 would show the required credits, so the empty result is due to the missing
  // mode.
  credit.displayCreditInfo(12000, true);  // no mode: nothing
  EXPECT_TRUE(sprites_.empty());
  credit.nCreditMode = kCREDIT_MODE_START;
  coins(1);
  credit.execute();
  credit.displayCreditInfo(12000, true);
  // Both parts in one call: the credit line with 1/2 first, then the prompt with the 2 credits
  // that a start costs.
  expectDrawn(sprites_, {{48, cCredit::kTEX_CREDIT_LABEL}, {200, cCredit::kTEX_DIGIT_0 + 1}, {220, cCredit::kTEX_SLASH},
                         {240, cCredit::kTEX_DIGIT_0 + 2}, {514, cCredit::kTEX_DIGIT_0 + 2},
                         {542, cCredit::kTEX_PROMPT_REQUIRED}});
  sprites_.clear();
  credit.nCreditMode = kCREDIT_MODE_CONTINUE;  // the prompt is the start's only
  credit.displayCreditInfo(12000, true);
  EXPECT_EQ(sprites_.size(), 4u);
  sprites_.clear();
  AM_CREDIT_CONFIG free = platformConfig(1, 1, 1, 0, true);
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&free));
  credit.nCreditMode = kCREDIT_MODE_START;
  // At time 100 a paid start would show a coin prompt; free play shows the start prompt whatever
  // the time.
  credit.displayCreditInfo(100, true);
  expectDrawn(sprites_, {{48, cCredit::kTEX_FREE_PLAY}, {512, cCredit::kTEX_PROMPT_ENOUGH}});
}

TEST_F(CreditHandlerTest, TextPool) {
  // The valid numbers are 0 to 10; on either side of them the answer is null, which a caller must
  // check before formatting.
  EXPECT_EQ(getTextFromPool(11), nullptr);
  EXPECT_EQ(getTextFromPool(-1), nullptr);
  EXPECT_STREQ(getTextFromPool(6), "\x8f\x9f\x97\xa6 %3.1f%%");  // Japanese, Shift-JIS
  cSystem system;
  cSystem::_pInstance = &system;
  system.Config.nLanguage = 1;
  EXPECT_STREQ(getTextFromPool(0), "Require %2ld Coin(s) to get New License Card.");
  EXPECT_STREQ(getTextFromPool(10), "%3ld times left until expiration.");
  cSystem::_pInstance = nullptr;
}

TEST_F(CreditHandlerTest, DesktopVariantCounting) {
  cSystem system;
  cSystem::_pInstance = &system;
  system.Config.nCreditBase = 2;
  system.Config.nCreditGameStart = 2;
  system.Config.nCreditContinue = 0;
  system.Config.nCreditMulti = 1;
  system.Config.nCreditBonus = 3;
  cCreditPC credit;
  credit.initialize();
  // Before setCreditParam the handler has no costs, and -1 says so.
  EXPECT_EQ(credit.getCreditCost(0), -1);
  credit.setCreditParam();
  credit.execute();  // no Shift held: nothing
  EXPECT_EQ(credit.getCredits(), 0);
  credit.nCreditMode = kCREDIT_MODE_START;
  EXPECT_EQ(credit.getStatus(), 0);
  EXPECT_STREQ(credit.getCreditString(0), "Insert Coin(s)");
  EXPECT_STREQ(credit.getCreditString(1), "Require 02 Credit(s)");
  // 1, 2 coins: one credit; the third coin brings a bonus unit: a second credit.
  EXPECT_EQ(credit.getCoinCost(true, 0), 3);
  credit.insertCoin();
  credit.insertCoin();
  EXPECT_EQ(credit.getCredits(), 1);
  EXPECT_EQ(credit.getStatus(), 1);
  EXPECT_STREQ(credit.getCreditString(0), "Insert More Coin(s)");
  // Two coins are in. The third is one unit plus the bonus unit, which makes the two units of the
  // second credit.
  EXPECT_EQ(credit.getCoinCost(true, 0), 1);
  EXPECT_FALSE(credit.isEnough());
  credit.insertCoin();
  EXPECT_EQ(credit.getCredits(), 2);
  EXPECT_EQ(credit.getCoinRemain(), 0);
  // Three coins went in, but two credits of two coins count as 4: the bonus unit is included.
  EXPECT_EQ(credit.getCoins(), 4);
  EXPECT_EQ(credit.getStatus(), 2);
  // Takes the two credits at once, so the count below is 0.
  EXPECT_TRUE(credit.isEnough());
  EXPECT_EQ(credit.getCredits(), 0);
  // Adds a credit without a coin, leaving one for the free mode below to keep.
  credit.addCredit();
  EXPECT_EQ(credit.getCredits(), 1);
  // A mode that costs nothing is free.
  credit.nCreditMode = kCREDIT_MODE_CONTINUE;
  EXPECT_EQ(credit.getCoinCost(true, 1), 0);
  EXPECT_STREQ(credit.getCreditString(0), "FREE PLAY");
  EXPECT_TRUE(credit.isEnough());
  // The free mode was granted without taking the credit.
  EXPECT_EQ(credit.getCredits(), 1);
  credit.nCreditMode = kCREDIT_MODE_NONE;
  EXPECT_FALSE(credit.isEnough());
  EXPECT_STREQ(credit.getCreditString(0), "");
  // As with the prices, the switch counts only after setCreditParam.
  system.Config.bFreePlay = true;
  credit.setCreditParam();
  credit.nCreditMode = kCREDIT_MODE_START;
  EXPECT_TRUE(credit.isFreePlay());
  EXPECT_EQ(credit.getStatus(), 2);
  EXPECT_TRUE(credit.isEnough());
  EXPECT_EQ(credit.getCredits(), -1);
  // The desktop handler answers 0 for service credits in free play, where the cabinet's handler
  // answers -1.
  EXPECT_EQ(credit.getServiceCredits(), 0);
  cSystem::_pInstance = nullptr;
}

}  // namespace
}  // namespace cabinet_services_test
