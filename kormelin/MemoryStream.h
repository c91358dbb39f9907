// kormelin::MemoryStream: a stream over a caller's bytes (read mode, borrowed) or over a
// growing buffer of its own (write mode).
#pragma once

#include "kormelin/Extensible.h"
#include "kormelin/Stream.h"

namespace kormelin {

class MemoryStream : public Stream {
public:
  MemoryStream() = default;
  ~MemoryStream() override = default;

  // Reads from data, which the caller keeps alive while the stream uses it.
  void initializeReadBuffer(const unsigned char* data, unsigned len);
  // Starts an empty write buffer with room for at least reserve bytes.
  void initializeWriteBuffer(unsigned reserve);

  // The bytes written so far.
  const unsigned char* getWriteData() const { return _writeBuffer._pData; }
  uint32_t getWriteSize() const { return _writeBuffer.getSize(); }
  const Extensible<unsigned char, 64>& getWriteBuffer() const { return _writeBuffer; }

  uint32_t getReadPosition() const { return _readPosition; }
  uint32_t getReadSize() const { return _readSize; }
  // Moves the read position (dropping a pending look-ahead byte); a position past the end
  // stops at the end and answers false.
  bool seek(uint32_t position);
  // Passes over count bytes, or up to the end; answers the bytes passed over.
  uint32_t skip(uint32_t count);

  bool isTerminated() const override;
  // In read mode the bytes from the read position to the end; nothing otherwise.
  uint64_t _getBytesLeft() const override;
  // A stream being read lends the rest of its buffer.
  const unsigned char* _getBytesInPlace(uint64_t& n) const override;
  void _passBytesInPlace(uint64_t n) override;
  unsigned _read(unsigned char* data, unsigned len) override;
  unsigned _write(const unsigned char* data, unsigned len) override;
  void _flush() override;

  const unsigned char* _pReadBuffer = nullptr;  // borrowed
  uint32_t _readSize = 0;
  uint32_t _readPosition = 0;
  Extensible<unsigned char, 64> _writeBuffer;
};

}  // namespace kormelin
