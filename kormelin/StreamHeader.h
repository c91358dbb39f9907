// kormelin::StreamHeader: the first bytes of stored data, and the one place that tells its
// forms apart. A binary object stream starts with its magic (ChunkProcessorBinary, either
// byte order); a compressed stream with four bytes "VJ", method, 0, where the method names
// the compressor: 1 LZSS, 2 LZW. The compressors write and check their header here, and the
// read chain of memory images (StreamChain) recognises an image by it.
#pragma once

#include <cstdint>

namespace kormelin {

class Stream;

class StreamHeader {
public:
  enum FORM : int32_t {
    kFORM_UNKNOWN = 0,        // no form this program reads
    kFORM_OBJECT_STREAM = 1,  // a binary object stream as it is
    kFORM_LZSS = 2,           // compressed by StreamAdapterLZSS
    kFORM_LZW = 3,            // compressed by StreamAdapterLZW
  };
  static constexpr int32_t kFORM_COUNT = 4;

  // The bytes that tell the form; a compressed stream's header is exactly this long.
  static constexpr uint32_t kSize = 4;

  // The form that the first bytes of some data name; kFORM_UNKNOWN when fewer than kSize
  // bytes are given or they name none.
  static FORM recognise(const unsigned char* bytes, uint32_t size);
  static bool isCompressed(FORM form) { return form == kFORM_LZSS || form == kFORM_LZW; }
  // "object stream", "LZSS", "LZW" or "unknown", for diagnoses.
  static const char* getName(FORM form);

  // Writes the header of a compressed form; false when the form is not compressed or the
  // stream took fewer bytes.
  static bool write(Stream* stream, FORM form);
  // Reads kSize bytes (as many reads as it takes) and answers the form they name.
  static FORM read(Stream* stream);
};

}  // namespace kormelin
