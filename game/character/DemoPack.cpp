/*
 * Reads a rival's pack header, finds a scene and box in it by name, and loads the cut files of
 * that box. The header stays in memory as one image, and the current scene and box are pointers
 * into it. Scene data is bounds-checked when it is looked up, which lets later code walk a found
 * box without repeating the checks. Cuts load either in one call or through beginCutLoad,
 * continueCutLoad and endCutLoad, in that order. Both ways give a cDemoCutPack that owns its
 * buffer and is empty when reading failed.
 */
#include "game/character/DemoPack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/File.h"
#include "files/FileManager.h"
#include "game/app/Rival.h"
#include "game/character/DemoBytes.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoStoryRows.h"
#include "game/playerdata/RivalDB.h"

using demo_bytes::fits;
using demo_bytes::fitsArray;
using demo_bytes::u32;

namespace {

// Has one row more than kPackRows so that the null row can end the walk in findPackName, which
// knows no row count.
struct PackTable {
  cDemoPack::PackRow rows[cDemoPack::kPackRows + 1] = {};
  PackTable() {
    for (int32_t i = 0; i < demo_rows::kRivalCount; ++i) rows[i] = {demo_rows::kRival[i].key, demo_rows::kRival[i].pack};
    // The remaining rows of the thirty hold no rival; the last is the null row.
    for (int32_t i = demo_rows::kRivalCount; i < cDemoPack::kPackRows; ++i) rows[i] = {"", ""};
    rows[cDemoPack::kPackRows] = {nullptr, nullptr};
  }
};
const PackTable g_packTable;

// Rounds up to a multiple of kBufferAlign. With an alignment of 32, for example, 33 would give 64
// while 32 would stay 32.
size_t roundUp(size_t n) { return (n + cDemoPack::kBufferAlign - 1) / cDemoPack::kBufferAlign * cDemoPack::kBufferAlign; }

}  // namespace

const cDemoPack::PackRow* const cDemoPack::dpkConvTbl = g_packTable.rows;

// ---- Cut packs --------------------------------------------------------------------------------

cDemoCutPack::cDemoCutPack(cDemoPack* pack, uint8_t* data, size_t size, const char* boxName, int32_t cut)
    : pPack(pack), buffer(data), header(data), bufferSize(data != nullptr ? size : 0), name{}, cutNumber(cut) {
  std::snprintf(name, sizeof name, "%s", boxName != nullptr ? boxName : "");
  // An early return here or below leaves valid unset, and the track getters then report nothing.
  if (buffer == nullptr || bufferSize < kHeaderSize) return;
  const uint32_t nc = u32(buffer + 8), ne = u32(buffer + 12), nv = u32(buffer + 16);
  // The sum is formed in 64 bits because two large 32-bit counts could wrap to a small number and
  // pass the size check.
  const uint64_t records = static_cast<uint64_t>(nc) + ne;
  // The header is followed by the character records, the extra model records and a table of 32-bit
  // overlay offsets. Checking both areas once here is what lets the getters test only their index.
  if (!fitsArray(kHeaderSize, records, kRecordSize, bufferSize)) return;
  if (!fitsArray(kHeaderSize + records * kRecordSize, nv, 4, bufferSize)) return;
  characterCount = static_cast<int32_t>(nc);
  extraCount = static_cast<int32_t>(ne);
  overlayCount = static_cast<int32_t>(nv);
  valid = true;
}

// The buffer must come from new[], and the pack takes it over on construction.
cDemoCutPack::~cDemoCutPack() { delete[] buffer; }

// Does no checking of its own; callers first compare their index with the matching count.
const uint8_t* cDemoCutPack::record(uint64_t offset) const { return buffer + offset; }

// The header holds one 32-bit offset per track from byte 148, so track 2 is read at 156. Zero
// stands for no track, which getTrack also treats as absent.
uint32_t cDemoCutPack::getTrackOffset(TRACK track) const {
  if (!valid || track < 0 || track >= kTRACK_COUNT) return 0;
  return u32(buffer + 148 + 4 * static_cast<size_t>(track));
}

// The track's own length is not known here, so bytes is everything up to the end of the buffer:
// offset 900 in 1000 bytes gives 100.
const uint8_t* cDemoCutPack::getTrack(uint32_t offset, size_t& bytes) const {
  bytes = 0;
  if (!valid || offset == 0 || offset >= bufferSize) return nullptr;
  bytes = bufferSize - offset;
  return buffer + offset;
}

bool cDemoCutPack::setupResource(cDemoResourceBase& resource, uint32_t offset) const {
  size_t bytes = 0;
  const uint8_t* track = getTrack(offset, bytes);
  if (track == nullptr) {
    // Drops whatever the resource held before, so a cut without this track does not go on using
    // the previous one.
    resource.terminate();
    return false;
  }
  return resource.initialize(track, bytes);
}

void cDemoCutPack::getCharacterName(int32_t i, char* out, size_t size) const {
  // Emptied first so that a bad index still leaves a terminated string; with size 0 nothing may be
  // written.
  if (size > 0) out[0] = '\0';
  if (i < 0 || i >= getCharacterCount()) return;
  demo_bytes::name(record(kHeaderSize + static_cast<uint64_t>(i) * kRecordSize), 128, out, size);
}
uint32_t cDemoCutPack::getCharacterAnimOffset(int32_t i) const {
  return i >= 0 && i < getCharacterCount() ? u32(record(kHeaderSize + static_cast<uint64_t>(i) * kRecordSize + 128)) : 0;
}
uint32_t cDemoCutPack::getCharacterShapeOffset(int32_t i) const {
  return i >= 0 && i < getCharacterCount() ? u32(record(kHeaderSize + static_cast<uint64_t>(i) * kRecordSize + 132)) : 0;
}
void cDemoCutPack::getExtraModelName(int32_t i, char* out, size_t size) const {
  if (size > 0) out[0] = '\0';
  if (i < 0 || i >= getExtraModelCount()) return;
  // Extra models come after all characters in the same record array: with 3 characters, extra
  // model 1 is record 4.
  demo_bytes::name(record(kHeaderSize + (static_cast<uint64_t>(characterCount) + i) * kRecordSize), 128, out, size);
}
uint32_t cDemoCutPack::getExtraModelAnimOffset(int32_t i) const {
  return i >= 0 && i < getExtraModelCount()
             ? u32(record(kHeaderSize + (static_cast<uint64_t>(characterCount) + i) * kRecordSize + 128))
             : 0;
}
uint32_t cDemoCutPack::getExtraModelMaterialOffset(int32_t i) const {
  return i >= 0 && i < getExtraModelCount()
             ? u32(record(kHeaderSize + (static_cast<uint64_t>(characterCount) + i) * kRecordSize + 132))
             : 0;
}
uint32_t cDemoCutPack::getOverlayOffset(int32_t i) const {
  if (i < 0 || i >= getOverlayCount()) return 0;
  // The overlay table starts after the last record of both kinds, with 4 bytes per entry.
  return u32(record(kHeaderSize + (static_cast<uint64_t>(characterCount) + extraCount) * kRecordSize + 4 * static_cast<uint64_t>(i)));
}

// The result points into the owning cDemoPack, which therefore has to outlive its use.
cDemoCaptionResource* cDemoCutPack::getCaptionResource() const { return pPack != nullptr ? &pPack->captions : nullptr; }

// The cut number is padded to three digits, so cut 7 gives a name ending in "_007.bln".
void cDemoCutPack::createBalloonFileName(char* dst, size_t size) const {
  std::snprintf(dst, size, "%s/%s/%s_%03d.bln", cDemoDatabase::demoPath, pPack != nullptr ? pPack->getName() : "", name,
                static_cast<int>(cutNumber));
}

// ---- The pack ---------------------------------------------------------------------------------

cDemoPack::~cDemoPack() {
  // terminate does not touch a running load, so the request and its buffer are released here
  // first.
  stopCutLoad();
  terminate();
}

void cDemoPack::initialize() {
  headerImage.clear();
  headerSize = 0;
  sceneCount = 0;
  pCurrentScene = nullptr;
  pCurrentBox = nullptr;
}

// The vector is zero-filled and rounded up to the alignment, while realSize tells how many of its
// bytes are file content. On failure out is empty and realSize is 0.
bool cDemoPack::readWhole(const char* path, std::vector<uint8_t>& out, size_t& realSize) {
  out.clear();
  realSize = 0;
  if (gorlan::FileManager::_pInstance == nullptr || path == nullptr) return false;
  gorlan::File* file = gorlan::File::create();
  if (file == nullptr) return false;
  bool ok = file->open(path, false);
  if (ok) {
    // An empty file still gets one alignment unit, so load receives a real buffer.
    out.assign(roundUp(file->getSize() > 0 ? file->getSize() : 1), 0);
    ok = file->load(out.data());
    realSize = ok ? std::min<size_t>(file->getRealSize(), out.size()) : 0;
    file->close();
  }
  gorlan::File::destroy(file);
  if (!ok) out.clear();
  return ok;
}

void cDemoPack::attach(const char* pack) {
  std::snprintf(packName, sizeof packName, "%s", pack != nullptr ? pack : "");
  char path[512];
  std::snprintf(path, sizeof path, "DEMO:SCENE_FINISH/%s/%s.dph", packName, packName);
  std::vector<uint8_t> image;
  size_t real = 0;
  if (!readWhole(path, image, real)) {
    // An empty image makes attachHeader fail its size check, which clears the scenes of the
    // previous pack but keeps the new name.
    attachHeader(packName, {}, 0);
    return;
  }
  if (!attachHeader(packName, std::move(image), real)) return;
  // Captions load only with the Chinese flag set and a five-character pack name that does not end
  // in '0'.
  if ((cDemoDatabase::flags & cDemoDatabase::kFLAG_CHINESE) != 0 && std::strlen(packName) == 5 && packName[4] != '0') {
    char captionPath[512];
    std::snprintf(captionPath, sizeof captionPath, "%s/CAPTION/%s.chi", cDemoDatabase::demoPath, packName);
    captions.initialize(captionPath, packName);
  }
}

bool cDemoPack::attachHeader(const char* pack, std::vector<uint8_t> image, size_t size) {
  // attach passes packName itself, and snprintf must not have overlapping source and destination,
  // so that case skips the copy.
  if (pack != packName) std::snprintf(packName, sizeof packName, "%s", pack != nullptr ? pack : "");
  headerImage = std::move(image);
  headerSize = std::min(size, headerImage.size());
  sceneCount = 0;
  // Both pointers refer to the replaced image and would dangle if they were kept.
  pCurrentScene = nullptr;
  pCurrentBox = nullptr;
  // The scene table must lie in the header; scenes are checked when they are looked at.
  if (headerSize < 8 || !fitsArray(8, u32(headerImage.data() + 4), 4, headerSize)) {
    headerImage.clear();
    headerSize = 0;
    return false;
  }
  sceneCount = static_cast<int32_t>(u32(headerImage.data() + 4));
  return true;
}

// Rows with an empty key are skipped, so an empty rivalKey finds nothing instead of a filler row.
const char* cDemoPack::findPackName(const char* rivalKey) {
  if (rivalKey == nullptr) return nullptr;
  for (const PackRow* row = dpkConvTbl; row->rival != nullptr; ++row) {
    if (row->rival[0] != '\0' && std::strcmp(row->rival, rivalKey) == 0) return row->pack;
  }
  return nullptr;
}

void cDemoPack::attach(cRival* rival) {
  if (rival == nullptr) return;
  // A rival without a row leaves the attached pack as it is.
  if (const char* pack = findPackName(rival->getRivalData().szRivalName)) attach(pack);
}

void cDemoPack::detach() {
  headerImage.clear();
  headerSize = 0;
  sceneCount = 0;
  pCurrentScene = nullptr;
  captions.terminate();
}

void cDemoPack::terminate() {
  headerImage.clear();
  headerSize = 0;
  sceneCount = 0;
  pCurrentScene = nullptr;
  pCurrentBox = nullptr;
}

// Walks a whole scene: its name, a box count, then the boxes. Each box takes 12 bytes, with its
// cut count at byte 8, plus 8 bytes per cut, so boxes of 3 and 1 cuts take 36 + 20 = 56 bytes.
// Each part is checked before it is read, and end is written only on success.
bool cDemoPack::sceneFits(uint64_t offset, uint64_t& end) const {
  if (!fits(offset, kSceneNameSize + 4, headerSize)) return false;
  const uint32_t boxes = u32(headerImage.data() + offset + kSceneNameSize);
  uint64_t at = offset + kSceneNameSize + 4;
  for (uint32_t b = 0; b < boxes; ++b) {
    if (!fits(at, 12, headerSize)) return false;
    const uint64_t n = u32(headerImage.data() + at + 8);
    if (!fitsArray(at + 12, n, 8, headerSize)) return false;
    at += 12 + 8 * n;
  }
  end = at;
  return true;
}

// Returns null for a scene that runs past the header, so a non-null result can be walked through
// all its boxes.
const uint8_t* cDemoPack::getScene(long i) const {
  if (i < 0 || i >= sceneCount) return nullptr;
  const uint64_t offset = u32(headerImage.data() + 8 + 4 * static_cast<size_t>(i));
  uint64_t end = 0;
  return sceneFits(offset, end) ? headerImage.data() + offset : nullptr;
}

// Splits the name at its first and last underscore: "a_b_c_d" looks for scene "b_c" and box "d",
// and the leading "a" is not compared. A name with fewer than two underscores selects no box.
// boxName is stored whole because the cut file paths are built from it.
void cDemoPack::setCurrentBox(const char* name) {
  pCurrentBox = nullptr;
  std::snprintf(boxName, sizeof boxName, "%s", name != nullptr ? name : "");
  if (headerImage.empty()) return;
  char work[kNameSize];
  std::snprintf(work, sizeof work, "%s", boxName);
  char* first = std::strchr(work, '_');
  if (first == nullptr) return;
  char* scene = first + 1;
  char* last = std::strrchr(scene, '_');
  if (last == nullptr) return;
  *last = '\0';
  const char* box = last + 1;
  pCurrentScene = nullptr;
  for (int32_t i = 0; i < sceneCount; ++i) {
    const uint8_t* s = getScene(i);
    if (s == nullptr) continue;
    char sceneName[kSceneNameSize + 1];
    demo_bytes::name(s, kSceneNameSize, sceneName, sizeof sceneName);
    if (std::strcmp(sceneName, scene) == 0) {
      pCurrentScene = s;
      break;
    }
  }
  if (pCurrentScene == nullptr) return;
  const uint32_t boxes = u32(pCurrentScene + kSceneNameSize);
  const uint8_t* b = pCurrentScene + kSceneNameSize + 4;  // the walk was checked by getScene
  for (uint32_t i = 0; i < boxes; ++i) {
    char name8[kBoxNameSize + 1];
    demo_bytes::name(b, kBoxNameSize, name8, sizeof name8);
    if (std::strcmp(name8, box) == 0) {
      pCurrentBox = b;
      return;
    }
    // Boxes vary in length, so the next one is found from this box's cut count.
    b += 12 + 8 * static_cast<size_t>(u32(b + 8));
  }
}

int32_t cDemoPack::getCutCount() const { return pCurrentBox != nullptr ? static_cast<int32_t>(u32(pCurrentBox + 8)) : 0; }

// The cut numbers are the first n 32-bit values after the 12-byte box head. An index out of range
// gives -1, which makeCutPath takes as failure.
int32_t cDemoPack::getCutNumber(int32_t i) const {
  if (i < 0 || i >= getCutCount()) return -1;
  return static_cast<int32_t>(u32(pCurrentBox + 12 + 4 * static_cast<size_t>(i)));
}

// Trusts the count stored in the box, so box has to point into a scene that getScene accepted.
int32_t cDemoPack::getBoxCutIndex(const uint8_t* box, long cut) const {
  if (box == nullptr) return -1;
  const uint32_t n = u32(box + 8);
  for (uint32_t i = 0; i < n; ++i) {
    if (static_cast<long>(u32(box + 12 + 4 * static_cast<size_t>(i))) == cut) return static_cast<int32_t>(i);
  }
  return -1;
}

// Cut 12 with ".dpc" gives the box name followed by "_012.dpc". When it returns false, out is not
// written.
bool cDemoPack::makeCutPath(long i, const char* extension, char* out, size_t size) const {
  const int32_t cut = getCutNumber(static_cast<int32_t>(i));
  if (cut < 0) return false;
  std::snprintf(out, size, "DEMO:SCENE_FINISH/%s/%s_%03d%s", packName, boxName, static_cast<int>(cut), extension);
  return true;
}

void cDemoPack::initPreloadCharacter(PRELOADCHARACTER* out, long i) {
  if (out == nullptr) return;
  // The old list is freed here, so image must be null or a valid list on entry, not uninitialized
  // memory.
  delete out->image;
  *out = PRELOADCHARACTER{};
  char path[512];
  if (pCurrentBox == nullptr || !makeCutPath(i, ".dcc", path, sizeof path)) return;
  auto* image = new std::vector<uint8_t>;
  size_t real = 0;
  if (!readWhole(path, *image, real)) {
    delete image;
    return;
  }
  // Cuts off the alignment padding; otherwise openPreloadList would count the zeros behind the
  // file as room for names.
  image->resize(real);
  openPreloadList(out, image);
}

// Takes ownership of image in all cases: it is either stored in out or deleted here.
void cDemoPack::openPreloadList(PRELOADCHARACTER* out, std::vector<uint8_t>* image) {
  delete out->image;
  *out = PRELOADCHARACTER{};
  if (image == nullptr) return;
  if (image->size() < 4) {
    delete image;
    return;
  }
  const uint32_t total = u32(image->data());
  // Only the names inside the file are listed.
  const uint64_t fitting = (image->size() - 4) / kPreloadNameSize;
  // A stored count of 10 with room for only 7 names gives 7.
  out->total = static_cast<int32_t>(std::min<uint64_t>(total, fitting));
  out->returned = 0;
  // The names begin after the 4-byte count.
  out->next = 4;
  out->image = image;
}

// The call that returns false also frees the image, so a caller that reads to the end has nothing
// to release. dst needs room for kPreloadNameSize bytes.
bool cDemoPack::getPreloadCharacterName(PRELOADCHARACTER* it, char* dst) {
  if (it == nullptr) return false;
  if (it->image == nullptr || it->returned >= it->total) {
    delete it->image;
    it->image = nullptr;
    return false;
  }
  demo_bytes::name(it->image->data() + it->next, kPreloadNameSize, dst, kPreloadNameSize);
  it->next += static_cast<int32_t>(kPreloadNameSize);
  ++it->returned;
  return true;
}

// Never returns null: a missing box or an unreadable file gives a cut pack without a buffer. The
// caller owns the result.
cDemoCutPack* cDemoPack::loadCut(long i) {
  char path[512];
  if (pCurrentBox == nullptr) return new cDemoCutPack(this, nullptr, 0, "", 0);
  const int32_t cut = getCutNumber(static_cast<int32_t>(i));
  std::vector<uint8_t> image;
  size_t real = 0;
  if (!makeCutPath(i, ".dpc", path, sizeof path) || !readWhole(path, image, real)) {
    return new cDemoCutPack(this, nullptr, 0, boxName, cut < 0 ? 0 : cut);
  }
  // The cut pack frees its buffer with delete[], so the vector's content is copied into an array.
  // The pack is given the real size, which keeps the padding out of its bounds checks.
  auto* buffer = new uint8_t[image.size()];
  std::memcpy(buffer, image.data(), image.size());
  return new cDemoCutPack(this, buffer, real, boxName, cut);
}

// Cancels any earlier load before starting another. The box name and cut number are saved now, so
// that endCutLoad labels the pack with what was requested.
void cDemoPack::beginCutLoad(long i) {
  stopCutLoad();
  loadBuffer = nullptr;
  loadCursor = 0;
  loadSize = 0;
  loadCut_ = 0;
  std::snprintf(loadName, sizeof loadName, "%s", boxName);
  char path[512];
  if (pCurrentBox == nullptr || gorlan::FileManager::_pInstance == nullptr) return;
  loadCut_ = getCutNumber(static_cast<int32_t>(i));
  if (!makeCutPath(i, ".dpc", path, sizeof path)) return;
  loadFile = gorlan::File::create();
  if (loadFile == nullptr) return;
  if (!loadFile->open(path, true)) {
    gorlan::File::destroy(loadFile);
    loadFile = nullptr;
    return;
  }
  const size_t rounded = roundUp(loadFile->getSize() > 0 ? loadFile->getSize() : 1);
  // The parentheses zero the buffer, so bytes beyond the file's content are defined.
  loadBuffer = new uint8_t[rounded]();
  loadSize = static_cast<int32_t>(rounded);
  if (!loadFile->loadRequest(loadBuffer, nullptr, nullptr, kRequestPriority)) {
    // A request that cannot be queued counts as a failed one: the cut pack comes out empty.
    delete[] loadBuffer;
    loadBuffer = nullptr;
    loadSize = 0;
  }
}

// Also true when there is nothing to wait for, so a caller polling for the end does not hang after
// a failed start.
bool cDemoPack::continueCutLoad() {
  if (pCurrentBox == nullptr || loadFile == nullptr || loadBuffer == nullptr) return true;
  const gorlan::File::State s = loadFile->getState();
  // A failed request counts as finished; endCutLoad then gives an empty cut pack.
  return s == gorlan::File::kSTATE_COMPLETE || s == gorlan::File::kSTATE_FAILED || s == gorlan::File::kSTATE_STOPPED;
}

// Hands the buffer to the new cut pack only if the request completed; otherwise it is freed and
// the pack is empty. The load fields are reset either way, ready for the next beginCutLoad.
cDemoCutPack* cDemoPack::endCutLoad() {
  uint8_t* buffer = nullptr;
  size_t real = 0;
  if (loadFile != nullptr) {
    if (loadBuffer != nullptr && loadFile->getState() == gorlan::File::kSTATE_COMPLETE) {
      buffer = loadBuffer;
      real = std::min<size_t>(loadFile->getRealSize(), static_cast<size_t>(loadSize));
    } else {
      if (loadBuffer != nullptr) {
        std::fprintf(stderr, "cut scene: cut %d of box %s was not read (file state %d); it stays empty\n",
                     static_cast<int>(loadCut_), loadName, static_cast<int>(loadFile->getState()));
      }
      delete[] loadBuffer;
    }
    loadFile->close();
    gorlan::File::destroy(loadFile);
  } else {
    delete[] loadBuffer;
  }
  loadFile = nullptr;
  loadBuffer = nullptr;
  cDemoCutPack* pack = pCurrentBox != nullptr ? new cDemoCutPack(this, buffer, real, loadName, loadCut_)
                                              : new cDemoCutPack(this, nullptr, 0, "", 0);
  // Without a current box the pack was built with a null buffer, so a finished read has no owner
  // and is freed here.
  if (pCurrentBox == nullptr) delete[] buffer;
  loadCursor = 0;
  loadSize = 0;
  loadCut_ = 0;
  loadName[0] = '\0';
  return pack;
}

void cDemoPack::stopCutLoad() {
  if (loadFile == nullptr) return;
  // The request was given loadBuffer to fill, so it is cancelled and the file closed before that
  // memory is deleted.
  loadFile->cancel();
  loadFile->close();
  gorlan::File::destroy(loadFile);
  loadFile = nullptr;
  delete[] loadBuffer;
  loadBuffer = nullptr;
  loadSize = 0;
}
