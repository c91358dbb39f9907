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
