// The car sound tests' fixture over the sound fixture's data tree: the working folder moved
// into the tree (the engine sounds read their banks below it), the sound kit's entry installed,
// the car cue sheet of the tree loaded on the application, and the names of the cues the kit
// was asked to play.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/seam/AppSound.h"
#include "game/sound/CueSheet.h"
#include "game/sound/inc/cuesheet.h"
#include "game/tests/sound/SoundFixture.h"

namespace carcue_test {

class CarCueFixture : public soundtest::SoundFixture {
protected:
  void SetUp() override {
    SoundFixture::SetUp();
    ASSERT_NE(getcwd(cwd_, sizeof cwd_), nullptr);
    ASSERT_EQ(chdir(temp_->path().c_str()), 0);
    kit_ = cAppModules::get().sound.pSeam;
    ASSERT_NE(kit_, nullptr) << "the sound installs its entry";
    iAppSound::install(kit_);
  }
  // The car cue sheet on the application, with its first `cues` cues.
  void loadCarCueSheet(int32_t cues) {
    app_.pCueSheetSE = kit_->newCueSheetAudio(&manager());
    ASSERT_EQ(kit_->load(app_.pCueSheetSE, data("SOUND/kvz/se.kbo").c_str(), cues), cues);
  }
  // A test's own tear-down deletes its car's engine sound before this one runs.
  void TearDown() override {
    kit_->deleteCueSheet(app_.pCueSheetSE);
    app_.pCueSheetSE = nullptr;
    iAppSound::install(nullptr);
    EXPECT_EQ(chdir(cwd_), 0);
    SoundFixture::TearDown();
  }

  // The name of a cue id of the car cue sheet.
  std::string cueName(int64_t id) const {
    const auto& list = app_.pCueSheetSE->getSheet()->_cuelist;
    for (int32_t i = 0; i < list.getSize(); ++i) {
      if (list[i].id == id) return list[i].name.getText();
    }
    return "?";
  }

  char cwd_[4096] = {};
  iAppSound* kit_ = nullptr;
  cApplication app_;
};

}  // namespace carcue_test
