// dastel::FilePrimitive: the bytes of an embedded file carried as one field value of a font
// database (the glyph pages of a texture resource). It is a byte length and a platform-heap
// block, stored in a stream as a 32-bit byte count and the bytes; copying duplicates them.
// Its field kind is "kormelin::PrimitiveField<dastel::FilePrimitive>", owned by the font
// database library. Include this header wherever such a field is declared.
#pragma once

#include "kormelin/FieldType.h"
#include "kormelin/Image.h"
#include "kormelin/PrimitiveField.h"
#include "text/Libdastel.h"

namespace dastel {

class FilePrimitive : public kormelin::Image {
public:
  const unsigned char* bytes() const { return static_cast<const unsigned char*>(data); }
};

}  // namespace dastel

template <>
struct kormelin::FieldType<dastel::FilePrimitive>
    : kormelin::FieldTypeDefaults<dastel::FilePrimitive, dastel::Libdastel> {
  static constexpr const char* kName = "dastel::FilePrimitive";
  static constexpr int kStoredSize = 0;
  static constexpr int kPrimitiveSize = static_cast<int>(sizeof(dastel::FilePrimitive));
  static void write(PrimitiveOperator& op, const dastel::FilePrimitive& value) {
    op.writeRawData(value.data, value.size);
  }
  // Frees the old block first; a damaged block reads as empty.
  static void read(PrimitiveOperator& op, dastel::FilePrimitive& value) {
    value.clear();
    unsigned int size = 0;
    void* block = op.readRawData(size);
    value.adopt(block, size);
  }
};

extern template class kormelin::PrimitiveField<dastel::FilePrimitive>;
extern template class kormelin::PrimitiveFieldClass<dastel::FilePrimitive>;
