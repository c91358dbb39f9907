// kormelin::StreamChain: the stream chains that stored data is read and written through. A
// compressor is put over an inner stream in one order for every user (the serializer's
// handlers, the font database writer), and a memory image gets its read chain from its header
// (StreamHeader): its own memory stream for an object stream, or the compressor that its
// header names over that memory stream. Readers of images (the serializer's memory reads,
// the file library's decoder) take their streams from here, so a new stored form is added
// in one place.
#pragma once

#include <cstdint>

#include "kormelin/StreamHeader.h"

namespace kormelin {

class Stream;
class StreamAdapter;

class StreamChain {
public:
  // Sets of forms that a reader takes, one bit per StreamHeader::FORM.
  static constexpr uint32_t formBit(StreamHeader::FORM form) { return 1u << static_cast<uint32_t>(form); }
  static constexpr uint32_t kANY_FORM =
      1u << StreamHeader::kFORM_OBJECT_STREAM | 1u << StreamHeader::kFORM_LZSS | 1u << StreamHeader::kFORM_LZW;

  // A new compressor of a compressed form over inner: initialised, attached (which writes the
  // header in inner's write mode, or reads and checks it in its read mode) and prepared to
  // write or to read. With own the adapter deletes inner when it goes. A header that does not
  // match leaves the adapter broken (StreamAdapter::isBroken), as every reader sees at its
  // first read. Null, with inner untouched, for a form that is not compressed.
  static StreamAdapter* createCompressor(StreamHeader::FORM form, Stream* inner, bool own, bool write);

  // A new stream that reads the memory image of size bytes (which must outlive it) in the
  // form its header names, when that form is among forms; the caller deletes it. The form
  // read is stored in *read when given. Null, with one diagnosis, for an image shorter than a
  // header, a header of no known form, or a form that the caller does not take.
  static Stream* openImage(const unsigned char* image, uint32_t size, uint32_t forms,
                           StreamHeader::FORM* read = nullptr);
};

}  // namespace kormelin
