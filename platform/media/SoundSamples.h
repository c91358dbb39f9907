// The sound kit's sample container: one mono block of samples, as the kit's cue-sheet images,
// archives and movie sound tracks carry it, and the kit's 4-bit ADPCM.
//
// A stored block (all little-endian; every field is checked before the data is touched):
//   0  2  codec: 0 16-bit PCM, 1 4-bit ADPCM (below)
//   2  2  channels, 1
//   4  4  sampling rate in hertz (kMinSampleRate to kMaxSampleRate)
//   8  4  frame count (1 to kMaxSampleFrames)
//   12 4  loop start frame: the block loops from here to its end when bit 0 of the flags is set
//   16 4  flags: bit 0 loops; the other bits are 0
//   20 4  data bytes: exactly what the codec needs for the frame count (sampleDataBytes)
//   24    the data
//
// 16-bit PCM: each frame a signed 16-bit sample.
// ADPCM: chunks of kAdpcmChunkFrames frames (the last one shorter), each a 4-byte header (the
// first sample as signed 16 bits, the step index 0 to 88, a 0 byte) and then one 4-bit code per
// further frame, two to a byte, the low nibble first. A code's bit 3 is the sign, bits 0 to 2
// scale the step; the step follows the usual table of 89 steps. Every chunk decodes on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace media {

enum class SampleCodec : uint16_t {
  kPcm16 = 0,
  kAdpcm4 = 1,
};

constexpr uint32_t kMinSampleRate = 4000;
constexpr uint32_t kMaxSampleRate = 96000;
constexpr uint32_t kMaxSampleFrames = 1u << 24;
constexpr uint32_t kSampleHeaderSize = 24;
constexpr uint32_t kAdpcmChunkFrames = 1024;

// A block as the writers give it and the reader returns it: the samples as 16-bit values
// whatever the stored codec.
struct SampleBlock {
  SampleCodec codec = SampleCodec::kAdpcm4;
  uint32_t rate = 22050;
  std::vector<int16_t> pcm{};
  bool loops = false;
  uint32_t loopStart = 0;
};

// The data bytes a codec stores for a frame count.
uint64_t sampleDataBytes(SampleCodec codec, uint64_t frames);

// Appends the stored form of a block; false (nothing appended) for a block the reader would
// refuse (no samples, a rate or loop start out of range).
bool appendSampleBlock(std::vector<uint8_t>& out, const SampleBlock& block);

// Reads one stored block at *at of bytes[0..size) and moves *at past it. False, with *at and
// *out unchanged, for anything short, out of range or inconsistent.
bool readSampleBlock(const uint8_t* bytes, size_t size, size_t* at, SampleBlock* out);

std::vector<uint8_t> encodeAdpcm(const int16_t* pcm, size_t frames);
// Decodes frames samples of data (exactly sampleDataBytes(kAdpcm4, frames) bytes); false for
// a step index out of range.
bool decodeAdpcm(const uint8_t* data, size_t frames, int16_t* out);

}  // namespace media
