// The database schema: every class's stored fields as registered, the header's defaults, deep
// and shallow copies, copies onto themselves, resizing and setting elements, a whole database
// (full-form and compact) through a stream and back in both byte orders, and streams that must
// be refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/AnimDatabase.h"
#include "animation/CustomParameterSet.h"
#include "animation/ModelNodeProperty.h"
#include "animation/tests/AnimTestSupport.h"
#include "kormelin/ArrayField.h"
#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectField.h"

namespace {

using namespace anim_test;
using _sSerial::_sQuaternion;
using _sSerial::_sVector3d;
using pelu::AnimDatabase;

// Checks what the library registers about its stored classes and how its objects behave when
// copied, resized, written and read back. A table of expected fields is compared with the
// registered class objects; the copying, resizing and stream tests start from one sample database
// and flatten what it evaluates to into a list of floats, so that two databases can be compared in
// one step. Objects are reference counted: a test that makes, clones or reads one back has to
// unlink it. The fixture adds nothing to AnimFramework and gives the tests their suite name.
class AnimSchema : public AnimFramework {};

// One expected field. The strings are compared letter for letter with what the field object
// reports. For an object array, argument is the class name without its "pelu::" prefix, which the
// test puts in front before it looks at the element class. strong is true only in rows of fields
// that link to other objects; value and plain array fields leave it false.
struct FieldRow {
  const char* name;
  const char* type;
  const char* argument;  // element type or class; "" for single values
  const char* fieldClass;
  const char* kind;  // the field class's parent
  bool strong;
};

// A class with the fields it registers itself, in list order. Inherited fields belong to the
// parent's row: SceneNodeProperty objects also have _name, _bHasAnim and _curveVector, but those
// are listed under SceneElementProperty. An empty list, as for AnimCurve, demands that the class
// registers no field of its own.
struct ClassRow {
  const char* name;
  std::vector<FieldRow> fields;
};

const char* const kString = "kormelin::PrimitiveField<kormelin::String>";
// Object arrays have this untyped class as their parent, where plain arrays have an ArrayField of
// their element type. The parent's name therefore can't tell one object array from another, and
// the element class has to be checked separately.
const char* const kObjectArray = "kormelin::ObjectArrayFieldAbstract";

// The expected registration, written out by hand so that a renamed, reordered, added or dropped
// field fails the test. Members without a row, such as _id of the database or _sameNameIndex of a
// node, are not among the registered fields; registering one would break the count of its class.
std::vector<ClassRow> schema() {
  return {
      {"pelu::AnimCurve", {}},
      {"pelu::AnimCurveFloat",
       {{"_vecKeys", "Vector", "AnimSplineKey", "pelu::_vecKeysField", "kormelin::ArrayField<pelu::AnimSplineKey>",
         false}}},
      {"pelu::AnimCurveShort",
       {{"_vecKeys", "Vector", "AnimSplineKeyShort", "pelu::_vecKeysField",
         "kormelin::ArrayField<pelu::AnimSplineKeyShort>", false}}},
      {"pelu::AnimCurveFloatPlot",
       {{"_vecVals", "Vector", "f32", "pelu::_vecValsField", "kormelin::ArrayField<float>", false}}},
      {"pelu::AnimCurveShortPlot",
       {{"_vecVals", "Vector", "s16", "pelu::_vecValsField", "kormelin::ArrayField<s16>", false}}},
      {"pelu::SceneElementProperty",
       {{"_name", "String", "", "pelu::_nameField", kString, false},
        {"_bHasAnim", "bool", "", "pelu::_bHasAnimField", "kormelin::PrimitiveField<bool>", false},
        {"_curveVector", "ObjectVector", "AnimCurve", "pelu::_curveVectorField", kObjectArray, true}}},
      {"pelu::SceneNodeProperty",
       {{"_translation", "_sVector3d", "", "pelu::_translationField", "kormelin::PrimitiveField<_sSerial::_sVector3d>",
         false},
        {"_scale", "_sVector3d", "", "pelu::_scaleField", "kormelin::PrimitiveField<_sSerial::_sVector3d>", false},
        {"_quaternion", "_sQuaternion", "", "pelu::_quaternionField",
         "kormelin::PrimitiveField<_sSerial::_sQuaternion>", false}}},
      {"pelu::CameraProperty",
       {{"_position", "_sVector3d", "", "pelu::_positionField", "kormelin::PrimitiveField<_sSerial::_sVector3d>",
         false},
        {"_upVector", "_sVector3d", "", "pelu::_upVectorField", "kormelin::PrimitiveField<_sSerial::_sVector3d>",
         false},
        {"_target", "_sVector3d", "", "pelu::_targetField", "kormelin::PrimitiveField<_sSerial::_sVector3d>", false},
        {"_fovY", "f32", "", "pelu::_fovYField", "kormelin::PrimitiveField<float>", false}}},
      {"pelu::ModelNodeProperty",
       {{"_shaderNameVec", "Vector", "String", "pelu::_shaderNameVecField", "kormelin::ArrayField<kormelin::String>",
         false},
        {"_defaultRGBAVec", "Vector", "_sVector4d", "pelu::_defaultRGBAVecField",
         "kormelin::ArrayField<_sSerial::_sVector4d>", false}}},
      {"pelu::CustomParameter",
       {{"_defaultValue", "f32", "", "pelu::_defaultValueField", "kormelin::PrimitiveField<float>", false}}},
      {"pelu::CustomParameterSetProperty",
       {{"_name", "String", "", "pelu::_nameField", kString, false},
        {"_customParameterVector", "ObjectVector", "CustomParameter", "pelu::_customParameterVectorField", kObjectArray,
         true}}},
      {"pelu::SceneProperty",
       {{"_magicWord", "int", "", "pelu::_magicWordField", "kormelin::PrimitiveField<s32>", false},
        {"_frameNumber", "int", "", "pelu::_frameNumberField", "kormelin::PrimitiveField<s32>", false},
        {"_bQuaternion", "bool", "", "pelu::_bQuaternionField", "kormelin::PrimitiveField<bool>", false},
        {"_bIgnoreParentScale", "bool", "", "pelu::_bIgnoreParentScaleField", "kormelin::PrimitiveField<bool>", false},
        {"_cameraNumber", "int", "", "pelu::_cameraNumberField", "kormelin::PrimitiveField<s32>", false},
        {"_cameraAnimationNumber", "int", "", "pelu::_cameraAnimationNumberField", "kormelin::PrimitiveField<s32>",
         false},
        {"_sceneNodeNumber", "int", "", "pelu::_sceneNodeNumberField", "kormelin::PrimitiveField<s32>", false},
        {"_transformAnimationNumber", "int", "", "pelu::_transformAnimationNumberField",
         "kormelin::PrimitiveField<s32>", false},
        {"_customParameterSetNumber", "unsigned short", "", "pelu::_customParameterSetNumberField",
         "kormelin::PrimitiveField<u16>", false},
        {"_animationName", "String", "", "pelu::_animationNameField", kString, false}}},
      {"pelu::AnimDatabase",
       {{"_pSceneProperty", "ObjectId", "", "pelu::_pScenePropertyField", "kormelin::ObjectFieldAbstract", true},
        {"_cameraPropertyVector", "ObjectVector", "CameraProperty", "pelu::_cameraPropertyVectorField", kObjectArray,
         true},
        {"_sceneNodePropertyVector", "ObjectVector", "SceneNodeProperty", "pelu::_sceneNodePropertyVectorField",
         kObjectArray, true},
        {"_customParameterSetVector", "ObjectVector", "CustomParameterSetProperty",
         "pelu::_customParameterSetVectorField", kObjectArray, true},
        {"_sceneNodePrimitiveVector", "Vector", "SceneNodePropertyPrimitive", "pelu::_sceneNodePrimitiveVectorField",
         "kormelin::ArrayField<pelu::SceneNodePropertyPrimitive>", false},
        {"_materialColorPrimitiveVector", "Vector", "MaterialColorPropertyPrimitive",
         "pelu::_materialColorPrimitiveVectorField", "kormelin::ArrayField<pelu::MaterialColorPropertyPrimitive>",
         false},
        {"_texturePrimitiveVector", "Vector", "TexturePropertyPrimitive", "pelu::_texturePrimitiveVectorField",
         "kormelin::ArrayField<pelu::TexturePropertyPrimitive>", false}}},
  };
}

TEST_F(AnimSchema, EveryClassRegistersItsFieldsInStoredOrder) {
  for (const ClassRow& c : schema()) {
    SCOPED_TRACE(c.name);
    const kormelin::ClassObject* cls = byName(c.name);
    ASSERT_NE(cls, nullptr);
    std::vector<const kormelin::FieldObject*> fields;
    // The fields form a linked list that starts at the class object. Collecting them first lets
    // the count be asserted before the loop below indexes both lists with the same i.
    for (const kormelin::FieldObject* f = cls->_pFieldList; f != nullptr; f = f->_pNextField) fields.push_back(f);
    ASSERT_EQ(fields.size(), c.fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      const FieldRow& want = c.fields[i];
      const kormelin::FieldObject* f = fields[i];
      SCOPED_TRACE(want.name);
      EXPECT_STREQ(f->getFieldName(), want.name);
      EXPECT_STREQ(f->getTypeName(), want.type);
      EXPECT_EQ(f->getFieldRequirement(), 1);
      ASSERT_NE(f->_pRTTI, nullptr);
      EXPECT_STREQ(f->_pRTTI->_pName, want.fieldClass);
      EXPECT_EQ(f->_pRTTI->_pOwnerLibrary, pelu::Libpelu::getLibrary());
      ASSERT_NE(f->_pRTTI->_pSuperClass, nullptr);
      // The field's own class is named after the member, so _name of two different classes gives
      // pelu::_nameField twice. The kind of storage shows only in the parent class, hence the
      // second comparison.
      EXPECT_STREQ(f->_pRTTI->_pSuperClass->_pName, want.kind);
      std::string argument;
      bool strong = false;
      // argument and strong start as "" and false and are filled only by the casts that succeed. A
      // single value such as _fovY passes through all three untouched and so has to match a row
      // with "" and false.
      if (const auto* a = kormelin::ArrayFieldAbstract::dynamicCast(f)) argument = a->getArgTypeName();
      if (const auto* o = kormelin::ObjectArrayFieldAbstract::dynamicCast(f)) {
        argument = o->getArgTypeName();
        strong = o->isStrongLink();
        ASSERT_NE(o->getArgClass(), nullptr);
        EXPECT_STREQ(o->getArgClass()->_pName, (std::string("pelu::") + want.argument).c_str());
      }
      // A single object link reports no argument, so argument stays "" as its row says. Its class
      // is compared with a fixed name because _pSceneProperty is the one row of this kind; a
      // second such field would need a class name of its own in FieldRow.
      if (const auto* o = kormelin::ObjectFieldAbstract::dynamicCast(f)) {
        strong = o->isStrongLink();
        ASSERT_NE(o->getFieldClass(), nullptr);
        EXPECT_STREQ(o->getFieldClass()->_pName, "pelu::SceneProperty");
      }
      EXPECT_EQ(argument, want.argument);
      EXPECT_EQ(strong, want.strong);
    }
  }
}

TEST_F(AnimSchema, NewHeadersAndDatabasesHoldTheirDefaults) {
  auto* header = make<pelu::SceneProperty>();
  EXPECT_EQ(header->_magicWord, 0x484D4130);
  EXPECT_EQ(header->_frameNumber, 0);
  EXPECT_TRUE(header->_bQuaternion);
  EXPECT_FALSE(header->_bIgnoreParentScale);
  EXPECT_EQ(header->_cameraNumber + header->_cameraAnimationNumber + header->_sceneNodeNumber +
                header->_transformAnimationNumber + header->_customParameterSetNumber,
            0);
  EXPECT_STREQ(header->_animationName.getText(), "");
  header->unlink();
  auto* db = make<AnimDatabase>();
  EXPECT_EQ(db->_pSceneProperty, nullptr);
  EXPECT_EQ(db->_cameraPropertyVector._size + db->_sceneNodePropertyVector._size + db->_customParameterSetVector._size +
                db->_sceneNodePrimitiveVector._size + db->_materialColorPrimitiveVector._size +
                db->_texturePrimitiveVector._size,
            0);
  EXPECT_EQ(db->_id, 0u);
  // Both getters are called while _pSceneProperty is still null, as asserted above. A database
  // without a header has to answer 0 frames and an empty name, not follow the pointer.
  EXPECT_EQ(db->getFrameNumber(), 0);
  EXPECT_STREQ(db->getAnimationName(), "");
  db->unlink();
  auto* node = make<pelu::SceneNodeProperty>();
  EXPECT_STREQ(node->_name.getText(), "");
  EXPECT_FALSE(node->_bHasAnim);
  EXPECT_EQ(node->_curveVector._size, 0);
  EXPECT_EQ(node->_sameNameIndex, 0);
  node->unlink();
  auto* camera = make<pelu::CameraProperty>();
  EXPECT_EQ(camera->_fovY, 0.0f);
  camera->unlink();
}

// A database of every element kind: a header, a camera, a scene node and a model node with
// curves, a custom parameter set and one record of each compact kind.
AnimDatabase* sampleDatabase() {
  auto* db = make<AnimDatabase>();
  // The header is assigned straight to the pointer, which takes over the reference from make, so
  // there is no unlink for it here. The elements further down go through set(), which takes a
  // reference of its own, and each is unlinked afterwards to leave the vector as sole owner. The
  // caller gets the database with one reference and must unlink it.
  db->_pSceneProperty = make<pelu::SceneProperty>();
  db->_pSceneProperty->_frameNumber = 60;
  db->_pSceneProperty->_animationName = "sample";
  db->_pSceneProperty->_magicWord = 0x12345678;  // read like any other
  db->_pSceneProperty->_sceneNodeNumber = 99;    // compared with nothing
  auto* camera = make<pelu::CameraProperty>();
  camera->_name = "camera";
  camera->_bHasAnim = true;
  camera->_position = {0, 1, 5};
  camera->_fovY = 0.7f;
  // Only slot 2 of the ten gets a curve; the others stay null. The slots without a curve matter to
  // the tests, which check that a null slot of the first node is still null after a round trip and
  // after a deep copy.
  camera->_curveVector.setArraySize(10);
  camera->_curveVector.set(2, fullFloatCurve({{0, 5.0f}, {60, 3.0f}}));
  camera->_curveVector[2]->unlink();
  db->_cameraPropertyVector.setArraySize(1);
  db->_cameraPropertyVector.set(0, camera);
  camera->unlink();
  auto* node = make<pelu::SceneNodeProperty>();
  node->_name = "quad";
  node->_bHasAnim = true;
  node->_curveVector.setArraySize(10);
  // One curve of each full-form kind: sampled floats, keyed shorts, sampled shorts and keyed
  // floats. Together they send every curve class with stored fields through the stream and the
  // copies. The slots between them stay null.
  const std::pair<int, pelu::AnimCurve*> curves[] = {{0, fullFloatPlot({0.0f, 1.0f, 2.0f})},
                                                     {5, fullShortCurve({{0, 0.0f}, {30, 1.0f}, {60, 0.0f}})},
                                                     {6, fullShortPlot({32767, 0, -32767})},
                                                     {8, fullFloatCurve({{0, 1.0f}, {60, 2.0f}})}};
  for (const auto& [slot, curve] : curves) {
    node->_curveVector.set(slot, curve);
    curve->unlink();
  }
  // A model node kept in the vector of scene nodes, with the same name as the node before it.
  // Reading back has to restore the derived class, not just a SceneNodeProperty. It has no curves,
  // so its translation evaluates to the stored {1, 2, 3}, a value the deep copy test relies on.
  auto* model = make<pelu::ModelNodeProperty>();
  model->_name = "quad";
  model->_translation = {1, 2, 3};
  fill(model->_shaderNameVec, {kormelin::String("paint"), kormelin::String("glass")});
  fill(model->_defaultRGBAVec, {_sSerial::_sVector4d{1, 0, 0, 1}});
  db->_sceneNodePropertyVector.setArraySize(2);
  db->_sceneNodePropertyVector.set(0, node);
  db->_sceneNodePropertyVector.set(1, model);
  node->unlink();
  model->unlink();
  auto* set = make<pelu::CustomParameterSetProperty>();
  set->_name = "spin";
  auto* angle = make<pelu::CustomParameter>();
  angle->_name = "angle";
  angle->_bHasAnim = true;
  angle->_curveVector.setArraySize(1);
  angle->_curveVector.set(0, fullFloatCurve({{0, 0.0f}, {60, 360.0f}}));
  angle->_curveVector[0]->unlink();
  set->_customParameterVector.setArraySize(1);
  set->_customParameterVector.set(0, angle);
  angle->unlink();
  db->_customParameterSetVector.setArraySize(1);
  db->_customParameterSetVector.set(0, set);
  set->unlink();
  db->_sceneNodePrimitiveVector.setArraySize(2);
  // StreamsWithDamagedRecordsAreRefused finds this record in the stream by its bytes: the name
  // "quad", flags 3, index 0 and a curve count of 2. A change to any of these has to be made there
  // as well. The reference stays valid because the vector is not resized while it is in use.
  pelu::SceneNodePropertyPrimitive& r = db->_sceneNodePrimitiveVector[1];
  r._name = "quad";
  r._flags = 3;
  // The slots must exist before curves are put into them. setPrimitiveCurve takes over the new
  // curve's reference, so nothing is released here; the counts in the resizing test depend on
  // this.
  r.setCurveVectorSize(2);
  r.setPrimitiveCurve(0, constantVec3(1, 2, 3));
  r.setPrimitiveCurve(1, constantRotation(0, 0, 0.6f, 0.8f));
  // Record 0 gets a name and nothing else, so a record with no curves goes through the same
  // writing, copying and evaluating as a full one.
  db->_sceneNodePrimitiveVector[0]._name = "root";
  db->_materialColorPrimitiveVector.setArraySize(1);
  pelu::MaterialColorPropertyPrimitive& m = db->_materialColorPrimitiveVector[0];
  m._name = "paint";
  m._flags = pelu::MaterialColorPropertyPrimitive::kFLAG_EMISSION;
  m.setCurveVectorSize(1);
  m.setPrimitiveCurve(0, constantVec3(0.25f, 0.5f, 0.75f));
  m._constantColor = {0.1f, 0.2f, 0.3f};
  db->_texturePrimitiveVector.setArraySize(1);
  pelu::TexturePropertyPrimitive& t = db->_texturePrimitiveVector[0];
  t._name = "scroll";
  t._flags = 1;
  t.setCurveVectorSize(1);
  t.setPrimitiveCurve(0, compactFloatPlot({0.0f, 0.5f}));
  return db;
}

// What the sample evaluates to at a frame, channel by channel.
std::vector<float> evaluate(const AnimDatabase* db, float frame) {
  // The order of the values is fixed, and the deep copy test uses it. For the sample, 0 to 3 are
  // the camera, 4 to 13 the first node, 14 to 23 the model node, 24 the custom parameter, 25 to 38
  // the two records, 39 to 41 the emission colour and 42 to 43 the texture offset: 44 floats. The
  // camera, parameter set, material and texture are taken at index 0 without a check, so db must
  // have at least one of each.
  std::vector<float> v;
  _sVector3d a;
  _sQuaternion q;
  const auto* camera = db->_cameraPropertyVector[0];
  camera->calcVector(a, pelu::CameraProperty::kSLOT_POSITION, camera->_position, frame);
  v.insert(v.end(), {a.x, a.y, a.z, camera->calcFovY(frame)});
  for (int i = 0; i < db->_sceneNodePropertyVector._size; ++i) {
    const auto* n = db->_sceneNodePropertyVector[i];
    n->calcTranslation(a, frame, false);
    v.insert(v.end(), {a.x, a.y, a.z});
    n->calcQuaternion(q, frame, true);
    v.insert(v.end(), {q.x, q.y, q.z, q.w});
    n->calcScale(a, frame);
    v.insert(v.end(), {a.x, a.y, a.z});
  }
  pelu::CustomParameterSet set(db->_customParameterSetVector[0]);
  v.push_back(set.getValue("angle", frame));
  for (int i = 0; i < db->_sceneNodePrimitiveVector._size; ++i) {
    const auto& r = db->_sceneNodePrimitiveVector[i];
    r.calcTranslation(a, frame, false);
    v.insert(v.end(), {a.x, a.y, a.z});
    r.calcQuaternion(q, frame, false);
    v.insert(v.end(), {q.x, q.y, q.z, q.w});
  }
  db->_materialColorPrimitiveVector[0].calcEmissionColor(a, frame);
  v.insert(v.end(), {a.x, a.y, a.z});
  _sSerial::_sVector2d uv;
  db->_texturePrimitiveVector[0].calcUVOffset(uv, frame);
  v.insert(v.end(), {uv.x, uv.y});
  return v;
}

// The first and last frame, the middle key at 30 of the keyed short curve, and fractional frames
// that fall between keys.
const float kFrames[] = {0.0f, 0.5f, 7.25f, 30.0f, 59.5f, 60.0f};

TEST_F(AnimSchema, AWholeDatabaseRoundTripsThroughAStreamInBothOrders) {
  AnimDatabase* db = sampleDatabase();
  for (const char* extension : {"kbo", "kbb"}) {
    SCOPED_TRACE(extension);
    // Writing leaves the source as it was, so the same db serves both passes. Each pass keeps its
    // own bytes, since the two extensions are compared only with themselves.
    const Bytes bytes = streamOf(db, extension);
    kormelin::Object* root = rootOf(bytes);
    auto* back = AnimDatabase::dynamicCast(root);
    ASSERT_NE(back, nullptr) << DiagnosisLog::all();
    EXPECT_EQ(back->getFrameNumber(), 60);
    EXPECT_STREQ(back->getAnimationName(), "sample");
    EXPECT_EQ(back->_pSceneProperty->_magicWord, 0x12345678);
    EXPECT_EQ(back->_pSceneProperty->_sceneNodeNumber, 99);
    ASSERT_EQ(back->_sceneNodePropertyVector._size, 2);
    const auto* model = pelu::ModelNodeProperty::dynamicCast(back->_sceneNodePropertyVector[1]);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(pelu::ModelNodeProperty::dynamicCast(back->_sceneNodePropertyVector[0]), nullptr);
    ASSERT_EQ(model->_shaderNameVec._size, 2);
    EXPECT_STREQ(model->_shaderNameVec[1].getText(), "glass");
    EXPECT_EQ(model->_defaultRGBAVec[0].w, 1.0f);
    EXPECT_EQ(back->_sceneNodePropertyVector[0]->_curveVector[1], nullptr);
    // The floats are compared for exact equality, without a tolerance: the stream stores the
    // values themselves, so the evaluation has the same input and must give the same result.
    for (const float frame : kFrames) EXPECT_EQ(evaluate(back, frame), evaluate(db, frame)) << frame;
    // Writing the copy again must give the same bytes. This also covers stored fields that
    // evaluate() never looks at, such as the shader names.
    EXPECT_EQ(streamOf(back, extension), bytes);
    root->unlink();
  }
  db->unlink();
}

TEST_F(AnimSchema, DeepCopiesOwnTheirTreeAndShallowCopiesShareIt) {
  AnimDatabase* db = sampleDatabase();
  auto* deep = static_cast<AnimDatabase*>(kormelin::ClassObject::clone(db, true));
  auto* shallow = static_cast<AnimDatabase*>(kormelin::ClassObject::clone(db, false));
  ASSERT_TRUE(deep != nullptr && shallow != nullptr);
  EXPECT_NE(deep->_pSceneProperty, db->_pSceneProperty);
  EXPECT_NE(deep->_sceneNodePropertyVector[0], db->_sceneNodePropertyVector[0]);
  EXPECT_NE(deep->_sceneNodePropertyVector[0]->_curveVector[0], db->_sceneNodePropertyVector[0]->_curveVector[0]);
  EXPECT_EQ(deep->_sceneNodePropertyVector[0]->_curveVector[1], nullptr);
  EXPECT_EQ(shallow->_pSceneProperty, db->_pSceneProperty);
  EXPECT_EQ(shallow->_cameraPropertyVector[0], db->_cameraPropertyVector[0]);
  EXPECT_EQ(shallow->_customParameterSetVector[0], db->_customParameterSetVector[0]);
  // The source and the shallow copy hold the same header, which makes 2. The deep copy has a
  // header of its own and adds nothing; a count of 3 would mean that it shares after all.
  EXPECT_EQ(db->_pSceneProperty->getRefCount(), 2);
  // Records are copies either way and share their curves.
  for (const AnimDatabase* copy : {deep, shallow}) {
    EXPECT_NE(&copy->_sceneNodePrimitiveVector[1], &db->_sceneNodePrimitiveVector[1]);
    EXPECT_EQ(copy->_sceneNodePrimitiveVector[1]._curves[1].get(), db->_sceneNodePrimitiveVector[1]._curves[1].get());
    EXPECT_EQ(copy->_materialColorPrimitiveVector[0].getCurve(0), db->_materialColorPrimitiveVector[0].getCurve(0));
  }
  // These changes go to objects that the deep copy owns. If it shared the model node or the
  // header, the source would now show 50 and "changed" in place of 1 and "sample".
  deep->_sceneNodePropertyVector[1]->_translation.x = 50.0f;
  deep->_pSceneProperty->_animationName = "changed";
  EXPECT_EQ(db->_sceneNodePropertyVector[1]->_translation.x, 1.0f);
  EXPECT_STREQ(db->getAnimationName(), "sample");
  const std::vector<float> before = evaluate(db, 7.25f);
  EXPECT_EQ(evaluate(shallow, 7.25f), before);
  // The source goes first: the copies evaluate on, and every curve goes once.
  db->unlink();
  // The shallow copy's own references have to keep the shared objects alive. The header, for one,
  // goes from 2 references to 1 when the source is released.
  EXPECT_EQ(evaluate(shallow, 7.25f), before);
  // The deep copy differs in the model node's translation x only (after the camera's 4 values
  // and the first node's 10).
  std::vector<float> deepValues = evaluate(deep, 7.25f);
  ASSERT_EQ(deepValues.size(), before.size());
  EXPECT_EQ(deepValues[14], 50.0f);
  deepValues[14] = before[14];
  EXPECT_EQ(deepValues, before);
  deep->unlink();
  shallow->unlink();
}

TEST_F(AnimSchema, CopyingOntoItselfChangesNothing) {
  AnimDatabase* db = sampleDatabase();
  const std::vector<float> before = evaluate(db, 30.0f);
  const Bytes bytes = streamOf(db);
  // Each linked object has a single reference here. A copy that released the old value before
  // taking the new one would destroy the very object it is about to store, and one that took
  // without releasing would leave the header at 2, which the count below would show.
  kormelin::ClassObject::deepCopy(db, db);
  kormelin::ClassObject::shallowCopy(db, db);
  EXPECT_EQ(evaluate(db, 30.0f), before);
  EXPECT_EQ(streamOf(db), bytes);
  EXPECT_EQ(db->_pSceneProperty->getRefCount(), 1);
  db->unlink();
}

TEST_F(AnimSchema, ResizingReleasesAndSettingAnElementTakesIt) {
  AnimDatabase* db = sampleDatabase();
  const kormelin::ClassObject* cls = db->_pRTTI;
  // Finds a field of the database class by its registered name. Only the class's own list is
  // searched, and an unknown name gives null, so the names used below must match the schema's rows
  // exactly.
  const auto field = [&](const char* name) {
    for (const kormelin::FieldObject* f = cls->_pFieldList; f != nullptr; f = f->_pNextField) {
      if (std::string(f->getFieldName()) == name) return f;
    }
    // The cast gives both return statements the same type. A bare nullptr has a type of its own,
    // and the lambda's return type could then not be deduced.
    return static_cast<const kormelin::FieldObject*>(nullptr);
  };
  pelu::SceneNodeProperty* kept = db->_sceneNodePropertyVector[0];
  // An extra reference keeps the node alive through the resize: the count goes from 1 to 2 here
  // and back to 1 when the vector lets go.
  kept->link();
  const auto* nodes = static_cast<const kormelin::ObjectArrayFieldAbstract*>(field("_sceneNodePropertyVector"));
  nodes->setArraySize(db, 0);
  EXPECT_EQ(db->_sceneNodePropertyVector._size, 0);
  EXPECT_EQ(kept->getRefCount(), 1);
  nodes->setArraySize(db, 3);
  EXPECT_EQ(db->_sceneNodePropertyVector._size, 3);
  EXPECT_EQ(db->_sceneNodePropertyVector[2], nullptr);
  nodes->setByIndex(db, 1, kept);
  EXPECT_EQ(kept->getRefCount(), 2);
  // Setting the element that is already there has to leave the count at 2. A release without a new
  // reference would give 1, the reverse 3.
  nodes->setByIndex(db, 1, kept);  // the same again
  EXPECT_EQ(kept->getRefCount(), 2);
  kept->unlink();
  // A record set by index is assigned, its curves shared.
  using RecordField = kormelin::ArrayField<pelu::SceneNodePropertyPrimitive>;
  // The cast relies on the field's parent class being this very ArrayField, which the schema row
  // for _sceneNodePrimitiveVector checks.
  const auto* records = static_cast<const RecordField*>(field("_sceneNodePrimitiveVector"));
  const pelu::SceneNodePropertyPrimitive source = db->_sceneNodePrimitiveVector[1];
  records->setArraySize(db, 4);
  EXPECT_EQ(db->_sceneNodePrimitiveVector._size, 4);
  // Index 1 held the record with flags 3. Zero shows that resizing, even to a larger size, starts
  // with fresh records and does not carry the old ones over.
  EXPECT_EQ(db->_sceneNodePrimitiveVector[1]._flags, 0);
  records->setByIndex(db, 3, source);
  _sQuaternion q, want;
  db->_sceneNodePrimitiveVector[3].calcQuaternion(q, 1.0f, false);
  source.calcQuaternion(want, 1.0f, false);
  EXPECT_EQ(q.z, want.z);
  // The count follows the rotation curve: source and the database shared it at first, the resize
  // to 4 left source alone with it, and setByIndex brought it back to 2. The resize to 0 below
  // takes it to 1 again.
  EXPECT_EQ(source._curves[1].get()->getReferenceCount(), 2);
  records->setArraySize(db, 0);
  EXPECT_EQ(source._curves[1].get()->getReferenceCount(), 1);
  db->unlink();
}

// The reader refuses records and curves that would be read past their room; the stream with them.
TEST_F(AnimSchema, StreamsWithDamagedRecordsAreRefused) {
  AnimDatabase* db = sampleDatabase();
  const Bytes good = streamOf(db);
  // The untouched stream has to be readable first. Otherwise the null expected further down could
  // have some other cause than the damage.
  kormelin::Object* read = rootOf(good);
  ASSERT_NE(read, nullptr);
  read->unlink();
  // The scene-node record's curve count 2 (after "quad", flags 3, index 0) made 4.
  const Bytes count = LE().text("quad").u16(3).u8(0).u32(2).b;
  const size_t at = find(good, std::string(count.begin(), count.end()));
  ASSERT_NE(at, std::string::npos);
  Bytes four = good;
  // The count is the last four bytes of the pattern, so it starts at at + count.size() - 4.
  // Everything before it stays as written.
  kormelin_test::setWord32(four, at + count.size() - 4, 4);
  // The checksum is made to fit the changed bytes, so that the refusal comes from the curve count
  // and not from a checksum that no longer matches.
  kormelin_test::fixCrc(four);
  EXPECT_EQ(rootOf(four), nullptr);
  db->unlink();
  // A packed vec3 whose z range passes its keys.
  AnimDatabase* packed = make<AnimDatabase>();
  packed->_sceneNodePrimitiveVector.setArraySize(1);
  auto* vec3 = new pelu::AnimCurveVec3Primitive;
  const auto keys = floatKeys({{0, 1.0f}, {1, 2.0f}});
  // One key for x, none for y and one for z, two in all. The keys of z therefore start at 1, and
  // that start is the value damaged below.
  ASSERT_TRUE(vec3->set(keys.data(), 1, keys.data(), 0, keys.data() + 1, 1));
  packed->_sceneNodePrimitiveVector[0]._flags = 1;
  packed->_sceneNodePrimitiveVector[0].setCurveVectorSize(1);
  packed->_sceneNodePrimitiveVector[0].setPrimitiveCurve(0, vec3);
  const Bytes fine = streamOf(packed);
  kormelin::Object* root = rootOf(fine);
  ASSERT_NE(root, nullptr);
  root->unlink();
  const Bytes ranges = LE().u8(5).u16(1).u16(1).u16(2).b;
  const size_t r = find(fine, std::string(ranges.begin(), ranges.end()));
  ASSERT_NE(r, std::string::npos);
  Bytes past = fine;
  // The byte at r is followed by the first 16-bit value at r + 1 and the second at r + 3. This is
  // the low byte of the second, so the start goes from 1 to 3 while its high byte stays 0.
  past[r + 3] = 3;  // _zStart 3 of 2 keys
  kormelin_test::fixCrc(past);
  EXPECT_EQ(rootOf(past), nullptr);
  packed->unlink();
}

// A stream of library version 1002 read by a checking reader gives its material records the
// older layout; the same records written again take today's.
TEST_F(AnimSchema, Version1002StreamsReadMaterialsInTheOlderLayout) {
  AnimDatabase* db = make<AnimDatabase>();
  db->_materialColorPrimitiveVector.setArraySize(1);
  pelu::MaterialColorPropertyPrimitive& m = db->_materialColorPrimitiveVector[0];
  // Nine different numbers, so that a triple read from the wrong place shows up as a wrong value
  // and not by chance as the right one.
  m._name = "old";
  m._specularColor = {7, 8, 9};
  m._constantColor = {10, 11, 12};
  m._emissionColor = {13, 14, 15};
  const Bytes today = streamOf(db);
  db->unlink();
  kormelin::ChunkProcessorBinary::_verifyClass = true;
  // Today's bytes hold one triple more than the older layout reads; the record's framing passes
  // over what its reader leaves.
  kormelin::Object* root = rootOf(withPeluVersion(today, 1002));
  auto* back = AnimDatabase::dynamicCast(root);
  ASSERT_NE(back, nullptr) << DiagnosisLog::all();
  const auto& r = back->_materialColorPrimitiveVector[0];
  // The specular colour arrives whole, while the other two keep their zeros even though the bytes
  // hold 10 and 13 for them. Read in today's layout, they would come back with those values.
  EXPECT_EQ(r._specularColor.z, 9.0f);
  EXPECT_EQ(r._constantColor.x, 0.0f);
  EXPECT_EQ(r._emissionColor.x, 0.0f);
  // Written again: today's layout, the library's own version.
  const Bytes again = streamOf(back);
  root->unlink();
  kormelin::Object* reread = rootOf(again);
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(AnimDatabase::dynamicCast(reread)->_materialColorPrimitiveVector[0]._specularColor.z, 9.0f);
  reread->unlink();
  // The same bytes marked 1003, read with the checking still on, give the emission colour back. It
  // is thus the version that selects the layout and not the switch alone.
  kormelin::Object* current = rootOf(withPeluVersion(today, 1003));
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(AnimDatabase::dynamicCast(current)->_materialColorPrimitiveVector[0]._emissionColor.z, 15.0f);
  current->unlink();
}

}  // namespace
