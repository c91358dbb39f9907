// The mixer's outputs: OpenAL Soft (the sound device and its loopback device), WAV files and
// memory.
#define AL_ALEXT_PROTOTYPES
#include "platform/media/SoundOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/media/SoundMixer.h"

namespace media::detail {

namespace {

// The device's queue: a block per buffer, 64 ms in all, which the sound thread (every 10 ms)
// keeps full.
constexpr int32_t kQueueBuffers = 12;

// Buffers circulate between `free_` and the source's queue: `write` fills a free one and queues
// it, `freeBlocks` takes the played ones back. Both kinds of device share this path and differ
// only in how they are opened and in who pulls the mix.
class OpenAlOutput : public LoopbackOutput {
public:
  ~OpenAlOutput() override { close(); }

  const char* name() const override { return loopback_ ? "OpenAL loopback" : "OpenAL"; }
  bool realTime() const override { return true; }

  bool open(bool loopback, std::string* why) {
    loopback_ = loopback;
    if (loopback) {
      if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return fail(why, "OpenAL has no loopback device");
      device_ = alcLoopbackOpenDeviceSOFT(nullptr);
      if (device_ == nullptr) return fail(why, "OpenAL made no loopback device");
      // Checked before the context is made, since a loopback context is created with exactly this
      // format.
      if (!alcIsRenderFormatSupportedSOFT(device_, kOutputRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        return fail(why, "the loopback device renders no 48 kHz stereo float");
      }
      const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                   ALC_FREQUENCY, kOutputRate, 0};
      context_ = alcCreateContext(device_, attributes);
    } else {
      device_ = alcOpenDevice(nullptr);
      if (device_ == nullptr) return fail(why, "no audio output device");
      // The rate is only a request to a real device. If it runs at another one, OpenAL resamples,
      // because each buffer carries its own rate.
      const ALCint attributes[] = {ALC_FREQUENCY, kOutputRate, 0};
      context_ = alcCreateContext(device_, attributes);
    }
    if (context_ == nullptr || alcMakeContextCurrent(context_) != ALC_TRUE) return fail(why, "OpenAL made no context");
    // Clears any older error, so that the check below speaks only for the two calls that follow.
    alGetError();
    alGenSources(1, &source_);
    alGenBuffers(kQueueBuffers, buffers_);
    if (alGetError() != AL_NO_ERROR) return fail(why, "OpenAL made no source");
    // The mix is already stereo: its channels go to the device's as they are.
    if (alIsExtensionPresent("AL_SOFT_direct_channels")) alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    // `buffers_` keeps every name for `close` to delete, while `free_` holds just those not
    // queued.
    for (int32_t i = 0; i < kQueueBuffers; ++i) free_[i] = buffers_[i];
    freeCount_ = kQueueBuffers;
    made_ = true;
    return true;
  }

  int32_t freeBlocks() override {
    if (!made_) return 0;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // The bound on `freeCount_` keeps `free_` from being written past its end, whatever count the
    // source reports.
    while (processed-- > 0 && freeCount_ < kQueueBuffers) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source_, 1, &b);
      free_[freeCount_++] = b;
    }
    return freeCount_;
  }

  void write(const int16_t* frames, int32_t count) override {
    // With no free buffer the block is dropped, not waited for. Only `freeBlocks` refills the
    // list, so a caller has to ask it between writes: without that, the thirteenth block and those
    // after it are lost.
    if (!made_ || freeCount_ == 0) return;
    const ALuint b = free_[--freeCount_];
    // A stereo 16-bit frame is 4 bytes, so a mixer block of 256 frames is 1024 bytes.
    alBufferData(b, AL_FORMAT_STEREO16, frames, count * 4, kOutputRate);
    alSourceQueueBuffers(source_, 1, &b);
    // At the start, and again after the queue ran dry, the source plays once it holds blocks.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);
  }

  // On the loopback device time passes only here: queued buffers count as played, and come back
  // through `freeBlocks`, once enough frames have been pulled. When it returns false, `frames` is
  // left untouched.
  bool render(float* frames, int32_t count) override {
    if (!made_ || !loopback_) return false;
    alcRenderSamplesSOFT(device_, frames, count);
    return true;
  }

private:
  // Closes whatever `open` had made so far, so a failed open leaves no device or context behind.
  bool fail(std::string* why, const char* text) {
    if (why != nullptr) *why = text;
    close();
    return false;
  }

  // Takes things down in the reverse order of `open`; each step checks and resets its own state,
  // so a second call, as from the destructor after a failed open, does nothing.
  void close() {
    if (made_) {
      alSourceStop(source_);
      // A buffer still attached to a source cannot be deleted, so the queue is let go first.
      alSourcei(source_, AL_BUFFER, 0);
      alDeleteSources(1, &source_);
      alDeleteBuffers(kQueueBuffers, buffers_);
      made_ = false;
    }
    if (context_ != nullptr) {
      // A context must not be current when it is destroyed; one that belongs to somebody else is
      // left current.
      if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context_);
      context_ = nullptr;
    }
    if (device_ != nullptr) {
      alcCloseDevice(device_);
      device_ = nullptr;
    }
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  ALuint source_ = 0;
  ALuint buffers_[kQueueBuffers] = {};
  // A stack: the first `freeCount_` entries are the free buffers.
  ALuint free_[kQueueBuffers] = {};
  int32_t freeCount_ = 0;
  // True only while the source and buffers exist; the calls that use them are skipped otherwise.
  bool made_ = false;
  bool loopback_ = false;
};

// Without a sound card or a sound server OpenAL's backends only print their failures: such a
// machine is told from its files, and OpenAL is not asked. A user who names OpenAL's drivers
// (ALSOFT_DRIVERS) is always asked for them.
bool mayHaveDevice() {
  struct stat st {};
  if (std::getenv("ALSOFT_DRIVERS") != nullptr || std::getenv("PULSE_SERVER") != nullptr) return true;
  if (::stat("/dev/snd", &st) == 0) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr) {
    for (const char* socket : {"/pulse/native", "/pipewire-0"}) {
      if (::stat((std::string(runtime) + socket).c_str(), &st) == 0) return true;
    }
  }
  return false;
}

class WavOutput : public SoundOutput {
public:
  ~WavOutput() override { finish(); }
  const char* name() const override { return "WAV file"; }
  bool realTime() const override { return false; }

  bool open(const std::string& path, std::string* why) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
      if (why != nullptr) *why = "cannot write " + path + ": " + std::strerror(errno);
      return false;
    }
    uint8_t header[kWavHeaderSize];
    wavHeader(header, 0, kOutputRate);
    // Holds the header's 44 bytes with zero lengths, so that samples can follow at once;
    // `rewriteHeader` fills in the real lengths later.
    std::fwrite(header, 1, sizeof header, file_);
    return true;
  }

  void write(const int16_t* frames, int32_t count) override {
    if (file_ == nullptr) return;
    // The samples little-endian, as the file wants them, a block at a time.
    uint8_t bytes[4 * kMixBlockFrames];
    // The last piece may be shorter: 600 frames go out as 256, 256 and 88.
    for (int32_t at = 0; at < count; at += kMixBlockFrames) {
      const int32_t n = std::min(count - at, kMixBlockFrames);
      for (int32_t i = 0; i < 2 * n; ++i) {
        // Unsigned, so that the shift below yields the plain high byte: -2 is 0xFFFE and is stored
        // as FE FF.
        const uint16_t s = static_cast<uint16_t>(frames[2 * at + i]);
        bytes[2 * i] = static_cast<uint8_t>(s);
        bytes[2 * i + 1] = static_cast<uint8_t>(s >> 8);
      }
      std::fwrite(bytes, 1, static_cast<size_t>(4 * n), file_);
    }
    frames_ += static_cast<uint32_t>(count);
    // The header's lengths are kept about right every second, for a program that is killed.
    if (frames_ - lastHeader_ >= static_cast<uint32_t>(kOutputRate)) rewriteHeader();
  }

  // May be called more than once: the null file makes later calls, the destructor's among them,
  // and later writes do nothing.
  void finish() override {
    if (file_ == nullptr) return;
    rewriteHeader();
    std::fclose(file_);
    file_ = nullptr;
  }

private:
  void rewriteHeader() {
    uint8_t header[kWavHeaderSize];
    wavHeader(header, frames_, kOutputRate);
    // The position is put back after the header is written, or the next samples would overwrite
    // the first ones.
    const long at = std::ftell(file_);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof header, file_);
    std::fseek(file_, at, SEEK_SET);
    // Hands the samples and header to the system, so they outlast a killed process.
    std::fflush(file_);
    lastHeader_ = frames_;
  }

  FILE* file_ = nullptr;
  uint32_t frames_ = 0;
  uint32_t lastHeader_ = 0;
};

// Low byte first whatever the machine's own order: 192036 (0x2EE24) becomes 24 EE 02 00.
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

void wavHeader(uint8_t* h, uint32_t frames, uint32_t rate) {
  const uint32_t data = frames * 4;
  std::memcpy(h, "RIFF", 4);
  // The RIFF length counts all that follows its own field: the 44 header bytes less 8, plus the
  // samples. One second at 48000 Hz has 192000 bytes of data, giving 192036.
  put32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  h[20] = 1;  // PCM
  h[21] = 0;
  h[22] = 2;  // channels
  h[23] = 0;
  put32(h + 24, rate);
  put32(h + 28, rate * 4);
  h[32] = 4;  // bytes per frame
  h[33] = 0;
  h[34] = 16;  // bits per sample
  h[35] = 0;
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, data);
}

std::unique_ptr<SoundOutput> openOpenAlDevice(std::string* why) {
  if (!mayHaveDevice()) {
    if (why != nullptr) *why = "no audio output device";
    return nullptr;
  }
  auto out = std::make_unique<OpenAlOutput>();
  if (!out->open(false, why)) return nullptr;
  return out;
}

std::unique_ptr<LoopbackOutput> openOpenAlLoopback(std::string* why) {
  // No check of `mayHaveDevice` here, as the loopback device needs no sound hardware.
  auto out = std::make_unique<OpenAlOutput>();
  if (!out->open(true, why)) return nullptr;
  return out;
}

std::unique_ptr<SoundOutput> openWavFile(const std::string& path, std::string* why) {
  auto out = std::make_unique<WavOutput>();
  if (!out->open(path, why)) return nullptr;
  return out;
}

void MemoryOutput::write(const int16_t* frames, int32_t count) { frames_.insert(frames_.end(), frames, frames + 2 * count); }

std::vector<int16_t> MemoryOutput::take() {
  std::vector<int16_t> out;
  // The swap leaves `frames_` empty, so each call returns just what was written since the one
  // before.
  out.swap(frames_);
  return out;
}

}  // namespace media::detail
