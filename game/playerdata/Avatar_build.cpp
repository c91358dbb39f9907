// Composing an avatar picture from the avatar and frame files.
#include "game/playerdata/Avatar.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/RegularFile.h"

namespace {

// Composes a 256 x 256 portrait in memory from an avatar file and an optional frame file.
// buildAvatar and buildMannequin prepare a catalogue of item ids, and compose opens both files,
// has build_avatar draw and closes them again. build_avatar first resolves ids to image offsets
// through the directory, then loads the images into eight planes, and finally blends back frame,
// planes and front frame in that order. File reads by offset go through readAt, which checks the
// range against the file size first. Pictures are returned as new[] arrays that the caller must
// release with delete[].
std::string g_root = "./data/";
// One string per path, so the avatar path and the frame path can be held together. A returned
// pointer lasts only until the same path is asked for again.
std::string g_paths[3];

constexpr uint32_t kFrameEntrySize = 56;
constexpr int kPlanes = 8;

// Fails on a null file and on any range that leaves the file. The offset is compared with the size
// before the subtraction, so the remainder cannot be negative.
bool readAt(FILE* f, long size, long offset, void* out, size_t n) {
  if (f == nullptr || offset < 0 || offset > size || static_cast<size_t>(size - offset) < n) return false;
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Moves the position: the file is left at its start. A null or unseekable file counts as size 0,
// which makes readAt refuse it.
long fileSize(FILE* f) {
  if (f == nullptr || std::fseek(f, 0, SEEK_END) != 0) return 0;
  const long n = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  return n < 0 ? 0 : n;
}

// One drawing layer: a rectangle already clipped to the picture. The default is empty and draws
// nothing.
struct Plane {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// The chunk chain of one item at the file offset into the planes; stops at the first chunk
// that the file does not hold.
void readChunks(AVATAR_CONTEXT* c, long offset, Plane planes[kPlanes]) {
  // Bounds the work on a long chain; each step also moves on by at least the 10 header bytes.
  for (int guard = 0; guard < 4096; ++guard) {
    uint8_t h[10];
    if (!readAt(c->avatar, c->avatarSize, offset, h, sizeof h)) return;
    // Plane 15 is mapped to 1 by hand, as masking alone would make it 7. Other values keep their
    // low three bits, so the index always fits the eight planes.
    const int plane = h[1] == 15 ? 1 : (h[1] & 7);
    const int x = u16(h + 2), y = u16(h + 4), w = u16(h + 6), ht = u16(h + 8);
    const long bytes = 4L * w * ht;
    // Checked before the allocation, so a false size in the header cannot request more memory than
    // the file could fill.
    if (bytes > c->avatarSize - offset - 10) return;
    std::vector<uint8_t> raw(static_cast<size_t>(bytes));
    if (bytes > 0 && !readAt(c->avatar, c->avatarSize, offset + 10, raw.data(), raw.size())) return;
    // Clipped to the plane.
    Plane& p = planes[plane];
    // The whole plane is replaced, not merged: a later chunk for the same plane, from this item or
    // the next, discards the earlier one. Position is clamped first so that the remaining width
    // and height cannot go negative. For x = 200 and w = 100 the plane keeps 56 columns, while
    // source rows are still 100 pixels apart.
    p.x = std::min(x, kAVATAR_SIZE);
    p.y = std::min(y, kAVATAR_SIZE);
    p.width = std::min(w, kAVATAR_SIZE - p.x);
    p.height = std::min(ht, kAVATAR_SIZE - p.y);
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, 0);
    for (int r = 0; r < p.height; ++r)
      for (int col = 0; col < p.width; ++col)
        p.pixels[static_cast<size_t>(r) * p.width + col] = u32(raw.data() + 4 * (static_cast<size_t>(r) * w + col));
    if (h[0] != 0xFF) return;
    offset += 10 + bytes;
  }
}

// Fills all seven places: 5, 0, -1, 3 becomes 3, 5 and then zeros. A null list gives seven zeros.
void sortItems(const int32_t* items, int32_t* out) {
  int n = 0;
  std::vector<int32_t> positive;
  for (int i = 0; i < kAVATAR_ITEMS; ++i)
    if (items != nullptr && items[i] > 0) positive.push_back(items[i]);
  std::sort(positive.begin(), positive.end());
  for (int32_t v : positive) out[n++] = v;
  // Negative ids are no items either.
  while (n < kAVATAR_ITEMS) out[n++] = 0;
}

uint32_t* compose(int bodyType, AVATAR_CATALOGUE* catalogue, bool mannequin, int frameId) {
  AVATAR_CONTEXT context;
  if (!open_avatar(&context, avatarFilePath(bodyType), myFrameFilePath())) {
    // Needed after a failed open too, since open_avatar can fail with the avatar file already
    // open.
    close_avatar(&context);
    return nullptr;
  }
  // Frame 255 means frame 0 here, and a negative id skips the frame lookup. The fill is white with
  // alpha 0.
  uint32_t* picture = build_avatar(&context, catalogue, 0xFFFFFF00u, mannequin, frameId == 255 ? 0 : frameId);
  close_avatar(&context);
  return picture;
}

}  // namespace

void setAvatarDataRoot(const char* root) { g_root = root != nullptr ? root : "./data/"; }

const char* avatarFilePath(int bodyType) {
  g_paths[bodyType == 1 ? 1 : 0] =
      g_root + (bodyType == 1 ? "AVATAR/wmn_256_fix_bis_full.avt" : "AVATAR/man_256_fix_bis_full.avt");
  return g_paths[bodyType == 1 ? 1 : 0].c_str();
}

const char* myFrameFilePath() {
  g_paths[2] = g_root + "MYFRAME/myfout.dat";
  return g_paths[2].c_str();
}

int32_t aslongtype(const uint8_t* p) { return static_cast<int32_t>(u32(p)); }

// Each colour is mixed with integer division: 100 under 200 at alpha 128 gives (100 * 127 + 200 *
// 128) / 255 = 150. A pixel laid on a transparent one keeps its own alpha, so a half-transparent
// edge stays so until something else covers it.
uint32_t blendAvatarPixel(uint32_t d, uint32_t s) {
  const uint32_t a = s & 0xFF;
  if (a == 0) return d;
  if ((d & 0xFF) == 0) return s;
  uint32_t out = 0xFF;
  for (int shift = 8; shift <= 24; shift += 8) {
    const uint32_t dc = (d >> shift) & 0xFF, sc = (s >> shift) & 0xFF;
    out |= ((dc * (255 - a) + sc * a) / 255) << shift;
  }
  return out;
}

// Overwrites the context without closing files it may hold, so close a used one first. After false
// the caller still has to call close_avatar.
bool open_avatar(AVATAR_CONTEXT* c, const char* avatarPath, const char* framePath) {
  if (c == nullptr) return false;
  *c = AVATAR_CONTEXT{};
  c->avatar = zuvo::openRegularFile(avatarPath, "avatar file", UINT64_MAX, nullptr, zuvo::MissingFile::kQuiet);
  if (c->avatar == nullptr) return false;
  c->avatarSize = fileSize(c->avatar);
  if (!readAt(c->avatar, c->avatarSize, 0, c->header, sizeof c->header)) return false;
  c->size = aslongtype(c->header) == -1 ? 256 : 128;
  // Without a frame file the avatars are built without frames.
  c->frame = framePath != nullptr ? zuvo::openRegularFile(framePath, "frame file", UINT64_MAX, nullptr,
                                                           zuvo::MissingFile::kQuiet)
                                  : nullptr;
  c->frameSize = fileSize(c->frame);
  c->frameCount = static_cast<uint32_t>(std::max(getMyFrameNum(c->frame), 0));
  return true;
}

void close_avatar(AVATAR_CONTEXT* c) {
  if (c == nullptr) return;
  if (c->avatar != nullptr) std::fclose(c->avatar);
  if (c->frame != nullptr) std::fclose(c->frame);
  // Cleared so that a second close does nothing.
  c->avatar = c->frame = nullptr;
}

// Limits the stored count by the file size: 182 bytes hold (182 - 4) / 56 = 3 entries, whatever
// the file claims. Leaves the file position changed.
int getMyFrameNum(FILE* file) {
  const long size = fileSize(file);
  uint8_t b[4];
  if (!readAt(file, size, 0, b, 4)) return 0;
  // No more entries than the file holds.
  const uint32_t fits = static_cast<uint32_t>((size - 4) / kFrameEntrySize);
  return static_cast<int>(std::min(u32(b), fits));
}

// Linear search reading the first 20 bytes of each 56-byte entry; the first match wins. A null
// file has no entries and gives -1.
int getMyFrame(FILE* file, MYFRAME_ENTRY* entry, int id) {
  MYFRAME_ENTRY none = {-1, 0, 0, 0, 0};
  const int count = getMyFrameNum(file);
  const long size = fileSize(file);
  for (int i = 0; i < count; ++i) {
    uint8_t e[20];
    if (!readAt(file, size, 4 + static_cast<long>(kFrameEntrySize) * i, e, sizeof e)) break;
    if (aslongtype(e) != id) continue;
    if (entry != nullptr) *entry = {aslongtype(e), u32(e + 4), aslongtype(e + 8), u32(e + 12), aslongtype(e + 16)};
    return 1;
  }
  if (entry != nullptr) *entry = none;
  return -1;
}

bool getMyFrameDataHeader(int n, uint8_t out[24]) {
  FILE* f = zuvo::openRegularFile(myFrameFilePath(), "frame file", UINT64_MAX, nullptr, zuvo::MissingFile::kQuiet);
  if (f == nullptr) return false;
  const long size = fileSize(f);
  const bool ok = n >= 0 && n < getMyFrameNum(f) && readAt(f, size, 4 + static_cast<long>(kFrameEntrySize) * n, out, 24);
  std::fclose(f);
  return ok;
}

bool load_myframe(FILE* file, uint32_t* buffer, uint32_t offset) {
  if (file == nullptr || buffer == nullptr) return false;
  const long size = fileSize(file);
  std::vector<uint8_t> raw(kMYFRAME_IMAGE_SIZE);
  bool ok;
  if (offset == 0) {
    ok = std::fread(raw.data(), 1, raw.size(), file) == raw.size();
  } else {
    ok = readAt(file, size, static_cast<long>(offset), raw.data(), raw.size());
  }
  if (!ok) return false;
  // Read little-endian, so the file stores alpha first and red last.
  for (int i = 0; i < kAVATAR_PIXELS; ++i) buffer[i] = u32(raw.data() + 4 * i);
  return true;
}

bool build_myframe(uint32_t* picture, FILE* file, const MYFRAME_ENTRY& entry, bool back) {
  if (picture == nullptr) return false;
  const uint32_t offset = back ? entry.backOffset : entry.frontOffset;
  // Offset 0 would mean "on from here", which no entry of the table can mean.
  if (offset == 0) return false;
  // The image is loaded completely before the picture is touched, so a failed read leaves the
  // picture as it was.
  std::unique_ptr<uint32_t[]> image(new (std::nothrow) uint32_t[kAVATAR_PIXELS]);
  if (image == nullptr || !load_myframe(file, image.get(), offset)) return false;
  for (int i = 0; i < kAVATAR_PIXELS; ++i) picture[i] = blendAvatarPixel(picture[i], image[i]);
  return true;
}

uint32_t* build_avatar(AVATAR_CONTEXT* c, AVATAR_CATALOGUE* catalogue, uint32_t fill, bool mannequin, int frameId) {
  if (c == nullptr || c->avatar == nullptr || catalogue == nullptr) return nullptr;
  // -1 marks a place as free; the directory pass and the default body both rely on it.
  for (auto& r : catalogue->resolved) r.offset = -1;

  // The directory.
  bool defaultBody = mannequin;
  int32_t bodyOffset = -1;
  uint8_t bodyVariant = 0;
  for (long at = 32;; at += 32) {
    uint8_t rec[32];
    if (!readAt(c->avatar, c->avatarSize, at, rec, sizeof rec)) break;  // the end of the file ends it too
    const uint8_t kind = rec[0];
    if (kind == 0xF0) break;
    if (kind == 0xEF) {
      bodyVariant = rec[1];
      bodyOffset = aslongtype(rec + 4);
    } else if (kind >= 0xE0 && kind <= 0xEE) {
      const int32_t id = u16(rec + 2);
      for (int i = 0; i < kAVATAR_ITEMS; ++i) {
        AVATAR_RESOLUTION& r = catalogue->resolved[i];
        // A record fills one free place and then stops, so for distinct ids the first record wins,
        // and an id listed twice needs two records. Directory ids are 16 bits wide, so larger item
        // ids stay unresolved.
        if (catalogue->items[i] <= 0 || r.offset != -1 || catalogue->items[i] != id) continue;
        r.offset = aslongtype(rec + 4);
        r.layer = kind & 0x0F;
        r.variant = rec[1];
        std::memcpy(r.placement, rec + 8, sizeof r.placement);
        // An item on layer 1 takes the place of the mannequin's default body.
        if (r.layer == 1) defaultBody = false;
        break;
      }
    } else if (kind <= 0x0F) {
      for (int i = 0; i < kAVATAR_ITEMS; ++i) {
        AVATAR_RESOLUTION& r = catalogue->resolved[i];
        // Reaches only items resolved so far, so a colour record counts for the item records
        // before it.
        if (r.offset != -1 && r.layer == kind && r.variant == rec[1]) std::memcpy(r.color, rec + 6, sizeof r.color);
      }
    }
  }
  // Waits for the end of the directory, because any record could still supply a layer 1 item. The
  // body goes into the first free place.
  if (defaultBody && bodyOffset >= 0) {
    for (auto& r : catalogue->resolved) {
      if (r.offset != -1) continue;
      r.offset = bodyOffset;
      r.layer = 1;
      r.variant = bodyVariant;
      break;
    }
  }

  // The planes.
  std::unique_ptr<Plane[]> planes(new (std::nothrow) Plane[kPlanes]);
  if (planes == nullptr) return nullptr;
  const long base = aslongtype(c->header + 4);
  // Order matters where two items use the same plane: the later place wins, which for sorted ids
  // is the higher id.
  for (const auto& r : catalogue->resolved) {
    if (r.offset < 0 || base < 0) continue;
    readChunks(c, base + r.offset, planes.get());
  }

  MYFRAME_ENTRY frame = {-1, 0, 0, 0, 0};
  if (frameId >= 0) getMyFrame(c->frame, &frame, frameId);
  auto* picture = new (std::nothrow) uint32_t[kAVATAR_PIXELS];
  if (picture == nullptr) return nullptr;
  // Alpha is forced to 0 so that the first pixel blended in replaces the fill instead of mixing
  // with it.
  std::fill(picture, picture + kAVATAR_PIXELS, fill & 0xFFFFFF00u);
  if (frame.id >= 0 && frame.hasBack != 0) build_myframe(picture, c->frame, frame, true);
  const int size = c->size;
  // Lower planes are drawn first, so higher ones cover them. Rows stay 256 pixels apart even when
  // a 128 x 128 file stops the loops at 128.
  for (int n = 0; n < kPlanes; ++n) {
    const Plane& p = planes[n];
    for (int r = 0; r < p.height; ++r) {
      const int y = p.y + r;
      if (y >= size) break;
      for (int col = 0; col < p.width; ++col) {
        const int x = p.x + col;
        if (x >= size) break;
        uint32_t& d = picture[y * kAVATAR_SIZE + x];
        d = blendAvatarPixel(d, p.pixels[static_cast<size_t>(r) * p.width + col]);
      }
    }
  }
  // Drawn last so that it covers the figure; a failed read just leaves the frame out.
  if (frame.id >= 0 && frame.hasFront != 0) build_myframe(picture, c->frame, frame, false);
  return picture;
}

// With a catalogue the caller gets back the sorted ids and how each was resolved; without one a
// local copy serves.
uint32_t* buildAvatar(int bodyType, const int32_t* items, AVATAR_CATALOGUE* catalogue, int frameId) {
  AVATAR_CATALOGUE local{};
  AVATAR_CATALOGUE* cat = catalogue != nullptr ? catalogue : &local;
  sortItems(items, cat->items);
  return compose(bodyType, cat, false, frameId);
}

uint32_t* buildMannequin(int bodyType, int32_t value) {
  AVATAR_CATALOGUE catalogue{};
  catalogue.items[0] = value;
  return compose(bodyType, &catalogue, true, -1);
}

uint8_t* convert2bwAvatar(const uint32_t* picture) {
  if (picture == nullptr) return nullptr;
  auto* out = new (std::nothrow) uint8_t[kAVATAR_PIXELS];
  if (out == nullptr) return nullptr;
  for (int i = 0; i < kAVATAR_PIXELS; ++i) {
    const uint32_t v = picture[i];
    // Only a pixel with all three colours high stays light: the white fill gives 255, pure red
    // gives 0. Alpha plays no part.
    out[i] = static_cast<uint8_t>(std::min({(v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF}));
  }
  return out;
}
