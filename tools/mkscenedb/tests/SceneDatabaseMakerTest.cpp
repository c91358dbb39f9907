// mkscenedb: its arguments, and the program writing the quad in each form, read back through
// the scene database's reader object by object; the separate form's block after the stream.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_scene.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/CarDatabase.h"
#include "tools/mkscenedb/CourseModelDatabases.h"
#include "tools/mkscenedb/PlateDatabase.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkscenedb/SceneryDatabases.h"

namespace {

using _sSerial::_sSceneDatabase;

TEST(MkSceneDbArguments, AcceptedAndRefused) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    bool separate;
  };
  const Case cases[] = {
      {{"quad.zfo"}, true, false},         {{"--separate", "quad.zfo"}, true, true},
      {{"quad.zfz"}, true, false},         {{"quad.zfs"}, true, false},
      {{"--separate", "quad.zfz"}, false, false}, {{}, false, false},
      {{"quad.dds"}, false, false},        {{"a.zfo", "b.zfo"}, false, false},
      {{"--bold", "quad.zfo"}, false, false},
      {{"--lit", "quad_lit.zfz"}, true, false}, {{"--lit", "--separate", "quad_lit.zfo"}, false, false},
      {{"--credit", "c.zfo"}, true, false},     {{"--credit-chinese", "c.zfz"}, true, false},
      {{"--credit", "--lit", "c.zfo"}, false, false}, {{"--credit", "--separate", "c.zfo"}, false, false},
      {{"--cube", "cube.zfo"}, true, false},    {{"--cube", "--lit", "cube.zfo"}, false, false},
      {{"--course", "0", "model.zfo"}, true, false}, {{"--course", "1", "lowest.zfz"}, true, false},
      {{"--course", "2", "model.zfo"}, false, false}, {{"--course", "model.zfo"}, false, false},
      {{"--course", "0", "--cube", "model.zfo"}, false, false},
      {{"--trees", "tree.zfo"}, true, false},   {{"--gallery", "gallery.zfz"}, true, false},
      {{"--trees", "--gallery", "x.zfo"}, false, false}, {{"--trees", "--separate", "tree.zfo"}, false, false},
      {{"--course-extra", "sky", "sky.zfo"}, true, false}, {{"--course-extra", "sky.zfo"}, false, false},
      {{"--course-extra", "sky", "--trees", "sky.zfo"}, false, false},
  };
  for (const Case& c : cases) {
    mkscenedb::Options o;
    std::string error;
    EXPECT_EQ(mkscenedb::parseArguments(c.args, &o, &error), c.ok) << (c.args.empty() ? "" : c.args.back());
    EXPECT_EQ(c.ok ? o.separate : c.separate, c.separate);
    EXPECT_EQ(error.empty(), c.ok);
    if (c.ok && c.args.size() == 3 && c.args[0] == "--course") {
      EXPECT_EQ(o.course, c.args[1][0] - '0');
    }
  }
}

std::vector<uint8_t> readAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  unsigned char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

class MkSceneDb : public ::testing::Test {
protected:
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  void TearDown() override {
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  int run(const std::string& args) {
    const std::string command = std::string(MKSCENEDB_PATH) + " " + args;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const vantortest::TempDir _dir{"mkscenedb-"};
};

TEST_F(MkSceneDb, TheProgramWritesTheQuadInEachForm) {
  EXPECT_EQ(run("--bold x.zfo 2>/dev/null"), 1);
  EXPECT_EQ(run(_dir.file("missing/quad.zfo") + " 2>/dev/null"), 3);
  for (const char* name : {"quad.zfo", "quad.zfz"}) {
    const std::string path = _dir.file(name);
    ASSERT_EQ(run(path), 0) << name;
    kormelin::Serializer* serializer = new kormelin::Serializer;
    _sSceneDatabase* db = nullptr;
    ASSERT_EQ(_sSceneDatabase::deserializeFromFile(&db, serializer, path.c_str(), 0, 0), 0u) << name;
    EXPECT_STREQ(db->getName(), "quad");
    EXPECT_EQ(db->getPlatform(), 1u);
    EXPECT_EQ(db->getVersion(), 0x04112904u);
    ASSERT_EQ(db->getTextureImageNumber(), 1);
    const std::vector<uint8_t> dds = mkscenedb::quadDds();
    ASSERT_EQ(db->getTextureImage(0)->getFileSize(), dds.size());
    EXPECT_EQ(std::memcmp(db->getTextureImage(0)->getTexFile(), dds.data(), dds.size()), 0);
    EXPECT_FALSE(db->getTextureImage(0)->isSeparateImage());
    ASSERT_EQ(db->getTextureNumber(), 1);
    const _sSerial::_sTexture* t = db->getTexture(0);
    EXPECT_STREQ(t->getName(), "quad");
    EXPECT_STREQ(t->fileName.getText(), "quad.dds");
    EXPECT_EQ(t->getTextureImage(), db->getTextureImage(0));
    EXPECT_EQ(t->wrapU, 2);
    EXPECT_EQ(t->wrapV, 2);
    EXPECT_EQ(t->minFilter, 1);
    EXPECT_EQ(t->magFilter, 1);
    EXPECT_EQ(t->mipFilter, 3);
    ASSERT_EQ(db->getGeometryNumber(), 1);
    const _sSerial::_sGeometry* g = db->getGeometry(0);
    EXPECT_EQ(g->vertexDesc, 0x21u);
    EXPECT_EQ(g->strideSize, 20u);
    EXPECT_EQ(g->vertexSize, 80u);
    ASSERT_NE(g->vertexArray, nullptr);
    EXPECT_EQ(g->vertexArray->getVertexNumber(), 4u);
    const auto* v = static_cast<const _sSerial::_sVertexPT*>(g->vertexArray->getBuffer());
    EXPECT_FLOAT_EQ(v[3].position.x, 0.5f);
    EXPECT_FLOAT_EQ(v[0].uv0.y, 0.0f);
    ASSERT_EQ(db->getDisplayListNumber(), 1);
    const _sSerial::_sDisplayList* list = db->getDisplayList(0);
    ASSERT_EQ(list->index._size, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list->index._pData[i], i);
    EXPECT_EQ(list->geometry, g);
    ASSERT_EQ(list->primitiveList._size, 1);
    EXPECT_EQ(list->primitiveList[0]->primitiveType, 4u);
    ASSERT_EQ(db->getStateNumber(), 1);
    EXPECT_EQ(db->getState(0)->cullMode, 2);
    EXPECT_EQ(db->getState(0)->shaderDesc, 0x10002u);
    EXPECT_EQ(db->getState(0)->getTexture(0), t);
    ASSERT_EQ(db->getShapeHeaderNumber(), 1);
    EXPECT_STREQ(db->getShapeHeader(0)->getName(), "quad");
    ASSERT_EQ(db->getShapeHeader(0)->getShapeNumber(), 1);
    EXPECT_EQ(db->getShapeHeader(0)->shape[0]->getState(), db->getState(0));
    EXPECT_EQ(db->getShapeHeader(0)->shape[0]->getDisplayList(), list);
    db->kill();
  }
}

TEST_F(MkSceneDb, TheSeparateFormPutsTheImageAfterTheStream) {
  const std::string path = _dir.file("separate.zfo");
  ASSERT_EQ(run("--separate " + path), 0);
  const std::vector<uint8_t> file = readAll(path);
  ASSERT_GT(file.size(), 16u + mkscenedb::kSeparateBlockSize);
  const uint32_t body = file[8] | file[9] << 8 | file[10] << 16 | static_cast<uint32_t>(file[11]) << 24;
  const size_t streamEnd = 16 + body;
  ASSERT_EQ(file.size(), streamEnd + mkscenedb::kSeparateBlockSize);
  const std::vector<uint8_t> dds = mkscenedb::quadDds();
  EXPECT_EQ(std::memcmp(file.data() + streamEnd, dds.data(), dds.size()), 0);

  kormelin::Serializer* serializer = new kormelin::Serializer;
  _sSceneDatabase* db = nullptr;
  ASSERT_EQ(_sSceneDatabase::deserializeFromFile(&db, serializer, path.c_str(), 0, 0), 0u);
  EXPECT_TRUE(db->isSeparateImage());
  EXPECT_EQ(db->getSeparateImageOffset(), streamEnd);
  EXPECT_EQ(db->getSeparateImageSize(), mkscenedb::kSeparateBlockSize);
  EXPECT_EQ(db->getTextureImage(0)->getFileSize(), 0u);
  db->kill();
}

// The tree database: five shaped bones named by level and type; the billboard alone on
// 24-byte position-colour-uv vertices of an alpha-tested state with its 64 x 32 texture. The
// gallery: two kinds, each a root and a shaped body bone.
TEST_F(MkSceneDb, TreeAndGalleryDatabasesFollowTheNamingOfTheirBones) {
  _sSerial::_sSceneDatabase* trees = mkscenedb::makeTreeDatabase();
  ASSERT_EQ(trees->skeleton._size, 1);
  const _sSerial::_sSkeleton* k = trees->getSkeleton(0);
  ASSERT_EQ(k->getBoneNumber(), 5);
  const char* names[5] = {"a01", "b01", "c01", "a02", "b02"};
  for (int b = 0; b < 5; ++b) {
    const _sSerial::_sBone* bone = k->getBone(b);
    EXPECT_STREQ(bone->getName(), names[b]);
    ASSERT_NE(bone->shapeHeader, nullptr) << names[b];
    const _sSerial::_sShape* shape = bone->shapeHeader->getShape(0);
    const _sSerial::_sGeometry* g = shape->displayList->geometry;
    EXPECT_EQ(shape->state->fillType, b == 2 ? 1 : 0) << names[b];
    EXPECT_EQ(g->strideSize, 24u) << names[b] << ": position, colour and UV, the boxes as the billboard";
    EXPECT_STREQ(shape->state->shaderName.getText(), "bgV");
  }
  const _sSerial::_sShape* billboard = k->getBone(2)->shapeHeader->getShape(0);
  EXPECT_EQ(billboard->state->texture[0]->width, mkscenedb::kTreeBillboardWidth);
  EXPECT_EQ(billboard->state->texture[0]->height, mkscenedb::kTreeBillboardHeight);
  auto* array = dynamic_cast<_sSerial::_sVertexArrayPCT*>(billboard->displayList->geometry->vertexArray);
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->getVertexNumber(), 4u);
  const auto* v = static_cast<const _sSerial::_sVertexPCT*>(array->getBuffer());
  float lo = 1, hi = 0;
  for (int i = 0; i < 4; ++i) {
    lo = std::min(lo, v[i].uv0.x);
    hi = std::max(hi, v[i].uv0.y);
  }
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 1.0f);
  trees->unlink();

  _sSerial::_sSceneDatabase* gallery = mkscenedb::makeGalleryDatabase();
  ASSERT_EQ(gallery->skeleton._size, 2);
  for (int i = 0; i < 2; ++i) {
    const _sSerial::_sSkeleton* g = gallery->getSkeleton(i);
    EXPECT_STREQ(g->getName(), i == 0 ? "g01" : "g02");
    ASSERT_EQ(g->getBoneNumber(), 2);
    EXPECT_EQ(g->getBone(0)->shapeHeader, nullptr);
    EXPECT_NE(g->getBone(1)->shapeHeader, nullptr);
  }
  gallery->unlink();
}

// The circuit's further course models and the display stage's floor and backdrop: one box
// each, of its colour and bounds, drawn without culling by one skeleton; the program writes them
// by name, the skies with the sky material that writes no depth and the others with the
// vertex-coloured background, and refuses another name.
TEST_F(MkSceneDb, TheCourseExtrasAreBoxesOfTheirColourAndBounds) {
  ASSERT_EQ(mkscenedb::courseExtras().size(), 8u);
  for (const mkscenedb::CourseExtra& e : mkscenedb::courseExtras()) {
    _sSceneDatabase* db = mkscenedb::makeColourBox(e.name, e.colour, e.lo, e.hi, "bgV");
    EXPECT_STREQ(db->getName(), e.name);
    ASSERT_EQ(db->getSkeletonNumber(), 1) << e.name;
    ASSERT_EQ(db->getStateNumber(), 1) << e.name;
    EXPECT_STREQ(db->getState(0)->shaderName.getText(), "bgV");
    // Seen from inside (the sky) or from outside (the slabs, a turning preview) alike: no culling
    // (0 would cull the front faces).
    EXPECT_EQ(db->getState(0)->cullMode, _sScene::kCULLMODE_NONE) << e.name;
    // The colour map is white, so the program's map times vertex colour is the vertex colour.
    ASSERT_EQ(db->getState(0)->texture._size, 1) << e.name;
    ASSERT_NE(db->getState(0)->texture[0], nullptr) << e.name;
    ASSERT_EQ(db->getTextureImageNumber(), 1) << e.name;
    _sSerial::_sTextureImage* image = db->getTextureImage(0);
    const auto* bytes = static_cast<const unsigned char*>(image->getFile()->getBuffer());
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(image->getFileSize(), 128u + 4u * 4u * 4u) << "a 4 x 4 BGRA file";
    for (unsigned i = 128; i < image->getFileSize(); ++i) ASSERT_EQ(bytes[i], 0xFFu) << e.name << " byte " << i;
    auto* array = dynamic_cast<_sSerial::_sVertexArrayPC*>(db->getGeometry(0)->vertexArray);
    ASSERT_NE(array, nullptr) << e.name;
    const auto* v = static_cast<const _sSerial::_sVertexPC*>(array->getBuffer());
    _sSerial::_sVector3d lo{v[0].position.x, v[0].position.y, v[0].position.z}, hi = lo;
    for (unsigned i = 0; i < array->getVertexNumber(); ++i) {
      lo = {std::min(lo.x, v[i].position.x), std::min(lo.y, v[i].position.y), std::min(lo.z, v[i].position.z)};
      hi = {std::max(hi.x, v[i].position.x), std::max(hi.y, v[i].position.y), std::max(hi.z, v[i].position.z)};
      // Stored as the colour word itself.
      EXPECT_EQ(v[i].color, e.colour);
    }
    EXPECT_EQ(lo.x, e.lo.x);
    EXPECT_EQ(lo.y, e.lo.y);
    EXPECT_EQ(hi.z, e.hi.z);
    EXPECT_EQ(hi.y, e.hi.y);
    db->unlink();
  }
  const std::string sky = _dir.file("sky.zfo");
  ASSERT_EQ(run("--course-extra sky " + sky), 0);
  _sSceneDatabase* db = _sSceneDatabase::createFromFile(sky.c_str(), 0, 0);
  ASSERT_NE(db, nullptr);
  EXPECT_STREQ(db->getName(), "sky");
  ASSERT_EQ(db->getState(0)->texture._size, 1);
  EXPECT_NE(db->getState(0)->texture[0], nullptr) << "the written file keeps its map";
  db->destroy();
  const struct {
    const char* name;
    const char* shader;
  } materials[] = {{"sky", "bgSky"},          {"specular_sky", "bgSky"},  {"mirrored_sky", "bgSky"},
                   {"specular", "bgV"},       {"mirrored", "bgV"},        {"mountain", "bgV"},
                   {"stage_floor", "bgV"},    {"stage_backdrop", "bgV"}};
  for (const auto& m : materials) {
    const std::string path = _dir.file(std::string(m.name) + "_material.zfo");
    ASSERT_TRUE(mkscenedb::writeCourseExtra(m.name, path)) << m.name;
    _sSceneDatabase* written = _sSceneDatabase::createFromFile(path.c_str(), 0, 0);
    ASSERT_NE(written, nullptr) << m.name;
    ASSERT_EQ(written->getStateNumber(), 1) << m.name;
    EXPECT_STREQ(written->getState(0)->shaderName.getText(), m.shader) << m.name;
    written->destroy();
  }
  EXPECT_EQ(run("--course-extra cloud " + _dir.file("cloud.zfo") + " 2>/dev/null"), 3);
  // The course-select preview turns before the camera: every side of its boxes is drawn.
  _sSceneDatabase* select = mkscenedb::makeSelectModel();
  ASSERT_EQ(select->getStateNumber(), 3);
  for (int32_t i = 0; i < select->getStateNumber(); ++i) {
    EXPECT_EQ(select->getState(i)->cullMode, _sScene::kCULLMODE_NONE) << select->getState(i)->getName();
  }
  select->unlink();
}

}  // namespace

// The cars: both folders with every part model, the tyre's two sides and the lamp settings,
// the light models beside them; the second car's body larger by the scale; the body reads with
// its specular import open and names that texture; wrong arguments and an unwritable folder
// are refused.
TEST_F(MkSceneDb, TheProgramWritesTheCarsAndTheirLights) {
  EXPECT_EQ(run("--cars " + _dir.path() + " 2>/dev/null"), 1);
  EXPECT_EQ(run("--cars /proc/none A B 2>/dev/null"), 3);
  ASSERT_EQ(run("--cars " + _dir.path() + " KITE HOUND"), 0);
  for (const char* file : {"KITE/body.zfo", "KITE/tire_FL.zfo", "KITE/tire_FR.zfo", "KITE/texture.zfo", "HOUND/lamp_pod.ini",
                           "HOUND/caliper.zfo", "LIGHT/LightConeBlueRain.zfo", "NUMBER_PLATE/LicensePlateLight.zfo"}) {
    EXPECT_FALSE(readAll(_dir.file(file)).empty()) << file;
  }
  float length[2] = {};
  for (int car = 0; car < 2; ++car) {
    const std::string path = _dir.file(car == 0 ? "KITE/body.zfo" : "HOUND/body.zfo");
    kormelin::Serializer* serializer = new kormelin::Serializer;
    _sSceneDatabase* db = nullptr;
    ASSERT_EQ(_sSceneDatabase::deserializeFromFile(&db, serializer, path.c_str(), 0, 0), 3u) << "the import stays open";
    ASSERT_NE(db->getShapeHeaderByName("body"), nullptr);
    length[car] = db->getShapeHeaderByName("body")->BBoxSize.z;
    const _sSerial::_sState* paint = db->getStateByName("body_paint");
    ASSERT_NE(paint, nullptr);
    EXPECT_STREQ(paint->shaderName.getText(), "carDSC1GF");
    ASSERT_EQ(paint->texture._size, 5);
    EXPECT_NE(paint->texture._pData[0], nullptr) << "base";
    db->kill();
  }
  EXPECT_NEAR(length[1], length[0] * mkscenedb::kSecondCarScale, 1e-4f);
}

// The number plate hangs on the tail and is read from behind, the inspection sticker on the
// windscreen is read from the front: each quad faces its reader (the first triangle's normal
// along the way it looks), and its texture runs from the reader's left to the reader's right
// (behind the car, looking along +z, the right is -x) and from the top down.
TEST_F(MkSceneDb, ThePlateReadsFromBehindAndTheStickerFromTheFront) {
  struct Case {
    const char* name;
    _sSceneDatabase* (*make)();
    float facing;  // the z of the face's normal
  };
  const Case cases[] = {{"plate", &mkscenedb::makePlateModel, -1.0f}, {"sticker", &mkscenedb::makeStickerModel, 1.0f}};
  for (const Case& c : cases) {
    _sSceneDatabase* db = c.make();
    ASSERT_NE(db, nullptr) << c.name;
    _sSerial::_sGeometry* g = db->getGeometry(0);
    ASSERT_GE(g->vertexNumber, 3u) << c.name;
    const auto* v = static_cast<const _sSerial::_sVertexPT*>(g->vertexArray->getBuffer());
    const _sSerial::_sDisplayList* list = db->getDisplayList(0);
    const unsigned short* at = list->index._pData;
    const _sSerial::_sVertexPT& a = v[at[0]];
    const _sSerial::_sVertexPT& b = v[at[1]];
    const _sSerial::_sVertexPT& d = v[at[2]];
    const float e1[3] = {b.position.x - a.position.x, b.position.y - a.position.y, b.position.z - a.position.z};
    const float e2[3] = {d.position.x - a.position.x, d.position.y - a.position.y, d.position.z - a.position.z};
    const float nz = e1[0] * e2[1] - e1[1] * e2[0];
    EXPECT_GT(nz * c.facing, 0.0f) << c.name << " faces away from its reader";
    // The reader's right: +x seen from the front, -x from behind.
    float uAtRight = 0.0f, uAtLeft = 0.0f;
    for (uint32_t i = 0; i < g->vertexNumber; ++i) {
      const float right = v[i].position.x * c.facing;
      if (right > 0.0f) uAtRight = v[i].uv0.x;
      if (right < 0.0f) uAtLeft = v[i].uv0.x;
    }
    EXPECT_GT(uAtRight, uAtLeft) << c.name << " reads mirrored";
    // Texture row 0, the top of the drawn text, is v 0: the quad's top edge holds it.
    for (uint32_t i = 0; i < g->vertexNumber; ++i) {
      EXPECT_FLOAT_EQ(v[i].uv0.y, v[i].position.y > 0.0f ? 0.0f : 1.0f) << c.name << " vertex " << i << " stands upside down";
    }
    db->kill();
  }
}
