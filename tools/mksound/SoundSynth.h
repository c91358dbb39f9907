// The data tree's sounds, made by code: small oscillators, noise, filters and envelopes, and the
// families of the game's cues built from them (engines, tyres, induction, road noise, impacts,
// signals and jingles, menu sounds, voices, tunes). Everything is deterministic: each sound's
// random numbers come from a generator seeded by its name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/SoundKit.h"

namespace mksound {

using Wave = std::vector<float>;

// A sound's random numbers: xorshift, seeded by a name.
class Rng {
public:
  explicit Rng(const std::string& seed);
  explicit Rng(uint64_t seed) : state_(seed | 1) {}
  uint64_t next();
  float uniform();  // -1 to 1
  float unit();     // 0 to 1

private:
  uint64_t state_;
};

// The sample block of a wave scaled to the peak: 16-bit samples, stored as ADPCM; looping from
// loopStart when loops.
media::SampleBlock toBlock(const Wave& wave, uint32_t rate, bool loops, float peak, uint32_t loopStart = 0);

// An engine of the engine table, by its stem ("eng_v8_na", ...).
struct EngineKind {
  int32_t firings = 4;   // firings per engine cycle: two crank turns, or one rotor-shaft turn
  bool rotary = false;
  bool uneven = false;   // the orders between its firings sound (boxer, odd counts, cross-plane)
  bool turbo = false;         // the turbine takes off the top
  bool bright = false;   // a high-revving engine
};
EngineKind engineKind(const std::string& stem);

// The engine cue: three parts (the engine itself, its exhaust on load, its exhaust off load),
// each of layers recorded along the control, whose pitch follows the control as the engine's
// speed does (kEngineFollowOffset). An engine-only (rival) cue has fewer layers.
constexpr float kEngineRpmPerControl = 7.17f;
constexpr float kEngineFollowOffset = 120.78f;  // the control of 0 rpm below 0
media::KitCue engineCue(const std::string& stem, bool muffler, bool rival);
// The speed an engine cue's control stands for.
inline float engineRpm(float control) { return kEngineRpmPerControl * (control + kEngineFollowOffset); }

// Tyre squeal on a dry or wet road, for the left or right voice: two parts (the squeal's tone
// and the scrub), louder and higher with the control.
media::KitCue squealCue(uint32_t id, bool wet, bool right);
media::KitCue turboCue();
media::KitCue superchargerCue();
media::KitCue roadNoiseCue();

// One cue of the effect sheet, of the family its name says; looping when loops.
media::KitCue effectCue(uint32_t id, const std::string& name, bool loops);

// A tune of the streamed-sound archive (and the attract movie's): a few bars that loop.
media::SampleBlock tune(const std::string& name);
// A short voice-like call with a jingle behind it (VOICE:READY, VOICE:GO, ...).
media::SampleBlock voice(const std::string& name);
// A car family's rev for the streamed-sound archive ("SE:REV_..."): an engine blipped from idle
// to high revs and back, its pitch and firing order by the name.
media::SampleBlock rev(const std::string& name);

}  // namespace mksound
