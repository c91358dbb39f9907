// gorlan::FileAccessorADX: the sector reader over the media kit's file system. A range limits
// the sectors that seeks reach; reads start without waiting and are polled with getStatus.
#pragma once

#include "files/FileAccessor.h"
#include "platform/media/ADXF.h"

namespace gorlan {

// Turns the kit's status (0 to 4) into the accessor status.
extern const int32_t sg_status_tbl[5];

class FileAccessorADX : public FileAccessor {
public:
  FileAccessorADX();
  ~FileAccessorADX() override;

  // Accessors come and go with every load of a plain file: the memory of deleted ones is kept
  // (up to kSpareCount of them) for the next ones instead of going back to the heap.
  static constexpr size_t kSpareCount = 256;
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
  // Blocks kept for reuse now; for the tests.
  static size_t spareCount();

  bool open(const char* path, OpenInfo* info, bool own) override;
  void close() override;
  int32_t getSize() override;
  int32_t getRealSize() override;
  int32_t seek(int32_t offset, SeekMethod method) override;
  int32_t readRequest(void* buffer, int32_t sectors) override;
  int32_t getReadSectorCount() override;
  int32_t read(void* buffer, int32_t sectors) override;
  int32_t stopRequest() override;
  int32_t stop() override;
  bool execute() override;
  int32_t getStatus() override;
  int32_t setRange(int32_t startSector, int32_t sectorCount) override;
  bool isOpened() const override { return _hFile != nullptr; }
  void* getRawHandle() const override { return _hFile; }
  int32_t tell() override;
  // Whether path still names the file this accessor was opened on, unchanged in size, mode
  // and owners: reading through it then reads what an accessor opened anew would.
  bool namesSameFile(const char* path) const { return ADXF_IsSameFile(_hFile, path); }

  int32_t _nStatus;
  bool _bOwnHandle;
  int32_t _nRangeStart;
  int32_t _nRangeCount;
  ADXF _hFile;

private:
  int32_t refreshStatus();
  // Starts a read and sets the status; returns it.
  int32_t startRead(void* buffer, int32_t sectors);
};

}  // namespace gorlan
