// kormelin::FileStream: a stream over a standard I/O file that it opens and owns.
#pragma once

#include <cstdio>

#include "kormelin/Stream.h"

namespace kormelin {

class FileStream : public Stream {
public:
  FileStream() = default;
  ~FileStream() override;

  // Opens path for reading or writing (closing a file still open); false with the state
  // kSTREAM_STATE_ERROR when the file cannot be opened or the mode is neither.
  bool open(const char* path, STREAM_MODE mode);
  void close();

  bool isTerminated() const override;
  uint32_t getStreamSize() const override;
  // In read mode the bytes from the file's position to its end as measured when it was
  // opened; unknown for a file that cannot seek (a pipe), nothing in write mode.
  uint64_t _getBytesLeft() const override;
  unsigned _read(unsigned char* data, unsigned len) override;
  unsigned _write(const unsigned char* data, unsigned len) override;
  void _flush() override;

  FILE* _pFile = nullptr;
  uint32_t _size = 0;  // recorded when opened for reading
  int64_t _end = -1;   // the offset of the end of a file opened for reading; -1 unknown
};

}  // namespace kormelin
