// What the cut-scene tests share: a scratch folder, the file manager with the cut-scene
// archive built from demowriter images (volume "DEMO"), and the profile pointing into the
// folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "files/FileManager.h"
#include "game/character/DemoDatabase.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"
#include "tools/demowriter/DemoWriter.h"
#include "tools/xafwriter/XafWriter.h"

namespace demo_test {

using demowriter::Bytes;

inline bool writeBytes(const std::string& path, const Bytes& bytes) { return demowriter::writeFile(path, bytes); }

class DemoFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    ASSERT_TRUE(pool_.initialize(1, 0));
    ASSERT_NE(gorlan::FileManager::create(&pool_, 0, nullptr), nullptr);
    std::snprintf(cDemoDatabase::demoPath, sizeof cDemoDatabase::demoPath, "%s", dir_.path().c_str());
  }
  void TearDown() override {
    cDemoDatabase::terminate();
    cDemoDatabase::xafPath = cDemoDatabase::kXafPath;
    cDemoDatabase::demoProfileName = "./data/DEMO/DEMO_DATA.ini";
    cDemoDatabase::demoPath[0] = '\0';
    cDemoDatabase::flags = 0;
    gorlan::FileManager::destroy();
    pool_.terminate();
  }
  // Builds the archive of the files (paths below SCENE_FINISH/<pack>/) and mounts it as "DEMO"
  // through the database.
  void mount(const std::string& pack, const std::map<std::string, Bytes>& files) {
    xafwriter::XafWriter xaf;
    const int top = xaf.directory(-1, "SCENE_FINISH");
    const int folder = xaf.directory(top, pack);
    for (const auto& [name, bytes] : files) xaf.file(folder, name, bytes);
    const std::string path = dir_.file("DEMO.xaf");
    ASSERT_TRUE(xaf.writeFile(path));
    xafPath_ = path;
    cDemoDatabase::xafPath = xafPath_.c_str();
    cDemoDatabase::demoProfileName = "";
    const uint32_t keep = cDemoDatabase::flags;
    cDemoDatabase::terminate();
    cDemoDatabase::initialize();
    cDemoDatabase::flags |= keep;
    std::snprintf(cDemoDatabase::demoPath, sizeof cDemoDatabase::demoPath, "%s", dir_.path().c_str());
  }

  vantortest::TempDir dir_{"vantor-demo-"};
  tavlo::ThreadPool pool_;
  std::string xafPath_;
};

}  // namespace demo_test
