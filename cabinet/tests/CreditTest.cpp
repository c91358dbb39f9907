// The credit service: configuration checks, the coin rule, status and payment, clearing and
// the records that execute writes.
#include "cabinet/ArcadeManager.h"
#include "cabinet/Backup.h"
#include "cabinet/CreditService.h"
#include "cabinet/SysData.h"
#include "cabinet/board/BaseBoard.h"
#include "cabinet/tests/TestSupport.h"
#include "platform/tests/DiagnosisCapture.h"

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

using arcade::_sArcadeManager;
using arcade::board::BaseBoard;

namespace {

// The configuration the game writes, with its costs.
AM_CREDIT_CONFIG gameConfig(uint8_t coinsPerCredit = 1, uint8_t cost0 = 2) {
  // Bytes not set here stay 0, which turns free play (byte 7) and the coin bonus (byte 10) off.
  // Credits stop at 9 (byte 0), and byte 6 has the region limit applied. The costs of the eight
  // modes are bytes 12 to 19, so mode 2 costs 3.
  AM_CREDIT_CONFIG c{};
  c.byte[0] = 9;
  c.byte[1] = 9;
  c.byte[2] = 1;
  c.byte[6] = 1;
  c.byte[8] = 1;
  c.byte[9] = 1;
  c.byte[11] = coinsPerCredit;
  c.byte[12] = cost0;
  c.byte[13] = 2;
  c.byte[14] = 3;
  c.byte[15] = 1;
  for (int i = 16; i < 20; ++i) c.byte[i] = 1;
  return c;
}

class CreditTest : public cabinet_test::CabinetFixture {
protected:
  // The base fixture is set up first, then the platform is started, so each test body begins with
  // a running platform and no credits.
  void SetUp() override {
    CabinetFixture::SetUp();
    startPlatform();
  }

  // Inserts n coins and runs one frame, after which the context shows their effect. A failed
  // ASSERT leaves only this helper; the calling test continues.
  void coins(int slot, uint32_t n) {
    ASSERT_TRUE(BaseBoard::instance().insertCoin(slot, n));
    ASSERT_EQ(_sArcadeManager::execute(), 0);
  }

  // Returns a reference into the shared context, so each call sees the figures as the last frame
  // left them.
  const AM_CREDIT_DATA& player0() const { return _sArcadeManager::_arcadeContext.creditData[0]; }
};

// Counts the writes that reach each system record's copies.
struct WriteLog {
  std::vector<uint32_t> addresses;
  // Static, because the hook is a plain function and the log reaches it through the user pointer.
  // Calls with a nonzero written are not logged.
  static void hook(void* user, uint32_t address, uint32_t written) {
    if (written == 0) static_cast<WriteLog*>(user)->addresses.push_back(address);
  }
  // Only an exact address matches: a write that begins inside a record is not counted for that
  // record.
  int count(uint32_t address) const {
    int n = 0;
    for (uint32_t a : addresses) n += a == address ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(CreditTest, ConfigurationBoundsTable) {
  struct Case {
    int byte;
    uint8_t value;
    bool accepted;
  };
  // Each range is tried on its edges and, where it has one, just outside. Byte 0 takes 9 to 99,
  // for example, so 8 and 100 are refused. Byte 10 has a gap: 0 and 2 to 9 pass, but 1 does not.
  std::vector<Case> cases = {
      {0, 8, false},  {0, 9, true},   {0, 99, true},  {0, 100, false}, {1, 0, false},  {1, 1, true},
      {1, 99, true},  {1, 100, false}, {2, 0, false},  {2, 1, true},    {2, 4, true},   {2, 5, false},
      {3, 1, true},   {3, 2, false},   {4, 1, true},   {4, 2, false},   {6, 0, true},   {6, 2, false},
      {7, 1, true},   {7, 2, false},   {8, 0, false},  {8, 1, true},    {8, 9, true},   {8, 10, false},
      {9, 0, false},  {9, 9, true},    {9, 10, false}, {10, 0, true},   {10, 1, false}, {10, 2, true},
      {10, 9, true},  {10, 10, false}, {11, 0, false}, {11, 1, true},   {11, 9, true},  {11, 10, false},
      {5, 200, true},  // byte 5 is not used and not checked
  };
  // The eight mode costs share one range, 1 to 9.
  for (int i = 12; i <= 19; ++i) {
    cases.push_back({i, 0, false});
    cases.push_back({i, 1, true});
    cases.push_back({i, 9, true});
    cases.push_back({i, 10, false});
  }
  for (const Case& c : cases) {
    AM_CREDIT_CONFIG config = gameConfig();
    // With the region limit on, an accepted maximum such as 99 would be stored lower and the
    // equality check below would fail.
    config.byte[6] = 0;  // no region limit here
    config.byte[0] = 50;
    // Set last, so that the cases for bytes 0 and 6 replace the two values chosen just above.
    config.byte[c.byte] = c.value;
    // A copy, not a reference: after a refusal the whole structure is compared with it, which also
    // catches a configuration that was applied in part.
    const AM_CREDIT_CONFIG before = _sArcadeManager::_arcadeContext.creditConfig;
    EXPECT_EQ(_sArcadeManager::setCreditConfig(&config), c.accepted)
        << "byte " << c.byte << " = " << static_cast<int>(c.value);
    if (c.accepted) {
      EXPECT_EQ(_sArcadeManager::_arcadeContext.creditConfig.byte[c.byte], c.value);
    } else {
      EXPECT_EQ(std::memcmp(&before, &_sArcadeManager::_arcadeContext.creditConfig, sizeof before), 0)
          << "a rejected configuration changed the context, byte " << c.byte;
    }
  }
  EXPECT_FALSE(_sArcadeManager::setCreditConfig(nullptr));
}

TEST_F(CreditTest, MaximumCreditsAreLimitedByRegion) {
  struct Case {
    uint8_t region;
    uint8_t adjust;
    uint8_t requested;
    uint8_t stored;
  };
  // Region 0 allows 9 credits, regions 1 and 2 allow 24, and only when adjust is 1. A request
  // below the limit, 12 in region 1, stays 12, and with adjust 0 even 99 is kept.
  const Case cases[] = {
      {0, 1, 24, 9}, {1, 1, 24, 24}, {2, 1, 99, 24}, {1, 1, 12, 12}, {0, 0, 50, 50}, {2, 0, 99, 99},
  };
  for (const Case& c : cases) {
    writeBoardConfig("region = " + std::to_string(c.region) + "\n");
    // The region is taken from the board configuration when the platform starts, so each case
    // needs a restart. The check below makes sure the new region arrived before the limit is
    // judged.
    restartPlatform();
    ASSERT_EQ(_sArcadeManager::_arcadeContext.sysStatic.region, c.region);
    AM_CREDIT_CONFIG config = gameConfig();
    config.byte[0] = c.requested;
    config.byte[6] = c.adjust;
    EXPECT_TRUE(_sArcadeManager::setCreditConfig(&config)) << "region " << static_cast<int>(c.region);
    EXPECT_EQ(_sArcadeManager::_arcadeContext.creditConfig.byte[0], c.stored) << "region " << static_cast<int>(c.region);
    // The limit is also written back to the caller's structure: a request for 99 in region 2 reads
    // 24 after the call, and the call still returns true.
    EXPECT_EQ(config.byte[0], c.stored);
  }
}

TEST_F(CreditTest, CoinRuleTable) {
  struct Case {
    uint8_t multiplier;
    uint8_t bonus;
    uint8_t perCredit;
    uint32_t coins;
    uint8_t credits;
    uint8_t remainder;
    uint8_t bonusCount;
  };
  // Coins times multiplier give units, and each full group of bonus units adds one more. The sum
  // is divided by perCredit, and what is left over is the remainder. With multiplier 1, bonus 3
  // and 2 per credit, 3 coins are 3 units plus 1 extra, 4 in all, which makes 2 credits with
  // nothing over. In the last row 18 units would make 18 credits, but 9 are kept and no remainder
  // is carried.
  const Case cases[] = {
      {1, 0, 1, 3, 3, 0, 0},  // one coin, one credit
      {1, 0, 2, 1, 0, 1, 0},  // half a credit
      {1, 0, 2, 2, 1, 0, 0},
      {1, 0, 2, 3, 1, 1, 0},
      {2, 0, 3, 1, 0, 2, 0},  // the multiplier counts units
      {2, 0, 3, 2, 1, 1, 0},
      {2, 0, 3, 3, 2, 0, 0},
      {1, 2, 1, 2, 3, 0, 0},  // every second unit brings an extra one
      {1, 3, 2, 3, 2, 0, 0},
      {3, 2, 2, 1, 2, 0, 1},  // 3 units and 1 extra, bonus counter 3 - 2 = 1
      {9, 0, 1, 2, 9, 0, 0},  // credits stop at the maximum of 9
  };
  for (const Case& c : cases) {
    AM_CREDIT_CONFIG config = gameConfig(c.perCredit);
    config.byte[8] = c.multiplier;
    config.byte[10] = c.bonus;
    ASSERT_TRUE(_sArcadeManager::setCreditConfig(&config));
    // Drops the credits, remainder and counters of the previous case. The clearing reaches the
    // context in the frame that coins runs, together with the new coins, so the figures below
    // belong to this case alone.
    ASSERT_EQ(amCreditClear(), 0);
    coins(0, c.coins);
    const std::string label = "M" + std::to_string(c.multiplier) + " B" + std::to_string(c.bonus) + " P" +
                              std::to_string(c.perCredit) + " coins " + std::to_string(c.coins);
    EXPECT_EQ(player0().credit, c.credits) << label;
    EXPECT_EQ(player0().coinRemain, c.remainder) << label;
    EXPECT_EQ(player0().bonusCount, c.bonusCount) << label;
    // The slot counter holds coins, not units: 2 coins with multiplier 9 count as 2. The credit
    // counter holds the credits really given, so the same row expects 9 there and not 18.
    EXPECT_EQ(_sArcadeManager::_arcadeContext.creditBookkeeping.coin[0], c.coins) << label;
    EXPECT_EQ(_sArcadeManager::_arcadeContext.creditBookkeeping.coinCredit, c.credits) << label;
  }
}

TEST_F(CreditTest, StatusAndPaymentFollowTheCost) {
  // Cost 2 credits, 2 coins per credit: the game's example needs 3 more coins after the first.
  AM_CREDIT_CONFIG config = gameConfig(2, 2);
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&config));
  struct Step {
    uint32_t coins;
    int32_t status;
  };
  // Status is 0 with nothing inserted, 1 with something that does not cover the cost, and 2 when
  // the cost is covered.
  EXPECT_EQ(amCreditGetStatus(0, 0), 0);
  EXPECT_FALSE(amCreditIsEnough(0, 0));
  // The first coin is half a credit and already gives status 1. Coins two and three bring 1
  // credit, then 1 and a half. The fourth makes 2 credits, which meets the cost of 2.
  const Step steps[] = {{1, 1}, {1, 1}, {1, 1}, {1, 2}};
  for (const Step& s : steps) {
    coins(0, s.coins);
    EXPECT_EQ(amCreditGetStatus(0, 0), s.status) << "credits " << static_cast<int>(player0().credit);
  }
  EXPECT_EQ(amCreditGetStatus(0, 2), 1);  // mode 2 costs 3
  // This is a payment and not just a question: a true answer takes the cost of mode 0, so 2
  // credits become 0, seen in the context after the next frame. Ask with amCreditGetStatus when
  // nothing must be taken.
  EXPECT_TRUE(amCreditIsEnough(0, 0));
  ASSERT_EQ(_sArcadeManager::execute(), 0);
  EXPECT_EQ(player0().credit, 0);
  EXPECT_EQ(amCreditGetStatus(0, 0), 0);
  EXPECT_FALSE(amCreditIsEnough(0, 0));

  // Unknown players and modes have nothing.
  coins(0, 4);
  // The 4 coins above are 2 credits, enough for mode 0, so these zeros come from the player or
  // mode number and not from an empty balance. Modes run from 0 to 7, which makes 8 the first one
  // out of range.
  EXPECT_EQ(amCreditGetStatus(1, 0), 0);
  EXPECT_EQ(amCreditGetStatus(0, 8), 0);
  EXPECT_EQ(amCreditGetStatus(-1, 0), 0);
  EXPECT_FALSE(amCreditIsEnough(0, -1));

  // Free play: always enough, nothing taken.
  config.byte[7] = 1;
  // Only byte 7 differs from the configuration used above; mode 0 still has its cost of 2.
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&config));
  ASSERT_EQ(amCreditClear(), 0);
  EXPECT_EQ(amCreditGetStatus(0, 0), 2);
  EXPECT_TRUE(amCreditIsEnough(0, 0));
  EXPECT_STREQ(amCreditGetCreditString(0), "FREE PLAY");
}

TEST_F(CreditTest, SoundsTextsAndServiceCredits) {
  AM_CREDIT_CONFIG config = gameConfig(2, 1);
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&config));
  EXPECT_EQ(amCreditGetSound(), 0);
  coins(0, 1);
  // One coin of the two needed shows as no whole credit and a fraction of 1/2.
  EXPECT_STREQ(amCreditGetCreditString(0), "CREDIT(S) 0 1/2");
  ASSERT_TRUE(BaseBoard::instance().requestServiceCredit(0));
  ASSERT_EQ(_sArcadeManager::execute(), 0);
  // Each call hands out one waiting sound, in the order the events came: 1 for the coin, 2 for the
  // service credit, then 0 when none is left. The frames run in between do not drop them.
  EXPECT_EQ(amCreditGetSound(), 1);
  EXPECT_EQ(amCreditGetSound(), 2);
  EXPECT_EQ(amCreditGetSound(), 0);
  // A service credit adds a whole credit and leaves the half from the coin as it was.
  EXPECT_STREQ(amCreditGetCreditString(0), "CREDIT(S) 1 1/2");
  EXPECT_EQ(player0().serviceCredit, 1);
  const AM_CREDIT_BOOKKEEPING& k = _sArcadeManager::_arcadeContext.creditBookkeeping;
  // Service credits go into their own counter and the credit total, not the coin total. The single
  // coin has not completed a credit, so the total of 1 is the service credit alone.
  EXPECT_EQ(k.serviceCredit, 1u);
  EXPECT_EQ(k.totalCredit, 1u);
  EXPECT_EQ(k.totalCoin, 1u);

  EXPECT_EQ(amCreditSetDistribution(32, 0), 0);
  // Both start with values other than those expected, so the checks pass only if the call fills in
  // each of them.
  int32_t a = 0;
  int32_t b = 1;
  _sArcadeManager::creditService().distribution(&a, &b);
  EXPECT_EQ(a, 32);
  EXPECT_EQ(b, 0);
}

TEST_F(CreditTest, CoinsWithoutCreditUseAreOnlyCounted) {
  AM_CREDIT_CONFIG config = gameConfig();
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&config));
  _sArcadeManager::setUseCredit(false);
  coins(2, 3);
  // With credit use off, a coin still reaches its slot counter and the total, but gives neither a
  // credit nor a sound.
  EXPECT_EQ(player0().credit, 0);
  EXPECT_EQ(_sArcadeManager::_arcadeContext.creditBookkeeping.coin[2], 3u);
  EXPECT_EQ(_sArcadeManager::_arcadeContext.creditBookkeeping.totalCoin, 3u);
  EXPECT_EQ(amCreditGetSound(), 0);
  _sArcadeManager::setUseCredit(true);
  coins(2, 1);
  // The 3 coins from before are not turned into credits afterwards: at 1 coin per credit, only the
  // new coin counts.
  EXPECT_EQ(player0().credit, 1);
}

TEST_F(CreditTest, ClearMakesTheNextExecuteWriteBothRecords) {
  AM_CREDIT_CONFIG config = gameConfig(3);
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&config));
  // At 3 coins per credit, the 9 coins from the two slots make 3 credits for player 0, so the
  // clear has something to remove.
  coins(0, 7);
  coins(1, 2);
  ASSERT_GT(player0().credit, 0);

  WriteLog log;
  // The hook is installed after the coins have been written, so the log starts with the clear. It
  // points to a local object and has to be removed before that object goes out of scope.
  BaseBoard::instance().buSram().setWriteHook(&WriteLog::hook, &log);
  ASSERT_EQ(amCreditClear(), 0);
  EXPECT_TRUE(log.addresses.empty()) << "clear itself writes nothing";
  // The context keeps the old figures until the frame copies them.
  EXPECT_GT(player0().credit, 0);
  ASSERT_EQ(_sArcadeManager::execute(), 0);
  BaseBoard::instance().buSram().setWriteHook(nullptr, nullptr);
  // Each record is kept twice, and one frame must write each copy exactly once: a count of 0 would
  // leave an old copy behind, and 2 would be a needless write.
  for (int copy = 0; copy < 2; ++copy) {
    EXPECT_EQ(log.count(amSysDataRecord_CreditData.address[copy]), 1) << "data copy " << copy;
    EXPECT_EQ(log.count(amSysDataRecord_CreditBookkeeping.address[copy]), 1) << "bookkeeping copy " << copy;
  }
  // A frame without changes writes nothing.
  log.addresses.clear();
  BaseBoard::instance().buSram().setWriteHook(&WriteLog::hook, &log);
  ASSERT_EQ(_sArcadeManager::execute(), 0);
  BaseBoard::instance().buSram().setWriteHook(nullptr, nullptr);
  EXPECT_TRUE(log.addresses.empty());

  EXPECT_EQ(player0().credit, 0);
  EXPECT_EQ(player0().coinRemain, 0);
  EXPECT_EQ(player0().coinPerCredit, 3);  // the per-player setting back to the configured one
  // Reading the records back shows that the cleared figures reached the memory and not just the
  // context. The buffer has room for every player because the record covers them all.
  AM_CREDIT_DATA data[AM_CREDIT_PLAYER_MAX];
  ASSERT_EQ(amBackupRecordReadDup(&amSysDataRecord_CreditData, data), 0);
  EXPECT_EQ(data[0].credit, 0);
  EXPECT_EQ(data[0].coinPerCredit, 3);
  AM_CREDIT_BOOKKEEPING k{};
  ASSERT_EQ(amBackupRecordReadDup(&amSysDataRecord_CreditBookkeeping, &k), 0);
  // Comparing with a zeroed structure checks every counter at once, including those for slots and
  // credits not named here.
  const AM_CREDIT_BOOKKEEPING zero{};
  EXPECT_EQ(std::memcmp(&k, &zero, sizeof k), 0);
}

TEST_F(CreditTest, CreditsAndConfigurationSurviveARestart) {
  EXPECT_FALSE(_sArcadeManager::_isValidCreditConfig());  // blank EEPROM
  AM_CREDIT_CONFIG config = gameConfig(1, 3);
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&config));
  EXPECT_TRUE(_sArcadeManager::_isValidCreditConfig());
  // Coins from slots 0 and 3 both go to player 0: 2 and 1 here, and 1 more before the restart,
  // make the 4 credits expected below.
  coins(0, 2);
  coins(3, 1);
  // Coins inserted after the last frame are written by terminate.
  ASSERT_TRUE(BaseBoard::instance().insertCoin(0));
  restartPlatform();
  EXPECT_TRUE(_sArcadeManager::_isValidCreditConfig());
  // The cost was set to 3, unlike the helper's usual 2, so this value can only have come from the
  // stored record.
  EXPECT_EQ(_sArcadeManager::_arcadeContext.creditConfig.byte[12], 3);
  EXPECT_EQ(player0().credit, 4);
  const AM_CREDIT_BOOKKEEPING& k = _sArcadeManager::_arcadeContext.creditBookkeeping;
  EXPECT_EQ(k.coin[0], 3u);
  EXPECT_EQ(k.coin[3], 1u);
  EXPECT_EQ(k.totalCoin, 4u);
  EXPECT_EQ(k.coinCredit, 4u);
  EXPECT_EQ(k.totalCredit, 4u);
  // The 4 credits cover the cost of 3, and asking for the status takes nothing.
  EXPECT_EQ(amCreditGetStatus(0, 0), 2);

  // A damaged configuration record is no longer valid; the service runs on its defaults.
  arcade::_sArcadeManager::terminate();
  arcade::_sArcadeManager::setSettings(settings_);
  ASSERT_EQ(arcade::_sArcadeManager::initialize(), 0);
  // Both copies have to be damaged, because one that still passes its check is enough to keep the
  // record.
  cabinet_test::writeDevice(true, amSysDataRecord_CreditConfig.address[0] + 5, {0xEE});
  cabinet_test::writeDevice(true, amSysDataRecord_CreditConfig.address[1] + 5, {0xEE});
  restartPlatform();
  EXPECT_FALSE(_sArcadeManager::_isValidCreditConfig());
  // The two checks answer different questions: the one above tells whether the stored record was
  // usable, this one whether the values now in the context are within their bounds, as the
  // defaults must be.
  EXPECT_TRUE(arcade::CreditService::isValidConfig(_sArcadeManager::_arcadeContext.creditConfig));
}

// The SRAM's file cut to its first 128 bytes: the records inside them (the credits, both
// copies) are kept; the coin and credit counters (at 0x0100) are lost and named with what the
// file held, as the cut itself is; the credits and the configuration are not named. The next
// start finds every record whole again.
TEST_F(CreditTest, ACutShortSramKeepsTheRecordsItHoldsAndNamesTheLostOnes) {
  AM_CREDIT_CONFIG config = gameConfig(1, 3);
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&config));
  coins(0, 1);
  ASSERT_EQ(player0().credit, 1);
  ASSERT_EQ(_sArcadeManager::_arcadeContext.creditBookkeeping.coin[0], 1u);
  // The platform must stop before the cut, so that its last writes are in the file and none follow
  // the truncation.
  _sArcadeManager::terminate();
  const std::string sram = settings_.stateDir + "/bbsram.bin";
  ASSERT_EQ(::truncate(sram.c_str(), 128), 0);
  {
    // The capture must exist before the start, since the messages come from there. The block ends
    // it before the second capture below begins.
    vantortest::DiagnosisCapture said;
    startPlatform();
    EXPECT_EQ(player0().credit, 1);
    // The credit itself survived, but its counters lay beyond byte 128 and start again from 0, so
    // the two records no longer agree on how many coins were taken.
    EXPECT_EQ(_sArcadeManager::_arcadeContext.creditBookkeeping.coin[0], 0u);
    EXPECT_EQ(_sArcadeManager::_arcadeContext.creditBookkeeping.totalCredit, 0u);
    EXPECT_EQ(said.matching(sram + " has 128 bytes, the device 262144; resized: its 128 bytes are kept").size(), 1u);
    const std::vector<std::string> lost = said.matching("lost (the file held only 128 bytes)");
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0], "cabinet: " + sram +
                           ": the coin and credit counters at 0x0100 to 0x0163 lost (the file held only 128 bytes); "
                           "they start from 0\n");
    EXPECT_TRUE(said.matching("the credits ").empty());
    EXPECT_TRUE(said.matching("credit configuration").empty());
    EXPECT_EQ(_sArcadeManager::execute(), 0);  // the counters written again
  }
  // A fresh capture, so that the messages of the first start do not count against this one. The
  // text after the check is evaluated only when it fails, so front() is not called on an empty
  // list.
  vantortest::DiagnosisCapture said;
  restartPlatform();
  EXPECT_EQ(player0().credit, 1);
  EXPECT_TRUE(said.all().empty()) << said.all().front();
}

// The SRAM's file found empty (cut to nothing, as a crash can leave a file) lost every record it
// held: the cut and each record are named, the credits among them. A file that is missing is a
// new memory, which held nothing: nothing is named.
TEST_F(CreditTest, AnEmptiedSramNamesEveryRecordAMissingOneNothing) {
  AM_CREDIT_CONFIG config = gameConfig(1, 3);
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&config));
  coins(0, 1);
  ASSERT_EQ(player0().credit, 1);
  _sArcadeManager::terminate();
  const std::string sram = settings_.stateDir + "/bbsram.bin";
  // Cut to zero length, the file still exists, and that is what separates this case from the
  // unlinked one below.
  ASSERT_EQ(::truncate(sram.c_str(), 0), 0);
  {
    vantortest::DiagnosisCapture said;
    startPlatform();
    EXPECT_EQ(player0().credit, 0);
    EXPECT_EQ(said.matching("cabinet: " + sram + " is empty, the device 262144; resized: every record it held is lost\n")
                  .size(),
              1u);
    const std::vector<std::string> lost = said.matching(" lost (the file was empty); ");
    // Exactly two records are reported from the SRAM. The checks after this identify them one by
    // one, so neither can stand in for the other.
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(said.matching("cabinet: " + sram + ": the credits at 0x0000 to ").size(), 1u);
    EXPECT_EQ(said.matching("cabinet: " + sram + ": the coin and credit counters at 0x0100 to 0x0163 lost (the file "
                            "was empty); they start from 0\n")
                  .size(),
              1u);
  }
  _sArcadeManager::terminate();
  // Removed only after terminate, which may still write to the file.
  ASSERT_EQ(::unlink(sram.c_str()), 0);
  vantortest::DiagnosisCapture said;
  startPlatform();
  EXPECT_EQ(player0().credit, 0);
  // No credits and no message: a start on a missing file looks like the first start of a new
  // machine.
  EXPECT_TRUE(said.all().empty()) << said.all().front();
}

// An EEPROM of noise: each platform record in it is named with what is used instead.
TEST_F(CreditTest, ANoisyEepromNamesEachRecordItCannotUse) {
  AM_CREDIT_CONFIG config = gameConfig(1, 3);
  ASSERT_TRUE(_sArcadeManager::setCreditConfig(&config));
  _sArcadeManager::terminate();
  // The noise has the full size of the device, so no message about resizing can join the two
  // counted at the end.
  std::string noise(BaseBoard::kEepromSize, '\0');
  uint32_t seed = 99;
  for (char& c : noise) {
    // A fixed start value gives the same noise in every run; the unsigned product wraps at 32 bits
    // by definition. The top byte is used because the low bits of such a generator repeat after
    // short periods.
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  cabinet_test::writeFile(settings_.stateDir + "/eeprom.bin", noise);
  vantortest::DiagnosisCapture said;
  startPlatform();
  EXPECT_FALSE(_sArcadeManager::_isValidCreditConfig());
  const std::string eeprom = settings_.stateDir + "/eeprom.bin";
  EXPECT_EQ(said.matching("cabinet: " + eeprom +
                          ": the credit configuration at 0x0000 to 0x0063 damaged (no copy passes its check); the "
                          "coins and costs are the game's settings again\n")
                .size(),
            1u);
  EXPECT_EQ(said.matching("cabinet: " + eeprom +
                          ": the Ethernet settings at 0x0080 to 0x00DB damaged (no copy passes its check); the "
                          "defaults (a static 10.0.0.1) are used\n")
                .size(),
            1u);
  // The total also rules out messages about anything else: the SRAM file was left alone and must
  // not be reported.
  EXPECT_EQ(said.all().size(), 2u);
}

TEST_F(CreditTest, NothingBeforeThePlatformStarts) {
  // The fixture has already started the platform, so it is stopped here to reach the state in
  // which nothing runs.
  arcade::_sArcadeManager::terminate();
  EXPECT_EQ(amCreditGetStatus(0, 0), 0);
  EXPECT_FALSE(amCreditIsEnough(0, 0));
  EXPECT_EQ(amCreditGetSound(), 0);
  // The text is an empty string and not a null pointer, so a caller can print it without a check.
  EXPECT_STREQ(amCreditGetCreditString(0), "");
  EXPECT_EQ(_sArcadeManager::execute(), -1);
  // The same configuration is accepted while the platform runs, so the refusal below is due to the
  // stopped platform and not to a value in it.
  AM_CREDIT_CONFIG config = gameConfig();
  EXPECT_FALSE(_sArcadeManager::setCreditConfig(&config));
  EXPECT_FALSE(_sArcadeManager::_isValidCreditConfig());
  EXPECT_FALSE(BaseBoard::instance().insertCoin(0));
}
