// The object streams the kit's resource packs carry: text tables and camera resources, each
// the root of its own stream, which records the root's class and the name it goes by.
#include <cstring>

#include "kit2d/DastelTextTable.h"
#include "kit2d/VelostraCameraResource.h"
#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectDatabase.h"
#include "tools/velkwriter/VelkWriter.h"

namespace velkwriter {

namespace {

Bytes streamOf(kormelin::Object* root, const std::string& name) {
  if (root == nullptr) return {};
  Bytes bytes;
  {
    kormelin::ObjectDatabase db;
    db.setName(name.c_str());
    db.addObjectRecursive(root);
    db.setMetaInfo(kormelin::ObjectDatabase::kMETA_ROOTCLASS, root->getRTTI()->_pName);
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    kormelin::ChunkProcessorBinary writer;
    if (writer.write(&sink, &db)) bytes.assign(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
  }
  root->unlink();
  return bytes;
}

void setVector(_sSerial::_sVector3d& v, const float (&from)[3]) { v = _sSerial::_sVector3d{from[0], from[1], from[2]}; }

}  // namespace

Bytes textTableStream(const TextTable& table) {
  using dastel_text_table_kormelin::DastelTextTable;
  kormelin::ClassObject* c = DastelTextTable::__pClassObject;
  if (!kormelin::ClassObject::isUsable(c)) return {};
  auto* t = static_cast<DastelTextTable*>(c->_create());
  if (t == nullptr) return {};
  t->_strName.set(table.name.c_str());
  t->setVectorSize(static_cast<unsigned>(table.texts.size()));
  for (size_t i = 0; i < table.texts.size(); ++i) {
    dastel_text_table_kormelin::DastelText text;
    text.ulId = table.texts[i].first;
    text.strText.set(table.texts[i].second.c_str());
    t->setDastelText(static_cast<unsigned>(i), text);
  }
  t->setDefaultDataVectorSize(static_cast<unsigned>(table.defaults.size()));
  for (size_t i = 0; i < table.defaults.size(); ++i) {
    const TextTable::Default& d = table.defaults[i];
    dastel_text_table_kormelin::DefaultData data;
    data.ulId = d.id;
    data.vValue.typeId = static_cast<_sFontDef::VariantTypeID>(d.type);
    switch (d.type) {
      case _sFontDef::kTYPE_UNSIGNED_INTEGER: data.vValue.uValue.u = d.u; break;
      case _sFontDef::kTYPE_FLOAT: data.vValue.uValue.f = d.f; break;
      case _sFontDef::kTYPE_STRING: data.vValue.uValue.s = d.s.c_str(); break;  // the table keeps a copy
      default: data.vValue.uValue.i = d.i; break;
    }
    t->setDefaultData(static_cast<int>(i), data);
  }
  return streamOf(t, table.name);
}

Bytes cameraResourceStream(const CameraResource& camera, const std::string& name) {
  using velostra_zuvo::VelostraCameraResource;
  kormelin::ClassObject* c = VelostraCameraResource::__pClassObject;
  if (!kormelin::ClassObject::isUsable(c)) return {};
  auto* r = static_cast<VelostraCameraResource*>(c->_create());
  if (r == nullptr) return {};
  r->_cameraID = camera.cameraId;
  setVector(r->_position, camera.position);
  setVector(r->_target, camera.target);
  setVector(r->_upVector, camera.upVector);
  r->_fFovY = camera.fovY;
  r->_fAspect = camera.aspect;
  r->_fNear = camera.nearClip;
  r->_fFar = camera.farClip;
  r->_bPerspective = camera.perspective;
  r->_width = camera.width;
  r->_height = camera.height;
  return streamOf(r, name);
}

}  // namespace velkwriter
