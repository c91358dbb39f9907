// kormelin::PrimitiveOperatorOrdered: the value encodings of the binary operators, compiled
// for both byte orders.
#include "kormelin/PrimitiveOperatorOrdered.h"

#include <cstring>

#include "kormelin/String.h"

namespace kormelin {

// Turns typed values into fixed-width numbers and back. The writers widen a value to its unsigned
// bit pattern and pass it to _putNumber, which appends to the output; the readers cast what
// _getNumber returns to the wanted type. BIG goes along as the byte order, so both orders share
// one body. Enumerations take the int path and Strings go to _putString and _getString. A short
// read does not stop a chain of >> calls: missing bytes read as 0 and _error keeps the record.
template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::writeEnum(const EnumTag*, int value) {
  return *this << value;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::readEnum(const EnumTag*, int& value) {
  return *this >> value;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator<<(const int& value) {
  // The cast keeps the two's complement pattern: -2 becomes 0xFFFFFFFE, stored FF FF FF FE when
  // BIG and FE FF FF FF otherwise.
  _putNumber(static_cast<uint32_t>(value), 4, BIG);
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator>>(int& value) {
  value = static_cast<int32_t>(_getNumber(4, BIG));
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator<<(const unsigned int& value) {
  _putNumber(value, 4, BIG);
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator>>(unsigned int& value) {
  value = _getNumber(4, BIG);
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator<<(const short& value) {
  _putNumber(static_cast<uint16_t>(value), 2, BIG);
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator>>(short& value) {
  // _getNumber does not extend the sign, so 0xFFFE arrives as 65534 and this cast makes it -2.
  // readRawString needs that sign to have a damaged length refused.
  value = static_cast<int16_t>(_getNumber(2, BIG));
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator<<(const unsigned short& value) {
  _putNumber(value, 2, BIG);
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator>>(unsigned short& value) {
  value = static_cast<uint16_t>(_getNumber(2, BIG));
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator<<(const signed char& value) {
  _putNumber(static_cast<uint8_t>(value), 1, BIG);
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator>>(signed char& value) {
  value = static_cast<int8_t>(_getNumber(1, BIG));
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator<<(const unsigned char& value) {
  _putNumber(value, 1, BIG);
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator>>(unsigned char& value) {
  value = static_cast<uint8_t>(_getNumber(1, BIG));
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator<<(const float& value) {
  static_assert(sizeof(float) == 4, "floats are stored as 32-bit patterns");
  uint32_t bits = 0;
  // Copies the bit pattern without converting the number: 1.0f gives 0x3F800000, stored 3F 80 00
  // 00 when BIG.
  std::memcpy(&bits, &value, 4);
  _putNumber(bits, 4, BIG);
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator>>(float& value) {
  const uint32_t bits = _getNumber(4, BIG);
  std::memcpy(&value, &bits, 4);
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator<<(const bool& value) {
  // putPlain writes the same 0xFF and 0x00; change both together or the two ways of writing a bool
  // differ.
  _putNumber(value ? 0xFFu : 0x00u, 1, BIG);
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator>>(bool& value) {
  value = _getNumber(1, BIG) != 0;
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator<<(const String& value) {
  _putString(value, BIG);
  return *this;
}

template <bool BIG>
PrimitiveOperator& PrimitiveOperatorOrdered<BIG>::operator>>(String& value) {
  // A negative count empties the String and records kERROR_BAD_LENGTH.
  _getString(value, BIG);
  return *this;
}

// The header declares both instances extern, so other units link against the code made here.
template class PrimitiveOperatorOrdered<false>;
template class PrimitiveOperatorOrdered<true>;

}  // namespace kormelin
