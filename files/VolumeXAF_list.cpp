// Archive volumes: the list of member paths and the total size of the members.
#include <cstdio>
#include <cstring>

#include "files/VolumeXAF.h"
#include "files/XafFormat.h"

namespace gorlan {

namespace {

bool isMemberType(uint32_t kind) {
  const uint32_t type = xaf::recordType(kind);
  return type == xaf::kTypeFile || type == xaf::kTypeInnerFile;
}

}  // namespace

bool VolumeXAF::createFileList() {
  if (_pHeader == nullptr || _ppFileList != nullptr) return false;
  const uint32_t count = headerFileCount();
  const uint64_t bufferBytes = static_cast<uint64_t>(count) * kFileListEntrySize;
  const uint64_t pointerBytes = static_cast<uint64_t>(count) * sizeof(char*);
  if (bufferBytes > UINT32_MAX || pointerBytes > UINT32_MAX) return false;
  _ppFileList = static_cast<char**>(zuvo::Platform::raw_malloc(static_cast<unsigned>(pointerBytes)));
  _pFileListBuffer = static_cast<char*>(zuvo::Platform::raw_malloc(static_cast<unsigned>(bufferBytes)));
  if (_ppFileList == nullptr || _pFileListBuffer == nullptr) {
    destroyFileList();
    return false;
  }
  std::memset(_pFileListBuffer, 0, static_cast<size_t>(bufferBytes));
  for (uint32_t i = 0; i < count; ++i) _ppFileList[i] = _pFileListBuffer + static_cast<size_t>(i) * kFileListEntrySize;
  _nFileListCount = 0;
  traverseRecordTree("", _pRoot->pChild);
  return true;
}

void VolumeXAF::traverseRecordTree(const char* prefix, XAF_RECORD* first) {
  const uint32_t count = headerFileCount();
  for (XAF_RECORD* r = first; r != nullptr; r = r->pNext) {
    const uint32_t type = xaf::recordType(r->nKind);
    if (type == kXAF_RECORD_DIRECTORY) {
      char inner[kFileListEntrySize];
      std::snprintf(inner, sizeof inner, "%s%s/", prefix, r->szName);
      traverseRecordTree(inner, r->pChild);
    } else if (isMemberType(r->nKind)) {
      // The tree check at open keeps the members within the header's file count.
      if (_nFileListCount >= count) continue;
      std::snprintf(_ppFileList[_nFileListCount++], kFileListEntrySize, "%s%s", prefix, r->szName);
    }
  }
}

void VolumeXAF::destroyFileList() {
  zuvo::Platform::raw_free(_ppFileList);
  zuvo::Platform::raw_free(_pFileListBuffer);
  _ppFileList = nullptr;
  _pFileListBuffer = nullptr;
  _nFileListCount = 0;
}

uint32_t VolumeXAF::calculateTotalFileSizeInKB(const char** excludedExtensions) {
  if (_pRecords == nullptr) return 0;
  const uint32_t n = headerRecordCount();
  uint32_t total = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const XAF_RECORD& r = _pRecords[i];
    if (!isMemberType(r.nKind)) continue;
    const char* dot = std::strrchr(r.szName, '.');
    bool excluded = false;
    if (dot != nullptr && excludedExtensions != nullptr) {
      for (const char** e = excludedExtensions; *e != nullptr && !excluded; ++e) excluded = std::strcmp(dot + 1, *e) == 0;
    }
    if (!excluded) total += static_cast<uint32_t>((static_cast<uint64_t>(r.nSize) + 1023) >> 10);
  }
  return total;
}

}  // namespace gorlan
