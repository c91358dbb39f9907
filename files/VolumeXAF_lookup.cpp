// Archive volumes: path lookup, members and their accessors, the current directory and user
// attributes.
#include <cctype>
#include <cstring>

#include "files/FileAccessorADX.h"
#include "files/VolumeXAF.h"
#include "files/XafFormat.h"

namespace gorlan {

namespace {

constexpr size_t kElementSize = 128;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

uint32_t typeOf(const VolumeXAF::XAF_RECORD* r) { return xaf::recordType(r->nKind); }

bool isMember(const VolumeXAF::XAF_RECORD* r) {
  return r != nullptr && (typeOf(r) == VolumeXAF::kXAF_RECORD_FILE || typeOf(r) == VolumeXAF::kXAF_RECORD_INNER_FILE);
}

}  // namespace

bool VolumeXAF::compareRecordName(const char* a, const char* b) {
  if (!_bIgnoreCase) return std::strcmp(a, b) == 0;
  char la[1024];
  char lb[1024];
  size_t i = 0;
  for (; a[i] != '\0' && i + 1 < sizeof la; ++i) la[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i])));
  la[i] = '\0';
  for (i = 0; b[i] != '\0' && i + 1 < sizeof lb; ++i) lb[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(b[i])));
  lb[i] = '\0';
  return std::strcmp(la, lb) == 0;
}

VolumeXAF::XAF_RECORD* VolumeXAF::searchRecord(XAF_RECORD* record, const char* name) {
  if (record == nullptr) return nullptr;
  if (std::strcmp(name, ".") == 0) return record;
  if (std::strcmp(name, "..") == 0) return record->pParent;
  for (XAF_RECORD* r = record->pChild; r != nullptr; r = r->pNext) {
    if (compareRecordName(r->szName, name)) return r;
  }
  return nullptr;
}

VolumeXAF::XAF_RECORD* VolumeXAF::lookup(const char* path) {
  if (path == nullptr || _pHeader == nullptr) return nullptr;
  XAF_RECORD* record = _pCurrent;
  if (isSeparator(path[0])) {
    record = _pRoot;
    ++path;
  }
  char element[kElementSize];
  for (;;) {
    size_t n = 0;
    while (path[n] != '\0' && !isSeparator(path[n])) ++n;
    if (n >= kElementSize) return nullptr;
    std::memcpy(element, path, n);
    element[n] = '\0';
    if (path[n] == '\0') return searchRecord(record, element);
    if (n == 0) return nullptr;  // two separators in a row
    record = searchRecord(record, element);
    if (record == nullptr || typeOf(record) != kXAF_RECORD_DIRECTORY) return nullptr;
    path += n + 1;
  }
}

VolumeXAF::XAF_RECORD* VolumeXAF::memberOf(XAF_RECORD* record) {
  if (record != nullptr && record->pChild != nullptr && typeOf(record->pChild) == kXAF_RECORD_INNER_FILE) {
    return record->pChild;
  }
  return record;
}

VolumeXAF::XAF_RECORD* VolumeXAF::searchRecordByPath(const char* path) { return memberOf(lookup(path)); }

void VolumeXAF::fillInfo(const XAF_RECORD* r, File::ATTR_INFO* info) const {
  if (info == nullptr) return;
  info->pVolume = r->pVolume;
  info->nEncryptKind = xaf::encryptKind(r->nKind);
  info->nCompressKind = xaf::compressKind(r->nKind);
  info->nStartSector = static_cast<uint32_t>(r->nStartBlock);
  info->nSize = r->nSize;
  info->nStoredSize = r->nStoredSize;
  info->nRealSize = r->nSize;
  info->nUserAttribute = r->nUserAttribute;
}

bool VolumeXAF::getFileAttribute(const char* path, File::ATTR_INFO* info) {
  XAF_RECORD* r = searchRecordByPath(path);
  if (!isMember(r)) return false;
  fillInfo(r, info);
  return true;
}

FileAccessorADX* VolumeXAF::getAsyncAccessor(const char* path, File::ATTR_INFO* info) {
  XAF_RECORD* r = searchRecordByPath(path);
  if (!isMember(r)) return nullptr;
  fillInfo(r, info);
  return r->pVolume->_pAccessor;
}

void VolumeXAF::closeAsyncAccessor(FileAccessorADX*) {}

FileAccessorADX* VolumeXAF::getCacheAccessor(const char* path, File::ATTR_INFO* info) {
  XAF_RECORD* r = searchRecordByPath(path);
  if (!isMember(r)) return nullptr;
  fillInfo(r, info);
  return r->pVolume->_pCacheAccessor;
}

void VolumeXAF::closeCacheAccessor(FileAccessorADX*) {}

FileAccessorADX* VolumeXAF::createSyncAccessor(const char* path, File::ATTR_INFO* info) {
  XAF_RECORD* r = searchRecordByPath(path);
  if (!isMember(r)) return nullptr;
  auto* accessor = new FileAccessorADX;
  if (accessor == nullptr) return nullptr;
  const uint32_t s = _nSectorSize;
  FileAccessor::OpenInfo range;
  range.nStartSector = static_cast<int32_t>(r->nStartBlock);
  range.nSectorCount = static_cast<int32_t>((static_cast<uint64_t>(r->nStoredSize) + s - 1) / s);
  if (!accessor->open(r->pVolume->_szPath, &range, true)) {
    delete accessor;
    return nullptr;
  }
  fillInfo(r, info);
  if (info != nullptr) info->nStartSector = 0;
  return accessor;
}

bool VolumeXAF::setCurrentDirectory(const char* path) {
  XAF_RECORD* r = lookup(path);
  if (r == nullptr || typeOf(r) != kXAF_RECORD_DIRECTORY) return false;
  if (r->pChild != nullptr && typeOf(r->pChild) == kXAF_RECORD_INNER_FILE) return false;
  _pCurrent = r;
  return true;
}

char* VolumeXAF::getCurrentDirectory(char* buffer, int32_t size) {
  if (buffer == nullptr || _pCurrent == nullptr || size < 1) return nullptr;
  const XAF_RECORD* chain[kMaxDepth];
  uint32_t depth = 0;
  for (const XAF_RECORD* r = _pCurrent; r != _pRoot && r != nullptr; r = r->pParent) {
    if (depth == kMaxDepth) return nullptr;  // the tree check at open keeps this from happening
    chain[depth++] = r;
  }
  std::memset(buffer, 0, static_cast<size_t>(size));
  size_t length = 0;
  if (size > 1) buffer[length++] = '/';
  while (depth > 0) {
    const XAF_RECORD* r = chain[--depth];
    const size_t nameLength = std::strlen(r->szName);
    const size_t piece = nameLength + (depth > 0 ? 1 : 0);
    if (length + piece + 1 > static_cast<size_t>(size)) break;
    std::memcpy(buffer + length, r->szName, nameLength);
    length += nameLength;
    if (depth > 0) buffer[length++] = '/';
  }
  return buffer;
}

void VolumeXAF::setUserAttributeByPath(const char* path, uint32_t value) {
  if (XAF_RECORD* r = searchRecordByPath(path)) r->nUserAttribute = value;
}

uint32_t VolumeXAF::getUserAttributeByPath(const char* path) {
  const XAF_RECORD* r = searchRecordByPath(path);
  return r == nullptr ? 0 : r->nUserAttribute;
}

}  // namespace gorlan
