// kormelin::Stream: the byte source and sink under every read and write of the object
// framework. A stream has a mode (read or write), a state (ready or failed) and one byte of
// look-ahead; the concrete kinds (memory, file, adapters) supply the transfer operations.
#pragma once

#include <cstdint>

#include "kormelin/NonCopyable.h"

namespace kormelin {

class Stream : public NonCopyable {
public:
  enum STREAM_MODE : int32_t {
    kSTREAM_MODE_NONE = 0,
    kSTREAM_MODE_READ = 1,
    kSTREAM_MODE_WRITE = 2,
  };

  enum STREAM_STATE : int32_t {
    kSTREAM_STATE_NONE = 0,  // closed or never opened
    kSTREAM_STATE_OK = 1,
    kSTREAM_STATE_ERROR = 2,
  };

  Stream() = default;

  // True when the stream has a mode and is ready.
  virtual bool isAvailable() const;
  // True when no further byte can be read (or the stream is unusable).
  virtual bool isTerminated() const = 0;
  virtual STREAM_MODE getStreamMode() const;
  virtual void setStreamMode(STREAM_MODE mode);
  virtual STREAM_STATE getStreamState() const;
  virtual void setStreamState(STREAM_STATE state);
  // The size of the underlying data where the stream knows it; 0 otherwise.
  virtual uint32_t getStreamSize() const;
  // The bytes that reads can still take from the concrete kind, not counting a pending
  // look-ahead byte; kUNKNOWN_SIZE where the stream cannot tell (the base, the adapters).
  virtual uint64_t _getBytesLeft() const;
  // The bytes that reads would take next from the concrete kind, where they lie in memory and
  // can be read in place: their start, with n set to their count; null (n 0) where the kind
  // cannot lend them (the base, files, adapters).
  virtual const unsigned char* _getBytesInPlace(uint64_t& n) const;
  // Passes over n of the bytes that _getBytesInPlace gave, as a read of them would.
  virtual void _passBytesInPlace(uint64_t n);
  // The transfers of the concrete kind; each answers the number of bytes moved.
  virtual unsigned _read(unsigned char* data, unsigned len) = 0;
  virtual unsigned _write(const unsigned char* data, unsigned len) = 0;
  virtual void _flush() = 0;
  virtual ~Stream();

  // Delivers a pending look-ahead byte first, then the bytes of _read.
  unsigned read(unsigned char* data, unsigned len);
  unsigned write(const unsigned char* data, unsigned len);
  // Flushes the concrete kind and drops a pending look-ahead byte.
  void flush();
  // Reads one byte ahead; the next read delivers it first. Answers the pending byte, or -1
  // when the stream had none to give.
  int32_t peek();

  // The bytes that reads can still take, a pending look-ahead byte included; kUNKNOWN_SIZE
  // where the stream cannot tell.
  uint64_t getBytesLeft() const;
  // Reading in place: the bytes that reads would take next, where they lie in memory; null
  // (n 0) where there are none or a look-ahead byte stands before them. passBytesInPlace
  // then passes over n of them, as reading them would.
  const unsigned char* getBytesInPlace(uint64_t& n) const;
  void passBytesInPlace(uint64_t n);

  static constexpr uint64_t kUNKNOWN_SIZE = ~uint64_t(0);

  STREAM_MODE _mode = kSTREAM_MODE_NONE;
  STREAM_STATE _state = kSTREAM_STATE_NONE;
  int32_t _peekByte = -1;  // -1: no byte pending, else 0 to 255
};

}  // namespace kormelin
