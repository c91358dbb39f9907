// A private data tree for the database tests: the test runs inside a temporary folder, so the
// databases' "./data/..." paths name files the test wrote. The cabinet system is absent unless
// a test makes one (language Japanese, no Chinese text).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "game/playerdata/CarDB.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/RivalDB.h"
#include "platform/tests/TempDir.h"

class DatabaseFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    cwd_ = here;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override {
    rivals_.reset();
    cars_.reset();
    courses_.reset();
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
  }

  void write(const std::string& path, const std::string& text) {
    ASSERT_FALSE(dir_.write(path, std::vector<unsigned char>(text.begin(), text.end())).empty()) << path;
  }
  // A car table of the Japanese table directory.
  void table(const std::string& name, const std::string& text) { write("data/CAR/info_csv/" + name, text); }

  // Makers 0-3 (a maker's index is the high byte of its cars' ids) with the odd-flagged car
  // 0x0000 and cars 0x0100-0x0105, 0x0200-0x0203 and 0x0300-0x0307; the cars 0x0105, 0x0203,
  // 0x0307 and 0x0000 get the parts and sets tables given.
  void smallCarTables(const std::string& parts, const std::string& sets) {
    table("car_maker_info.txt", "4,A,M0,;B,M1,;C,M2,;D,M3,;");
    table("M0_car_info.txt", "1,0x0000,Z,Z,1,;");
    const struct {
      const char* maker;
      const char* code;
      int first, count;
    } makers[] = {{"M1", "X", 0x0100, 6}, {"M2", "Y", 0x0200, 4}, {"M3", "W", 0x0300, 8}};
    for (const auto& m : makers) {
      std::string rows = std::to_string(m.count) + ",";
      for (int i = 0; i < m.count; ++i) rows += std::to_string(m.first + i) + ",N," + m.code + std::to_string(i) + ",0,;";
      table(std::string(m.maker) + "_car_info.txt", rows);
    }
    for (const char* code : {"X5", "Y3", "W7", "Z"}) {
      table(std::string(code) + "_car_parts_info.txt", parts);
      table(std::string(code) + "_car_partsset_info.txt", sets);
    }
  }

  cCourseDB& loadCourses() {
    courses_.reset(cCourseDB_Dynamic::create());
    return *courses_;
  }
  cCarDB_CSV& loadCars() {
    cars_.reset(cCarDB_CSV::create());
    return *cars_;
  }
  cRivalDB_Dynamic& loadRivals() {
    rivals_.reset(cRivalDB_Dynamic::create());
    return *rivals_;
  }

  vantortest::TempDir dir_{"vantor-databases-"};
  std::string cwd_;
  std::unique_ptr<cCourseDB> courses_;
  std::unique_ptr<cCarDB_CSV> cars_;
  std::unique_ptr<cRivalDB_Dynamic> rivals_;
};
