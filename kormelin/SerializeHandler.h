// kormelin::SerializeHandler and its family: the recipes behind the serializer's file
// extensions. A handler makes the stream chain of a file (a plain file, or a file under a
// compressor) and the chunk processor of its format; it holds no state, so one registered
// handler serves every thread.
//
//   SerializeHandlerRaw      plain file          SerializeHandlerBinary    binary, order 0
//                                                SerializeHandlerBinaryLE  binary, order 1
//                                                SerializeHandlerBinaryBE  binary, order 2
//   SerializeHandlerRawLZSS  file under LZSS     SerializeHandlerBinaryLZSS
//   SerializeHandlerRawLZW   file under LZW      SerializeHandlerBinaryLZW
#pragma once

#include <cstdint>

#include "kormelin/NonCopyable.h"

namespace kormelin {

class ChunkProcessor;
class Stream;

class SerializeHandler : public NonCopyable {
public:
  SerializeHandler() = default;
  // A new processor that the caller owns.
  virtual ChunkProcessor* createChunkProcessor() const = 0;
  // A stream to read or write path, or null when it cannot be opened.
  virtual Stream* createStream(const char* path, bool write, Stream* stream) const = 0;
  virtual ~SerializeHandler();
};

// The stream given, or the file itself.
class SerializeHandlerRaw : public SerializeHandler {
public:
  Stream* createStream(const char* path, bool write, Stream* stream) const override;
};

class SerializeHandlerBinary : public SerializeHandlerRaw {
public:
  ChunkProcessor* createChunkProcessor() const override;
};

class SerializeHandlerBinaryLE : public SerializeHandlerRaw {
public:
  ChunkProcessor* createChunkProcessor() const override;
};

class SerializeHandlerBinaryBE : public SerializeHandlerRaw {
public:
  ChunkProcessor* createChunkProcessor() const override;
};

// An LZSS adapter over the stream given (which it then owns) or over the file.
class SerializeHandlerRawLZSS : public SerializeHandler {
public:
  Stream* createStream(const char* path, bool write, Stream* stream) const override;
};

class SerializeHandlerBinaryLZSS : public SerializeHandlerRawLZSS {
public:
  ChunkProcessor* createChunkProcessor() const override;
};

// An LZW adapter over the stream given (which it then owns) or over the file.
class SerializeHandlerRawLZW : public SerializeHandler {
public:
  Stream* createStream(const char* path, bool write, Stream* stream) const override;
};

class SerializeHandlerBinaryLZW : public SerializeHandlerRawLZW {
public:
  ChunkProcessor* createChunkProcessor() const override;
};

}  // namespace kormelin
