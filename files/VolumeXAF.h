// gorlan::VolumeXAF: an archive ("xaf") mounted as a volume. Opening reads the header and the
// whole record table once and links the records into a tree; lookups never touch the disc and
// members are read through the accessor of the file that holds them (the main file, or one of
// the part files of a split archive, "xafs").
//
// Everything read from the archive is checked at open: counts, the table's extent, names,
// indices, the tree's shape, part numbers and every member's range. An archive that fails a
// check does not open.
#pragma once

#include <cstdint>

#include "files/Volume.h"

namespace gorlan {

class FileAccessorADX;

class VolumeXAF : public Volume {
public:
  enum RecordType : uint32_t {
    kXAF_RECORD_DIRECTORY = 0,
    kXAF_RECORD_FILE = 1,
    kXAF_RECORD_INNER_FILE = 2,
  };

  // One record in memory; the root is a separate record outside the table.
  struct XAF_RECORD {
    char szName[128];
    uint32_t nKind;
    VolumeXAF* pVolume;  // the volume whose host file holds the member
    XAF_RECORD* pParent;
    XAF_RECORD* pNext;
    XAF_RECORD* pChild;
    uint32_t nUserAttribute;
    uint32_t nSize;
    uint32_t nStoredSize;
    uint64_t nStartBlock;
  };

  // Directories nest at most this deep, and list entries hold at most 511 characters.
  static constexpr uint32_t kMaxDepth = 256;
  static constexpr uint32_t kFileListEntrySize = 512;
  // Parts are named by a letter from 'b' on: at most 26 files in all.
  static constexpr uint32_t kMaxPartCount = 26;

  VolumeXAF();
  ~VolumeXAF() override;

  static VolumeXAF* create();
  static VolumeXAF* createArray(unsigned n);
  static void destroy(VolumeXAF* v);
  static void destroyArray(VolumeXAF* v);

  bool open(const char* path, uint32_t sectorSize) override;
  void close() override;
  bool setCurrentDirectory(const char* path) override;
  char* getCurrentDirectory(char* buffer, int32_t size) override;
  FileAccessorADX* getAsyncAccessor(const char* path, File::ATTR_INFO* info) override;
  FileAccessorADX* createSyncAccessor(const char* path, File::ATTR_INFO* info) override;
  void closeAsyncAccessor(FileAccessorADX* accessor) override;
  FileAccessorADX* getCacheAccessor(const char* path, File::ATTR_INFO* info) override;
  void closeCacheAccessor(FileAccessorADX* accessor) override;
  bool getFileAttribute(const char* path, File::ATTR_INFO* info) override;
  bool reopenOnReadError() override;

  virtual bool cachedOpen();
  virtual void cachedClose();
  virtual bool readHeader();
  virtual bool checkHeader(bool convertRecords);
  virtual bool solveRecord_v1();
  virtual bool solveRecord_v2();

  XAF_RECORD* searchRecordByPath(const char* path);
  XAF_RECORD* searchRecord(XAF_RECORD* record, const char* name);
  bool compareRecordName(const char* a, const char* b);
  void setUserAttributeByPath(const char* path, uint32_t value);
  uint32_t getUserAttributeByPath(const char* path);

  bool createFileList();
  char** getFileList() const { return _ppFileList; }
  void destroyFileList();
  uint32_t calculateTotalFileSizeInKB(const char** excludedExtensions);

  bool openSub(uint32_t index, VolumeXAF* main);
  void createSubVolumeFilePath(char* destination, const char* path, uint32_t index);

  // The header fields, in the machine's order (valid while open).
  uint32_t headerFileCount() const;
  uint32_t headerRecordCount() const;
  uint32_t headerPartCount() const;
  uint32_t headerBlockSize() const;
  uint32_t headerVersion() const;

  static bool _bIgnoreCase;

  unsigned char* _pHeader;
  XAF_RECORD* _pRoot;
  XAF_RECORD* _pCurrent;
  FileAccessorADX* _pAccessor;
  FileAccessorADX* _pCacheAccessor;
  char** _ppFileList;
  char* _pFileListBuffer;
  uint32_t _nFileListCount;
  VolumeXAF** _ppSubVolumes;

protected:
  // The first record of the normalised table (inside _pHeader here, a table of its own in an
  // image volume), and the number of bytes readable at _pHeader.
  XAF_RECORD* _pRecords;
  uint32_t _nHeaderBytes;

  // Builds the records from `count` table records of `recordSize` bytes at `table` into
  // `out`, links the tree and checks it. A member's sizes must fit how it is stored: a plain
  // member stores exactly its size, an enciphered one at least its size (padded to its
  // cipher's block), a compressed one no more than the expander can make of its stored bytes.
  bool buildRecords(const unsigned char* table, uint32_t recordSize, XAF_RECORD* out);
  // The member checks that need the host files: every member lies inside its file.
  bool checkMemberRanges();
  void resetTree();
  bool solveRecord(uint32_t nameSize);

  // The record `path` reaches, before an inner first child stands in for it.
  XAF_RECORD* lookup(const char* path);
  static XAF_RECORD* memberOf(XAF_RECORD* record);
  void fillInfo(const XAF_RECORD* record, File::ATTR_INFO* info) const;
  void traverseRecordTree(const char* prefix, XAF_RECORD* first);
  bool openPart(uint32_t k, VolumeXAF* part);
  void freeParts();
  // Takes the path (as the file manager fixes it) and the sector size, then opens the main
  // file's accessor; false for an unusable path or sector size or a file that does not open.
  bool openMainFile(const char* path, uint32_t sectorSize);
  // Builds the records in the layout of the header's major version: solveRecord_v1 for 1,
  // solveRecord_v2 from 2 on.
  bool solveRecords();
};

}  // namespace gorlan
