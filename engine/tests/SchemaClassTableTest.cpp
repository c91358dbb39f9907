// The reflection of the geometry, display list, state, shape, shape header, skeleton and bone
// classes: one table per class of its fields (name, type name, requirement, storage size,
// element type), checked against the field objects and against the class table of a stream
// that holds one object of the class, which must read back under the strict size check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/database/zirn_state.h"
#include "engine/tests/SchemaSupport.h"
#include "kormelin/ArrayField.h"
#include "kormelin/ObjectArrayField.h"

namespace {

using namespace schema_test;

// Compares three accounts of each schema class: a hand-written row, the live class object with its
// field objects, and the entry that a written stream carries. The test walks the rows, checks the
// class object first, then creates one object, writes it to memory and lets storedClass pick the
// entry out of the raw bytes. Fields are matched by position, so a row must list them in the order
// the other two give them. The same bytes are then read back into an object of the same class.
class SchemaClassTable : public SchemaFramework {};

struct FieldRow {
  const char* name;
  const char* type;  // as the field object keeps it: the text after the last ':'
  // 0 or 1; it is also compared with the low bit of the field's flag byte in the stream.
  int requirement;
  // Bytes of one stored value, such as 48 for _sMatrix34 and 2 for ObjectId; the String, Vector
  // and ObjectVector rows have 0.
  int storage;
  const char* element = nullptr;  // value and object vectors: the element type name
};

struct ClassRow {
  const char* name;
  // Held as a function and called inside the test, so building the table asks for no class object.
  kormelin::ClassObject* (*classObject)();
  std::vector<FieldRow> fields;
};

std::vector<ClassRow> classRows() {
  return {
      {"_sSerial::_sGeometry",
       &_sSerial::_sGeometry::getClassObject,
       {{"vertexDesc", "u32", 0, 4},
        {"vertexNumber", "u32", 0, 4},
        {"vertexSize", "u32", 0, 4},
        {"strideSize", "u32", 0, 4},
        {"vertexArray", "ObjectId", 0, 2},
        {"userVertexArray", "ObjectId", 0, 2},
        {"userVertexArrayElementNumber", "u32", 0, 4},
        {"flag", "u8", 0, 1}}},
      {"_sSerial::_sDisplayList",
       &_sSerial::_sDisplayList::getClassObject,
       {{"geometry", "ObjectId", 1, 2},
        {"primitiveList", "ObjectVector", 0, 0, "_sPrimitiveList"},
        {"blendGeometry", "ObjectVector", 0, 0, "_sGeometry"},
        {"index", "Vector", 0, 0, "u16"},
        {"displayListRef", "ObjectId", 0, 2},
        {"polygonNumber", "u32", 0, 4}}},
      {"_sSerial::_sState",
       &_sSerial::_sState::getClassObject,
       {{"fillType", "u8", 0, 1},
        {"alphaRef", "u8", 0, 1},
        {"depthTest", "u8", 0, 1},
        {"depthBias", "s8", 0, 1},
        {"depthBiasRate", "f32", 0, 4},
        {"depthBiasSlope", "f32", 0, 4},
        {"cullMode", "u8", 0, 1},
        {"lightingModel", "u8", 0, 1},
        {"maxInfluence", "u8", 0, 1},
        {"uvSet", "u8", 0, 1},
        {"blendMode", "u8", 0, 1},
        {"blendSrc", "u8", 0, 1},
        {"blendDst", "u8", 0, 1},
        {"shininess", "f32", 0, 4},
        {"opacity", "u8", 0, 1},
        {"ambient", "_sColor8", 0, 4},
        {"diffuse", "_sColor8", 0, 4},
        {"specular", "_sColor8", 0, 4},
        {"emission", "_sColor8", 0, 4},
        {"constant", "_sColor8", 0, 4},
        {"shaderDesc", "u32", 1, 4},
        {"extraShaderDesc", "u32", 1, 4},
        {"shaderName", "String", 1, 0},
        {"texture", "ObjectVector", 0, 0, "_sTexture"},
        {"textureRef", "ObjectVector", 0, 0, "_sTexture"},
        {"shaderParameter0", "_sVector4d", 0, 16},
        {"shaderParameter1", "_sVector4d", 0, 16},
        {"userParameter", "Vector", 0, 0, "_sParameter"}}},
      {"_sSerial::_sShape",
       &_sSerial::_sShape::getClassObject,
       {{"state", "ObjectId", 1, 2},
        {"displayList", "ObjectId", 1, 2},
        {"BSphere", "_sVector4d", 0, 16},
        {"BBoxCenter", "_sVector3d", 0, 12},
        {"BBoxSize", "_sVector3d", 0, 12}}},
      {"_sSerial::_sShapeHeader",
       &_sSerial::_sShapeHeader::getClassObject,
       {{"flag", "u32", 0, 4},
        {"shape", "ObjectVector", 0, 0, "_sShape"},
        {"BSphere", "_sVector4d", 0, 16},
        {"BBoxCenter", "_sVector3d", 0, 12},
        {"BBoxSize", "_sVector3d", 0, 12},
        {"sortGroup", "u16", 0, 2},
        {"stateNameList", "Vector", 0, 0, "String"},
        {"textureNameList", "Vector", 0, 0, "String"}}},
      {"_sSerial::_sSkeleton",
       &_sSerial::_sSkeleton::getClassObject,
       {{"bone", "ObjectVector", 0, 0, "_sBone"}, {"blendBoneNumber", "u32", 1, 4}}},
      {"_sSerial::_sBone",
       &_sSerial::_sBone::getClassObject,
       {{"shapeHeader", "ObjectId", 1, 2},
        {"parentName", "String", 0, 0},
        {"vertexBlendTarget", "bool", 0, 1},
        {"mtxLocal", "_sMatrix34", 0, 48},
        {"mtxDefault", "_sMatrix34", 0, 48},
        {"parentIndex", "s32", 0, 4},
        {"blendIndex", "s32", 0, 4},
        {"shapeHeaderIndex", "s32", 0, 4},
        {"isInstance", "bool", 0, 1},
        {"parent", "ObjectId", 0, 2},
        {"child", "ObjectId", 0, 2},
        {"sibling", "ObjectId", 0, 2},
        {"userParameter", "Vector", 0, 0, "_sParameter"},
        {"scale", "_sVector3d", 0, 12},
        {"rotation", "_sVector3d", 0, 12},
        {"quaternion", "_sQuaternion", 0, 16},
        {"translation", "_sVector3d", 0, 12}}},
  };
}

// Value vectors and object vectors have separate field bases, so both casts are tried; null means
// the field is neither.
const char* elementName(const kormelin::FieldObject* f) {
  if (const auto* a = kormelin::ArrayFieldAbstract::dynamicCast(f)) return a->getArgTypeName();
  if (const auto* o = kormelin::ObjectArrayFieldAbstract::dynamicCast(f)) return o->getArgTypeName();
  return nullptr;
}

struct StoredField {
  std::string name;
  int flag;
  int size;
};

struct StoredClass {
  bool found = false;
  // -1 stands until an entry is found; a real flag byte is 0 to 255.
  int flag = -1;
  std::vector<StoredField> fields;
};

// The entry of a class in the class table of a little-endian stream: its name as a short
// string, its flag byte and parent index, then each field's name, flag byte and 16-bit
// storage size, up to an empty name.
StoredClass storedClass(const Bytes& s, const std::string& name) {
  StoredClass out;
  Bytes pattern;
  // The length byte counts the closing zero: _sSerial::_sBone has 16 characters, so the pattern
  // starts with 17. Length and zero together keep _sSerial::_sShape from matching inside
  // _sSerial::_sShapeHeader.
  pattern.push_back(static_cast<unsigned char>(name.size() + 1));
  pattern.insert(pattern.end(), name.begin(), name.end());
  pattern.push_back(0);
  size_t at = 0;
  for (; at + pattern.size() <= s.size(); ++at) {
    if (std::memcmp(s.data() + at, pattern.data(), pattern.size()) == 0) break;
  }
  // Without a match the sum already exceeds the stream size, so this returns with found still
  // false. It also turns away an entry cut off before the three bytes that follow its name.
  if (at + pattern.size() + 3 > s.size()) return out;
  at += pattern.size();
  out.found = true;
  out.flag = s[at];
  // Steps over the flag byte and the two bytes of the parent index, which is not checked.
  at += 3;
  while (at < s.size() && s[at] != 0) {
    const size_t length = s[at];
    // Name, flag and size must all fit; a cut entry ends the list, and the count check in the test
    // then sees fewer fields.
    if (at + 1 + length + 3 > s.size()) break;
    StoredField f;
    // length includes the zero, which is dropped here. The field flag with type u32 is 05, the
    // four letters, 00, its flag byte and 04 00: nine bytes in all.
    f.name.assign(reinterpret_cast<const char*>(s.data() + at + 1), length - 1);
    at += 1 + length;
    f.flag = s[at];
    // Low byte first; the cast keeps the sign of the 16-bit value.
    f.size = static_cast<int16_t>(s[at + 1] | s[at + 2] << 8);
    at += 3;
    out.fields.push_back(f);
  }
  return out;
}

}  // namespace

TEST_F(SchemaClassTable, FieldsAsTheFieldObjectsAndAWrittenStreamRecordThem) {
  for (const ClassRow& row : classRows()) {
    SCOPED_TRACE(row.name);
    const kormelin::ClassObject* c = row.classObject();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(text(c->_pName), row.name);
    ASSERT_NE(c->_pSuperClass, nullptr);
    EXPECT_EQ(text(c->_pSuperClass->_pName), "_sSerial::_sResource");
    EXPECT_STREQ(c->_pOwnerLibrary->getLibraryName(), "_sSerial");
    EXPECT_EQ(c->getClassRequirement(), 1);
    EXPECT_TRUE(c->isConcrete());

    const std::vector<const kormelin::FieldObject*> fields = fieldsOf(c);
    // Fatal, because the loop indexes both lists with i.
    ASSERT_EQ(fields.size(), row.fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      const kormelin::FieldObject* f = fields[i];
      const FieldRow& want = row.fields[i];
      SCOPED_TRACE(want.name);
      EXPECT_EQ(text(f->getFieldName()), want.name);
      EXPECT_EQ(text(f->getTypeName()), want.type);
      EXPECT_EQ(f->getFieldRequirement(), want.requirement);
      EXPECT_EQ(f->getStorageSize(), want.storage);
      if (want.element != nullptr) {
        EXPECT_EQ(text(elementName(f)), want.element);
      }
      ASSERT_NE(f->_pRTTI, nullptr);
      // A field's class is named after the member alone, as in _sSerial::vertexDescField for
      // vertexDesc.
      EXPECT_EQ(text(f->_pRTTI->_pName), std::string("_sSerial::") + want.name + "Field");
      EXPECT_TRUE(f->_pRTTI->isConcrete());
    }

    // One object of the class in a stream: its class table entry, then the stream read back
    // under the strict size check.
    kormelin::Object* obj = c->_create();
    ASSERT_NE(obj, nullptr);
    const Bytes bytes = writeMemory(obj);
    // The bytes are all that is needed from here on, so the object is let go before any later
    // fatal check can leave the test.
    obj->unlink();
    const StoredClass stored = storedClass(bytes, row.name);
    ASSERT_TRUE(stored.found);
    // Only the low bit is compared; it matches the class requirement of 1 checked above.
    EXPECT_EQ(stored.flag & 1, 1);
    ASSERT_EQ(stored.fields.size(), row.fields.size());
    for (size_t i = 0; i < stored.fields.size(); ++i) {
      SCOPED_TRACE(row.fields[i].name);
      EXPECT_EQ(stored.fields[i].name, row.fields[i].name);
      EXPECT_EQ(stored.fields[i].flag & 1, row.fields[i].requirement);
      EXPECT_EQ(stored.fields[i].size, row.fields[i].storage);
    }
    kormelin::Object* back = readMemory(bytes);
    EXPECT_NE(back, nullptr) << DiagnosisLog::all();
    // The null check above is not fatal, so null is skipped here and the next row still runs.
    if (back != nullptr) {
      // Equal pointers, not equal names: the reader must arrive at the same class object.
      EXPECT_EQ(back->_pRTTI, c);
      back->unlink();
    }
  }
}
