// The sound kit's sample blocks: their stored form and the 4-bit ADPCM codec.
#include "platform/media/SoundSamples.h"

#include <algorithm>
#include <cstdlib>

namespace media {

namespace {

// Step sizes, each roughly a tenth larger than the one before, looked up by a step index that must
// stay within 0 to 88. Nothing checks the index at the lookup: applyCode clamps it after each
// code, and decodeAdpcm refuses a chunk header above 88.
constexpr int16_t kSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
};
// Indexed by a code's low three bits. Codes 0 to 3 lower the step index by one and codes 4 to 7
// raise it by 2 to 8, so the step grows fast on a jump and shrinks slowly afterwards.
constexpr int8_t kIndexMove[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t get16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }

uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// One code applied to the predictor and step index: the decoder's step, which the encoder
// follows exactly so that both stay in step.
void applyCode(int32_t code, int32_t* predictor, int32_t* index) {
  // The step is read before the index moves. From predictor 0 and index 0, code 7 uses step 7: 0 +
  // 7 + 3 + 1 = 11 becomes the predictor, and the index moves to 8, where the step is 16.
  const int32_t step = kSteps[*index];
  int32_t diff = step >> 3;
  if (code & 4) diff += step;
  if (code & 2) diff += step >> 1;
  if (code & 1) diff += step >> 2;
  *predictor = std::clamp(*predictor + ((code & 8) != 0 ? -diff : diff), -32768, 32767);
  *index = std::clamp(*index + kIndexMove[code & 7], 0, 88);
}

// Mirrors the limits readSampleBlock applies, so that a block which passes here can be read back.
// A loop start counts only when the block loops.
bool blockIsValid(const SampleBlock& b) {
  return !b.pcm.empty() && b.pcm.size() <= kMaxSampleFrames && b.rate >= kMinSampleRate && b.rate <= kMaxSampleRate &&
         (b.codec == SampleCodec::kPcm16 || b.codec == SampleCodec::kAdpcm4) &&
         (!b.loops || b.loopStart < b.pcm.size());
}

}  // namespace

uint64_t sampleDataBytes(SampleCodec codec, uint64_t frames) {
  if (codec == SampleCodec::kPcm16) return 2 * frames;
  const uint64_t whole = frames / kAdpcmChunkFrames;
  const uint64_t rest = frames % kAdpcmChunkFrames;
  // A whole chunk has 1023 codes after its header sample, which round up to 512 bytes, so it takes
  // 516. For 1029 frames the rest is 5: 4 header bytes and 2 bytes for four codes, 522 in all.
  uint64_t bytes = whole * (4 + (kAdpcmChunkFrames - 1 + 1) / 2);
  if (rest > 0) bytes += 4 + rest / 2;  // the rest's first frame is in its header
  return bytes;
}

std::vector<uint8_t> encodeAdpcm(const int16_t* pcm, size_t frames) {
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(sampleDataBytes(SampleCodec::kAdpcm4, frames)));
  int32_t index = 0;
  for (size_t chunk = 0; chunk < frames; chunk += kAdpcmChunkFrames) {
    const size_t n = std::min<size_t>(kAdpcmChunkFrames, frames - chunk);
    const int16_t* in = pcm + chunk;
    // Starting from the exact sample keeps the coding error of one chunk out of the next.
    int32_t predictor = in[0];
    // The chunk's step index: the one the previous chunk ended on, so a steady signal keeps it.
    put16(out, static_cast<uint16_t>(predictor));
    out.push_back(static_cast<uint8_t>(index));
    out.push_back(0);
    uint8_t pending = 0;
    bool low = true;
    for (size_t i = 1; i < n; ++i) {
      // The difference is taken from the value the decoder will have reached, not from the
      // previous input sample, so rounding errors are corrected by later codes instead of adding
      // up.
      int32_t diff = in[i] - predictor;
      int32_t best = 0;
      if (diff < 0) {
        best = 8;
        diff = -diff;
      }
      int32_t step = kSteps[index];
      // Takes the step, its half and its quarter in turn wherever they still fit. At index 0 a
      // difference of 10 takes 7, then 3, and leaves 0: code 6, which applyCode turns back into
      // 10.
      for (int32_t bit = 4; bit > 0; bit >>= 1) {
        if (diff >= step) {
          best |= bit;
          diff -= step;
        }
        step >>= 1;
      }
      applyCode(best, &predictor, &index);
      if (low) {
        pending = static_cast<uint8_t>(best);
      } else {
        out.push_back(static_cast<uint8_t>(pending | best << 4));
      }
      low = !low;
    }
    // An odd number of codes leaves one nibble waiting. It goes out with a zero high nibble, so
    // the next header starts on a byte; a full chunk, with 1023 codes, ends this way.
    if (!low) out.push_back(pending);
  }
  return out;
}

// Has no size to check data against, so the caller must have made sure of it, as readSampleBlock
// does. When a later chunk's header is refused, the chunks before it are already in out.
bool decodeAdpcm(const uint8_t* data, size_t frames, int16_t* out) {
  for (size_t chunk = 0; chunk < frames; chunk += kAdpcmChunkFrames) {
    const size_t n = std::min<size_t>(kAdpcmChunkFrames, frames - chunk);
    int32_t predictor = static_cast<int16_t>(get16(data));
    int32_t index = data[2];
    if (index > 88 || data[3] != 0) return false;
    data += 4;
    out[chunk] = static_cast<int16_t>(predictor);
    for (size_t i = 1; i < n; ++i) {
      const uint8_t byte = data[(i - 1) / 2];
      const int32_t code = (i - 1) % 2 == 0 ? byte & 0x0F : byte >> 4;
      applyCode(code, &predictor, &index);
      out[chunk + i] = static_cast<int16_t>(predictor);
    }
    // Equals the codes' bytes rounded up: 512 for 1024 frames, 2 for 5 frames, 0 for a single
    // frame.
    data += n / 2;
  }
  return true;
}

bool appendSampleBlock(std::vector<uint8_t>& out, const SampleBlock& block) {
  if (!blockIsValid(block)) return false;
  const uint32_t frames = static_cast<uint32_t>(block.pcm.size());
  put16(out, static_cast<uint16_t>(block.codec));
  put16(out, 1);
  put32(out, block.rate);
  put32(out, frames);
  // The reader refuses a loop start other than 0 on a block that does not loop, so a leftover
  // value is not written.
  put32(out, block.loops ? block.loopStart : 0);
  put32(out, block.loops ? 1 : 0);
  put32(out, static_cast<uint32_t>(sampleDataBytes(block.codec, frames)));
  if (block.codec == SampleCodec::kPcm16) {
    for (int16_t s : block.pcm) put16(out, static_cast<uint16_t>(s));
  } else {
    const std::vector<uint8_t> data = encodeAdpcm(block.pcm.data(), frames);
    out.insert(out.end(), data.begin(), data.end());
  }
  return true;
}

bool readSampleBlock(const uint8_t* bytes, size_t size, size_t* at, SampleBlock* out) {
  // The test of *at against size comes before the subtraction, which would otherwise wrap around
  // to a huge value.
  if (bytes == nullptr || at == nullptr || *at > size || size - *at < kSampleHeaderSize) return false;
  const uint8_t* h = bytes + *at;
  const uint32_t codec = get16(h);
  const uint32_t channels = get16(h + 2);
  const uint32_t rate = get32(h + 4);
  const uint32_t frames = get32(h + 8);
  const uint32_t loopStart = get32(h + 12);
  const uint32_t flags = get32(h + 16);
  const uint32_t dataBytes = get32(h + 20);
  if (codec > 1 || channels != 1 || rate < kMinSampleRate || rate > kMaxSampleRate) return false;
  if (frames < 1 || frames > kMaxSampleFrames || (flags & ~1u) != 0) return false;
  const bool loops = (flags & 1u) != 0;
  if ((loops && loopStart >= frames) || (!loops && loopStart != 0)) return false;
  const SampleCodec c = static_cast<SampleCodec>(codec);
  if (dataBytes != sampleDataBytes(c, frames)) return false;
  if (size - *at - kSampleHeaderSize < dataBytes) return false;
  const uint8_t* data = h + kSampleHeaderSize;
  // Decoding goes into a local block, and *at and *out are set only after it succeeds; that is
  // what leaves both unchanged on failure.
  SampleBlock b;
  b.codec = c;
  b.rate = rate;
  b.loops = loops;
  b.loopStart = loopStart;
  b.pcm.resize(frames);
  if (c == SampleCodec::kPcm16) {
    for (uint32_t i = 0; i < frames; ++i) b.pcm[i] = static_cast<int16_t>(get16(data + 2 * static_cast<size_t>(i)));
  } else if (!decodeAdpcm(data, frames, b.pcm.data())) {
    return false;
  }
  *at += kSampleHeaderSize + dataBytes;
  if (out != nullptr) *out = std::move(b);
  return true;
}

}  // namespace media
