// The sound kit's own formats: cue-sheet images, AFS archives and ".sfd" movie headers, their
// writers (for the data tree's generator) and their readers (the kit's only view of them).
#include <cstring>

#include "platform/media/SoundKit.h"

namespace media {

namespace {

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

uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool hasMagic(const uint8_t* p, const char* magic) { return std::memcmp(p, magic, 4) == 0; }

}  // namespace

std::vector<uint8_t> makeCueSheetImage(const std::vector<KitCue>& cues) {
  std::vector<uint8_t> out = withMagic("NACS");
  const uint32_t count = static_cast<uint32_t>(cues.size());
  put32(out, kCueSheetVersion);
  put32(out, kCueSheetHeaderSize + kCueRecordSize * count);
  put32(out, count);
  for (const KitCue& c : cues) {
    put32(out, c.id);
    put32(out, c.parts);
    put32(out, c.durationMs);
  }
  return out;
}

std::vector<uint8_t> makeArchive(const std::vector<uint32_t>& durationsMs) {
  std::vector<uint8_t> out = withMagic("NAFS");
  put32(out, kArchiveVersion);
  put32(out, static_cast<uint32_t>(durationsMs.size()));
  for (uint32_t d : durationsMs) put32(out, d);
  return out;
}

std::vector<uint8_t> makeMovie(uint32_t width, uint32_t height, uint32_t frames, uint32_t ratePer100s) {
  std::vector<uint8_t> out = withMagic("NSFD");
  put32(out, kMovieVersion);
  put32(out, width);
  put32(out, height);
  put32(out, frames);
  put32(out, ratePer100s);
  return out;
}

bool parseCueSheetImage(const uint8_t* bytes, size_t size, std::vector<KitCue>* cues) {
  if (bytes == nullptr || size < kCueSheetHeaderSize) return false;
  if (!hasMagic(bytes, "NACS") || get32(bytes + 4) != kCueSheetVersion) return false;
  const uint32_t length = get32(bytes + 8);
  const uint32_t count = get32(bytes + 12);
  if (count > kMaxCues) return false;
  const uint64_t need = kCueSheetHeaderSize + static_cast<uint64_t>(kCueRecordSize) * count;
  if (length != need || need > size) return false;
  std::vector<KitCue> read(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = bytes + kCueSheetHeaderSize + static_cast<size_t>(kCueRecordSize) * i;
    read[i].id = get32(r);
    read[i].parts = get32(r + 4);
    read[i].durationMs = get32(r + 8);
    if (read[i].parts > kMaxIcsParts) return false;
  }
  if (cues != nullptr) *cues = std::move(read);
  return true;
}

bool parseArchive(const uint8_t* bytes, size_t size, std::vector<uint32_t>* durationsMs) {
  if (bytes == nullptr || size < kArchiveHeaderSize) return false;
  if (!hasMagic(bytes, "NAFS") || get32(bytes + 4) != kArchiveVersion) return false;
  const uint32_t count = get32(bytes + 8);
  if (count > kMaxArchiveEntries) return false;
  if (size != kArchiveHeaderSize + 4ull * count) return false;
  std::vector<uint32_t> read(count);
  for (uint32_t i = 0; i < count; ++i) read[i] = get32(bytes + kArchiveHeaderSize + 4ull * i);
  if (durationsMs != nullptr) *durationsMs = std::move(read);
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
  const auto side = [](uint32_t v) { return v >= 2 && v <= kMaxMovieSide && v % 2 == 0; };
  if (!side(h.width) || !side(h.height) || h.frames < 1 || h.ratePer100s < 1) return false;
  if (header != nullptr) *header = h;
  return true;
}

uint8_t moviePatternY(int32_t frame, int32_t x, int32_t y) { return static_cast<uint8_t>(x + y + 4 * frame); }
uint8_t moviePatternCb(int32_t frame, int32_t x, int32_t y) {
  (void)y;
  return static_cast<uint8_t>(2 * x + frame);
}
uint8_t moviePatternCr(int32_t frame, int32_t x, int32_t y) {
  (void)frame;
  (void)x;
  return static_cast<uint8_t>(2 * y + 128);
}

}  // namespace media
