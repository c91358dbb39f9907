// Helpers of the compression tests: compressing and expanding byte vectors through the LZSS
// and LZW adapters over memory streams, with the input or output split into pieces, and the
// test inputs shared by the round trips and the fuzz seed corpus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kormelin/MemoryStream.h"
#include "kormelin/StreamAdapterLZSS.h"
#include "kormelin/StreamAdapterLZW.h"

namespace kormelin_test {

using Bytes = std::vector<unsigned char>;

enum class Method { kLZSS, kLZW };

inline const char* methodName(Method m) { return m == Method::kLZSS ? "LZSS" : "LZW"; }

// A memory stream that the adapter may own; the collected bytes are copied out before the
// adapter deletes it.
inline kormelin::StreamAdapter* makeAdapter(Method m) {
  if (m == Method::kLZSS) {
    auto* a = new kormelin::StreamAdapterLZSS;
    a->initialize(kormelin::Stream::kSTREAM_MODE_NONE);
    return a;
  }
  auto* a = new kormelin::StreamAdapterLZW;
  a->initialize(kormelin::Stream::kSTREAM_MODE_NONE);
  return a;
}

inline void prepare(kormelin::StreamAdapter* a, Method m, bool write) {
  if (m == Method::kLZSS) {
    auto* z = static_cast<kormelin::StreamAdapterLZSS*>(a);
    write ? z->initializeWrite() : z->initializeRead();
  } else {
    auto* z = static_cast<kormelin::StreamAdapterLZW*>(a);
    write ? z->initializeWrite() : z->initializeRead();
  }
}

// Compresses input, written in pieces of the given sizes (repeated; empty: one write).
inline Bytes compress(Method m, const Bytes& input, const std::vector<unsigned>& pieces = {}) {
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::StreamAdapter* a = makeAdapter(m);
  a->attach(&sink, false);
  prepare(a, m, true);
  size_t at = 0;
  size_t piece = 0;
  while (at < input.size()) {
    size_t n = input.size() - at;
    if (!pieces.empty()) {
      n = pieces[piece % pieces.size()];
      ++piece;
      if (n > input.size() - at) n = input.size() - at;
    }
    a->write(input.data() + at, static_cast<unsigned>(n));
    at += n;
  }
  delete a;  // finishes the compressed data
  return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

// Expands packed, reading chunk bytes at a time, at most limit bytes in all.
inline Bytes expand(Method m, const Bytes& packed, unsigned chunk = 65536, size_t limit = SIZE_MAX) {
  auto* source = new kormelin::MemoryStream;
  source->initializeReadBuffer(packed.data(), static_cast<unsigned>(packed.size()));
  kormelin::StreamAdapter* a = makeAdapter(m);
  prepare(a, m, false);
  a->attach(source, true);
  Bytes out;
  std::vector<unsigned char> buf(chunk);
  while (out.size() < limit) {
    const unsigned n = a->read(buf.data(), chunk);
    if (n == 0) break;
    out.insert(out.end(), buf.begin(), buf.begin() + n);
  }
  delete a;
  return out;
}

// Prepares adapter to expand packed in the font library's order: initialize, attach a memory
// stream over packed (the adapter owns it; packed must outlive it), initializeRead.
inline void openLZWReader(kormelin::StreamAdapterLZW& adapter, const Bytes& packed) {
  auto* memory = new kormelin::MemoryStream;
  memory->initializeReadBuffer(packed.data(), static_cast<unsigned>(packed.size()));
  adapter.initialize(kormelin::Stream::kSTREAM_MODE_NONE);
  adapter.attach(memory, true);
  adapter.initializeRead();
}

inline Bytes textBytes(const char* text) { return Bytes(text, text + std::char_traits<char>::length(text)); }

inline Bytes withHeader(Method m, const Bytes& body) {
  Bytes b = {'V', 'J', static_cast<unsigned char>(m == Method::kLZSS ? 1 : 2), 0};
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// Deterministic pseudo-random bytes.
inline Bytes randomBytes(size_t n, uint32_t seed) {
  Bytes b(n);
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b[i] = static_cast<unsigned char>(x >> 24);
  }
  return b;
}

// Text-like bytes: words from a small vocabulary.
inline Bytes textLike(size_t n, uint32_t seed) {
  static const char* const kWords[] = {"the ", "car ", "turns ", "into ", "a ", "long ", "curve ",
                                       "and ", "brakes ", "hard\n", "lap ", "time ", "1:23.456 ",
                                       "checkpoint ", "extended! "};
  const Bytes pick = randomBytes(n, seed);
  Bytes b;
  b.reserve(n);
  for (size_t i = 0; b.size() < n; ++i) {
    const char* w = kWords[pick[i % n] % (sizeof kWords / sizeof kWords[0])];
    while (*w != 0 && b.size() < n) b.push_back(static_cast<unsigned char>(*w++));
  }
  return b;
}

// Binary-like bytes: little-endian records of slowly changing numbers with some noise.
inline Bytes binaryLike(size_t n, uint32_t seed) {
  const Bytes noise = randomBytes(n / 16 + 1, seed);
  Bytes b;
  b.reserve(n);
  for (uint32_t i = 0; b.size() < n; ++i) {
    const uint32_t words[4] = {i, i * 3 + 7, 0x3F800000u + (noise[i % noise.size()] << 8), 0};
    for (uint32_t w : words) {
      for (int k = 0; k < 4 && b.size() < n; ++k) b.push_back(static_cast<unsigned char>(w >> (8 * k)));
    }
  }
  return b;
}

struct NamedInput {
  std::string name;
  Bytes bytes;
};

// The inputs of the round trips: lengths around the ring size and the code-width and
// dictionary boundaries, and the kinds of data the files hold.
inline std::vector<NamedInput> roundTripInputs() {
  std::vector<NamedInput> v;
  v.push_back({"empty", {}});
  v.push_back({"one byte", {0x5A}});
  v.push_back({"two bytes", {0x00, 0xFF}});
  v.push_back({"all equal 17", Bytes(17, 'q')});
  v.push_back({"all equal 18", Bytes(18, 'q')});
  v.push_back({"all equal 19", Bytes(19, 0)});
  v.push_back({"all equal 100000", Bytes(100000, 0xEE)});
  v.push_back({"text", textBytes("TOBEORNOTTOBEORTOBEORNOT, that is the question: whether 'tis nobler")});
  v.push_back({"text 50000", textLike(50000, 1)});
  v.push_back({"binary 50000", binaryLike(50000, 2)});
  for (size_t n : {255u, 256u, 257u, 4095u, 4096u, 4097u, 4113u, 8192u}) {
    v.push_back({"random " + std::to_string(n), randomBytes(n, static_cast<uint32_t>(n))});
  }
  v.push_back({"random 5000", randomBytes(5000, 5000)});
  v.push_back({"random 20000 (several dictionaries)", randomBytes(20000, 9)});
  // A run whose codes grow one byte at a time fills the LZW dictionary with long strings.
  Bytes ramp;
  for (int len = 1; ramp.size() < 30000; ++len) {
    for (int k = 0; k < len && ramp.size() < 30000; ++k) ramp.push_back(static_cast<unsigned char>('a' + (len % 3)));
  }
  v.push_back({"ramp 30000", ramp});
  Bytes mixed = textLike(6000, 3);
  const Bytes bin = binaryLike(6000, 4);
  mixed.insert(mixed.end(), bin.begin(), bin.end());
  v.push_back({"mixed 12000", mixed});
  return v;
}

}  // namespace kormelin_test
