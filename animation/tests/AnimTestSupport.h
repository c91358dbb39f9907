// Helpers of the animation library's tests: the framework started as the program starts it
// (diagnoses recorded), objects made through their class objects, the full-form curves and
// compact curves of a few keys or samples, compact values written and read through a binary
// operator of either byte order, and databases through a binary object stream in memory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "animation/AnimCurveFloat.h"
#include "animation/AnimCurveFloatPlot.h"
#include "animation/AnimCurveShort.h"
#include "animation/AnimCurveShortPlot.h"
#include "animation/AnimDatabase.h"
#include "animation/CompactCurveKinds.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Serializer.h"
#include "kormelin/tests/OperatorSupport.h"
#include "kormelin/tests/StreamSupport.h"

namespace anim_test {

using Bytes = std::vector<unsigned char>;
using kormelin_test::DiagnosisLog;
using kormelin_test::make;

// A key by its stored words.
struct KeyWords {
  uint16_t frame;
  float value;  // the float key's value; a 16-bit key takes value * 32767 truncated
  int16_t slope = 0;
  uint8_t attribute = pelu::AnimSplineKey::kSPLINE;
};

inline pelu::AnimSplineKey floatKey(const KeyWords& k) {
  pelu::AnimSplineKey key;
  key.frame = k.frame;
  key.value = k.value;
  key.slope = k.slope;
  key.attribute = k.attribute;
  return key;
}

inline pelu::AnimSplineKeyShort shortKey(const KeyWords& k) {
  pelu::AnimSplineKeyShort key;
  key.frame = k.frame;
  key.value = static_cast<int16_t>(k.value * 32767.0f);
  key.slope = k.slope;
  key.attribute = k.attribute;
  return key;
}

inline std::vector<pelu::AnimSplineKey> floatKeys(const std::vector<KeyWords>& words) {
  std::vector<pelu::AnimSplineKey> keys;
  for (const KeyWords& w : words) keys.push_back(floatKey(w));
  return keys;
}

inline std::vector<pelu::AnimSplineKeyShort> shortKeys(const std::vector<KeyWords>& words) {
  std::vector<pelu::AnimSplineKeyShort> keys;
  for (const KeyWords& w : words) keys.push_back(shortKey(w));
  return keys;
}

template <class T>
void fill(kormelin::Vector<T>& v, const std::vector<T>& items) {
  v.setArraySize(static_cast<int32_t>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) v[static_cast<int32_t>(i)] = items[i];
}

// Full-form curves (one reference for the caller).
inline pelu::AnimCurveFloat* fullFloatCurve(const std::vector<KeyWords>& words) {
  auto* c = make<pelu::AnimCurveFloat>();
  fill(c->_vecKeys, floatKeys(words));
  return c;
}
inline pelu::AnimCurveShort* fullShortCurve(const std::vector<KeyWords>& words) {
  auto* c = make<pelu::AnimCurveShort>();
  fill(c->_vecKeys, shortKeys(words));
  return c;
}
inline pelu::AnimCurveFloatPlot* fullFloatPlot(const std::vector<float>& samples) {
  auto* c = make<pelu::AnimCurveFloatPlot>();
  fill(c->_vecVals, samples);
  return c;
}
inline pelu::AnimCurveShortPlot* fullShortPlot(const std::vector<short>& samples) {
  auto* c = make<pelu::AnimCurveShortPlot>();
  fill(c->_vecVals, samples);
  return c;
}
// A curve that is v at every frame.
inline pelu::AnimCurveFloatPlot* constantCurve(float v) { return fullFloatPlot({v}); }

// Compact curves (one reference for the caller).
inline pelu::AnimCurveFloatPrimitive* compactFloatCurve(const std::vector<KeyWords>& words) {
  auto* c = new pelu::AnimCurveFloatPrimitive;
  const auto keys = floatKeys(words);
  EXPECT_TRUE(c->set(keys.data(), static_cast<uint32_t>(keys.size())));
  return c;
}
inline pelu::AnimCurveShortPrimitive* compactShortCurve(const std::vector<KeyWords>& words) {
  auto* c = new pelu::AnimCurveShortPrimitive;
  const auto keys = shortKeys(words);
  EXPECT_TRUE(c->set(keys.data(), static_cast<uint32_t>(keys.size())));
  return c;
}
inline pelu::AnimCurveFloatPlotPrimitive* compactFloatPlot(const std::vector<float>& samples) {
  auto* c = new pelu::AnimCurveFloatPlotPrimitive;
  EXPECT_TRUE(c->set(samples.data(), static_cast<uint32_t>(samples.size())));
  return c;
}
inline pelu::AnimCurveShortPlotPrimitive* compactShortPlot(const std::vector<int16_t>& samples) {
  auto* c = new pelu::AnimCurveShortPlotPrimitive;
  EXPECT_TRUE(c->set(samples.data(), static_cast<uint32_t>(samples.size())));
  return c;
}
// A three-component compound whose components are the constants x, y, z.
inline pelu::AnimCurveVec3Compound* constantVec3(float x, float y, float z) {
  auto* c = new pelu::AnimCurveVec3Compound;
  const float v[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(c->setComponent(i, compactFloatPlot({v[i]})));
  return c;
}
// A rotation compound whose components are the 16-bit constants of x, y, z, w.
inline pelu::AnimCurveQuaternionCompound* constantRotation(float x, float y, float z, float w) {
  auto* c = new pelu::AnimCurveQuaternionCompound;
  const float v[4] = {x, y, z, w};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(c->setComponent(i, compactShortPlot({static_cast<int16_t>(v[i] * 32767.0f)})));
  }
  return c;
}

// The cubic Hermite curve in its basis form, the other way of writing the segment the keys
// evaluate: an oracle independent of the library's form.
inline float hermite(float v0, float v1, float length, float t, float m0, float m1) {
  const double T = t, L = length;
  const double h00 = 2 * T * T * T - 3 * T * T + 1, h01 = 3 * T * T - 2 * T * T * T;
  const double h10 = T * T * T - 2 * T * T + T, h11 = T * T * T - T * T;
  return static_cast<float>(h00 * v0 + h01 * v1 + L * h10 * m0 + L * h11 * m1);
}
inline float tangent(int16_t slope) { return std::tan(static_cast<float>(slope) / 32767.0f * 1.5707964f); }

// What an operator writes, in either byte order.
template <class T>
Bytes writeValue(const T& value, bool big = false) {
  kormelin::PrimitiveOperatorBinary* op = kormelin_test::newBinaryOperator(big);
  *op << value;
  Bytes bytes = kormelin_test::output(*op);
  delete op;
  return bytes;
}

// Reads value from bytes; the operator's error word afterwards, and the bytes it left unread.
struct ReadResult {
  int32_t error;
  uint32_t left;
};
template <class T>
ReadResult readValue(const Bytes& bytes, T& value, bool big = false, kormelin::ObjectDatabase* db = nullptr) {
  kormelin_test::Reader reader(big, bytes);
  reader.op->setDatabase(db);
  *reader.op >> value;
  return {reader.op->getError(), reader.stream.getReadSize() - reader.stream.getReadPosition()};
}

// Little-endian bytes put together by hand.
struct LE {
  Bytes b;
  LE& u8(unsigned v) {
    b.push_back(static_cast<unsigned char>(v));
    return *this;
  }
  LE& u16(unsigned v) { return u8(v & 0xFF).u8(v >> 8 & 0xFF); }
  LE& s16(int v) { return u16(static_cast<unsigned>(v) & 0xFFFF); }
  LE& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  LE& f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
  }
  // A framework String: a 16-bit count with the terminator (0 for empty), then the bytes.
  LE& text(const char* t) {
    const size_t n = std::strlen(t);
    if (n == 0) return u16(0);
    u16(static_cast<unsigned>(n + 1));
    b.insert(b.end(), t, t + n + 1);
    return *this;
  }
  LE& raw(const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
};

// The binary object stream of root (plain, little-endian; "kbb" big-endian).
inline Bytes streamOf(kormelin::Object* root, const char* extension = "kbo") {
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::Serializer writer;
  const std::string name = std::string("anim.") + extension;
  EXPECT_TRUE(writer.serialize(root, name.c_str(), nullptr, &sink));
  return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

// The root of a stream image with the caller's reference; null when refused.
inline kormelin::Object* rootOf(const Bytes& bytes) {
  kormelin::Serializer reader;
  return reader.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()),
                                      kormelin::Serializer::kBUFFER_TYPE_AUTO);
}

// Where text first stands in bytes; npos when it does not.
inline size_t find(const Bytes& bytes, const std::string& text) {
  const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
  return at == bytes.end() ? std::string::npos : static_cast<size_t>(at - bytes.begin());
}

// The stream with the version word of the library "pelu" replaced (and the checksum mended).
inline Bytes withPeluVersion(Bytes s, uint32_t version) {
  const size_t at = find(s, std::string("\x05pelu\0", 6));
  EXPECT_NE(at, std::string::npos);
  if (at == std::string::npos) return s;
  kormelin_test::setWord32(s, at + 6, version);
  kormelin_test::fixCrc(s);
  return s;
}

// The framework as the program starts it, every diagnosis recorded.
class AnimFramework : public kormelin_test::StreamFramework {
protected:
  static kormelin::ClassObject* byName(const char* name) { return system().getClassByName(name); }
};

}  // namespace anim_test
