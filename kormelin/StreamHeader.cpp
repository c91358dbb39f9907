// kormelin::StreamHeader: recognising the forms of stored data by their first bytes, and the
// compressed-stream header that the compressors write and check.
#include "kormelin/StreamHeader.h"

#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/Stream.h"

namespace kormelin {

namespace {

// The tag of a compressed stream; the method byte after it names the compressor. The fourth
// byte is written 0 and not looked at when read.
constexpr unsigned char kTag0 = 'V';
constexpr unsigned char kTag1 = 'J';
constexpr unsigned char kMethodLZSS = 1;
constexpr unsigned char kMethodLZW = 2;

}  // namespace

StreamHeader::FORM StreamHeader::recognise(const unsigned char* bytes, uint32_t size) {
  if (bytes == nullptr || size < kSize) return kFORM_UNKNOWN;
  if (bytes[0] == kTag0 && bytes[1] == kTag1) {
    if (bytes[2] == kMethodLZSS) return kFORM_LZSS;
    if (bytes[2] == kMethodLZW) return kFORM_LZW;
    return kFORM_UNKNOWN;
  }
  // The object stream's magic is its first word read little-endian.
  const uint32_t magic = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return ChunkProcessorBinary::isMagicNumber(magic) ? kFORM_OBJECT_STREAM : kFORM_UNKNOWN;
}

const char* StreamHeader::getName(FORM form) {
  switch (form) {
    case kFORM_OBJECT_STREAM:
      return "object stream";
    case kFORM_LZSS:
      return "LZSS";
    case kFORM_LZW:
      return "LZW";
    default:
      return "unknown";
  }
}

bool StreamHeader::write(Stream* stream, FORM form) {
  if (stream == nullptr || !isCompressed(form)) return false;
  const unsigned char header[kSize] = {kTag0, kTag1, form == kFORM_LZSS ? kMethodLZSS : kMethodLZW, 0};
  return stream->write(header, kSize) == kSize;
}

StreamHeader::FORM StreamHeader::read(Stream* stream) {
  if (stream == nullptr) return kFORM_UNKNOWN;
  unsigned char header[kSize] = {};
  uint32_t got = 0;
  while (got < kSize) {
    const unsigned n = stream->read(header + got, kSize - got);
    if (n == 0) break;
    got += n;
  }
  return recognise(header, got);
}

}  // namespace kormelin
