// What the character tests share: the object framework and the scene's tables, the file
// library (the edge files come through the renderer's file loader), and a scratch folder as
// the working directory, so that the characters' "./data/" paths land in it. The characters
// are the data tree's own (tools/mkcharacter), or variants of them.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "engine/tests/SceneDatabaseSupport.h"
#include "game/character/RivalSceneDB.h"
#include "game/tests/renderer/LoadingServices.h"
#include "platform/tests/TempDir.h"
#include "tools/mkcharacter/CharacterMaker.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace character_test {

using Bytes = std::vector<uint8_t>;

// The working directory of a case, moved into a scratch folder and back.
class ScratchDirectory {
public:
  explicit ScratchDirectory(const vantortest::TempDir& dir) {
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) != nullptr) previous_ = here;
    moved_ = ::chdir(dir.path().c_str()) == 0;
    ::mkdir("data", 0700);
  }
  ~ScratchDirectory() {
    if (moved_ && !previous_.empty()) (void)::chdir(previous_.c_str());
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  bool ok() const { return moved_; }

private:
  std::string previous_;
  bool moved_ = false;
};

inline bool writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

inline bool writeText(const std::string& path, const std::string& text) {
  return writeFile(path, Bytes(text.begin(), text.end()));
}

inline Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CharacterFixture : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    ASSERT_TRUE(temp_.made());
    scratch_ = std::make_unique<ScratchDirectory>(temp_);
    ASSERT_TRUE(scratch_->ok());
    ASSERT_TRUE(services_.start(false));
  }
  void TearDown() override {
    delete cRivalSceneDB::_pInstance;
    cRivalSceneDB::_pInstance = nullptr;
    services_.stop();
    scratch_.reset();
    SceneDatabaseFramework::TearDown();
  }

  // The characters' folder below ./data, and the character database published over it.
  void writeCharacters(const std::vector<mkcharacter::CharacterDesc>& characters = mkcharacter::dataTreeCharacters()) {
    ASSERT_TRUE(mkcharacter::writeCharacterTree("data", characters));
  }
  cRivalSceneDB* publishDatabase() {
    delete cRivalSceneDB::_pInstance;
    cRivalSceneDB::_pInstance = new cRivalSceneDB;
    return cRivalSceneDB::_pInstance;
  }
  static std::string bodyPath(const std::string& name) { return "./data/CHARACTER/" + name + "/" + name + ".zfo"; }
  static std::string edgePath(const std::string& name) { return "./data/CHARACTER/" + name + "/" + name + ".edg"; }

  vantortest::TempDir temp_{"vantor-character-"};
  std::unique_ptr<ScratchDirectory> scratch_;
  renderer_test::LoadingServices services_;
};

}  // namespace character_test
