// The cut-scene sound tests' cue sheet: the sound kit's stand-in with a sheet of the cut's
// voices, music and the aura cue beside an archive of known lengths, loaded with two ADX and two
// AHX players that the application lends the cut scenes. The object system must run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/Application.h"
#include "game/sound/CueSheet.h"
#include "game/sound/Manager.h"
#include "platform/media/SoundKit.h"
#include "platform/tests/TempDir.h"
#include "tools/demowriter/DemoWriter.h"
#include "tools/mksound/SoundDataMaker.h"

namespace demo_test {

// Cue i plays archive entry i.
inline const std::vector<std::string>& cutCues() {
  static const std::vector<std::string> cues = {"VCAR011B0001", "VCAR011B0002", "VCAR011B0003", "BGM_SCENE01", "SE:RIVAL_AURA"};
  return cues;
}

class CutSoundSheet {
public:
  // Loads the sheet in dir and lends its players to app; false when it does not load.
  bool load(const vantortest::TempDir& dir, cApplication& app) {
    media::resetPartitions();
    caCueSheetADX::setPartitionWaitMs(-1);
    media::setAdxStep(10);
    if (!demowriter::writeFile(dir.file("cut.afs"), media::makeArchive({5000, 5000, 5000, 5000, 500}))) return false;
    mksound::Sheet sheet;
    sheet.afsname = "cut.afs";
    for (size_t i = 0; i < cutCues().size(); ++i) sheet.cues.push_back({static_cast<uint32_t>(i), cutCues()[i]});
    if (!mksound::writeSheet(dir.file("cut.kbo"), sheet)) return false;
    manager_ = std::make_unique<caManager>(8, 37748736, 35651584, 3, 2, nullptr, true);
    sheet_ = std::make_unique<caCueSheetADX>(manager_.get());
    if (sheet_->load(dir.file("cut.kbo").c_str(), 2, 2) != 4) return false;
    app_ = &app;
    app.setDefAllVol();
    app.pCueSheetADX = sheet_.get();
    for (int i = 0; i < 2; ++i) {
      app.pADXPair[i] = sheet_->getADXHandle(i);
      app.pAHX[i] = sheet_->getAHXHandle(i);
    }
    return true;
  }
  void unload() {
    if (app_ != nullptr) {
      app_->pCueSheetADX = nullptr;
      for (int i = 0; i < 2; ++i) {
        app_->pADXPair[i] = nullptr;
        app_->pAHX[i] = nullptr;
      }
    }
    app_ = nullptr;
    sheet_.reset();
    manager_.reset();
    media::resetPartitions();
  }
  ~CutSoundSheet() { unload(); }

private:
  cApplication* app_ = nullptr;
  std::unique_ptr<caManager> manager_;
  std::unique_ptr<caCueSheetADX> sheet_;
};

}  // namespace demo_test
