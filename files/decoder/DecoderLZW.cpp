// The decoder's LZW step: the stored bytes are one complete compressed stream as the LZW
// adapter writes it, header included, expanded through the framework's read chain of memory
// images, which takes only the LZW form here. On a worker the expansion goes in chunks of the
// limit with a 1 ms pause between them, and stops early when cancelled.
#include <algorithm>

#include "files/Decoder.h"
#include "kormelin/Stream.h"
#include "kormelin/StreamChain.h"

namespace gorlan {

namespace {

// One more byte than expected means the member is not what its record says.
bool yieldsMore(kormelin::Stream* stream) {
  unsigned char extra = 0;
  return stream->read(&extra, 1) != 0;
}

}  // namespace

bool Decoder::decompressorLZW(Decoder* d, tavlo::WorkerThread* worker) {
  d->_nState.store(kSTATE_RUNNING);
  if (d->_pSource == nullptr || d->_pDestination == nullptr) {
    d->_nState.store(kSTATE_FAILED);
    return false;
  }
  // The chain reports a stored stream that is no LZW stream; nothing is expanded then.
  kormelin::Stream* lzw = kormelin::StreamChain::openImage(
      d->_pSource, d->_nStoredSize, kormelin::StreamChain::formBit(kormelin::StreamHeader::kFORM_LZW));
  if (lzw == nullptr) {
    d->_nState.store(kSTATE_FAILED);
    return false;
  }

  const uint32_t size = d->_nSize;
  uint32_t total = 0;
  if (worker != nullptr) {
    const uint32_t limit = std::max<uint32_t>(1, _nLimitterBytes.load());
    for (;;) {
      // Never more than the destination holds.
      const uint32_t want = std::min(limit, size - total);
      if (want == 0) break;
      const unsigned got = lzw->read(d->_pDestination + total, want);
      if (got == 0) break;
      total += got;
      if (got < limit) break;
      const bool invalidated = worker->sleep(1);
      if (invalidated || d->isCancelRequested() || !worker->isValid() || worker->isCancelled()) {
        delete lzw;
        d->_nState.store(kSTATE_CANCELLED);
        return false;
      }
    }
  } else {
    total = lzw->read(d->_pDestination, size);
  }
  const bool exact = total == size && !yieldsMore(lzw);
  delete lzw;  // and the memory stream under it
  d->_nState.store(exact ? kSTATE_DONE : kSTATE_FAILED);
  return exact;
}

}  // namespace gorlan
