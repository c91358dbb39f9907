// The sound kit stand-in of the sequence tests: every cue and song asked for, with the volume
// the caller then set, in order.
#pragma once

#include <string>
#include <vector>

#include "game/app/seam/AppSound.h"

namespace sequence_test {

class SequenceSound : public iAppSound {
public:
  struct Call {
    std::string cue;
    float volume = -1.0f;  // cues: the player volume set after the play
    int32_t outVolume = -1;  // songs: the output volume set after the play
    bool song = false;
    bool loop = false;
    const void* player = nullptr;
  };
  caPlayAudio* play(caCueSheetAudio*, caPlayAudio* player, const char* cue) override {
    calls.push_back({cue, -1.0f, -1, false, false, player});
    return player != nullptr ? player : reinterpret_cast<caPlayAudio*>(&calls);
  }
  void setVolume(caPlayAudio*, float volume) override {
    if (!calls.empty()) calls.back().volume = volume;
  }
  caPlayADX* play(caCueSheetADX*, caPlayADX* player, const char* cue, bool loop) override {
    calls.push_back({cue, -1.0f, -1, true, loop, player});
    return player;
  }
  void setOutVolume(caPlayADX*, int32_t v) override {
    if (!calls.empty()) calls.back().outVolume = v;
  }
  int32_t adxvolumetbl(uint8_t v) override { return 1000 + v; }
  bool hasPlayer(caPlayAudio*) override { return false; }
  // Every stream player reports the state the test sets (none by default).
  int32_t getStatusADX(caPlayADX*) override { return adxStatus; }
  int32_t adxStatus = kADX_NO_PLAYER;

  // The cues (not songs) heard, in order.
  std::vector<std::string> cues() const {
    std::vector<std::string> out;
    for (const Call& c : calls) {
      if (!c.song) out.push_back(c.cue);
    }
    return out;
  }
  int count(const std::string& cue) const {
    int n = 0;
    for (const Call& c : calls) n += c.cue == cue ? 1 : 0;
    return n;
  }

  std::vector<Call> calls;
};

}  // namespace sequence_test
