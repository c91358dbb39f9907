// What the matching and after-race panels' tests share: the result screens' fixture (the data
// tree's screen resources, fonts, the cabinet system), a game session, the data tree's course
// table, two drivers' records, and readers of the lists in force (each selector list carries a
// marker module, tools/mkvelostra/BattleScreens.h).
#pragma once

#include <memory>
#include <string>

#include "game/app/GameSession.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/PlayerData.h"
#include "game/tests/race_screens/ResultScreensFixture.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/mkvelostra/BattleScreens.h"

namespace battlescreens_test {

using resultscreens_test::u16;
using resultscreens_test::units;

class BattleScreensFixture : public resultscreens_test::ResultScreensFixture {
protected:
  void SetUp() override {
    ResultScreensFixture::SetUp();
    ASSERT_TRUE(mkgamedata::writeGameTables("data"));
    courses_.reset(cCourseDB_Dynamic::create());
    session_ = std::make_unique<cGameSession>();
    cGameSession::_pInstance = session_.get();
    me_.init();
    you_.init();
    me_.setDriverName("LOCAL");
    you_.setDriverName("RIVAL");
  }
  void TearDown() override {
    cGameSession::_pInstance = nullptr;
    session_.reset();
    if (courses_ != nullptr) courses_->unpublish();
    courses_.reset();
    ResultScreensFixture::TearDown();
  }

  // The list in force of the selector `group` on branch `branchId`, or -1.
  static int32_t listOf(const cVostEffect* e, int32_t group, int32_t branchId = 0) {
    for (int32_t list = 0; list < 20; ++list) {
      if (e->getMom(mkvelostra::battleListKey(branchId, group, list)) != nullptr) return list;
    }
    return -1;
  }
  static std::u16string lineOf(const cVostEffect* e, int32_t key, int32_t line) {
    return units(e->getFitTextArray2(key, line));
  }
  static std::u16string textOf(const cVostEffect* e, int32_t key) { return units(e->getFitText2(key)); }
  static bool has(const std::u16string& text, const std::string& ascii) { return text.find(u16(ascii)) != std::u16string::npos; }

  std::unique_ptr<cCourseDB> courses_;
  std::unique_ptr<cGameSession> session_;
  cPlayerData me_;
  cPlayerData you_;
};

}  // namespace battlescreens_test
