// The sound tests' fixture: the object system, the sound data tree in a temporary folder, a fresh kit (partitions unused, call log cleared) and a
// manager made on demand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sound/CueSheet.h"
#include "platform/media/SoundKit.h"
#include "platform/tests/TempDir.h"

namespace soundtest {

// The sound data tree below dataDir: a copy of the one ctest's fixture made once for the run
// (VANTOR_SOUND_TREE; making it takes seconds under the sanitizers), or, without one, written
// by the data tree's writer.
bool writeSoundTree(const std::string& dataDir);
// The bytes of a file of that tree (relative to the data folder), the same either way.
std::vector<uint8_t> soundTreeFile(const std::string& relative);

class SoundFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The application's manager: 52 audio, 3 ADX and 2 AHX handles.
  caManager& manager();
  void makeManager(int audio, int adx, int ahx);
  std::string data(const std::string& relative) const { return temp_->file("data/" + relative); }
  std::string file(const std::string& name) const { return temp_->file(name); }
  // Audio steps of the kit.
  static void stepAudio(int n);
  // The logged calls of one name, in order.
  static std::vector<media::KitCall> calls(const char* name);
  static std::vector<media::KitCall> callsOn(const char* name, const void* object);

  std::unique_ptr<vantortest::TempDir> temp_;
  std::unique_ptr<caManager> manager_;
};

}  // namespace soundtest
