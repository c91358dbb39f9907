// kormelin::SerializeHandler: the stream chains and processors of the framework's handlers.
#include "kormelin/SerializeHandler.h"

#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/FileStream.h"
#include "kormelin/StreamAdapter.h"
#include "kormelin/StreamChain.h"

namespace kormelin {

namespace {

// Builds the two things a handler supplies: a stream for a path and a chunk processor for a
// format. A stream passed in takes precedence over the path, which is then not opened. The raw
// handlers return a plain stream, the LZSS and LZW ones put a compressor adapter around it, and
// the processors differ only in the byte order they are given.
FileStream* openFile(const char* path, bool write) {
  FileStream* file = new FileStream;
  if (!file->open(path, write ? Stream::kSTREAM_MODE_WRITE : Stream::kSTREAM_MODE_READ)) {
    delete file;
    return nullptr;
  }
  return file;
}

// The adapter takes the inner stream with ownership in both cases.
Stream* compressor(StreamHeader::FORM form, const char* path, bool write, Stream* stream) {
  Stream* inner = stream != nullptr ? stream : openFile(path, write);
  // Reached with null only when no stream was given and the file could not be opened.
  if (inner == nullptr) return nullptr;
  return StreamChain::createCompressor(form, inner, true, write);
}

}  // namespace

SerializeHandler::~SerializeHandler() = default;

Stream* SerializeHandlerRaw::createStream(const char* path, bool write, Stream* stream) const {
  // The caller gets its own pointer back, not a wrapper, so the result and the argument must not
  // both be deleted.
  if (stream != nullptr) return stream;
  return openFile(path, write);
}

ChunkProcessor* SerializeHandlerBinary::createChunkProcessor() const {
  return new ChunkProcessorBinary(ChunkProcessorBinary::kBYTE_ORDER_AUTO);
}

ChunkProcessor* SerializeHandlerBinaryLE::createChunkProcessor() const {
  return new ChunkProcessorBinary(ChunkProcessorBinary::kBYTE_ORDER_LITTLE);
}

ChunkProcessor* SerializeHandlerBinaryBE::createChunkProcessor() const {
  return new ChunkProcessorBinary(ChunkProcessorBinary::kBYTE_ORDER_BIG);
}

Stream* SerializeHandlerRawLZSS::createStream(const char* path, bool write, Stream* stream) const {
  return compressor(StreamHeader::kFORM_LZSS, path, write, stream);
}

ChunkProcessor* SerializeHandlerBinaryLZSS::createChunkProcessor() const {
  // The processor is the same as for the uncompressed form, since the adapter sits in the stream
  // and not in the format.
  return new ChunkProcessorBinary(ChunkProcessorBinary::kBYTE_ORDER_AUTO);
}

Stream* SerializeHandlerRawLZW::createStream(const char* path, bool write, Stream* stream) const {
  return compressor(StreamHeader::kFORM_LZW, path, write, stream);
}

ChunkProcessor* SerializeHandlerBinaryLZW::createChunkProcessor() const {
  return new ChunkProcessorBinary(ChunkProcessorBinary::kBYTE_ORDER_AUTO);
}

}  // namespace kormelin
