// The sound kit's output: the mixer's feed (changes queued with the kit's time, mixer slots,
// samples let go only once the mixer is done with them), the platform sound library's start and
// end (ADXLINUX_SetupSound, ADXLINUX_ShutdownSound), and the rendering that ADXM_ExecMain runs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "platform/media/SoundKit_internal.h"
#include "platform/media/SoundOutput.h"

using media::detail::kit;
using media::detail::logCall;
using media::detail::SoundKitState;

namespace media::detail {

namespace {

// The mixer and its output, which one thread at a time renders with (under the lock).
struct Renderer {
  std::mutex mutex;
  std::unique_ptr<SoundOutput> output;
  std::unique_ptr<Mixer> mixer;
  MemoryOutput* memory = nullptr;  // the output, when it is the tests' memory
  std::vector<int16_t> memoryLeft;  // what a memory output held when it closed
  int64_t position = 0;            // the audio time of the next block
  int64_t rendered = 0;
  std::thread::id setupThread;
  bool memoryWanted = false;
  // One block's buses and the clamped frames.
  float left[kMixBlockFrames] = {};
  float right[kMixBlockFrames] = {};
  int16_t frames[2 * kMixBlockFrames] = {};
  // The changes taken from the queue for the next block.
  static constexpr size_t kBatch = 4096;
  MixCommand batch[kBatch];
};

Renderer& renderer() {
  static Renderer* r = new Renderer;
  return *r;
}

int16_t toSample(float v) {
  const float c = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
  return static_cast<int16_t>(std::lrint(c));
}

// The changes due before the block at the renderer's position (every queued one for a
// real-time output), at most a batch; the lock is the kit's.
size_t takeDueLocked(SoundKitState& k, Renderer& r, bool realTime) {
  size_t n = 0;
  while (k.queueCount > 0 && n < Renderer::kBatch) {
    const MixCommand& c = k.queue[k.queueHead];
    if (!realTime && c.stamp > r.position) break;
    r.batch[n++] = c;
    k.queueHead = (k.queueHead + 1) % k.queue.size();
    --k.queueCount;
  }
  return n;
}

// Renders blocks while the output takes them; the renderer's lock is held.
int64_t renderLocked(Renderer& r) {
  if (r.output == nullptr || r.mixer == nullptr) return 0;
  SoundKitState& k = kit();
  const bool realTime = r.output->realTime();
  int64_t made = 0;
  for (;;) {
    if (realTime) {
      if (r.output->freeBlocks() <= 0) break;
    } else {
      std::lock_guard<std::mutex> lock(k.mutex);
      if (k.audioClock - r.position < kMixBlockFrames) break;
    }
    // The changes due, a batch at a time: they count as taken only once applied, so that no
    // samples they let go are freed before.
    for (;;) {
      size_t n = 0;
      {
        std::lock_guard<std::mutex> lock(k.mutex);
        n = takeDueLocked(k, r, realTime);
      }
      for (size_t i = 0; i < n; ++i) r.mixer->apply(r.batch[i]);
      std::lock_guard<std::mutex> lock(k.mutex);
      k.taken += n;
      if (n < Renderer::kBatch) break;
    }
    r.mixer->render(r.left, r.right);
    for (int32_t i = 0; i < kMixBlockFrames; ++i) {
      r.frames[2 * i] = toSample(r.left[i]);
      r.frames[2 * i + 1] = toSample(r.right[i]);
    }
    r.output->write(r.frames, kMixBlockFrames);
    r.position += kMixBlockFrames;
    r.rendered += kMixBlockFrames;
    made += kMixBlockFrames;
  }
  return made;
}

// Opens what VANTOR_AUDIO asks for; the one line a user reads about it goes to the standard
// error stream.
std::unique_ptr<SoundOutput> openConfigured() {
  const char* setting = std::getenv("VANTOR_AUDIO");
  const std::string value = setting != nullptr ? setting : "";
  std::string why;
  if (value == "off") {
    std::fprintf(stderr, "sound: output off (VANTOR_AUDIO=off)\n");
    return nullptr;
  }
  if (value.rfind("wav:", 0) == 0) {
    const std::string path = value.substr(4);
    std::unique_ptr<SoundOutput> out = path.empty() ? nullptr : openWavFile(path, &why);
    if (out == nullptr) {
      std::fprintf(stderr, "sound: %s; the game runs silent\n", path.empty() ? "VANTOR_AUDIO=wav: names no file"
                                                                                 : why.c_str());
    } else {
      std::fprintf(stderr, "sound: recording to %s\n", path.c_str());
    }
    return out;
  }
  if (!value.empty()) {
    std::fprintf(stderr, "sound: VANTOR_AUDIO=%s is neither off nor wav:PATH; playing on the sound device\n",
                 value.c_str());
  }
  std::unique_ptr<SoundOutput> out = openOpenAlDevice(&why);
  if (out == nullptr) {
    std::fprintf(stderr,
                 "sound: %s; the game runs silent: connect a sound device or start a sound server that OpenAL Soft "
                 "plays through (VANTOR_AUDIO=off turns sound off without this line, VANTOR_AUDIO=wav:PATH records "
                 "it)\n",
                 why.c_str());
  }
  return out;
}

}  // namespace

void pushLocked(SoundKitState& k, MixOp op, int32_t slot, float value, int32_t index, const MixCue* cue,
                MixLoop loop) {
  if (!k.mixing || (slot < 0 && op != MixOp::kReverb)) return;
  ++k.pushed;
  if (k.queueCount == k.queue.size()) {
    if (k.queue.size() >= kCommandLimit) {
      if (!k.dropping) std::fprintf(stderr, "sound: the mixer has fallen behind; sound changes are dropped\n");
      k.dropping = true;
      ++k.taken;  // a dropped change is as good as taken: nothing waits for it
      return;
    }
    // The ring grows on the game's thread; the mixer only ever takes from it.
    std::vector<MixCommand> bigger(std::max<size_t>(4096, 2 * k.queue.size()));
    for (size_t i = 0; i < k.queueCount; ++i) bigger[i] = k.queue[(k.queueHead + i) % k.queue.size()];
    k.queue.swap(bigger);
    k.queueHead = 0;
  }
  MixCommand& c = k.queue[(k.queueHead + k.queueCount) % k.queue.size()];
  c.stamp = k.audioClock;
  c.cue = cue;
  c.value = value;
  c.slot = static_cast<int16_t>(slot);
  c.op = op;
  c.index = static_cast<uint8_t>(index);
  c.loop = loop;
  ++k.queueCount;
}

int32_t takeSlotLocked(SoundKitState& k) {
  if (k.freeSlots.empty()) return -1;
  const int32_t slot = k.freeSlots.back();
  k.freeSlots.pop_back();
  return slot;
}

void giveSlotLocked(SoundKitState& k, int32_t slot) {
  if (slot >= 0) k.freeSlots.push_back(static_cast<int16_t>(slot));
}

void retireLocked(SoundKitState& k, std::shared_ptr<const void> samples) {
  if (samples == nullptr) return;
  // Nothing queued that the mixer has not applied: it plays from these samples no more.
  if (!k.mixing || k.taken >= k.pushed) return;
  k.retired.emplace_back(k.pushed, std::move(samples));
}

void collectRetiredLocked(SoundKitState& k) {
  if (k.retired.empty()) return;
  const uint64_t taken = k.taken;
  const bool all = !k.mixing;
  k.retired.erase(std::remove_if(k.retired.begin(), k.retired.end(),
                                 [&](const auto& r) { return all || r.first <= taken; }),
                  k.retired.end());
}

float adxGain(int32_t tenths) {
  if (tenths <= -960) return 0.0f;
  return static_cast<float>(std::pow(10.0, std::min(tenths, 0) / 200.0));
}

namespace {

MixLayer mixLayerOf(std::vector<MixSample>& samples, SampleBlock& block, float control, float gain) {
  samples.push_back(makeMixSample(block));
  block.pcm.clear();
  block.pcm.shrink_to_fit();
  MixLayer l;
  l.sample = &samples.back();
  l.control = control;
  l.gain = gain;
  return l;
}

}  // namespace

BankRef makeCueBank(std::vector<KitCue>& cues) {
  auto bank = std::make_shared<CueBank>();
  size_t layers = 0;
  for (const KitCue& c : cues) {
    for (const KitPart& p : c.partData) layers += p.layers.size();
  }
  // Reserved whole, so that the layers' pointers into it stay put.
  bank->samples.reserve(layers);
  bank->cues.resize(cues.size());
  for (size_t i = 0; i < cues.size(); ++i) {
    KitCue& c = cues[i];
    MixCue& m = bank->cues[i];
    m.partCount = static_cast<int32_t>(std::min<size_t>(c.partData.size(), kMixParts));
    for (int32_t p = 0; p < m.partCount; ++p) {
      KitPart& kp = c.partData[static_cast<size_t>(p)];
      MixPart& mp = m.parts[p];
      mp.follow = kp.follow;
      mp.followOffset = kp.followOffset;
      mp.layerCount = static_cast<int32_t>(std::min<size_t>(kp.layers.size(), kMixLayers));
      for (int32_t l = 0; l < mp.layerCount; ++l) {
        KitLayer& kl = kp.layers[static_cast<size_t>(l)];
        mp.layers[l] = mixLayerOf(bank->samples, kl.sample, kl.control, kl.gain);
      }
      m.sampled = m.sampled || mp.layerCount > 0;
    }
    c.partData.clear();
  }
  return bank;
}

BankRef makeArchiveBank(std::vector<ArchiveEntry>& entries) {
  auto bank = std::make_shared<CueBank>();
  size_t sampled = 0;
  for (const ArchiveEntry& e : entries) sampled += e.sampled;
  bank->samples.reserve(sampled);
  bank->cues.resize(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].sampled) continue;
    MixCue& m = bank->cues[i];
    m.partCount = 1;
    m.parts[0].layerCount = 1;
    m.parts[0].layers[0] = mixLayerOf(bank->samples, entries[i].sample, 0.0f, 1.0f);
    m.sampled = true;
  }
  return bank;
}

BankRef makeTrackBank(SampleBlock& block) {
  std::vector<ArchiveEntry> one(1);
  one[0].sampled = true;
  one[0].sample = std::move(block);
  return makeArchiveBank(one);
}

// The ADX step's hook: the thread that runs it (not the one that set the sound up) renders.
void serveSoundOutput() {
  Renderer& r = renderer();
  std::unique_lock<std::mutex> lock(r.mutex, std::try_to_lock);
  if (!lock.owns_lock() || r.output == nullptr) return;
  if (std::this_thread::get_id() == r.setupThread) return;
  renderLocked(r);
}

}  // namespace media::detail

using media::detail::Renderer;
using media::detail::renderer;

namespace media {

void setMemoryOutput(bool on) {
  Renderer& r = renderer();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.memoryWanted = on;
}

std::string outputName() {
  Renderer& r = renderer();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.output != nullptr ? r.output->name() : "";
}

int64_t renderDue() {
  Renderer& r = renderer();
  std::lock_guard<std::mutex> lock(r.mutex);
  return detail::renderLocked(r);
}

std::vector<int16_t> takeMemoryOutput() {
  Renderer& r = renderer();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<int16_t> out;
  out.swap(r.memoryLeft);
  if (r.memory != nullptr) {
    const std::vector<int16_t> more = r.memory->take();
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

int64_t audioClock() {
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return k.audioClock;
}

int64_t renderedFrames() {
  Renderer& r = renderer();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.rendered;
}

int32_t mixerVoices() {
  Renderer& r = renderer();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.mixer != nullptr ? r.mixer->activeVoices() : 0;
}

}  // namespace media

namespace media::detail {

namespace {

bool installLocked(Renderer& r, std::unique_ptr<SoundOutput> output) {
  if (r.output != nullptr || output == nullptr) return false;
  r.output = std::move(output);
  r.mixer = std::make_unique<Mixer>();
  r.setupThread = std::this_thread::get_id();
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> kitLock(k.mutex);
  r.position = k.audioClock;
  k.mixing = true;
  k.queueHead = k.queueCount = 0;
  k.pushed = k.taken = 0;
  k.dropping = false;
  // The mixer starts from what the kit holds: the players' settings, the streams' and movies'
  // volumes, and the room.
  for (const _criauply_obj* p : k.players) {
    const PlayerState& s = p->state;
    pushLocked(k, MixOp::kVolume, p->slot, s.volume);
    pushLocked(k, MixOp::kPitch, p->slot, s.pitch);
    pushLocked(k, MixOp::kPan, p->slot, s.pan);
    pushLocked(k, MixOp::kControl, p->slot, static_cast<float>(clampControl(s.control)));
    for (int32_t i = 0; i < kMixParts; ++i) {
      pushLocked(k, MixOp::kPartVolume, p->slot, s.partVolume[i], i);
      pushLocked(k, MixOp::kPartPitch, p->slot, s.partPitch[i], i);
      pushLocked(k, MixOp::kPartPan, p->slot, s.partPan[i], i);
    }
    for (int32_t i = 0; i < 2; ++i) {
      pushLocked(k, MixOp::kDry, p->slot, s.dry[i], i);
      pushLocked(k, MixOp::kWet, p->slot, s.wet[i], i);
    }
  }
  for (const _adx_talk* t : k.talks) pushLocked(k, MixOp::kVolume, t->slot, adxGain(t->outVol));
  for (const MoviePlayer* m : k.movies) pushLocked(k, MixOp::kVolume, m->slot, adxGain(m->outVol));
  pushLocked(k, MixOp::kReverb, -1, 0.0f, k.reverbPreset);
  return true;
}

}  // namespace

bool installOutput(std::unique_ptr<SoundOutput> output) {
  Renderer& r = renderer();
  std::lock_guard<std::mutex> lock(r.mutex);
  return installLocked(r, std::move(output));
}

}  // namespace media::detail

void ADXLINUX_SetupSound(void* parameters) {
  logCall("ADXLINUX_SetupSound", parameters);
  Renderer& r = renderer();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (r.output != nullptr) return;
  std::unique_ptr<media::detail::SoundOutput> output;
  if (r.memoryWanted) {
    r.memoryLeft.clear();
    auto memory = std::make_unique<media::detail::MemoryOutput>();
    r.memory = memory.get();
    output = std::move(memory);
  } else {
    output = media::detail::openConfigured();
  }
  media::detail::installLocked(r, std::move(output));
}

void ADXLINUX_ShutdownSound() {
  logCall("ADXLINUX_ShutdownSound", nullptr);
  Renderer& r = renderer();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (r.output == nullptr) return;
  // A recording gets what the clock has passed, to the last whole block.
  if (!r.output->realTime()) media::detail::renderLocked(r);
  r.output->finish();
  if (r.memory != nullptr) {
    const std::vector<int16_t> more = r.memory->take();
    r.memoryLeft.insert(r.memoryLeft.end(), more.begin(), more.end());
  }
  r.output.reset();
  r.memory = nullptr;
  r.mixer.reset();
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> kitLock(k.mutex);
  k.mixing = false;
  k.queue.clear();
  k.queue.shrink_to_fit();
  k.queueHead = k.queueCount = 0;
  media::detail::collectRetiredLocked(k);
}
