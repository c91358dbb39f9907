// Private to the media kit: where the mixer's blocks go. An output takes stereo 16-bit frames
// at the mixer's rate. A real-time output (a sound device) takes blocks as it plays them; a
// clocked one (a WAV file, the tests' memory) takes what the kit's audio clock has passed, so
// that what it holds follows the game's frames exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace media::detail {

class SoundOutput {
public:
  virtual ~SoundOutput() = default;
  virtual const char* name() const = 0;
  virtual bool realTime() const = 0;
  // Blocks a real-time output can take now.
  virtual int32_t freeBlocks() { return 0; }
  // frames interleaved stereo frames.
  virtual void write(const int16_t* frames, int32_t count) = 0;
  // Ends the output (a file's header is completed).
  virtual void finish() {}
};

// The system's default sound device through OpenAL Soft: one streaming source fed with the
// mixer's blocks. Null, with why set, when there is no device.
std::unique_ptr<SoundOutput> openOpenAlDevice(std::string* why);

// OpenAL Soft's loopback device: the same streaming source, whose mix the caller pulls with
// render (stereo float frames at the mixer's rate). For tests.
class LoopbackOutput : public SoundOutput {
public:
  virtual bool render(float* frames, int32_t count) = 0;
};
std::unique_ptr<LoopbackOutput> openOpenAlLoopback(std::string* why);

// A 16-bit stereo WAV file at the mixer's rate, written as the kit's clock passes.
std::unique_ptr<SoundOutput> openWavFile(const std::string& path, std::string* why);

// The frames in memory, for tests.
class MemoryOutput : public SoundOutput {
public:
  const char* name() const override { return "memory"; }
  bool realTime() const override { return false; }
  void write(const int16_t* frames, int32_t count) override;
  std::vector<int16_t> take();

private:
  std::vector<int16_t> frames_;
};

// Opens the kit's output on the given one (ADXLINUX_SetupSound does with the one VANTOR_AUDIO
// asks for; tests with theirs); false when one is open already.
bool installOutput(std::unique_ptr<SoundOutput> output);

// The WAV header of frames stereo 16-bit frames at rate.
void wavHeader(uint8_t* header, uint32_t frames, uint32_t rate);
constexpr uint32_t kWavHeaderSize = 44;

}  // namespace media::detail
