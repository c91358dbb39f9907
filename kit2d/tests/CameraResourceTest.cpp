// The camera resource class and its library: defaults, the field table in registration order,
// the version test, casts and copies, and a stream written by the kit's writer read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit2d/DastelTextTable.h"
#include "kit2d/VelostraCameraResource.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Serializer.h"
#include "kormelin/tests/StreamSupport.h"
#include "tools/velkwriter/VelkWriter.h"

namespace {

using velostra_zuvo::Libvelostra_zuvo;
using velostra_zuvo::VelostraCameraResource;

class CameraResource : public kormelin_test::StreamFramework {
protected:
  // Creates the object through its class object, as code that knows only the class would. The
  // caller owns the one reference and gives it back with unlink().
  static VelostraCameraResource* make() {
    return static_cast<VelostraCameraResource*>(VelostraCameraResource::getClassObject()->_create());
  }
};

// A missing class or name becomes an empty string, so a comparison fails with a readable message;
// building a std::string from a null pointer would be undefined.
std::string nameOf(const kormelin::ClassObject* c) { return c != nullptr && c->_pName != nullptr ? c->_pName : ""; }

}  // namespace

TEST_F(CameraResource, NewObjectsHoldTheDefaults) {
  VelostraCameraResource* r = make();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->_cameraID, 0);
  for (const _sSerial::_sVector3d* v : {&r->_position, &r->_target, &r->_upVector}) {
    EXPECT_EQ(v->x, 0.0f);
    EXPECT_EQ(v->y, 0.0f);
    EXPECT_EQ(v->z, 0.0f);
  }
  EXPECT_EQ(r->_fFovY, 0.0f);
  EXPECT_EQ(r->_fAspect, 0.0f);
  // The clip distances and the perspective flag are the defaults that are not zero, so clearing
  // the object's memory alone would not be enough to build it.
  EXPECT_EQ(r->_fNear, 1.0f);
  EXPECT_EQ(r->_fFar, 1000.0f);
  EXPECT_TRUE(r->_bPerspective);
  EXPECT_EQ(r->_width, 0ul);
  EXPECT_EQ(r->_height, 0ul);
  // A new object starts with one reference, which the unlink() below releases.
  EXPECT_EQ(r->getRefCount(), 1);
  EXPECT_EQ(nameOf(r->getRTTI()), "velostra_zuvo::VelostraCameraResource");
  r->unlink();
}

TEST_F(CameraResource, RegistersElevenFieldsInTableOrder) {
  // One expected field: its name, its kept type name, the class its own field class derives from,
  // and its size in bytes when stored. The size belongs to the stream and not to memory: _width is
  // an unsigned long, 8 bytes on some platforms, yet stores 4.
  struct Row {
    const char* name;
    const char* type;  // as kept: the part after the last "::"
    const char* kind;
    int stored;
  };
  const Row rows[] = {
      {"_cameraID", "u8", "kormelin::PrimitiveField<u8>", 1},
      {"_position", "_sVector3d", "kormelin::PrimitiveField<_sSerial::_sVector3d>", 12},
      {"_target", "_sVector3d", "kormelin::PrimitiveField<_sSerial::_sVector3d>", 12},
      {"_upVector", "_sVector3d", "kormelin::PrimitiveField<_sSerial::_sVector3d>", 12},
      {"_fFovY", "f32", "kormelin::PrimitiveField<float>", 4},
      {"_fAspect", "f32", "kormelin::PrimitiveField<float>", 4},
      {"_fNear", "f32", "kormelin::PrimitiveField<float>", 4},
      {"_fFar", "f32", "kormelin::PrimitiveField<float>", 4},
      {"_width", "u32", "kormelin::PrimitiveField<unsigned long>", 4},
      {"_height", "u32", "kormelin::PrimitiveField<unsigned long>", 4},
      {"_bPerspective", "bool", "kormelin::PrimitiveField<bool>", 1},
  };
  // A second registration adds nothing.
  VelostraCameraResource::registerClass();
  const kormelin::ClassObject* c = VelostraCameraResource::getClassObject();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->isConcrete());
  EXPECT_EQ(c->getClassRequirement(), 1);
  EXPECT_EQ(nameOf(c->_pSuperClass), "kormelin::Object");
  EXPECT_EQ(c->_pOwnerLibrary, Libvelostra_zuvo::getLibrary());
  size_t i = 0;
  for (const kormelin::FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField, ++i) {
    // Stops the test before rows is read past its end, as would happen if the second registration
    // had appended the fields again.
    ASSERT_LT(i, std::size(rows));
    const Row& row = rows[i];
    EXPECT_STREQ(f->_pFieldName, row.name);
    EXPECT_STREQ(f->_pTypeName, row.type) << row.name;
    // Each field has a class of its own, named after it: _fNear gives velostra_zuvo::_fNearField,
    // whose superclass is the primitive kind in the row.
    EXPECT_EQ(nameOf(f->getRTTI()), std::string("velostra_zuvo::") + row.name + "Field");
    EXPECT_EQ(nameOf(f->getRTTI()->_pSuperClass), row.kind) << row.name;
    EXPECT_EQ(f->getRTTI()->_pOwnerLibrary, Libvelostra_zuvo::getLibrary()) << row.name;
    EXPECT_EQ(f->getFieldRequirement(), 1) << row.name;
    EXPECT_EQ(f->getStorageSize(), row.stored) << row.name;
  }
  // The loop also passes on a list that ends early, so the count is checked as well.
  EXPECT_EQ(i, 11u);
}

TEST_F(CameraResource, LibraryReadsVersions1000To1002) {
  kormelin::LibraryBase* lib = Libvelostra_zuvo::getLibrary();
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(Libvelostra_zuvo::getLibrary(), lib);
  EXPECT_STREQ(lib->getLibraryName(), "velostra_zuvo");
  EXPECT_EQ(lib->getVersion(), 1002);
  struct Case {
    int version;
    bool read;
  };
  // Both ends of the range are tested from each side: 999 and 1003 fail, 1000 and 1002 pass. Zero
  // and negative versions must fail too, down to the smallest int.
  for (const Case c : {Case{999, false}, Case{1000, true}, Case{1001, true}, Case{1002, true}, Case{1003, false},
                       Case{-1, false}, Case{INT32_MIN, false}, Case{0, false}}) {
    EXPECT_EQ(lib->testVersion(c.version), c.read) << c.version;
  }
  // The library must also be found by name in the object system, and be the same object that
  // getLibrary() returns.
  EXPECT_EQ(kormelin::Object::getObjectSystem()->getLibraryByName("velostra_zuvo"), lib);
  EXPECT_STREQ(__rcsid_VelostraZuvo_Zuvo_VelostraCameraResource, "$Id: VelostraCameraResource.cpp $");
}

TEST_F(CameraResource, CastsAndCopiesFieldByField) {
  const kormelin::ClassObject* c = VelostraCameraResource::getClassObject();
  // Casting null gives null, both through the class object and through the static member; the
  // stream test below relies on this when a read fails.
  EXPECT_EQ(c->dynamicCast(static_cast<kormelin::Object*>(nullptr)), nullptr);
  EXPECT_EQ(VelostraCameraResource::dynamicCast(static_cast<kormelin::Object*>(nullptr)), nullptr);
  // An object of an unrelated class from another library, which both casts must refuse.
  auto* table = static_cast<dastel_text_table_kormelin::DastelTextTable*>(
      dastel_text_table_kormelin::DastelTextTable::getClassObject()->_create());
  EXPECT_EQ(c->dynamicCast(table), nullptr);
  EXPECT_EQ(VelostraCameraResource::dynamicCast(table), nullptr);
  table->unlink();

  VelostraCameraResource* a = make();
  VelostraCameraResource* b = make();
  EXPECT_EQ(c->dynamicCast(a), a);
  a->_position = {1.0f, 2.0f, 3.0f};
  a->_cameraID = 9;
  a->_fFar = 5.0f;
  const kormelin::FieldObject* position = c->getFieldByName("_position");
  ASSERT_NE(position, nullptr);
  // The destination comes first: b receives from a. Only the position may move, so b keeps camera
  // ID 0 and far distance 1000 although a holds 9 and 5.
  position->shallowCopy(b, a);
  EXPECT_EQ(b->_position.x, 1.0f);
  EXPECT_EQ(b->_position.y, 2.0f);
  EXPECT_EQ(b->_position.z, 3.0f);
  EXPECT_EQ(b->_cameraID, 0);
  EXPECT_EQ(b->_fFar, 1000.0f);
  // The clone carries over every value checked here and is an object of its own, so it is released
  // separately from a.
  auto* clone = static_cast<VelostraCameraResource*>(kormelin::ClassObject::clone(a, true));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->_cameraID, 9);
  EXPECT_EQ(clone->_fFar, 5.0f);
  clone->unlink();
  a->unlink();
  b->unlink();
}

TEST_F(CameraResource, AWriterStreamReadsBackFieldForField) {
  // The values set here differ from the defaults, so a field that the reader skipped would show up
  // as its default.
  velkwriter::CameraResource cam;
  // 200 fits an unsigned byte but not a signed one, which would read it back as -56.
  cam.cameraId = 200;
  cam.position[0] = 1.0f, cam.position[1] = -2.0f, cam.position[2] = 100.0f;
  cam.target[1] = 4.0f;
  cam.upVector[1] = 1.0f;
  cam.fovY = 45.0f;
  cam.aspect = 1.77f;
  cam.nearClip = 0.5f;
  cam.farClip = 5000.0f;
  cam.perspective = false;
  // Where long has 64 bits, a read that extended the sign would give a much larger number than the
  // 0xFFFFFFFF expected below.
  cam.width = 0xFFFFFFFFu;  // 32 bits whatever the width of long
  cam.height = 768;
  const velkwriter::Bytes bytes = velkwriter::cameraResourceStream(cam, "cam_front");
  ASSERT_FALSE(bytes.empty());
  kormelin::Serializer reader;
  kormelin::Object* root =
      reader.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), kormelin::Serializer::kBUFFER_TYPE_AUTO);
  // A failed read or a root of another class both end as null here, and the assertion then prints
  // the collected diagnosis log.
  VelostraCameraResource* r = VelostraCameraResource::dynamicCast(root);
  ASSERT_NE(r, nullptr) << kormelin_test::DiagnosisLog::all();
  // The stream's name and root class are kept in the reader's database, not in the camera object.
  EXPECT_STREQ(reader.getDatabase()->getName().getText(), "cam_front");
  EXPECT_STREQ(reader.getDatabase()->getMetaInfo(kormelin::ObjectDatabase::kMETA_ROOTCLASS).getText(),
               "velostra_zuvo::VelostraCameraResource");
  EXPECT_EQ(r->_cameraID, 200);
  EXPECT_EQ(r->_position.x, 1.0f);
  EXPECT_EQ(r->_position.y, -2.0f);
  EXPECT_EQ(r->_position.z, 100.0f);
  EXPECT_EQ(r->_target.y, 4.0f);
  EXPECT_EQ(r->_upVector.y, 1.0f);
  EXPECT_EQ(r->_fFovY, 45.0f);
  // Exact comparison is right for 1.77 although it has no exact binary form: the same float was
  // written, and its bits must survive the trip.
  EXPECT_EQ(r->_fAspect, 1.77f);
  EXPECT_EQ(r->_fNear, 0.5f);
  EXPECT_EQ(r->_fFar, 5000.0f);
  EXPECT_FALSE(r->_bPerspective);
  EXPECT_EQ(r->_width, 0xFFFFFFFFul);
  EXPECT_EQ(r->_height, 768ul);
  // root and r are the same object, so one unlink() releases it.
  root->unlink();
}
