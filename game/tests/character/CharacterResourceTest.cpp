// The character resource and its geometry blenders: the data tree's face with its seven
// targets, the blend of two targets, a body without blend shapes, the replacement texture
// tables (two of them, and the ones refused), and missing files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "game/character/GeometryBlender.h"
#include "game/character/RivalObjectResource.h"
#include "game/tests/character/CharacterFixture.h"

namespace {

using Blender = cRivalObject::cGeometryBlender;
using Resource = cRivalObject::cResource;

// Adds nothing to the base fixture; it only gives these tests their suite name. The helpers that
// write the characters and build their paths, writeCharacters, bodyPath and edgePath, come from
// the base.
class CharacterResource : public character_test::CharacterFixture {};

// A geometry of n PNT vertices whose position and normal are t + the vertex number.
_sSerial::_sGeometry* geometry(uint32_t n, float t, const char* name = "mesh") {
  // The caller keeps the returned geometry and unlinks it when done. The counts and sizes below
  // are filled in by hand, so they have to agree with the vertex array made here.
  auto* g = mkscenedb::make<_sSerial::_sGeometry>();
  g->setName(name);
  auto* a = mkscenedb::make<_sSerial::_sVertexArrayPNT>();
  a->setVertexNumber(n);
  auto* v = static_cast<_sSerial::_sVertexPNT*>(a->getBuffer());
  for (uint32_t i = 0; i < n; ++i) {
    const float f = t + static_cast<float>(i);
    // Each component gets its own value, so a swapped or shifted one shows up. Quarters and halves
    // are exact in a float at these sizes, which lets the tests compare with EXPECT_EQ: t = 200
    // and i = 1 give {201, 201.25, 201.5}.
    v[i].position = {f, f + 0.25f, f + 0.5f};
    v[i].normal = {-f, -f - 0.25f, -f - 0.5f};
    v[i].uv0 = {0.0f, 0.0f};
  }
  g->vertexArray = a;
  g->vertexNumber = n;
  g->strideSize = _sSerial::_sVertexPNT::kSize;
  g->vertexSize = n * g->strideSize;
  return g;
}

TEST_F(CharacterResource, SixBlendGeometriesGiveSevenTargets) {
  writeCharacters();
  Resource r;
  r.initialize(bodyPath("Rookie").c_str(), edgePath("Rookie").c_str());
  ASSERT_NE(r.getSceneDatabase(), nullptr);
  ASSERT_EQ(r.getBlenderNumber(), 1u);
  const Blender* face = r.getBlender("chr_face");
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->getGeometryNumber(), 7u);
  EXPECT_EQ(r.getBlendGeometryNumber(), 7u);
  // The lookup by name is case sensitive.
  EXPECT_EQ(r.getBlender("chr_Face"), nullptr);
  // Target k is blend geometry k - 1: the chin k steps lower.
  const _sSerial::_sGeometry* base = r.getSceneDatabase()->getGeometryByName("chr_face");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(face->getVertexNumber(), base->vertexNumber);
  uint32_t chin = 0;  // the lowest vertex of the face's front
  for (uint32_t v = 0; v < face->getVertexNumber(); ++v) {
    const auto& p = face->getTarget(0)[v].position;
    // The search starts from vertex 0, which is on top of the head, and the limit on z keeps out
    // vertices at the back that may be as low.
    if (p.z > 0.05f && p.y < face->getTarget(0)[chin].position.y) chin = v;
  }
  // The expected drop grows with the vertex's distance below the head's height: a vertex a full
  // kFaceRadius below moves k whole steps, one half as far below moves half of that. Were the
  // distance zero, the loop would expect no movement and prove nothing, hence the assertion after
  // it.
  const float below = mkcharacter::kHeadHeight - face->getTarget(0)[chin].position.y;
  ASSERT_GT(below, 0.0f);
  for (uint32_t k = 1; k < 7; ++k) {
    EXPECT_NEAR(face->getTarget(k)[chin].position.y,
                face->getTarget(0)[chin].position.y - mkcharacter::kChinStep * static_cast<float>(k) * below / mkcharacter::kFaceRadius,
                1e-5f)
        << k;
  }
  // The top of the head stays where it is.
  EXPECT_FLOAT_EQ(face->getTarget(0)[0].position.y, face->getTarget(6)[0].position.y);
  // The table's four names, all present.
  ASSERT_EQ(r.getReplaceTextureNumber(), 4u);
  const char* names[] = {"chr_face_tex0", "chr_cheek_tex0", "chr_face_tex1", "chr_cheek_tex1"};
  for (uint32_t i = 0; i < 4; ++i) {
    ASSERT_NE(r.getReplaceTexture(i), nullptr) << i;
    EXPECT_STREQ(r.getReplaceTexture(i)->getName(), names[i]);
  }
  // An index one past the end gives null.
  EXPECT_EQ(r.getReplaceTexture(4), nullptr);
  // The outline: the body's, the face's and the hair's lists and the face's table.
  ASSERT_NE(r.getEdgeResource(), nullptr);
  EXPECT_EQ(r.getEdgeResource()->getDisplayListNumber(), 3u);
  EXPECT_NE(r.getEdgeResource()->getVertexIndexTableByName("chr_face"), nullptr);
  r.destroy();
  EXPECT_EQ(r.getSceneDatabase(), nullptr);
  EXPECT_EQ(r.getBlendGeometryNumber(), 0u);
  EXPECT_EQ(r.getReplaceTextureNumber(), 0u);
  EXPECT_EQ(r.getEdgeResource(), nullptr);
}

TEST_F(CharacterResource, BlendMixesTwoTargetsTakenModuloTheirCount) {
  Blender b;
  _sSerial::_sGeometry* base = geometry(6, 0.0f, "face");
  // Initialising with the base does not make it a target, so the count is still 0 and the base is
  // added by hand as target 0.
  b.initialize(base);
  EXPECT_STREQ(b.getName(), "face");
  EXPECT_EQ(b.getGeometryNumber(), 0u);
  std::vector<_sSerial::_sGeometry*> targets = {base};
  // Target k starts at 100 * k, so a blended value tells both its target and its vertex: 201 is
  // vertex 1 of target 2.
  for (int k = 1; k < 7; ++k) targets.push_back(geometry(6, 100.0f * static_cast<float>(k)));
  for (_sSerial::_sGeometry* g : targets) EXPECT_TRUE(b.addGeometry(g));
  ASSERT_EQ(b.getGeometryNumber(), 7u);

  struct Vertex {
    float f[8];
  };
  auto run = [&](uint32_t a, uint32_t c, float w, uint32_t first, uint32_t count) {
    std::vector<Vertex> out(8);
    // None of the seven targets holds -7, so a float that still has it was not written.
    for (Vertex& v : out) std::fill(std::begin(v.f), std::end(v.f), -7.0f);
    b.blend(out.data(), sizeof(Vertex), a, c, w, first, count);
    return out;
  };
  // a = 9 of 7 targets is target 2; weight 1 gives exactly a, weight 0 exactly b.
  std::vector<Vertex> full = run(9, 0, 1.0f, 1, 3);
  // Output is packed from the start of the buffer, whatever the first source vertex: with first =
  // 1, out[0] receives source vertex 1, or 200 + 1 = 201.
  for (uint32_t i = 0; i < 3; ++i) {
    const float f = 200.0f + static_cast<float>(1 + i);
    EXPECT_EQ(full[i].f[0], f);
    EXPECT_EQ(full[i].f[1], f + 0.25f);
    EXPECT_EQ(full[i].f[3], -f);
    EXPECT_EQ(full[i].f[5], -f - 0.5f);
    EXPECT_EQ(full[i].f[6], -7.0f) << "the rest of a vertex stays";
  }
  // Three vertices were asked for, so the fourth is untouched.
  EXPECT_EQ(full[3].f[0], -7.0f);
  std::vector<Vertex> none = run(9, 3, 0.0f, 0, 1);
  EXPECT_EQ(none[0].f[0], 300.0f);
  // 0.5 * 100 + 0.5 * 200 = 150 for vertex 0.
  std::vector<Vertex> half = run(1, 2, 0.5f, 0, 1);
  EXPECT_FLOAT_EQ(half[0].f[0], 150.0f);
  // Vertices past the mesh are neither read nor written.
  std::vector<Vertex> past = run(1, 1, 1.0f, 4, 10);
  EXPECT_EQ(past[1].f[0], 105.0f);
  EXPECT_EQ(past[2].f[0], -7.0f);
  // A first vertex equal to the vertex count writes nothing.
  EXPECT_EQ(run(1, 1, 1.0f, 6, 2)[0].f[0], -7.0f);
  // A target with more vertices than the base is not added.
  _sSerial::_sGeometry* larger = geometry(7, 1.0f);
  EXPECT_FALSE(b.addGeometry(larger));
  EXPECT_EQ(b.getGeometryNumber(), 7u);
  b.destroy();
  EXPECT_EQ(b.getGeometryNumber(), 0u);
  // Destroying drops the targets but leaves the vertex count taken from the base.
  EXPECT_EQ(b.getVertexNumber(), 6u);
  larger->unlink();
  for (_sSerial::_sGeometry* g : targets) g->unlink();
}

TEST_F(CharacterResource, ABodyWithoutBlendShapesHasNoBlenders) {
  mkcharacter::CharacterDesc plain;
  plain.name = "Plain";
  plain.blendGeometries = 0;
  writeCharacters({plain});
  Resource r;
  r.initialize(bodyPath("Plain").c_str(), nullptr);
  ASSERT_NE(r.getSceneDatabase(), nullptr);
  // The face is still in the body, but without blend shapes it gets no blender at all, not one
  // with a single target.
  EXPECT_EQ(r.getBlenderNumber(), 0u);
  EXPECT_EQ(r.getBlendGeometryNumber(), 0u);
  EXPECT_EQ(r.getEdgeResource(), nullptr) << "no edge path, no outline";
}

TEST_F(CharacterResource, TwoTablesContributeOneAfterTheOther) {
  _sSerial::_sSceneDatabase* db = mkcharacter::makeCharacter({});
  const character_test::Bytes first = mkcharacter::textureTable({"chr_face_tex1", "chr_hair_tex"});
  const character_test::Bytes second = mkcharacter::textureTable({"nowhere", "chr_face_tex0"});
  db->createUserFile(3);
  const char* names[] = {"a_textbl", "notes", "b_textbl"};
  // "notes" carries the bytes of a valid table, so only its name can keep it out; if it were read,
  // the count below would be 6, not 4.
  const character_test::Bytes* bytes[] = {&first, &second, &second};
  for (unsigned long i = 0; i < 3; ++i) {
    db->setUserFileName(i, names[i]);
    db->getUserFile(i)->readFileFromMemory(bytes[i]->data(), bytes[i]->size());
  }
  ::mkdir("data/CHARACTER", 0700);
  ASSERT_TRUE(mkscenedb::writeDatabase(db, "data/CHARACTER/two.zfo"));
  Resource r;
  r.initialize("./data/CHARACTER/two.zfo", nullptr);
  ASSERT_EQ(r.getReplaceTextureNumber(), 4u);
  EXPECT_STREQ(r.getReplaceTexture(0)->getName(), "chr_face_tex1");
  EXPECT_STREQ(r.getReplaceTexture(1)->getName(), "chr_hair_tex");
  // A name that is not found keeps its slot as null, so the names after it keep their index.
  EXPECT_EQ(r.getReplaceTexture(2), nullptr) << "a texture the body lacks";
  EXPECT_STREQ(r.getReplaceTexture(3)->getName(), "chr_face_tex0");
}

TEST_F(CharacterResource, TablesShorterThanTheirCountsOrWithLongNamesAreRefusedWhole) {
  const character_test::Bytes good = mkcharacter::textureTable({"ab", "c"});
  std::vector<std::string> names = {"kept"};
  EXPECT_TRUE(Resource::readReplaceTextureTable(good.data(), good.size(), &names));
  // Names are appended behind what the vector already holds.
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "ab", "c"}));
  std::vector<character_test::Bytes> bad;
  // Every proper prefix of a good table, from no bytes at all to one byte short.
  for (size_t cut = 0; cut < good.size(); ++cut) bad.emplace_back(good.begin(), good.begin() + cut);
  bad.push_back(mkcharacter::textureTable({std::string(256, 'x')}));
  character_test::Bytes lying = good;
  // The table now claims three names but has bytes for two.
  lying[0] = 3;
  bad.push_back(lying);
  for (const character_test::Bytes& b : bad) {
    // The entry already there shows that a refused table adds nothing, not even the names read
    // before the fault was found.
    std::vector<std::string> out = {"kept"};
    EXPECT_FALSE(Resource::readReplaceTextureTable(b.data(), b.size(), &out)) << b.size();
    EXPECT_EQ(out, std::vector<std::string>{"kept"});
  }
  std::vector<std::string> longest;
  // 255 characters is the longest name accepted; the 256 above is the first length refused.
  const character_test::Bytes edge = mkcharacter::textureTable({std::string(255, 'y')});
  EXPECT_TRUE(Resource::readReplaceTextureTable(edge.data(), edge.size(), &longest));
  EXPECT_EQ(longest.at(0).size(), 255u);
}

TEST_F(CharacterResource, MissingFilesLeaveNoBodyOrAnEmptyOutline) {
  writeCharacters();
  Resource r;
  r.initialize("./data/CHARACTER/none.zfo", edgePath("Rookie").c_str());
  EXPECT_EQ(r.getSceneDatabase(), nullptr);
  EXPECT_EQ(r.getBlendGeometryNumber(), 0u);
  // The same resource is initialised again without a destroy between. An outline path that cannot
  // be read still gives an edge resource, only an empty one, whereas a null path gives none.
  r.initialize(bodyPath("Rookie").c_str(), "./data/CHARACTER/none.edg");
  EXPECT_NE(r.getSceneDatabase(), nullptr);
  ASSERT_NE(r.getEdgeResource(), nullptr);
  EXPECT_EQ(r.getEdgeResource()->getDisplayListNumber(), 0u);
  EXPECT_EQ(r.getEdgeResource()->getStateNumber(), 0u);
}

}  // namespace
