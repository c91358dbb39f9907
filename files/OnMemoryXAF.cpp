// Archive images in memory: parsing the image in place and handing out members.
#include "files/OnMemoryXAF.h"

#include <cinttypes>
#include <cstdio>

#include "files/ClassOperations.h"
#include "files/FileAccessorADX.h"
#include "files/XafFormat.h"

namespace gorlan {

// Loads or adopts a complete archive image, checks it in place and answers member lookups with
// pointers into it. Both open and attachFileImage set the image and its length, then run
// parseImage, which calls readHeader and, through solveRecords, one of the record solvers. The
// header pointer refers to the image itself, while the record table is a separate block. close
// frees both, so pointers handed out earlier die with the image.
OnMemoryXAF::OnMemoryXAF() : _pImage(nullptr), _pRecordTable(nullptr), _nImageLength(0) {}

OnMemoryXAF::~OnMemoryXAF() { close(); }

OnMemoryXAF* OnMemoryXAF::create() { return classops::create<OnMemoryXAF>(); }

void OnMemoryXAF::destroy(OnMemoryXAF* v) { classops::destroy(v); }

OnMemoryXAF* OnMemoryXAF::createArray(unsigned n) { return classops::createArray<OnMemoryXAF>(n); }

void OnMemoryXAF::destroyArray(OnMemoryXAF* v) { classops::destroyArray(v); }

void OnMemoryXAF::setPseudoPath() {
  // The whole address: on this machine it can have more than eight digits.
  std::snprintf(_szPath, sizeof _szPath, "<XAM:0x%08" PRIxPTR ";0x%08x>", reinterpret_cast<uintptr_t>(_pImage),
                _nImageLength);
}

bool OnMemoryXAF::open(const char* path, uint32_t sectorSize) {
  close();
  if (!openMainFile(path, sectorSize)) return false;
  const int32_t sectors = _pAccessor->getSize();
  const int32_t bytes = _pAccessor->getRealSize();
  if (sectors <= 0 || bytes <= 0) {
    _pAccessor->close();
    return false;
  }
  // Reads fill whole sectors, so the buffer is rounded up while the image length stays exact: with
  // 2048-byte sectors, a 5000-byte file takes 3 sectors, a buffer of 6144 bytes and a length of
  // 5000.
  auto* image = new unsigned char[static_cast<size_t>(sectors) * ADXF_SECTOR_SIZE];
  if (image == nullptr) {
    _pAccessor->close();
    return false;
  }
  const int32_t got = _pAccessor->read(image, sectors);
  _pAccessor->close();
  if (got <= 0) {
    delete[] image;
    return false;
  }
  _pImage = image;
  _nImageLength = static_cast<uint32_t>(bytes);
  setPseudoPath();
  return parseImage();
}

bool OnMemoryXAF::attachFileImage(void* image, unsigned int length) {
  // This frees the image held so far, so the caller must not pass that same pointer in again.
  close();
  _pImage = static_cast<unsigned char*>(image);
  _nImageLength = length;
  setPseudoPath();
  return parseImage();
}

bool OnMemoryXAF::parseImage() {
  if (_pImage == nullptr || !readHeader()) {
    close();
    return false;
  }
  const xaf::Header h = xaf::readHeader(_pHeader);
  if (h.partCount > 1) {
    close();
    return false;
  }
  if (!solveRecords()) {
    close();
    return false;
  }
  // Every member must lie inside the image, at blocks of the header's block size.
  for (uint32_t i = 0; i < h.recordCount; ++i) {
    const XAF_RECORD& r = _pRecordTable[i];
    const uint32_t type = xaf::recordType(r.nKind);
    if (type != kXAF_RECORD_FILE && type != kXAF_RECORD_INNER_FILE) continue;
    const bool inside = r.nStartBlock <= _nImageLength / h.blockSize &&
                        r.nStartBlock * h.blockSize + r.nStoredSize <= _nImageLength;
    if (r.pVolume != this || !inside) {
      close();
      return false;
    }
  }
  return true;
}

void OnMemoryXAF::close() {
  delete[] _pImage;
  _pImage = nullptr;
  _nImageLength = 0;
  zuvo::Platform::raw_free(_pRecordTable);
  _pRecordTable = nullptr;
  // The header lies inside the image and is not freed by itself. Clearing the pointer also keeps
  // VolumeXAF::close, which the base destructor runs afterwards, from passing it to raw_free.
  _pHeader = nullptr;
  _nHeaderBytes = 0;
  _pRecords = nullptr;
  resetTree();
}

bool OnMemoryXAF::readHeader() {
  _pHeader = _pImage;
  // With the whole image counted as header bytes, checkHeader measures the record table against
  // the image's length. A big-endian image is converted where it lies, which changes the bytes the
  // caller attached.
  _nHeaderBytes = _nImageLength;
  return checkHeader(true);
}

bool OnMemoryXAF::solveRecord_v1() { return solveFromImage(xaf::kRecordSizeV1); }

bool OnMemoryXAF::solveRecord_v2() { return solveFromImage(xaf::kRecordSizeV2); }

bool OnMemoryXAF::solveFromImage(uint32_t recordSize) {
  if (_pHeader == nullptr) return false;
  const xaf::Header h = xaf::readHeader(_pHeader);
  if (recordSize != xaf::recordSizeOf(h.version)) return false;
  const uint64_t bytes = static_cast<uint64_t>(h.recordCount) * sizeof(XAF_RECORD);
  if (bytes > UINT32_MAX) return false;
  auto* table = static_cast<XAF_RECORD*>(zuvo::Platform::raw_malloc(static_cast<unsigned>(bytes)));
  if (table == nullptr) return false;
  // The new table replaces the old one only once it is built; on failure the tree is reset so that
  // nothing refers to the freed block.
  if (!buildRecords(_pImage + xaf::kHeaderSize, recordSize, table)) {
    zuvo::Platform::raw_free(table);
    resetTree();
    return false;
  }
  zuvo::Platform::raw_free(_pRecordTable);
  _pRecordTable = table;
  _pRecords = table;
  return true;
}

void* OnMemoryXAF::getFileData(const char* path, uint32_t& size) {
  XAF_RECORD* r = searchRecordByPath(path);
  if (r == nullptr) return nullptr;
  const uint32_t type = xaf::recordType(r->nKind);
  if (type != kXAF_RECORD_FILE && type != kXAF_RECORD_INNER_FILE) return nullptr;
  // This is the delivered size, which can differ from the nStoredSize that parseImage checked for
  // the bytes returned; it is left untouched when the result is null.
  size = r->nSize;
  return _pImage + r->nStartBlock * headerBlockSize();
}

FileAccessorADX* OnMemoryXAF::getAsyncAccessor(const char*, File::ATTR_INFO*) { return nullptr; }
FileAccessorADX* OnMemoryXAF::createSyncAccessor(const char*, File::ATTR_INFO*) { return nullptr; }
void OnMemoryXAF::closeAsyncAccessor(FileAccessorADX*) {}
FileAccessorADX* OnMemoryXAF::getCacheAccessor(const char*, File::ATTR_INFO*) { return nullptr; }
void OnMemoryXAF::closeCacheAccessor(FileAccessorADX*) {}
// The base versions of this and cachedOpen would open _szPath, which here holds the made-up image
// name and no host file.
bool OnMemoryXAF::reopenOnReadError() { return false; }
bool OnMemoryXAF::cachedOpen() { return false; }
void OnMemoryXAF::cachedClose() {}

}  // namespace gorlan
