// kormelin::PrimitiveOperatorOrdered<BIG>: the one definition of the binary value encodings,
// for either byte order; PrimitiveOperatorLE and PrimitiveOperatorBE are its two forms.
// Both instances are compiled once, in PrimitiveOperatorOrdered.cpp.
#pragma once

#include "kormelin/PrimitiveOperatorBinary.h"

namespace kormelin {

template <bool BIG>
class PrimitiveOperatorOrdered : public PrimitiveOperatorBinary {
public:
  static constexpr bool kBigEndian = BIG;

  // The 32-bit forms of long and unsigned long stay visible beside the overrides.
  using PrimitiveOperator::operator<<;
  using PrimitiveOperator::operator>>;

  // Enumerations are stored as int; the description is not needed for that.
  PrimitiveOperatorOrdered() { _bBigEndian = BIG; }

  PrimitiveOperator& writeEnum(const EnumTag* tag, int value) override;
  PrimitiveOperator& readEnum(const EnumTag* tag, int& value) override;
  PrimitiveOperator& operator<<(const int& value) override;
  PrimitiveOperator& operator>>(int& value) override;
  PrimitiveOperator& operator<<(const unsigned int& value) override;
  PrimitiveOperator& operator>>(unsigned int& value) override;
  PrimitiveOperator& operator<<(const short& value) override;
  PrimitiveOperator& operator>>(short& value) override;
  PrimitiveOperator& operator<<(const unsigned short& value) override;
  PrimitiveOperator& operator>>(unsigned short& value) override;
  PrimitiveOperator& operator<<(const signed char& value) override;
  PrimitiveOperator& operator>>(signed char& value) override;
  PrimitiveOperator& operator<<(const unsigned char& value) override;
  PrimitiveOperator& operator>>(unsigned char& value) override;
  // The IEEE 754 bit pattern in the operator's order.
  PrimitiveOperator& operator<<(const float& value) override;
  PrimitiveOperator& operator>>(float& value) override;
  // 0xFF for true; any non-zero byte reads as true.
  PrimitiveOperator& operator<<(const bool& value) override;
  PrimitiveOperator& operator>>(bool& value) override;
  // A 16-bit count (terminator included, 0 for an empty String), then the bytes.
  PrimitiveOperator& operator<<(const String& value) override;
  PrimitiveOperator& operator>>(String& value) override;
  ~PrimitiveOperatorOrdered() override = default;
};

extern template class PrimitiveOperatorOrdered<false>;
extern template class PrimitiveOperatorOrdered<true>;

}  // namespace kormelin
