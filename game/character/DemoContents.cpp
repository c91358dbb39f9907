/*
 * Copies a cut's contents file into an image the object owns and serves the listed names straight
 * out of that copy. The path form of initialize reads the file and passes its bytes to the byte
 * form, which drops the former list, derives the folder and sets the pointers once all three
 * arrays are known to fit. Names handed out point into the image, so they last until the next
 * initialize or terminate. The file name builders join such a name to the folder, and so depend on
 * setFolder having run for the same path.
 */
#include "game/character/DemoContents.h"

#include <cstdio>
#include <cstring>

#include "game/character/DemoBytes.h"
#include "game/character/DemoDatabase.h"
#include "platform/RegularFile.h"

using demo_bytes::fitsArray;
using demo_bytes::u32;

bool cDemoContents::readFile(const char* path, std::vector<uint8_t>& out) {
  out.clear();
  if (path == nullptr || path[0] == '\0') return false;
  // The contents' offsets and counts are 32-bit: a longer file is no contents file.
  uint64_t end = 0;
  FILE* f = zuvo::openRegularFile(path, "demo contents", zuvo::kLargestWholeRead, &end, zuvo::MissingFile::kQuiet);
  if (f == nullptr) return false;
  bool ok = true;
  // An empty file counts as read, with no bytes in out; initialize then refuses it by its size.
  if (end > 0) {
    out.resize(static_cast<size_t>(end));
    ok = std::fread(out.data(), 1, out.size(), f) == out.size();
  }
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

bool cDemoContents::initialize(const char* path) {
  std::vector<uint8_t> bytes;
  // The folder is derived even when the read fails, so getFolder answers for this path and not for
  // the one before it.
  if (!readFile(path, bytes)) {
    terminate();
    setFolder(path);
    return false;
  }
  return initialize(bytes.data(), bytes.size(), path);
}

bool cDemoContents::initialize(const uint8_t* bytes, size_t size, const char* path) {
  // This frees the former image before the copy below, so bytes must not point into it.
  terminate();
  setFolder(path);
  if (bytes == nullptr || size == 0) return false;
  pImage = new uint8_t[size];
  std::memcpy(pImage, bytes, size);
  imageSize = size;
  // From here a refused file leaves its image allocated until the next terminate, but the pointers
  // stay null and the counts 0, so isValid is false and every name is empty.
  if (size < kHeaderSize) return false;
  const uint32_t nc = u32(pImage), ne = u32(pImage + 4), nv = u32(pImage + 8);
  // The offsets are 64-bit because a count times its entry size can pass 32 bits. With 2
  // characters and 1 extra model, extras is 784 + 2 x 388 = 1560 and overlays is 1560 + 384 =
  // 1944.
  const uint64_t extras = kHeaderSize + static_cast<uint64_t>(nc) * kCharacterEntrySize;
  if (!fitsArray(kHeaderSize, nc, kCharacterEntrySize, size) || !fitsArray(extras, ne, kExtraEntrySize, size)) return false;
  const uint64_t overlays = extras + static_cast<uint64_t>(ne) * kExtraEntrySize;
  if (!fitsArray(overlays, nv, kOverlayEntrySize, size)) return false;
  pCutHeader = pImage;
  // The six fields run from offset 16 to 16 + 6 x 128 = 784, exactly where the character entries
  // begin.
  pCamera = pImage + 16;
  pLight = pCamera + kFieldSize;
  pCar = pLight + kFieldSize;
  pBackground = pCar + kFieldSize;
  pVoice = pBackground + kFieldSize;
  pMusic = pVoice + kFieldSize;
  pCharacters = pImage + kHeaderSize;
  pExtraModels = pImage + extras;
  pOverlays = pImage + overlays;
  characterCount = static_cast<int32_t>(nc);
  extraCount = static_cast<int32_t>(ne);
  overlayCount = static_cast<int32_t>(nv);
  return true;
}

void cDemoContents::terminate() {
  delete[] pImage;
  pImage = nullptr;
  imageSize = 0;
  pCutHeader = pCamera = pLight = pCar = pBackground = pVoice = pMusic = nullptr;
  pCharacters = pExtraModels = pOverlays = nullptr;
  characterCount = extraCount = overlayCount = 0;
}

const char* cDemoContents::field(const uint8_t* p) {
  if (p == nullptr || !demo_bytes::terminated(p, kFieldSize)) return "";
  return reinterpret_cast<const char*>(p);
}

// The + 4 steps over the unread bytes that head a character entry: the name of character 1 lies at
// file offset 784 + 388 + 4 = 1176, its animation at 1304 and its shape keys at 1432.
const char* cDemoContents::getCharacterName(long i) const {
  return i >= 0 && i < characterCount ? field(pCharacters + i * kCharacterEntrySize + 4) : "";
}
const char* cDemoContents::getCharacterAnimationName(long i) const {
  return i >= 0 && i < characterCount ? field(pCharacters + i * kCharacterEntrySize + 4 + kFieldSize) : "";
}
const char* cDemoContents::getCharacterShapeName(long i) const {
  return i >= 0 && i < characterCount ? field(pCharacters + i * kCharacterEntrySize + 4 + 2 * kFieldSize) : "";
}
const char* cDemoContents::getExtraModelName(long i) const {
  return i >= 0 && i < extraCount ? field(pExtraModels + i * kExtraEntrySize) : "";
}
const char* cDemoContents::getExtraAnimationName(long i) const {
  return i >= 0 && i < extraCount ? field(pExtraModels + i * kExtraEntrySize + kFieldSize) : "";
}
const char* cDemoContents::getExtraMaterialName(long i) const {
  return i >= 0 && i < extraCount ? field(pExtraModels + i * kExtraEntrySize + 2 * kFieldSize) : "";
}
const char* cDemoContents::getOverlayName(long i) const {
  return i >= 0 && i < overlayCount ? field(pOverlays + i * kOverlayEntrySize) : "";
}

// Walking back from the end, the text between the last two separators is the name of the
// folder that holds the file; with fewer than two the folder stays empty.
void cDemoContents::setFolder(const char* path) {
  folder[0] = '\0';
  folderFits = true;
  if (path == nullptr) return;
  const size_t n = std::strlen(path);
  // The value n stands for "no separator found yet", since a real index is below it. For
  // "data/cut01/list.bin" last becomes 10 and previous 4, so the length is 10 - 4 - 1 = 5 and the
  // name is "cut01".
  size_t last = n, previous = n;
  for (size_t i = n; i-- > 0;) {
    if (path[i] != '/' && path[i] != '\\') continue;
    if (last == n) {
      last = i;
    } else {
      previous = i;
      break;
    }
  }
  if (previous == n) return;
  const int length = static_cast<int>(last - previous - 1);
  const int written = std::snprintf(folder, sizeof folder, "%s/%.*s", cDemoDatabase::demoPath, length, path + previous + 1);
  // snprintf returns the length it wanted to write, so 256 or more means the text was cut short. A
  // cut folder could name another place, hence it is emptied and build refuses to use it.
  if (written < 0 || written >= kNameSize) {
    folder[0] = '\0';
    folderFits = false;
  }
}

void cDemoContents::build(const char* name, char* out) const {
  if (out == nullptr) return;
  out[0] = '\0';
  if (!folderFits) return;
  const int written = std::snprintf(out, kNameSize, "%s/%s", folder, name != nullptr ? name : "");
  if (written < 0 || written >= kNameSize) out[0] = '\0';
}

// With an empty name build would still give "<folder>/"; this keeps the result empty, so that a
// caller can tell an absent file by it.
void cDemoContents::buildOptional(const char* name, char* out) const {
  if (out == nullptr) return;
  out[0] = '\0';
  if (name != nullptr && name[0] != '\0') build(name, out);
}
