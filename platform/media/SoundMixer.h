// The sound kit's mixer: every sounding player of the kit (audio-kit players, ADX streams, AHX
// channels, movie sound tracks) is a voice of one of its slots. A voice plays a cue: up to
// kMaxIcsParts parts, each of up to kMaxLayers layers of samples. The control value of the
// cue's player picks and blends the layers of each part (layers recorded at one control value
// sound together; between two recorded values the neighbours cross-fade at equal power), and in
// a part whose pitch follows the control, each layer is resampled by (control + offset) /
// (its control + offset), so that a recording follows what it was recorded at (an engine at its
// speed). On top, the voice's and the part's pitch (cents) resample, the voice's and the part's
// volume scale, the 3D pan angle (the voice's plus the part's, degrees, 0 ahead, +90 right)
// pans at constant power, and the dry and wet send levels of the front pair go to the output
// and to the reverb.
//
// Mixing is in floating point, one block of kMixBlockFrames stereo frames at kOutputRate at a
// time; the caller clamps once at the output. Gains move linearly over the block after a change
// (a started voice takes its gains at once); pitch and control act from the block on. Nothing
// here allocates after construction.
//
// The mixer belongs to one thread at a time (the kit's sound thread); the kit hands it its
// players' changes as commands (MixCommand), in order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/SoundReverb.h"
#include "platform/media/SoundSamples.h"

namespace media {

constexpr int32_t kOutputRate = 48000;
constexpr int32_t kMixBlockFrames = 256;
constexpr int32_t kMixerSlots = 256;
constexpr int32_t kMixParts = 8;   // the kit's interactive-cue parts
constexpr int32_t kMixLayers = 8;  // layers of one part
constexpr float kMaxPitchCents = 4800.0f;
constexpr float kMaxVolume = 16.0f;

// Samples ready to mix: for each frame i its value, values[i], and the step to the next,
// steps[i] (the step per 1 / 2^24 of a frame, as the interpolation's fraction counts), side by
// side so that eight neighbouring frames are two vector reads; past the last frame comes the
// loop start's value for a looping block, else 0.
struct MixSample {
  std::vector<float> values;
  std::vector<float> steps;
  uint32_t rate = 0;
  uint32_t frames = 0;
  uint32_t loopStart = 0;
  bool loops = false;
};
MixSample makeMixSample(const SampleBlock& block);

struct MixLayer {
  const MixSample* sample = nullptr;
  float control = 0.0f;
  float gain = 1.0f;
};

struct MixPart {
  MixLayer layers[kMixLayers];
  int32_t layerCount = 0;
  bool follow = false;
  float followOffset = 0.0f;
};

// A cue as the mixer plays it; a cue without layers is silent.
struct MixCue {
  MixPart parts[kMixParts];
  int32_t partCount = 0;
  bool sampled = false;
};

// How a voice loops: each layer as recorded, none (an ADX stream started once), or every one
// (an ADX stream started looping; a block that does not loop repeats whole).
enum class MixLoop : uint8_t {
  kAsRecorded = 0,
  kOnce = 1,
  kLoop = 2,
};

// A slot's settings, which outlive the cues played on it.
struct MixSettings {
  float volume = 1.0f;
  float pitch = 0.0f;  // cents
  float pan = 0.0f;    // degrees
  int32_t control = 0;
  float partVolume[kMixParts] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  float partPitch[kMixParts] = {};
  float partPan[kMixParts] = {};
  float dry[2] = {1.0f, 1.0f};
  float wet[2] = {0.0f, 0.0f};
};

enum class MixOp : uint8_t {
  kStart,        // cue, loop
  kStop,
  kReset,        // stop and settings back to their defaults (a player made or destroyed)
  kVolume,       // value
  kPitch,        // value
  kPan,          // value
  kControl,      // value (whole)
  kPartVolume,   // index, value
  kPartPitch,    // index, value
  kPartPan,      // index, value
  kDry,          // index 0 or 1, value
  kWet,          // index 0 or 1, value
  kReverb,       // the reverb's preset: index
  kPause,        // value 1 holds the voice where it is (silent), 0 lets it go on
};

struct MixCommand {
  int64_t stamp = 0;  // the kit's audio time it was given at, in output frames
  const MixCue* cue = nullptr;
  float value = 0.0f;
  int16_t slot = 0;
  MixOp op = MixOp::kStop;
  uint8_t index = 0;
  MixLoop loop = MixLoop::kAsRecorded;
};

// Where one layer is, in sample frames as 32.32 fixed point.
struct LayerCursor {
  uint64_t pos = 0;
  bool ended = false;
};

// The values the kit's setters store, made safe: a value that is not a number is the default.
float sanitizeVolume(float v);
float sanitizePitch(float cents);
float sanitizeAngle(float degrees);
int32_t clampControl(int32_t control);

// The step of a layer per output frame (32.32) at a pitch in cents and a control value.
uint64_t layerIncrement(const MixPart& part, const MixLayer& layer, float cents, int32_t control);
// Whether a layer of a voice in this loop mode repeats, and from which frame.
bool layerLoops(const MixSample& sample, MixLoop loop);
uint32_t layerLoopStart(const MixSample& sample);
// Moves a cursor frames output frames on: it wraps in a loop and ends past a one-shot's last
// frame, exactly as the mixer moves it while it renders.
void advanceCursor(LayerCursor& cursor, const MixSample& sample, bool loops, uint64_t increment, uint64_t frames);
// The weight of each layer of a part at a control value.
void layerWeights(const MixPart& part, int32_t control, float* weights);
// The constant-power gains of the left and right channel at a 3D pan angle.
void panGains(float degrees, float* left, float* right);

class Mixer {
public:
  Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  void apply(const MixCommand& command);
  // One block: left and right get kMixBlockFrames values each, the sum of every voice and the
  // reverb.
  void render(float* left, float* right);

  bool voiceActive(int32_t slot) const;
  int32_t activeVoices() const { return static_cast<int32_t>(active_.size()); }
  const MixSettings& settings(int32_t slot) const { return slots_[slot].settings; }

private:
  struct Slot {
    MixSettings settings;
    const MixCue* cue = nullptr;
    MixLoop loop = MixLoop::kAsRecorded;
    bool active = false;
    bool fresh = false;
    bool dirty = true;  // the settings changed since the targets were worked out
    bool paused = false;  // held: not rendered, its position kept
    LayerCursor cursor[kMixParts][kMixLayers];
    float gain[kMixParts][kMixLayers][4] = {};    // dry left, dry right, wet left, wet right
    float target[kMixParts][kMixLayers][4] = {};  // what the gains move to
    uint64_t increment[kMixParts][kMixLayers] = {};
  };

  void start(Slot& s, const MixCue* cue, MixLoop loop);
  void deactivate(int32_t slot);
  // Works out the targets and steps of a voice's layers from its settings.
  void prepare(Slot& s);
  // Renders one voice into the dry and wet buses; false once every layer has ended.
  bool renderVoice(Slot& s);

  std::vector<Slot> slots_;
  std::vector<int16_t> active_;  // the slots with a voice, in the order they started
  std::vector<float> dryL_, dryR_, wetL_, wetR_;
  std::vector<float> block_;  // one layer's block, resampled
  Reverb reverb_;
  int32_t wetIdleBlocks_ = 1 << 20;  // blocks since the last one with a wet send (at most 1 << 20)
};

}  // namespace media
