// The plain file system as a volume: one new accessor per file.
#include "files/VolumeISO.h"

#include "files/FileAccessorADX.h"
#include "files/FileManager.h"

namespace gorlan {

// Serves host files directly: each lookup opens a new accessor through openAccessor, which also
// fills in the attributes. Accessors from the async and cache calls come back to be closed and
// deleted here, while a sync accessor stays with its caller. The volume keeps no file open itself;
// it relies only on the sector size to turn sector counts into bytes.
VolumeISO::VolumeISO() = default;

VolumeISO::~VolumeISO() = default;

// Nothing is mounted: the path is ignored, and a refused sector size leaves the earlier one in
// force.
bool VolumeISO::open(const char*, uint32_t sectorSize) {
  close();
  _szPath[0] = '\0';
  if (!isUsableSectorSize(sectorSize)) return false;
  _nSectorSize = sectorSize;
  return true;
}

void VolumeISO::close() {}

bool VolumeISO::setCurrentDirectory(const char*) { return false; }

char* VolumeISO::getCurrentDirectory(char*, int32_t) { return nullptr; }

FileAccessorADX* VolumeISO::openAccessor(const char* path, File::ATTR_INFO* info) {
  auto* accessor = new FileAccessorADX;
  if (accessor == nullptr) return nullptr;
  if (path == nullptr || !accessor->open(path, nullptr, true)) {
    delete accessor;
    return nullptr;
  }
  if (info != nullptr) {
    // nSize and nStoredSize count whole sectors while nRealSize is exact: for 5000 bytes in
    // 2048-byte sectors they are 6144 and 5000.
    const uint32_t bytes = static_cast<uint32_t>(accessor->getSize()) * _nSectorSize;
    *info = {};
    info->pVolume = this;
    info->nSize = bytes;
    info->nStoredSize = bytes;
    info->nRealSize = static_cast<uint32_t>(accessor->getRealSize());
  }
  return accessor;
}

FileAccessorADX* VolumeISO::getAsyncAccessor(const char* path, File::ATTR_INFO* info) { return openAccessor(path, info); }

FileAccessorADX* VolumeISO::createSyncAccessor(const char* path, File::ATTR_INFO* info) {
  return openAccessor(path, info);
}

void VolumeISO::closeAsyncAccessor(FileAccessorADX* accessor) {
  if (accessor == nullptr) return;
  accessor->close();
  delete accessor;
}

FileAccessorADX* VolumeISO::getCacheAccessor(const char* path, File::ATTR_INFO* info) {
  return getAsyncAccessor(path, info);
}

void VolumeISO::closeCacheAccessor(FileAccessorADX* accessor) { closeAsyncAccessor(accessor); }

bool VolumeISO::getFileAttribute(const char* path, File::ATTR_INFO* info) {
  // The attributes come from really opening the file, so a file that cannot be opened has none.
  FileAccessorADX* accessor = openAccessor(path, info);
  if (accessor == nullptr) return false;
  accessor->close();
  delete accessor;
  return true;
}

bool VolumeISO::reopenOnReadError() { return FileManager::reloadCache(); }

}  // namespace gorlan
