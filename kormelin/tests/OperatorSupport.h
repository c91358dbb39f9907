// Helpers of the tests that drive the binary primitive operators: an operator of either byte
// order, one that reads its own copy of some bytes, and the bytes an operator has written.
#pragma once

#include <utility>
#include <vector>

#include "kormelin/MemoryStream.h"
#include "kormelin/PrimitiveOperatorBE.h"
#include "kormelin/PrimitiveOperatorLE.h"

namespace kormelin_test {

// A new operator of the given order, owned by the caller.
inline kormelin::PrimitiveOperatorBinary* newBinaryOperator(bool big) {
  return big ? static_cast<kormelin::PrimitiveOperatorBinary*>(new kormelin::PrimitiveOperatorBE)
             : static_cast<kormelin::PrimitiveOperatorBinary*>(new kormelin::PrimitiveOperatorLE);
}

inline std::vector<unsigned char> output(const kormelin::PrimitiveOperator& op) {
  return std::vector<unsigned char>(op.getOutputData(), op.getOutputData() + op.getOutputSize());
}

// An operator of either order reading from its own copy of some bytes.
struct Reader {
  Reader(bool big, std::vector<unsigned char> bytes) : data(std::move(bytes)), op(newBinaryOperator(big)) {
    stream.initializeReadBuffer(data.data(), static_cast<unsigned>(data.size()));
    op->setStream(&stream);
  }
  ~Reader() { delete op; }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  std::vector<unsigned char> data;
  kormelin::MemoryStream stream;
  kormelin::PrimitiveOperatorBinary* op;
};

}  // namespace kormelin_test
