// The body shared by the fuzz targets of the two expanders: the input is a whole compressed
// stream, header included. It is expanded in reads of changing sizes into buffers of exactly
// the requested size, so that a write past the caller's length is caught; an expansion that
// stops must report the end; and whatever came out must survive a round trip through the
// compressor of the same method.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kormelin/MemoryStream.h"
#include "kormelin/StreamAdapter.h"

namespace kormelin_fuzz {

// Longest output followed; LZW can expand a few kilobytes into megabytes.
constexpr size_t kOutputLimit = 4u << 20;
// Longest output put through the round trip.
constexpr size_t kRoundTripLimit = 256u << 10;

template <class ADAPTER>
std::vector<unsigned char> expand(const unsigned char* data, size_t size, bool check) {
  auto* source = new kormelin::MemoryStream;
  source->initializeReadBuffer(data, static_cast<unsigned>(size));
  auto* adapter = new ADAPTER;
  adapter->initialize(kormelin::Stream::kSTREAM_MODE_NONE);
  adapter->initializeRead();
  adapter->attach(source, true);
  static const unsigned kChunks[] = {1, 7, 4096, 61, 18, 65536};
  std::vector<unsigned char> out;
  for (unsigned i = size % 3;; ++i) {
    const unsigned chunk = kChunks[i % (sizeof kChunks / sizeof kChunks[0])];
    auto* buffer = new unsigned char[chunk];
    const unsigned n = adapter->read(buffer, chunk);
    if (n > chunk) std::abort();
    out.insert(out.end(), buffer, buffer + n);
    delete[] buffer;
    if (n == 0) {
      // A read that gives nothing must mean the end, or a reader that waits for the end
      // would spin for ever.
      if (check && !adapter->isTerminated()) std::abort();
      break;
    }
    if (out.size() >= kOutputLimit) break;
  }
  delete adapter;
  return out;
}

template <class ADAPTER>
std::vector<unsigned char> compress(const std::vector<unsigned char>& input) {
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  auto* adapter = new ADAPTER;
  adapter->initialize(kormelin::Stream::kSTREAM_MODE_NONE);
  adapter->attach(&sink, false);
  adapter->initializeWrite();
  // Uneven pieces: the compressed bytes must not depend on them.
  size_t at = 0;
  for (unsigned piece = 1; at < input.size(); piece = piece * 7 % 1000 + 1) {
    const size_t n = input.size() - at < piece ? input.size() - at : piece;
    adapter->write(input.data() + at, static_cast<unsigned>(n));
    at += n;
  }
  delete adapter;
  return std::vector<unsigned char>(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

template <class ADAPTER>
int run(const uint8_t* data, size_t size) {
  const std::vector<unsigned char> out = expand<ADAPTER>(data, size, true);
  if (out.size() > kRoundTripLimit) return 0;
  const std::vector<unsigned char> packed = compress<ADAPTER>(out);
  const std::vector<unsigned char> back = expand<ADAPTER>(packed.data(), packed.size(), true);
  if (back != out) std::abort();
  return 0;
}

}  // namespace kormelin_fuzz
