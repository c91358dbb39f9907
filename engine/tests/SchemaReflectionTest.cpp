// The reflection of the first schema classes: their class objects, parents, library and field
// lists as the stream's class table records them, their defaults, casts across classes, and
// copies (deep, shallow, onto itself).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_resource.h"
#include "engine/tests/SchemaSupport.h"
#include "kormelin/ArrayField.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/ObjectArrayField.h"

namespace {

using namespace schema_test;
using _sSerial::_sPrimitiveList;
using _sSerial::_sResource;
using _sSerial::_sTexture;
using _sSerial::_sTextureImage;

// Checks what the class objects and field objects of four schema classes say and do. One test
// compares them with a hand-written table; the others look at the defaults of new objects, cast
// across classes, clone, run the fields' copies from an object onto itself, and register the
// classes a second time. Objects from make start with one reference, which the tests give back
// with unlink at their end. The texture's link to its image is weak, so both are unlinked
// separately, the texture before the image.
class SchemaReflection : public SchemaFramework {};

struct FieldRow {
  const char* name;
  const char* type;  // as stored: the text after the last ':'
  int requirement;
  int storage;
  const char* element;  // value and object vectors: the element type name
};

struct ClassRow {
  const char* name;
  // Only _sResource stands directly under kormelin::Object; the other three have _sResource as
  // theirs.
  const char* parent;
  kormelin::ClassObject* (*classObject)();
  std::vector<FieldRow> fields;
};

std::vector<ClassRow> classRows() {
  // The seven members of the primitive list are alike but for their names, so their rows stand in
  // an array that is copied into the vector below.
  const FieldRow u32[] = {{"primitiveType", "u32", 0, 4, nullptr}, {"primitiveNumber", "u32", 0, 4, nullptr},
                          {"indexStart", "u32", 0, 4, nullptr},    {"indexNumber", "u32", 0, 4, nullptr},
                          {"startNumber", "u32", 0, 4, nullptr},   {"endNumber", "u32", 0, 4, nullptr},
                          {"vertexNumber", "u32", 0, 4, nullptr}};
  // Each row lists a class's own fields only: name and fullName appear under _sResource and not
  // again under the classes derived from it.
  return {
      {"_sSerial::_sResource",
       "kormelin::Object",
       &_sResource::getClassObject,
       {{"name", "String", 0, 0, nullptr}, {"fullName", "String", 0, 0, nullptr}}},
      {"_sSerial::_sPrimitiveList", "_sSerial::_sResource", &_sPrimitiveList::getClassObject,
       std::vector<FieldRow>(std::begin(u32), std::end(u32))},
      {"_sSerial::_sTextureImage",
       "_sSerial::_sResource",
       &_sTextureImage::getClassObject,
       {{"file", "_sFile", 1, 24, nullptr},
        {"maxMipmapLevel", "u8", 0, 1, nullptr},
        {"fileName", "String", 0, 0, nullptr},
        {"flag", "u32", 0, 4, nullptr},
        {"separateImageSize", "u32", 0, 4, nullptr},
        {"separateImageOffset", "u32", 0, 4, nullptr}}},
      {"_sSerial::_sTexture",
       "_sSerial::_sResource",
       &_sTexture::getClassObject,
       {{"alphaRef", "u8", 0, 1, nullptr},
        {"height", "u16", 0, 2, nullptr},
        {"width", "u16", 0, 2, nullptr},
        {"format", "u8", 0, 1, nullptr},
        {"alphaMode", "u8", 0, 1, nullptr},
        {"wrapU", "u8", 0, 1, nullptr},
        {"wrapV", "u8", 0, 1, nullptr},
        {"minFilter", "u8", 0, 1, nullptr},
        {"magFilter", "u8", 0, 1, nullptr},
        {"mipFilter", "u8", 0, 1, nullptr},
        {"useMipmap", "u8", 0, 1, nullptr},
        {"maxMipmapLevel", "u8", 0, 1, nullptr},
        {"anisoNumber", "u8", 0, 1, nullptr},
        {"preserveFormat", "u8", 0, 1, nullptr},
        {"lodBias", "f32", 0, 4, nullptr},
        {"fileName", "String", 0, 0, nullptr},
        {"plugName", "String", 0, 0, nullptr},
        {"normalMapCompressMode", "String", 0, 0, nullptr},
        {"uvScale", "_sVector2d", 0, 8, nullptr},
        {"uvOffset", "_sVector2d", 0, 8, nullptr},
        {"uvSetIndex", "u8", 0, 1, nullptr},
        {"textureType", "u8", 0, 1, nullptr},
        {"textureID", "u8", 0, 1, nullptr},
        {"textureImage", "ObjectId", 0, 2, nullptr},
        {"mipmapFileName", "Vector", 0, 0, "String"},
        {"userParameter", "Vector", 0, 0, "_sParameter"}}},
  };
}

const char* elementName(const kormelin::FieldObject* f) {
  if (const auto* a = kormelin::ArrayFieldAbstract::dynamicCast(f)) return a->getArgTypeName();
  if (const auto* o = kormelin::ObjectArrayFieldAbstract::dynamicCast(f)) return o->getArgTypeName();
  return nullptr;
}

}  // namespace

TEST_F(SchemaReflection, ClassesAndTheirFieldsAreRecordedAsTheStreamTableNeedsThem) {
  for (const ClassRow& row : classRows()) {
    SCOPED_TRACE(row.name);
    const kormelin::ClassObject* c = row.classObject();
    ASSERT_NE(c, nullptr);
    // Looking the full name up must give this same object, not an equal one.
    EXPECT_EQ(byName(row.name), c);
    EXPECT_EQ(text(c->_pName), row.name);
    ASSERT_NE(c->_pSuperClass, nullptr);
    EXPECT_EQ(text(c->_pSuperClass->_pName), row.parent);
    ASSERT_NE(c->_pOwnerLibrary, nullptr);
    EXPECT_STREQ(c->_pOwnerLibrary->getLibraryName(), "_sSerial");
    EXPECT_EQ(c->getClassRequirement(), 1);
    EXPECT_TRUE(c->isConcrete());

    const std::vector<const kormelin::FieldObject*> fields = fieldsOf(c);
    // Fatal, because i indexes both lists; the rows have to be in the order in which fieldsOf
    // gives the fields.
    ASSERT_EQ(fields.size(), row.fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      const kormelin::FieldObject* f = fields[i];
      const FieldRow& want = row.fields[i];
      SCOPED_TRACE(want.name);
      EXPECT_EQ(text(f->getFieldName()), want.name);
      EXPECT_EQ(text(f->getTypeName()), want.type);
      EXPECT_EQ(f->getFieldRequirement(), want.requirement);
      EXPECT_EQ(f->getStorageSize(), want.storage);
      // Fails if an inherited field slips into the list, since that one belongs to the base.
      EXPECT_EQ(f->_pOwnerClass, c);
      if (want.element != nullptr) {
        EXPECT_EQ(text(elementName(f)), want.element);
      }
      // The field's class object is named after the member alone, in the library.
      ASSERT_NE(f->_pRTTI, nullptr);
      EXPECT_EQ(text(f->_pRTTI->_pName), std::string("_sSerial::") + want.name + "Field");
      EXPECT_STREQ(f->_pRTTI->_pOwnerLibrary->getLibraryName(), "_sSerial");
    }
  }
}

TEST_F(SchemaReflection, FieldClassesOfEqualNamesStayApartAndTheRegistryKeepsOne) {
  // The image and the texture both have maxMipmapLevel and fileName.
  for (const char* member : {"maxMipmapLevel", "fileName"}) {
    SCOPED_TRACE(member);
    const kormelin::FieldObject* ofImage = _sTextureImage::getClassObject()->getFieldByName(member);
    const kormelin::FieldObject* ofTexture = _sTexture::getClassObject()->getFieldByName(member);
    ASSERT_TRUE(ofImage != nullptr && ofTexture != nullptr);
    // Both classes make a field class with the same full name, yet each field keeps its own.
    EXPECT_NE(ofImage->_pRTTI, ofTexture->_pRTTI);
    // For fileName this looks up _sSerial::fileNameField. The name leads to one class object only,
    // and the check accepts either, so nothing should rely on which of the two it is.
    const kormelin::ClassObject* entry = byName((std::string("_sSerial::") + member + "Field").c_str());
    EXPECT_TRUE(entry == ofImage->_pRTTI || entry == ofTexture->_pRTTI);
  }
  // The file member's kind is the blob's primitive kind.
  const kormelin::FieldObject* file = _sTextureImage::getClassObject()->getFieldByName("file");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(text(file->_pRTTI->_pSuperClass->_pName), "kormelin::PrimitiveField<_sSerial::_sFile>");
}

TEST_F(SchemaReflection, NewObjectsHoldTheirDefaults) {
  _sResource* resource = make<_sResource>();
  EXPECT_STREQ(resource->getName(), "");
  EXPECT_STREQ(resource->getFullName(), "");
  // Creation counts as the first reference, which the unlink at the end gives back.
  EXPECT_EQ(resource->getRefCount(), 1);
  EXPECT_EQ(resource->getRTTI(), _sResource::__pClassObject);

  _sPrimitiveList* list = make<_sPrimitiveList>();
  for (unsigned long v : {list->primitiveType, list->primitiveNumber, list->indexStart, list->indexNumber,
                          list->startNumber, list->endNumber, list->vertexNumber}) {
    EXPECT_EQ(v, 0u);
  }
  // The second creation form ignores its arguments.
  auto* named = static_cast<_sPrimitiveList*>(_sPrimitiveList::getClassObject()->_create("ignored", 7));
  ASSERT_NE(named, nullptr);
  EXPECT_STREQ(named->getName(), "");

  _sTexture* texture = make<_sTexture>();
  // Filters, anisoNumber and textureType start at 1, not at 0, so a plain zero fill would not give
  // these defaults.
  EXPECT_EQ(texture->minFilter, 1);
  EXPECT_EQ(texture->magFilter, 1);
  EXPECT_EQ(texture->mipFilter, 1);
  EXPECT_EQ(texture->anisoNumber, 1);
  EXPECT_EQ(texture->textureType, 1);
  EXPECT_EQ(texture->maxMipmapLevel, 0);
  EXPECT_EQ(texture->uvScale.x, 1.0f);
  EXPECT_EQ(texture->uvScale.y, 1.0f);
  EXPECT_EQ(texture->uvOffset.x, 0.0f);
  EXPECT_EQ(texture->textureImage, nullptr);
  EXPECT_TRUE(texture->parameterChanged);
  EXPECT_EQ(texture->textureFlags, 0);
  EXPECT_EQ(texture->glTexture, 0u);
  EXPECT_EQ(texture->lockBuffer, nullptr);
  EXPECT_EQ(texture->userParameter._size, 0);

  _sTextureImage* image = make<_sTextureImage>();
  EXPECT_EQ(image->getFileSize(), 0u);
  EXPECT_EQ(image->getTexFile(), nullptr);
  EXPECT_EQ(image->mipmapCount, 1u);
  EXPECT_FALSE(image->initialized);
  // All bits set lies outside the range of the u8 members magFilter and maxMipmapLevel, so it
  // cannot be mistaken for one of their values.
  EXPECT_EQ(image->cachedMagFilter, 0xFFFFFFFFu);
  EXPECT_EQ(image->cachedMaxMipmapLevel, 0xFFFFFFFFu);
  // NaN is unequal even to itself, so isnan is needed here and no lodBias can compare equal to
  // this start value.
  EXPECT_TRUE(std::isnan(image->cachedLODBias));
  EXPECT_FALSE(image->isSeparateImage());
  EXPECT_TRUE(image->isSeparateImageLoadFinish());  // nothing to load

  // named is in the list too: an object from _create has to be unlinked just like one from make.
  for (kormelin::Object* o : std::initializer_list<kormelin::Object*>{resource, list, named, texture, image}) o->unlink();
}

TEST_F(SchemaReflection, DynamicCastAcceptsTheClassAndItsDescendantsOnly) {
  // objects and classes are in the same order, so equal indices mean the object's own class, and
  // index 0 is the shared base.
  kormelin::Object* objects[] = {make<_sResource>(), make<_sPrimitiveList>(), make<_sTexture>(),
                                 make<_sTextureImage>()};
  const kormelin::ClassObject* classes[] = {_sResource::getClassObject(), _sPrimitiveList::getClassObject(),
                                            _sTexture::getClassObject(), _sTextureImage::getClassObject()};
  for (int o = 0; o < 4; ++o) {
    for (int c = 0; c < 4; ++c) {
      // Seven of the 16 pairs succeed. A texture (2) passes through 0 and 2 and is refused by 1
      // and 3, its siblings.
      const bool expected = c == 0 || c == o;  // every class derives from the resource base
      EXPECT_EQ(classes[c]->dynamicCast(objects[o]) != nullptr, expected) << o << " through " << c;
      const kormelin::Object* constant = objects[o];
      EXPECT_EQ(classes[c]->dynamicCast(constant) != nullptr, expected);
    }
    // The cast gives the null a pointer type, as dynamicCast is called with both plain and const
    // pointers.
    EXPECT_EQ(classes[o]->dynamicCast(static_cast<kormelin::Object*>(nullptr)), nullptr);
  }
  // The static forms of the classes follow the same rule: a sibling gives null, the own class the
  // same object.
  EXPECT_EQ(_sTexture::dynamicCast(objects[3]), nullptr);
  EXPECT_EQ(_sTextureImage::dynamicCast(objects[3]), objects[3]);
  for (kormelin::Object* o : objects) o->unlink();
}

TEST_F(SchemaReflection, ClonesCopyEveryMemberAndKeepTheWeakImageWithoutALink) {
  _sTextureImage* image = make<_sTextureImage>();
  // Seven bytes are enough, since the test needs only stored bytes to compare and not a complete
  // DDS file.
  const unsigned char bytes[] = {'D', 'D', 'S', ' ', 1, 2, 3};
  ASSERT_TRUE(image->readFileFromMemory(const_cast<unsigned char*>(bytes), sizeof bytes));
  image->setFileName("a.dds");
  image->maxMipmapLevel = 5;
  image->separateImageSize = 300;
  image->separateImageOffset = 40;
  image->flag = 9;
  image->glTexture = 77;  // run-time state is not copied

  _sTexture* texture = make<_sTexture>();
  texture->setName("tex");
  texture->textureImage = image;
  texture->width = 64;
  texture->lodBias = -0.5f;
  texture->uvScale = {2.0f, 3.0f};
  texture->fileName.set("a.dds");
  // Two entries with only the second set, so the copy has to carry the array size and the
  // position.
  texture->mipmapFileName.setArraySize(2);
  texture->mipmapFileName[1].set("level1.dds");
  texture->userParameter.setArraySize(1);
  texture->userParameter[0].setName("p");
  texture->userParameter[0].getValue().setColor({1.0f, 0.5f, 0.25f, 1.0f});
  texture->glTexture = 77;
  // Read after textureImage is set, so the loop can tell whether a copy adds a link to the image.
  const int32_t imageLinks = image->getRefCount();

  // For these members both kinds of clone have to give the same result; even the shallow one makes
  // its own strings, arrays and file bytes.
  for (const bool deep : {false, true}) {
    SCOPED_TRACE(deep ? "deep" : "shallow");
    auto* copy = static_cast<_sTexture*>(kormelin::ClassObject::clone(texture, deep));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getRefCount(), 1);
    EXPECT_STREQ(copy->getName(), "tex");
    EXPECT_EQ(copy->textureImage, image);  // the same image, weakly
    // Checked while the copy is alive, when a link of its own would still be counted.
    EXPECT_EQ(image->getRefCount(), imageLinks);
    EXPECT_EQ(copy->width, 64);
    EXPECT_EQ(copy->lodBias, -0.5f);
    EXPECT_EQ(copy->uvScale.y, 3.0f);
    EXPECT_STREQ(copy->fileName.getText(), "a.dds");
    ASSERT_EQ(copy->mipmapFileName._size, 2);
    EXPECT_STREQ(copy->mipmapFileName[1].getText(), "level1.dds");
    ASSERT_EQ(copy->userParameter._size, 1);
    EXPECT_EQ(copy->userParameter[0].getValue().getColor().y, 0.5f);
    // The source has 77. glTexture is not in the field list, so the copy keeps the 0 of a new
    // object.
    EXPECT_EQ(copy->glTexture, 0u);
    // Independent copies: the source keeps its values.
    copy->userParameter[0].setName("changed");
    copy->fileName.set("b.dds");
    EXPECT_STREQ(texture->userParameter[0].getName(), "p");
    EXPECT_STREQ(texture->fileName.getText(), "a.dds");
    copy->unlink();

    auto* imageCopy = static_cast<_sTextureImage*>(kormelin::ClassObject::clone(image, deep));
    ASSERT_NE(imageCopy, nullptr);
    // Fatal, because the memcmp below reads sizeof bytes, seven, from the copy.
    ASSERT_EQ(imageCopy->getFileSize(), sizeof bytes);
    EXPECT_NE(imageCopy->getTexFile(), image->getTexFile());  // bytes of its own
    EXPECT_EQ(std::memcmp(imageCopy->getTexFile(), bytes, sizeof bytes), 0);
    EXPECT_STREQ(imageCopy->getFileName(), "a.dds");
    EXPECT_EQ(imageCopy->maxMipmapLevel, 5);
    EXPECT_EQ(imageCopy->separateImageSize, 300u);
    EXPECT_EQ(imageCopy->separateImageOffset, 40u);
    EXPECT_EQ(imageCopy->flag, 9u);
    EXPECT_EQ(imageCopy->glTexture, 0u);
    imageCopy->unlink();
  }

  _sPrimitiveList* list = make<_sPrimitiveList>();
  list->primitiveType = _sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP;
  // A strip of 10 indices makes 10 - 2 = 8 triangles.
  list->primitiveNumber = 8;
  list->indexNumber = 10;
  list->endNumber = 9;
  auto* listCopy = static_cast<_sPrimitiveList*>(kormelin::ClassObject::clone(list, true));
  ASSERT_NE(listCopy, nullptr);
  EXPECT_EQ(listCopy->primitiveType, 4u);
  EXPECT_EQ(listCopy->primitiveNumber, 8u);
  EXPECT_EQ(listCopy->indexNumber, 10u);
  EXPECT_EQ(listCopy->endNumber, 9u);
  listCopy->endNumber = 1;
  EXPECT_EQ(list->endNumber, 9u);
  listCopy->unlink();
  list->unlink();

  // 77 is a made-up name that no GL call returned, so both are cleared before the objects are let
  // go. The texture goes first because it points to the image without holding it.
  image->glTexture = 0;
  texture->glTexture = 0;
  texture->unlink();
  image->unlink();
}

TEST_F(SchemaReflection, CopyingAnObjectOntoItselfChangesNothing) {
  _sTextureImage* image = make<_sTextureImage>();
  const unsigned char bytes[] = {9, 8, 7, 6};
  ASSERT_TRUE(image->readFileFromMemory(const_cast<unsigned char*>(bytes), sizeof bytes));
  image->setFileName("self.dds");
  _sTexture* texture = make<_sTexture>();
  texture->textureImage = image;
  texture->setName("self");
  texture->userParameter.setArraySize(2);
  texture->userParameter[1].setName("kept");
  texture->mipmapFileName.setArraySize(1);
  texture->mipmapFileName[0].set("m");
  // The addresses are kept as well as the contents: equal contents alone would not show that a
  // self-copy had made a new buffer.
  const void* buffer = image->getTexFile();
  const int32_t* parameters = reinterpret_cast<const int32_t*>(texture->userParameter._pData);

  for (kormelin::Object* obj : std::initializer_list<kormelin::Object*>{image, texture}) {
    // Goes up the parent chain, since fieldsOf gives the fields of one class only: for the texture
    // its own, then name and fullName of _sResource, then whatever kormelin::Object has.
    for (const kormelin::ClassObject* c = obj->getRTTI(); c != nullptr; c = c->_pSuperClass) {
      for (const kormelin::FieldObject* f : fieldsOf(c)) {
        // With source and destination the same, a copy that first frees or clears its destination
        // would lose the value it is about to read.
        f->shallowCopy(obj, obj);
        f->deepCopy(obj, obj);
      }
    }
  }
  EXPECT_EQ(image->getTexFile(), buffer);
  ASSERT_EQ(image->getFileSize(), sizeof bytes);
  EXPECT_EQ(std::memcmp(image->getTexFile(), bytes, sizeof bytes), 0);
  EXPECT_STREQ(image->getFileName(), "self.dds");
  EXPECT_EQ(texture->textureImage, image);
  EXPECT_STREQ(texture->getName(), "self");
  // The array must still stand in the same storage, not in a rebuilt one.
  EXPECT_EQ(reinterpret_cast<const int32_t*>(texture->userParameter._pData), parameters);
  ASSERT_EQ(texture->userParameter._size, 2);
  EXPECT_STREQ(texture->userParameter[1].getName(), "kept");
  EXPECT_STREQ(texture->mipmapFileName[0].getText(), "m");
  texture->unlink();
  image->unlink();
}

TEST_F(SchemaReflection, RegisteringAgainChangesNothing) {
  // Both arrays list the classes in the same order, and the last check uses positions 1 to 3 of
  // this one.
  const kormelin::ClassObject* before[] = {_sResource::__pClassObject, _sPrimitiveList::__pClassObject,
                                           _sTexture::__pClassObject, _sTextureImage::__pClassObject};
  const size_t fields = fieldsOf(_sTexture::__pClassObject).size();
  _sResource::registerClass();
  _sPrimitiveList::registerClass();
  _sTexture::registerClass();
  _sTextureImage::registerClass();
  const kormelin::ClassObject* after[] = {_sResource::__pClassObject, _sPrimitiveList::__pClassObject,
                                          _sTexture::__pClassObject, _sTextureImage::__pClassObject};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]);
  EXPECT_EQ(fieldsOf(_sTexture::__pClassObject).size(), fields);
  EXPECT_EQ(byName("_sSerial::_sTexture"), _sTexture::__pClassObject);
  // The primitive list, the texture and the image stand under the resource class once each.
  int seen = 0;
  // Direct children only: _pSubClass is the first of them, _pSibling leads to the next. Classes
  // other than the three may stand in this list and are passed over.
  for (const kormelin::ClassObject* c = _sResource::__pClassObject->_pSubClass; c != nullptr; c = c->_pSibling) {
    if (c == before[1] || c == before[2] || c == before[3]) ++seen;
  }
  EXPECT_EQ(seen, 3);
}
