// What the benchmarks drawing the lit test quad share: its scene database as a memory image
// (from mkscenedb), loaded; a camera at (0, 0, 2) looking at the origin over a 640 x 480
// window; and a white-ish directional light along the view.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_light.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

inline std::vector<uint8_t> benchLitQuadImage() {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeQuadLit();
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::Serializer writer;
  std::vector<uint8_t> bytes;
  if (writer.serialize(db, "quad_lit.zfo", db->getName(), &sink)) {
    bytes.assign(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
  }
  db->unlink();
  return bytes;
}

// The loaded quad (null, with the reason given to the state, when it or its shader is missing).
inline _sSerial::_sSceneDatabase* benchLoadLitQuad(std::vector<uint8_t>& image) {
  image = benchLitQuadImage();
  _sSerial::_sSceneDatabase* db =
      _sSerial::_sSceneDatabase::createFromMemory(image.data(), static_cast<unsigned long>(image.size()), 0, 0);
  if (db != nullptr && db->getState(0)->shader == nullptr) {
    db->destroy();
    db = nullptr;
  }
  return db;
}

inline void benchLitQuadView(_sCamera& camera, _sLight& light) {
  camera.vPosition = {0, 0, 2};
  camera.vInterest = {0, 0, 0};
  camera.vUp = {0, 1, 0};
  camera.vDirection = {0, 0, -1};
  camera.setLookAt();
  camera.setPerspective(1.0f, 640.0f / 480.0f, 0.5f, 100.0f);
  light.initialize(_sLight::kKIND_DIRECTIONAL, 1);
  light.vDirection = {0, 0, -1};
  for (int i = 0; i < 3; ++i) light.vAmbient[i] = light.vDiffuse[i] = light.vSpecular[i] = 0.5f;
  light.enable(true);
}
