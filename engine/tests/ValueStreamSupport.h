// Helpers of the stored-form tests: write a value through the little- or big-endian binary
// operator and read bytes back through one over a memory stream.
#pragma once

#include <cstring>
#include <vector>

#include "kormelin/MemoryStream.h"
#include "kormelin/PrimitiveOperatorBE.h"
#include "kormelin/PrimitiveOperatorLE.h"

namespace value_stream {

using Bytes = std::vector<unsigned char>;

enum class Order { kLittle, kBig };

inline const char* orderName(Order order) { return order == Order::kBig ? "big-endian" : "little-endian"; }

// A writing operator of either order.
class Writer {
public:
  explicit Writer(Order order) {
    if (order == Order::kBig) {
      _op = new kormelin::PrimitiveOperatorBE;
    } else {
      _op = new kormelin::PrimitiveOperatorLE;
    }
  }
  ~Writer() { delete _op; }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  kormelin::PrimitiveOperator& op() { return *_op; }
  Bytes bytes() const { return Bytes(_op->getOutputData(), _op->getOutputData() + _op->getOutputSize()); }

private:
  kormelin::PrimitiveOperator* _op;
};

// A reading operator of either order over its own copy of some bytes.
class Reader {
public:
  Reader(Order order, Bytes bytes) : _data(std::move(bytes)) {
    if (order == Order::kBig) {
      _op = new kormelin::PrimitiveOperatorBE;
    } else {
      _op = new kormelin::PrimitiveOperatorLE;
    }
    _stream.initializeReadBuffer(_data.data(), static_cast<unsigned>(_data.size()));
    _op->setStream(&_stream);
  }
  ~Reader() { delete _op; }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  kormelin::PrimitiveOperator& op() { return *_op; }
  uint32_t consumed() const { return _stream.getReadPosition(); }

private:
  Bytes _data;
  kormelin::MemoryStream _stream;
  kormelin::PrimitiveOperator* _op;
};

template <class T>
Bytes write(Order order, const T& value) {
  Writer w(order);
  w.op() << value;
  return w.bytes();
}

// The bytes of value as they lie in memory.
template <class T>
Bytes memoryBytes(const T& value) {
  Bytes out(sizeof(T));
  std::memcpy(out.data(), &value, sizeof(T));
  return out;
}

// A value of T whose bytes are 0x01, 0x02, ... (every field distinct, nothing zero).
template <class T>
T patterned(unsigned char start = 1) {
  T value;
  unsigned char bytes[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(start + i * 7);
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

}  // namespace value_stream
