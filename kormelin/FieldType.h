// kormelin::FieldType<T>: what the value field family needs to know of a value type T: the
// name in its kinds' class names ("kormelin::PrimitiveField<u16>"), the bytes one value takes
// in a binary stream (0: variable, the stream frames it), the size of one array element, the
// library that owns the kinds' class objects, and the stream form. The framework's own types
// are declared here; a subsystem declares its value types, at global scope, with
//
//   KORMELIN_FIELD_TYPE(_sSerial::_sColor8, "_sSerial::_sColor8", 4, 4, _sSerial::Lib_sSerial)
//
// after the type's own operator<< and operator>> on kormelin::PrimitiveOperator.
#pragma once

#include <cstdint>

#include "kormelin/Image.h"
#include "kormelin/Libkormelin.h"
#include "kormelin/PrimitiveOperator.h"
#include "kormelin/String.h"

namespace kormelin {

// Declared, never defined: a value type without a declaration does not compile as a field.
template <class T>
struct FieldType;

// The stream form of a type with its own << and >>, and the library of its kinds.
template <class T, class LIBRARY>
struct FieldTypeDefaults {
  static LibraryBase* getLibrary() { return LIBRARY::getLibrary(); }
  static void write(PrimitiveOperator& op, const T& value) { op << value; }
  static void read(PrimitiveOperator& op, T& value) { op >> value; }
};

}  // namespace kormelin

#define KORMELIN_FIELD_TYPE(T, NAME, STORED, ELEMENT, LIBRARY)                      \
  template <>                                                                       \
  struct kormelin::FieldType<T> : kormelin::FieldTypeDefaults<T, LIBRARY> {         \
    static constexpr const char* kName = NAME;                                      \
    static constexpr int kStoredSize = STORED;                                      \
    static constexpr int kPrimitiveSize = ELEMENT;                                  \
  };

// X(T) for each value type of the framework's own kinds, in the order of the kinds table;
// PrimitiveField.cpp and ArrayField.cpp compile the kinds of exactly these.
#define KORMELIN_FRAMEWORK_FIELD_TYPES(X) \
  X(bool)                                 \
  X(float)                                \
  X(unsigned char)                        \
  X(signed char)                          \
  X(unsigned short)                       \
  X(short)                                \
  X(unsigned int)                         \
  X(int)                                  \
  X(unsigned long)                        \
  X(long)                                 \
  X(kormelin::String)                     \
  X(kormelin::Image)

KORMELIN_FIELD_TYPE(bool, "bool", 1, 1, kormelin::Libkormelin)
KORMELIN_FIELD_TYPE(float, "float", 4, 4, kormelin::Libkormelin)
KORMELIN_FIELD_TYPE(unsigned char, "u8", 1, 1, kormelin::Libkormelin)
KORMELIN_FIELD_TYPE(signed char, "s8", 1, 1, kormelin::Libkormelin)
KORMELIN_FIELD_TYPE(unsigned short, "u16", 2, 2, kormelin::Libkormelin)
KORMELIN_FIELD_TYPE(short, "s16", 2, 2, kormelin::Libkormelin)
KORMELIN_FIELD_TYPE(unsigned int, "u32", 4, 4, kormelin::Libkormelin)
KORMELIN_FIELD_TYPE(int, "s32", 4, 4, kormelin::Libkormelin)
KORMELIN_FIELD_TYPE(kormelin::String, "kormelin::String", 0, static_cast<int>(sizeof(kormelin::String)),
                    kormelin::Libkormelin)

// The long types were 32 bits wide where the streams were made: they travel as 32-bit
// integers whatever their width here, and an array element counts as those 4 bytes.
template <>
struct kormelin::FieldType<unsigned long> : kormelin::FieldTypeDefaults<unsigned long, kormelin::Libkormelin> {
  static constexpr const char* kName = "unsigned long";
  static constexpr int kStoredSize = 4;
  static constexpr int kPrimitiveSize = 4;
  static void write(PrimitiveOperator& op, const unsigned long& value) {
    const unsigned int stored = static_cast<unsigned int>(value);
    op << stored;
  }
  static void read(PrimitiveOperator& op, unsigned long& value) {
    unsigned int stored = 0;
    op >> stored;
    value = stored;
  }
};

template <>
struct kormelin::FieldType<long> : kormelin::FieldTypeDefaults<long, kormelin::Libkormelin> {
  static constexpr const char* kName = "signed long";
  static constexpr int kStoredSize = 4;
  static constexpr int kPrimitiveSize = 4;
  static void write(PrimitiveOperator& op, const long& value) {
    const int stored = static_cast<int>(value);
    op << stored;
  }
  static void read(PrimitiveOperator& op, long& value) {
    int stored = 0;
    op >> stored;
    value = stored;
  }
};

// An Image travels as a 32-bit byte count and the bytes; reading frees the old block first.
template <>
struct kormelin::FieldType<kormelin::Image> : kormelin::FieldTypeDefaults<kormelin::Image, kormelin::Libkormelin> {
  static constexpr const char* kName = "kormelin::Image";
  static constexpr int kStoredSize = 0;
  static constexpr int kPrimitiveSize = static_cast<int>(sizeof(kormelin::Image));
  static void write(PrimitiveOperator& op, const Image& value) { op.writeRawData(value.data, value.size); }
  static void read(PrimitiveOperator& op, Image& value) {
    value.clear();
    unsigned int size = 0;
    void* block = op.readRawData(size);
    value.adopt(block, size);
  }
};
