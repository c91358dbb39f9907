// Archive volumes: opening, the header, split archives, closing and reopening.
#include "files/VolumeXAF.h"

#include <cstring>

#include "files/ClassOperations.h"
#include "files/FileAccessorADX.h"
#include "files/FileManager.h"
#include "files/XafFormat.h"
#include "platform/Platform.h"

namespace gorlan {

// Mounts an archive from disc: open reads and checks the header, solves the records into a tree,
// opens the part files as further VolumeXAF objects and last checks the member ranges. A non-null
// _pHeader marks the volume as open, and the part count in it steers freeing and reopening. close
// copes with a half-finished open, while cachedClose and reopenOnReadError touch only host files
// and keep the header and records.
bool VolumeXAF::_bIgnoreCase = false;

VolumeXAF::VolumeXAF()
    : _pHeader(nullptr),
      _pRoot(new XAF_RECORD{}),
      _pCurrent(nullptr),
      _pAccessor(new FileAccessorADX),
      _pCacheAccessor(new FileAccessorADX),
      _ppFileList(nullptr),
      _pFileListBuffer(nullptr),
      _nFileListCount(0),
      _ppSubVolumes(nullptr),
      _pRecords(nullptr),
      _nHeaderBytes(0) {
  _pCurrent = _pRoot;
}

VolumeXAF::~VolumeXAF() {
  // Closing comes first because it still uses the accessor and writes to the root record.
  close();
  delete _pRoot;
  delete _pAccessor;
  delete _pCacheAccessor;
}

VolumeXAF* VolumeXAF::create() { return classops::create<VolumeXAF>(); }

void VolumeXAF::destroy(VolumeXAF* v) { classops::destroy(v); }

VolumeXAF* VolumeXAF::createArray(unsigned n) { return classops::createArray<VolumeXAF>(n); }

void VolumeXAF::destroyArray(VolumeXAF* v) { classops::destroyArray(v); }

uint32_t VolumeXAF::headerFileCount() const { return _pHeader ? xaf::readHeader(_pHeader).fileCount : 0; }
uint32_t VolumeXAF::headerRecordCount() const { return _pHeader ? xaf::readHeader(_pHeader).recordCount : 0; }
uint32_t VolumeXAF::headerPartCount() const { return _pHeader ? xaf::readHeader(_pHeader).partCount : 0; }
uint32_t VolumeXAF::headerBlockSize() const { return _pHeader ? xaf::readHeader(_pHeader).blockSize : 0; }
uint32_t VolumeXAF::headerVersion() const { return _pHeader ? xaf::readHeader(_pHeader).version : 0; }

bool VolumeXAF::openMainFile(const char* path, uint32_t sectorSize) {
  // Host paths leave room for the part letter.
  if (path == nullptr || std::strlen(path) > 254 || !isUsableSectorSize(sectorSize)) return false;
  std::strcpy(_szPath, path);
  // The path as fixed here is the one later used to reopen the file and to derive the names of the
  // part files.
  if (FileManager::_pInstance != nullptr) FileManager::_pInstance->fixFilePath(_szPath, sizeof _szPath);
  _nSectorSize = sectorSize;
  return _pAccessor->open(_szPath, nullptr, true);
}

// The upper half of the version chooses the layout: 0x00020001 gives 2 and goes to v2, 0x00010005
// gives 1 and goes to v1. The solvers are virtual, so OnMemoryXAF runs its own.
bool VolumeXAF::solveRecords() { return (headerVersion() >> 16) >= 2 ? solveRecord_v2() : solveRecord_v1(); }

bool VolumeXAF::open(const char* path, uint32_t sectorSize) {
  close();
  // A missing archive is no fault of the archive (callers fall back or report it); one that is
  // there and cannot be used is named with the reason, so that a damaged data tree is found.
  if (!openMainFile(path, sectorSize)) return false;
  auto refuse = [this, path](const char* why) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "files: the archive %s is not used: %s\n", path, why);
    close();
    return false;
  };
  if (!readHeader()) return refuse("its header is damaged");
  const xaf::Header h = xaf::readHeader(_pHeader);
  if (h.partCount > 1) {
    const unsigned bytes = h.partCount * static_cast<unsigned>(sizeof(VolumeXAF*));
    _ppSubVolumes = static_cast<VolumeXAF**>(zuvo::Platform::raw_malloc(bytes));
    if (_ppSubVolumes == nullptr) {
      close();
      return false;
    }
    // Zeroed slots let freeParts run after a failure halfway. The main file has no slot: with a
    // part count of 3, slots 0 and 1 hold the two further parts and slot 2 stays null.
    std::memset(_ppSubVolumes, 0, bytes);
    for (uint32_t i = 0; i + 1 < h.partCount; ++i) {
      _ppSubVolumes[i] = new VolumeXAF;
      if (_ppSubVolumes[i] == nullptr) {
        close();
        return false;
      }
    }
  }
  if (!solveRecords()) return refuse("its record table is damaged");
  for (uint32_t k = 1; k < h.partCount; ++k) {
    if (!_ppSubVolumes[k - 1]->openSub(k - 1, this)) return refuse("a part file is missing or damaged");
  }
  if (!checkMemberRanges()) return refuse("a member lies past the end of its file (cut short?)");
  return true;
}

// Reads in two steps: one sector to learn headerBlocks, then all header blocks afresh from the
// start. With 2048-byte sectors and 3 header blocks the second buffer is 6144 bytes. The records
// are converted only in the second step. On failure _pHeader is null again, so the volume does not
// count as open.
bool VolumeXAF::readHeader() {
  const uint32_t s = _nSectorSize;
  _pHeader = static_cast<unsigned char*>(zuvo::Platform::raw_malloc(s));
  _nHeaderBytes = s;
  auto fail = [this] {
    zuvo::Platform::raw_free(_pHeader);
    _pHeader = nullptr;
    _nHeaderBytes = 0;
    return false;
  };
  if (_pHeader == nullptr) return fail();
  if (_pAccessor->read(_pHeader, 1) <= 0 || !checkHeader(false)) return fail();
  // The header blocks come from the disc: they must lie inside the file.
  const uint32_t blocks = static_cast<uint32_t>(xaf::readHeader(_pHeader).headerBlocks);
  const int32_t fileSectors = _pAccessor->getSize();
  if (blocks == 0 || fileSectors <= 0 || blocks > static_cast<uint32_t>(fileSectors)) return fail();
  const uint64_t bytes = static_cast<uint64_t>(blocks) * s;
  if (bytes > UINT32_MAX) return fail();
  zuvo::Platform::raw_free(_pHeader);
  _pHeader = static_cast<unsigned char*>(zuvo::Platform::raw_malloc(static_cast<unsigned>(bytes)));
  _nHeaderBytes = static_cast<uint32_t>(bytes);
  if (_pHeader == nullptr) return fail();
  if (_pAccessor->seek(0, FileAccessor::kSEEK_BEGIN) != 0) return fail();
  if (_pAccessor->read(_pHeader, static_cast<int32_t>(blocks)) != static_cast<int32_t>(blocks)) return fail();
  if (!checkHeader(true)) return fail();
  return true;
}

bool VolumeXAF::checkHeader(bool convertRecords) {
  if (_pHeader == nullptr || _nHeaderBytes < xaf::kHeaderSize) return false;
  if (!xaf::hasMagic(_pHeader)) return false;
  // Taken before the header is converted in place, because the records further down need the same
  // answer.
  const bool bigEndian = xaf::isBigEndian(_pHeader);
  if (bigEndian) xaf::convertHeader(_pHeader);
  const xaf::Header h = xaf::readHeader(_pHeader);
  if (h.version < xaf::kMinVersion || h.blockSize < xaf::kMinBlockSize) return false;
  if (h.recordCount == 0 || h.directoryCount == 0 || h.fileCount == 0) return false;
  // In 64 bits: two counts whose 32-bit sum wraps onto the record count do not fit.
  if (static_cast<uint64_t>(h.directoryCount) + h.fileCount != h.recordCount) return false;
  if (h.value24 == 0 || h.headerBlocks == 0 || h.value40 == 0) return false;
  if (h.partCount > kMaxPartCount) return false;
  // The first sector may hold only part of the record table, so the call made for it stops before
  // measuring the table.
  if (!convertRecords) return true;
  // The record table must lie inside the bytes that were read.
  const uint32_t recordSize = xaf::recordSizeOf(h.version);
  const uint64_t tableEnd = xaf::kHeaderSize + static_cast<uint64_t>(h.recordCount) * recordSize;
  if (tableEnd > _nHeaderBytes) return false;
  if (bigEndian) {
    for (uint32_t i = 0; i < h.recordCount; ++i) {
      xaf::convertRecord(_pHeader + xaf::kHeaderSize + static_cast<size_t>(i) * recordSize, recordSize);
    }
  }
  return true;
}

void VolumeXAF::freeParts() {
  if (_ppSubVolumes == nullptr) return;
  // The count comes from the header, so this must run before _pHeader is freed; without a header
  // it would be 0 and the parts would stay allocated. Comparing i + 1 keeps a count of 0 from
  // wrapping.
  const uint32_t parts = headerPartCount();
  for (uint32_t i = 0; i + 1 < parts; ++i) {
    if (_ppSubVolumes[i] == nullptr) continue;
    _ppSubVolumes[i]->close();
    delete _ppSubVolumes[i];
  }
  zuvo::Platform::raw_free(_ppSubVolumes);
  _ppSubVolumes = nullptr;
}

void VolumeXAF::close() {
  if (_pAccessor != nullptr) _pAccessor->close();
  if (_pHeader != nullptr) {
    freeParts();
    zuvo::Platform::raw_free(_pHeader);
    _pHeader = nullptr;
  }
  destroyFileList();
  _pRecords = nullptr;
  _nHeaderBytes = 0;
  // The records are gone: nothing may point into them any more.
  resetTree();
}

void VolumeXAF::resetTree() {
  if (_pRoot == nullptr) return;
  *_pRoot = XAF_RECORD{};
  // The root is its own parent, so a step upwards from it stays at the root.
  _pRoot->pParent = _pRoot;
  _pCurrent = _pRoot;
}

// The letter goes in before the extension: index 0 turns data/game.xaf into data/gameb.xaf, index
// 1 into data/gamec.xaf, and a name without a dot gets the letter at its end. The dot is looked
// for after the last slash, so one in a folder name does not count. destination must have room for
// as many bytes as _szPath, since the whole buffer is copied.
void VolumeXAF::createSubVolumeFilePath(char* destination, const char* path, uint32_t index) {
  const char letter = static_cast<char>('a' + index + 1);
  const char* slash = std::strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  const char* dot = std::strrchr(name, '.');
  char out[sizeof _szPath];
  if (dot == nullptr) {
    std::snprintf(out, sizeof out, "%s%c", path, letter);
  } else {
    std::snprintf(out, sizeof out, "%.*s%c%s", static_cast<int>(dot - path), path, letter, dot);
  }
  std::memcpy(destination, out, sizeof out);
}

bool VolumeXAF::openSub(uint32_t index, VolumeXAF* main) {
  close();
  if (main == nullptr) return false;
  createSubVolumeFilePath(_szPath, main->_szPath, index);
  _nSectorSize = main->_nSectorSize;
  if (!_pAccessor->open(_szPath, nullptr, true)) return false;
  auto* block = static_cast<unsigned char*>(zuvo::Platform::raw_malloc(_nSectorSize));
  if (block == nullptr) return false;
  // A part keeps no header, only its path and open accessor; its first sector must carry its
  // number, which is 1 for index 0.
  const bool ok = _pAccessor->read(block, 1) > 0 && xaf::isPartBlock(block, index + 1);
  zuvo::Platform::raw_free(block);
  return ok;
}

void VolumeXAF::cachedClose() {
  if (_pHeader != nullptr) _pAccessor->close();
}

bool VolumeXAF::cachedOpen() {
  if (_pHeader == nullptr) return false;
  if (_pAccessor->isOpened()) return true;
  if (!_pAccessor->open(_szPath, nullptr, true)) return false;
  const uint32_t parts = headerPartCount();
  for (uint32_t k = 1; k < parts; ++k) {
    // cachedClose leaves the part accessors alone; openSub closes each one before opening it again
    // and checks its first sector once more.
    if (!_ppSubVolumes[k - 1]->openSub(k - 1, this)) return false;
  }
  return true;
}

// The main file and all parts are closed before the cache is reloaded, then opened again by their
// stored paths. The header and records stay in memory, so the tree is kept as it was. A false
// return can leave some of the files closed.
bool VolumeXAF::reopenOnReadError() {
  if (_pHeader == nullptr) return false;
  const uint32_t parts = headerPartCount();
  _pAccessor->stop();
  _pAccessor->close();
  for (uint32_t k = 1; k < parts; ++k) {
    _ppSubVolumes[k - 1]->_pAccessor->stop();
    _ppSubVolumes[k - 1]->_pAccessor->close();
  }
  if (!FileManager::reloadCache()) return false;
  if (!_pAccessor->open(_szPath, nullptr, true)) return false;
  for (uint32_t k = 1; k < parts; ++k) {
    VolumeXAF* part = _ppSubVolumes[k - 1];
    if (!part->_pAccessor->open(part->_szPath, nullptr, true)) return false;
  }
  return true;
}

}  // namespace gorlan
