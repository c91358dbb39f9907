// gorlan::FileAccessor: the interface of a sector reader. Positions, ranges and counts are in
// sectors of 2048 bytes; a status is 0 idle, 1 reading, 2 read complete, 3 error.
#pragma once

#include <cstdint>

#include "kormelin/NonCopyable.h"

namespace gorlan {

class FileAccessor : public kormelin::NonCopyable {
public:
  // The sector range of a host file to open.
  struct OpenInfo {
    int32_t nStartSector;
    int32_t nSectorCount;
  };

  enum SeekMethod : int32_t {
    kSEEK_BEGIN = 0,
    kSEEK_CURRENT = 1,
    kSEEK_END = 2,
  };

  enum Status : int32_t {
    kSTATUS_IDLE = 0,
    kSTATUS_READING = 1,
    kSTATUS_COMPLETE = 2,
    kSTATUS_ERROR = 3,
  };

  virtual ~FileAccessor() = default;
  virtual bool open(const char* path, OpenInfo* info, bool own) = 0;
  virtual void close() = 0;
  virtual int32_t getSize() = 0;
  virtual int32_t getRealSize() = 0;
  virtual int32_t seek(int32_t offset, SeekMethod method) = 0;
  virtual int32_t readRequest(void* buffer, int32_t sectors) = 0;
  virtual int32_t getReadSectorCount() = 0;
  virtual int32_t read(void* buffer, int32_t sectors) = 0;
  virtual int32_t stopRequest() = 0;
  virtual int32_t stop() = 0;
  virtual bool execute() = 0;
  virtual int32_t getStatus() = 0;
  virtual int32_t setRange(int32_t startSector, int32_t sectorCount) = 0;
  virtual bool isOpened() const = 0;
  virtual void* getRawHandle() const = 0;
  virtual int32_t tell() = 0;
};

}  // namespace gorlan
