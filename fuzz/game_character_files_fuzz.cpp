// Fuzzes the driver characters' readers. The first byte chooses (modulo 4) what the rest is:
// 0 an edge file through cEdgeResource::deserialize, which either refuses it and keeps nothing
// or holds objects that keep the file's invariants and writes back byte for byte; 1 an
// edge-transparency file, which either sets the four values it holds or leaves them; 2 a
// replacement texture table, which either appends its names (each at most 255 bytes) or
// nothing; 3 a character data file read by the character database, whose every entry the
// lookups find.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/scene/zirn_scene.h"
#include "files/FileManager.h"
#include "game/character/EdgeResource.h"
#include "game/character/RivalObjectResource.h"
#include "game/character/RivalScene.h"
#include "game/character/RivalSceneDB.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

struct Environment {
  Environment() {
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    pool.initialize(1, 0);
    gorlan::FileManager::create(&pool, 0, nullptr);
  }
  tavlo::ThreadPool pool;
  vantortest::TempDir dir{"game-character-files-fuzz-"};
};

std::vector<unsigned char> fileBytes(const std::string& path) {
  std::vector<unsigned char> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return out;
  unsigned char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
  std::fclose(f);
  return out;
}

void fuzzEdgeFile(Environment& env, const std::vector<unsigned char>& bytes) {
  const std::string path = env.dir.write("input.edg", bytes);
  if (path.empty()) return;
  cEdgeResource r;
  if (!r.deserialize(path.c_str(), nullptr, nullptr)) {
    check(r.getGeometryNumber() == 0 && r.getDisplayListNumber() == 0 && r.getEdgeDisplayListNumber() == 0);
    check(r.getVertexIndexTableNumber() == 0 && r.getStateNumber() == 0 && r.getVertexArrayNumber() == 0);
    return;
  }
  check(r.getStateNumber() == 1);
  check(r.getGeometryNumber() == r.getVertexArrayNumber());
  check(r.getDisplayListNumber() == r.getEdgeDisplayListNumber());
  for (uint32_t i = 0; i < r.getEdgeDisplayListNumber(); ++i) {
    const cEdgeResource::sEdgeDisplayList* e = r.getEdgeDisplayList(i);
    check(e->geometryIndex < r.getGeometryNumber());
    const uint64_t end = uint64_t{e->firstVertex} + e->vertexNumber;
    check(end <= static_cast<uint32_t>(r.getGeometry(e->geometryIndex)->vertexNumber) && end <= 65536);
    const _sSerial::_sDisplayList* list = r.getDisplayList(i);
    check(list->geometry == r.getGeometry(e->geometryIndex));
    // Every generated index lies within the record's vertices (or is its first).
    for (int32_t k = 0; k < list->index._size; ++k) {
      const uint32_t index = list->index[k];
      check(index >= e->firstVertex && index < e->firstVertex + (e->vertexNumber == 0 ? 1 : e->vertexNumber));
    }
    check(r.getDisplayListByName(list->getName()) != nullptr);
  }
  for (uint32_t t = 0; t < r.getVertexIndexTableNumber(); ++t) {
    const cEdgeResource::sVertexIndexTable* table = r.getVertexIndexTable(t);
    uint64_t used = 0;
    for (const uint32_t g : table->groupSizes) {
      check(g >= 2 && g <= 4);
      used += g;
    }
    check(used <= table->getIndexNumber());
    check(r.getVertexIndexTableByName(table->name.c_str()) != nullptr);
  }
  const std::string out = env.dir.file("output.edg");
  check(r.serialize(out.c_str()) == 0);
  check(fileBytes(out) == bytes);
}

void fuzzEdgeTransparency(Environment& env, const std::vector<unsigned char>& bytes) {
  const std::string path = env.dir.write("EdgeTransparency.dat", bytes);
  if (path.empty()) return;
  cRivalScene scene;
  scene.setEdgeTransparencyModifier(0.5f, 0.25f, 0.125f, 2.0f);
  float v[4] = {};
  if (!scene.deserializeEdgeTransparency(path.c_str())) {
    scene.getEdgeTransparencyModifier(&v[0], &v[1], &v[2], &v[3]);
    check(v[0] == 0.5f && v[1] == 0.25f && v[2] == 0.125f && v[3] == 2.0f);
    return;
  }
  check(bytes.size() >= 24 && std::memcmp(bytes.data(), "ETMF", 4) == 0);
  const std::string out = env.dir.file("EdgeTransparency.out");
  check(scene.serializeEdgeTransparency(out.c_str()));
  const std::vector<unsigned char> written = fileBytes(out);
  check(written.size() == 24);
  check(std::memcmp(written.data(), bytes.data(), 4) == 0 && written[4] == 1 && written[5] == 0);
  check(std::memcmp(written.data() + 8, bytes.data() + 8, 16) == 0);
}

void fuzzTextureTable(const std::vector<unsigned char>& bytes) {
  std::vector<std::string> names = {"kept"};
  if (!cRivalObject::cResource::readReplaceTextureTable(bytes.empty() ? nullptr : bytes.data(), bytes.size(), &names)) {
    check(names.size() == 1 && names[0] == "kept");
    return;
  }
  check(bytes.size() >= 4);
  const uint32_t count = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  check(names.size() == 1 + uint64_t{count});
  uint64_t total = 4;
  for (size_t i = 1; i < names.size(); ++i) {
    check(names[i].size() <= 255);
    total += 4 + names[i].size();
  }
  check(total <= bytes.size());
}

void fuzzCharacterData(Environment& env, const std::vector<unsigned char>& bytes) {
  const std::string path = env.dir.write("CHARACTER_DATA.ini", bytes);
  if (path.empty()) return;
  cRivalSceneDB db;
  db.initialize(path.c_str());
  for (uint32_t i = 0; i < db.getInfoNumber(); ++i) {
    const cRivalSceneDB::sResourceInfo* info = db.getInfo(i);
    check(info != nullptr);
    const int32_t first = db.getIndex(info->name.c_str());
    check(first >= 0 && static_cast<uint32_t>(first) <= i);
  }
  check(db.getInfo(db.getInfoNumber()) == nullptr);
  db.destroy();
  check(db.getInfoNumber() == 0 && db.getShadowModel().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment env;
  if (size == 0) return 0;
  const std::vector<unsigned char> rest(data + 1, data + size);
  switch (data[0] % 4) {
    case 0:
      fuzzEdgeFile(env, rest);
      break;
    case 1:
      fuzzEdgeTransparency(env, rest);
      break;
    case 2:
      fuzzTextureTable(rest);
      break;
    default:
      fuzzCharacterData(env, rest);
      break;
  }
  return 0;
}
