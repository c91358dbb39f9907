// The sound kit's own formats: cue-sheet images, AFS archives and ".sfd" movie headers, their
// writers (for the data tree's generator) and their readers (the kit's only view of them).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/SoundKit.h"

namespace media {

namespace {

// Lowest byte first, whatever the machine's own order: 0x12345678 is written as 78 56 34 12.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Starts a record with its four magic bytes, one byte at a time: GCC 12 at -O3 takes an
// initializer-list insert into an empty vector for an overflow of a zero-sized region.
std::vector<uint8_t> withMagic(const char* magic) {
  std::vector<uint8_t> out;
  out.reserve(32);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(magic[i]));
  return out;
}

// Each byte is widened to uint32_t before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit. Reading by bytes also needs no alignment.
uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The caller must have made sure that four bytes are there.
bool hasMagic(const uint8_t* p, const char* magic) { return std::memcmp(p, magic, 4) == 0; }

}  // namespace

namespace {

void putFloat(std::vector<uint8_t>& out, float f) {
  uint32_t w = 0;
  // Copies the bit pattern, so getFloat gives back exactly the same value, and without reading a
  // float through an integer pointer.
  std::memcpy(&w, &f, 4);
  put32(out, w);
}

float getFloat(const uint8_t* p) {
  const uint32_t w = get32(p);
  float f = 0.0f;
  std::memcpy(&f, &w, 4);
  return f;
}

bool inRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// The length of a block in milliseconds, rounded up.
uint32_t blockMs(const SampleBlock& b) {
  // The product is taken in 64 bits, as samples * 1000 can pass 32. At 44100, one sample gives
  // 45099 / 44100 = 1 ms and 44100 samples give exactly 1000. The rate must not be zero.
  return static_cast<uint32_t>((static_cast<uint64_t>(b.pcm.size()) * 1000 + b.rate - 1) / b.rate);
}

// What a cue of samples lasts: 0 when a layer loops (it sounds until stopped), else its longest
// layer.
uint32_t sampledCueMs(const KitCue& c) {
  uint32_t ms = 0;
  for (const KitPart& p : c.partData) {
    for (const KitLayer& l : p.layers) {
      // One looping layer settles the whole cue, whatever the other layers last.
      if (l.sample.loops) return 0;
      ms = std::max(ms, blockMs(l.sample));
    }
  }
  return ms;
}

// Used by both the writer and the reader, so an image that is written passes the same part checks
// when it is read. NaN and infinity are refused.
bool partIsValid(const KitPart& p) {
  if (p.layers.size() > kMaxLayers || !std::isfinite(p.followOffset) || p.followOffset < 0.0f) return false;
  for (const KitLayer& l : p.layers) {
    if (!inRange(l.control, 0.0f, 1000.0f) || !inRange(l.gain, 0.0f, kMaxLayerGain)) return false;
    // A layer whose pitch follows the control is recorded at a control the mapping can divide by.
    if (p.follow && !(l.control + p.followOffset > 0.0f)) return false;
  }
  return true;
}

}  // namespace

// Lays out the header, one record per cue, then the parts of the cues in the same order. No
// offsets are stored, so the reader depends on that order. An invalid part or sample block gives
// an empty vector.
std::vector<uint8_t> makeCueSheetImage(const std::vector<KitCue>& cues) {
  std::vector<uint8_t> out = withMagic("NACS");
  const uint32_t count = static_cast<uint32_t>(cues.size());
  put32(out, kCueSheetVersion);
  put32(out, 0);  // the length, filled in below
  put32(out, count);
  for (const KitCue& c : cues) {
    const bool sampled = !c.partData.empty();
    put32(out, c.id);
    put32(out, sampled ? static_cast<uint32_t>(c.partData.size()) : c.parts);
    // For a sampled cue the part count and the length come from its data; the caller's parts and
    // durationMs are ignored.
    put32(out, sampled ? sampledCueMs(c) : c.durationMs);
  }
  for (const KitCue& c : cues) {
    if (c.partData.empty()) {
      // A cue without samples still writes a record for each part, with no layers, because the
      // reader expects as many records as the cue's part count.
      for (uint32_t p = 0; p < c.parts; ++p) {
        put32(out, 0);
        put32(out, 0);
        putFloat(out, 0.0f);
      }
      continue;
    }
    for (const KitPart& p : c.partData) {
      if (!partIsValid(p)) return {};
      put32(out, static_cast<uint32_t>(p.layers.size()));
      put32(out, p.follow ? 1u : 0u);
      putFloat(out, p.followOffset);
      for (const KitLayer& l : p.layers) {
        putFloat(out, l.control);
        putFloat(out, l.gain);
        if (!appendSampleBlock(out, l.sample)) return {};
      }
    }
  }
  const uint32_t length = static_cast<uint32_t>(out.size());
  // The length sits at byte 8, after the magic and the version, and can be filled in only now that
  // the blocks are written.
  for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<uint8_t>(length >> (8 * i));
  return out;
}

std::vector<uint8_t> makeArchive(const std::vector<uint32_t>& durationsMs) {
  std::vector<ArchiveEntry> entries(durationsMs.size());
  for (size_t i = 0; i < durationsMs.size(); ++i) entries[i].durationMs = durationsMs[i];
  return makeArchiveOf(entries);
}

// The table of all entries comes first, then the blocks of the sampled ones in the same order. As
// no offsets are stored, a reader finds a block by reading those before it.
std::vector<uint8_t> makeArchiveOf(const std::vector<ArchiveEntry>& entries) {
  std::vector<uint8_t> out = withMagic("NAFS");
  put32(out, kArchiveVersion);
  put32(out, static_cast<uint32_t>(entries.size()));
  put32(out, 0);  // the length, filled in below
  for (const ArchiveEntry& e : entries) {
    // A sampled entry's length is computed from its block, because parseArchiveOf refuses one that
    // differs.
    put32(out, e.sampled ? blockMs(e.sample) : e.durationMs);
    put32(out, e.sampled ? 1u : 0u);
  }
  for (const ArchiveEntry& e : entries) {
    if (e.sampled && !appendSampleBlock(out, e.sample)) return {};
  }
  const uint32_t length = static_cast<uint32_t>(out.size());
  // Here the length is at byte 12, after the count; in a cue sheet it comes before the count.
  for (int i = 0; i < 4; ++i) out[12 + i] = static_cast<uint8_t>(length >> (8 * i));
  return out;
}

std::vector<uint8_t> makeMovie(uint32_t width, uint32_t height, uint32_t frames, uint32_t ratePer100s,
                               const SampleBlock* track) {
  std::vector<uint8_t> out = withMagic("NSFD");
  put32(out, kMovieVersion);
  put32(out, width);
  put32(out, height);
  put32(out, frames);
  put32(out, ratePer100s);
  if (track != nullptr) {
    for (char c : {'N', 'S', 'T', 'K'}) out.push_back(static_cast<uint8_t>(c));
    if (!appendSampleBlock(out, *track)) return {};
  }
  return out;
}

// Fills a local vector and moves it out at the end, so *cues is untouched on failure. A null cues
// just checks the image.
bool parseCueSheetImage(const uint8_t* bytes, size_t size, std::vector<KitCue>* cues) {
  if (bytes == nullptr || size < kCueSheetHeaderSize) return false;
  if (!hasMagic(bytes, "NACS") || get32(bytes + 4) != kCueSheetVersion) return false;
  const uint32_t length = get32(bytes + 8);
  const uint32_t count = get32(bytes + 12);
  // The count is bounded before anything is allocated for it. The buffer may be longer than the
  // image, whereas an archive must fill its buffer exactly.
  if (count > kMaxCues || length > size) return false;
  const uint64_t table = kCueSheetHeaderSize + static_cast<uint64_t>(kCueRecordSize) * count;
  // The sum is taken in 64 bits so that it cannot wrap. This test also refuses a length shorter
  // than the header.
  if (table > length) return false;
  std::vector<KitCue> read(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = bytes + kCueSheetHeaderSize + static_cast<size_t>(kCueRecordSize) * i;
    read[i].id = get32(r);
    read[i].parts = get32(r + 4);
    read[i].durationMs = get32(r + 8);
    if (read[i].parts > kMaxIcsParts) return false;
  }
  // The parts follow, cue by cue; only the image's own length is read.
  size_t at = static_cast<size_t>(table);
  for (KitCue& c : read) {
    std::vector<KitPart> parts(c.parts);
    bool sampled = false;
    for (KitPart& p : parts) {
      // at must not pass length, or the unsigned subtraction would wrap and let the test through.
      // It starts at most at length and moves over a record only after such a test.
      if (length - at < kPartRecordSize) return false;
      const uint32_t layers = get32(bytes + at);
      const uint32_t flags = get32(bytes + at + 4);
      p.followOffset = getFloat(bytes + at + 8);
      p.follow = (flags & 1u) != 0;
      at += kPartRecordSize;
      // Unknown flag bits are refused, not ignored.
      if (layers > kMaxLayers || (flags & ~1u) != 0) return false;
      p.layers.resize(layers);
      for (KitLayer& l : p.layers) {
        if (length - at < kLayerRecordSize) return false;
        l.control = getFloat(bytes + at);
        l.gain = getFloat(bytes + at + 4);
        at += kLayerRecordSize;
        if (!readSampleBlock(bytes, length, &at, &l.sample)) return false;
      }
      if (!partIsValid(p)) return false;
      sampled = sampled || layers > 0;
    }
    // Parts are kept when at least one has a layer, and then all of them, so that their positions
    // hold. Otherwise partData stays empty and the count in c.parts is enough.
    if (sampled) c.partData = std::move(parts);
  }
  // Bytes left over between the last part and the stated length make the image invalid.
  if (at != length) return false;
  if (cues != nullptr) *cues = std::move(read);
  return true;
}

bool parseArchiveOf(const uint8_t* bytes, size_t size, std::vector<ArchiveEntry>* entries) {
  if (bytes == nullptr || size < kArchiveHeaderSize) return false;
  if (!hasMagic(bytes, "NAFS") || get32(bytes + 4) != kArchiveVersion) return false;
  const uint32_t count = get32(bytes + 8);
  if (count > kMaxArchiveEntries || get32(bytes + 12) != size) return false;
  const uint64_t table = kArchiveHeaderSize + static_cast<uint64_t>(kArchiveEntrySize) * count;
  if (table > size) return false;
  std::vector<ArchiveEntry> read(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = bytes + kArchiveHeaderSize + static_cast<size_t>(kArchiveEntrySize) * i;
    read[i].durationMs = get32(r);
    const uint32_t flags = get32(r + 4);
    if ((flags & ~1u) != 0) return false;
    read[i].sampled = (flags & 1u) != 0;
  }
  size_t at = static_cast<size_t>(table);
  for (ArchiveEntry& e : read) {
    if (!e.sampled) continue;
    if (!readSampleBlock(bytes, size, &at, &e.sample)) return false;
    // The stored length is the samples' own.
    if (e.durationMs != blockMs(e.sample)) return false;
  }
  // The blocks must end exactly at the end of the file, so missing and surplus data both fail.
  if (at != size) return false;
  if (entries != nullptr) *entries = std::move(read);
  return true;
}

// Applies the full check of parseArchiveOf, sample blocks included, and then keeps just the
// lengths.
bool parseArchive(const uint8_t* bytes, size_t size, std::vector<uint32_t>* durationsMs) {
  std::vector<ArchiveEntry> entries;
  if (!parseArchiveOf(bytes, size, &entries)) return false;
  if (durationsMs != nullptr) {
    durationsMs->clear();
    for (const ArchiveEntry& e : entries) durationsMs->push_back(e.durationMs);
  }
  return true;
}

// A movie without a track is a success with *present false and *track untouched, so callers must
// look at present and not just at the result. Of the header only the size is tested here;
// parseMovieHeader checks its contents.
bool parseMovieTrack(const uint8_t* bytes, size_t size, SampleBlock* track, bool* present) {
  if (present != nullptr) *present = false;
  if (bytes == nullptr || size < kMovieHeaderSize) return false;
  if (size == kMovieHeaderSize) return true;
  if (size - kMovieHeaderSize < 4 || !hasMagic(bytes + kMovieHeaderSize, "NSTK")) return false;
  size_t at = kMovieHeaderSize + 4;
  SampleBlock b;
  if (!readSampleBlock(bytes, size, &at, &b) || at != size) return false;
  if (track != nullptr) *track = std::move(b);
  if (present != nullptr) *present = true;
  return true;
}

bool parseMovieHeader(const uint8_t* bytes, size_t size, MovieHeader* header) {
  if (bytes == nullptr || size < kMovieHeaderSize) return false;
  if (!hasMagic(bytes, "NSFD") || get32(bytes + 4) != kMovieVersion) return false;
  MovieHeader h;
  h.width = get32(bytes + 8);
  h.height = get32(bytes + 12);
  h.frames = get32(bytes + 16);
  h.ratePer100s = get32(bytes + 20);
  // Sides must be even and at least 2: 2 and 640 have a valid form, 3 and 0 are refused.
  const auto side = [](uint32_t v) { return v >= 2 && v <= kMaxMovieSide && v % 2 == 0; };
  if (!side(h.width) || !side(h.height) || h.frames < 1 || h.ratePer100s < 1) return false;
  if (header != nullptr) *header = h;
  return true;
}

// The cast keeps the low eight bits, so the pattern wraps: frame 1, x 200, y 60 gives 264, stored
// as 8.
uint8_t moviePatternY(int32_t frame, int32_t x, int32_t y) { return static_cast<uint8_t>(x + y + 4 * frame); }
uint8_t moviePatternCb(int32_t frame, int32_t x, int32_t y) {
  (void)y;
  return static_cast<uint8_t>(2 * x + frame);
}
uint8_t moviePatternCr(int32_t frame, int32_t x, int32_t y) {
  (void)frame;
  (void)x;
  // Depends on y alone, so this plane is the same in every frame; y 64 gives 256, which wraps to
  // 0.
  return static_cast<uint8_t>(2 * y + 128);
}

}  // namespace media
