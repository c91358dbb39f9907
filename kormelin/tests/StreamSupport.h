// Helpers of the object stream tests: a fixture that starts the framework with the serializer
// and records every diagnosis, streams in and out of byte vectors, a bit-by-bit CRC to check
// against, and a builder of streams from the format description (independent of the writer).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Serializer.h"
#include "kormelin/SerializerSeam.h"
#include "kormelin/tests/FrameworkSupport.h"
#include "platform/Platform.h"

namespace kormelin_test {

using Bytes = std::vector<unsigned char>;

struct Diagnosis {
  zuvo::ErrorLevel level;
  std::string text;
};

// Every diagnosis of the running test, in order.
struct DiagnosisLog {
  static inline std::vector<Diagnosis> entries;
  static void handler(zuvo::ErrorLevel level, const char* message) { entries.push_back({level, message}); }
  static bool contains(zuvo::ErrorLevel level, const std::string& text) {
    for (const Diagnosis& d : entries) {
      if (d.level == level && d.text == text) return true;
    }
    return false;
  }
  static std::string all() {
    std::string s;
    for (const Diagnosis& d : entries) s += "[" + std::to_string(d.level) + "] " + d.text + "|";
    return s;
  }
};

// The framework as the program starts it, with the real serializer behind the start-up seam
// (a test elsewhere in this binary may have replaced it), the stream switches at their
// defaults and diagnoses recorded.
class StreamFramework : public Framework {
protected:
  void SetUp() override {
    kormelin::SerializerSeam::initializeSerializer = &kormelin::Serializer::initializeSerializer;
    kormelin::SerializerSeam::terminateSerializer = &kormelin::Serializer::terminateSerializer;
    kormelin::SerializerSeam::setStreamChecks = &kormelin::Serializer::setStreamChecks;
    kormelin::SerializerSeam::registerFrameworkExtensions = &kormelin::Serializer::registerFrameworkExtensions;
    Framework::SetUp();
    kormelin::ChunkProcessorBinary::_strictFieldSize = true;
    DiagnosisLog::entries.clear();
    zuvo::Platform::setDiagnosisHandler(DiagnosisLog::handler);
  }
  void TearDown() override {
    kormelin::ChunkProcessorBinary::_verifyCRC = false;
    kormelin::ChunkProcessorBinary::_verifyClass = false;
    kormelin::ChunkProcessorBinary::_strictFieldSize = true;
    Framework::TearDown();
  }
};

struct DatabaseDeleter {
  void operator()(kormelin::ObjectDatabase* db) const { delete db; }
};
using DatabasePtr = std::unique_ptr<kormelin::ObjectDatabase, DatabaseDeleter>;

// The stream of a database, written by the binary processor in the given byte order.
inline Bytes writeDatabase(kormelin::ObjectDatabase& db,
                           uint32_t order = kormelin::ChunkProcessorBinary::kBYTE_ORDER_AUTO) {
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::ChunkProcessorBinary writer(order);
  EXPECT_TRUE(writer.write(&sink, &db));
  return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

// The stream of root and everything it reaches.
inline Bytes writeTree(kormelin::Object* root, uint32_t order = kormelin::ChunkProcessorBinary::kBYTE_ORDER_AUTO) {
  kormelin::ObjectDatabase db;
  db.addObjectRecursive(root);
  return writeDatabase(db, order);
}

// The database read from a stream, or null.
inline DatabasePtr readDatabase(const Bytes& bytes) {
  kormelin::MemoryStream source;
  source.initializeReadBuffer(bytes.data(), static_cast<unsigned>(bytes.size()));
  kormelin::ChunkProcessorBinary reader;
  return DatabasePtr(reader.parse(&source));
}

// CRC-32 as the stream defines it, one bit at a time.
inline uint32_t referenceCrc(const unsigned char* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= static_cast<uint32_t>(p[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) != 0 ? (c << 1) ^ 0x04C11DB7u : c << 1;
  }
  return ~c;
}

// Reads or writes a 32-bit word of a stream in the stream's byte order.
inline bool isBigEndian(const Bytes& s) { return s.size() >= 4 && s[0] == 'X'; }
inline uint32_t word32(const Bytes& s, size_t at) {
  if (isBigEndian(s)) return uint32_t(s[at]) << 24 | uint32_t(s[at + 1]) << 16 | uint32_t(s[at + 2]) << 8 | s[at + 3];
  return uint32_t(s[at + 3]) << 24 | uint32_t(s[at + 2]) << 16 | uint32_t(s[at + 1]) << 8 | s[at];
}
inline void setWord32(Bytes& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<unsigned char>(v >> (8 * (isBigEndian(s) ? 3 - i : i)));
}

// Gives the stream a correct CRC for its body.
inline void fixCrc(Bytes& s) { setWord32(s, 12, referenceCrc(s.data() + 16, s.size() - 16)); }

// Replaces every occurrence of from by to (of the same length) and mends the CRC.
inline Bytes patched(Bytes s, const std::string& from, const std::string& to) {
  EXPECT_EQ(from.size(), to.size());
  int count = 0;
  for (size_t i = 0; i + from.size() <= s.size(); ++i) {
    if (std::memcmp(s.data() + i, from.data(), from.size()) != 0) continue;
    std::memcpy(s.data() + i, to.data(), to.size());
    ++count;
  }
  EXPECT_GT(count, 0) << from;
  fixCrc(s);
  return s;
}

// A stream put together from the format description, value by value.
class StreamBuilder {
public:
  explicit StreamBuilder(bool big = false) : _big(big) {}

  StreamBuilder& u8(unsigned v) {
    _body.push_back(static_cast<unsigned char>(v));
    return *this;
  }
  StreamBuilder& u16(unsigned v) { return number(v, 2); }
  StreamBuilder& s16(int v) { return number(static_cast<uint32_t>(v), 2); }
  StreamBuilder& u32(uint32_t v) { return number(v, 4); }
  StreamBuilder& s32(int32_t v) { return number(static_cast<uint32_t>(v), 4); }
  StreamBuilder& f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return number(bits, 4);
  }
  // Short string: length byte counting the terminator, text, terminator; null writes 0.
  StreamBuilder& name(const char* text) {
    if (text == nullptr) return u8(0);
    const size_t n = std::strlen(text) + 1;
    u8(static_cast<unsigned>(n));
    _body.insert(_body.end(), text, text + n);
    return *this;
  }
  // Long string (meta texts and framework Strings): 16-bit length, then the bytes.
  StreamBuilder& text(const char* t) {
    const size_t n = std::strlen(t) + 1;
    u16(static_cast<unsigned>(n));
    _body.insert(_body.end(), t, t + n);
    return *this;
  }
  StreamBuilder& raw(const Bytes& bytes) {
    _body.insert(_body.end(), bytes.begin(), bytes.end());
    return *this;
  }
  size_t size() const { return _body.size(); }
  // Overwrites a 32-bit word of the body (a record or value length filled in afterwards).
  void setBody32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) _body[at + i] = static_cast<unsigned char>(v >> (8 * (_big ? 3 - i : i)));
  }

  // Header (magic, versions 1 and 0, body length, CRC), body, zeros to a multiple of 32.
  Bytes finish() const {
    Bytes body = _body;
    while ((body.size() + 16) % 32 != 0) body.push_back(0);
    StreamBuilder header(_big);
    header._body = _big ? Bytes{'X', 'R', 'O', 'K'} : Bytes{'K', 'O', 'R', 'X'};
    header.u16(1).u16(0).u32(static_cast<uint32_t>(body.size())).u32(referenceCrc(body.data(), body.size()));
    Bytes s = header._body;
    s.insert(s.end(), body.begin(), body.end());
    return s;
  }

private:
  StreamBuilder& number(uint32_t v, int width) {
    for (int i = 0; i < width; ++i) _body.push_back(static_cast<unsigned char>(v >> (8 * (_big ? width - 1 - i : i))));
    return *this;
  }

  bool _big;
  Bytes _body;
};

}  // namespace kormelin_test
