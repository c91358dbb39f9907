// kormelin::StreamChain: compressors over inner streams, and the read chains of memory images.
#include "kormelin/StreamChain.h"

#include "kormelin/Core.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/StreamAdapterLZSS.h"
#include "kormelin/StreamAdapterLZW.h"

namespace kormelin {

namespace {

// The header passes in attach, between the reset with mode NONE and the preparation of one
// direction. That direction comes from write alone, so write must agree with the mode inner is
// already in.
template <class ADAPTER>
StreamAdapter* prepared(Stream* inner, bool own, bool write) {
  auto* adapter = new ADAPTER;
  adapter->initialize(Stream::kSTREAM_MODE_NONE);
  adapter->attach(inner, own);
  if (write) {
    adapter->initializeWrite();
  } else {
    adapter->initializeRead();
  }
  return adapter;
}

}  // namespace

StreamAdapter* StreamChain::createCompressor(StreamHeader::FORM form, Stream* inner, bool own, bool write) {
  switch (form) {
    case StreamHeader::kFORM_LZSS:
      return prepared<StreamAdapterLZSS>(inner, own, write);
    case StreamHeader::kFORM_LZW:
      return prepared<StreamAdapterLZW>(inner, own, write);
    // An object stream lands here as well as an unknown form. Even with own set, inner then still
    // belongs to the caller.
    default:
      return nullptr;
  }
}

Stream* StreamChain::openImage(const unsigned char* image, uint32_t size, uint32_t forms, StreamHeader::FORM* read) {
  if (read != nullptr) *read = StreamHeader::kFORM_UNKNOWN;
  // Later steps read image[0] to image[3], for the form and for the diagnosis, and rely on this
  // check.
  if (image == nullptr || size < StreamHeader::kSize) {
    Platform::diagnosis(zuvo::ERROR, "StreamChain : an image of %u bytes is shorter than its header.\n",
                        image == nullptr ? 0u : size);
    return nullptr;
  }
  const StreamHeader::FORM form = StreamHeader::recognise(image, size);
  if (form == StreamHeader::kFORM_UNKNOWN) {
    Platform::diagnosis(zuvo::ERROR, "StreamChain : unknown image header %02x %02x %02x %02x.\n", image[0], image[1],
                        image[2], image[3]);
    return nullptr;
  }
  // For example, a caller taking object streams and LZSS passes 2 | 4 = 6; LZW has bit 8, and 6 &
  // 8 is 0, so it is refused.
  if ((forms & formBit(form)) == 0) {
    Platform::diagnosis(zuvo::ERROR, "StreamChain : an image in %s form is not taken here.\n",
                        StreamHeader::getName(form));
    return nullptr;
  }
  if (read != nullptr) *read = form;
  // Allocated after the last refusal, so the failing returns have nothing to free.
  auto* memory = new MemoryStream;
  memory->initializeReadBuffer(image, size);
  // The form was told from the image itself, so this stream still starts at its magic.
  if (form == StreamHeader::kFORM_OBJECT_STREAM) return memory;
  // The header was recognised above: the compressor's own check of it passes.
  return createCompressor(form, memory, true, false);
}

}  // namespace kormelin
