// The texture combiner without GL: which piece a shape's textures join (pairs of source images,
// textures without an image by identity), the putting priorities its names give, the UV box of
// a piece's shapes over the CPU vertices, the storing scale and the offset of a format's UVs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/TextureCombiner.h"

namespace {

using _sSerial::_sTexture;

class TextureCombinerTest : public scenedb_test::SceneDatabaseFramework {
protected:
  void TearDown() override {
    combiner_.destroy();
    for (kormelin::Object* o : owned_) o->unlink();
    owned_.clear();
    SceneDatabaseFramework::TearDown();
  }
  template <class T>
  T* keep(T* object) {
    owned_.push_back(object);
    return object;
  }
  _sSerial::_sTextureImage* image() { return keep(schema_test::make<_sSerial::_sTextureImage>()); }
  _sTexture* texture(const char* name, int type, _sSerial::_sTextureImage* img, unsigned short w = 64, unsigned short h = 64) {
    _sTexture* t = keep(schema_test::make<_sTexture>());
    t->setName(name);
    t->textureType = static_cast<unsigned char>(type);
    t->textureImage = img;
    t->width = w;
    t->height = h;
    return t;
  }
  // A shape whose material holds the textures; its display list draws the UVs given (PT
  // vertices) over the primitive range [first, last].
  _sSerial::_sShape* shape(const std::vector<_sTexture*>& textures, const std::vector<std::pair<float, float>>& uvs = {},
                           unsigned long first = 0, unsigned long last = 0, unsigned long desc = 0x21) {
    auto* state = keep(schema_test::make<_sSerial::_sState>());
    state->texture.setArraySize(static_cast<int32_t>(textures.size()));
    for (size_t i = 0; i < textures.size(); ++i) state->texture.set(static_cast<int32_t>(i), textures[i]);
    auto* s = keep(schema_test::make<_sSerial::_sShape>());
    s->state = state;
    if (!uvs.empty()) {
      auto* g = keep(schema_test::make<_sSerial::_sGeometry>());
      auto* v = schema_test::make<_sSerial::_sVertexArrayPT>();
      v->setVertexNumber(uvs.size());
      auto* e = static_cast<_sSerial::_sVertexPT*>(v->getBuffer());
      for (size_t i = 0; i < uvs.size(); ++i) {
        e[i].position = {0, 0, 0};
        e[i].uv0 = {uvs[i].first, uvs[i].second};
      }
      g->vertexArray = v;
      g->vertexDesc = desc;
      g->vertexNumber = uvs.size();
      g->strideSize = 20;
      g->vertexSize = uvs.size() * 20;
      auto* list = keep(schema_test::make<_sSerial::_sDisplayList>());
      list->geometry = g;
      list->createPrimitiveList(1);
      list->primitiveList[0]->startNumber = first;
      list->primitiveList[0]->endNumber = last;
      s->displayList = list;
    }
    return s;
  }

  cTextureCombiner combiner_;
  std::vector<kormelin::Object*> owned_;
};

TEST_F(TextureCombinerTest, ShapesJoinThePieceOfTheirSourceImages) {
  _sSerial::_sTextureImage* bodyImage = image();
  _sSerial::_sTextureImage* glossImage = image();
  _sSerial::_sTextureImage* otherImage = image();
  // Two cars' texture objects over the same images share one piece.
  _sSerial::_sShape* a = shape({texture("base_a", 1, bodyImage), texture("gloss_a", 5, glossImage)});
  _sSerial::_sShape* b = shape({texture("base_b", 1, bodyImage), texture("gloss_b", 5, glossImage)});
  // A base of another image: a piece of its own.
  _sSerial::_sShape* c = shape({texture("base_c", 1, otherImage)});
  // A base alone, with an image: the first piece whose base has that image (its specular aside).
  _sSerial::_sShape* d = shape({texture("base_d", 0, bodyImage)});
  // A base without an image matches only itself.
  _sTexture* loose = texture("loose", 1, nullptr);
  _sSerial::_sShape* e = shape({loose});
  _sSerial::_sShape* f = shape({loose});
  _sSerial::_sShape* g = shape({texture("loose_copy", 1, nullptr)});
  // A specular alone: a piece without a base.
  _sSerial::_sShape* h = shape({texture("gloss_h", 5, otherImage)});
  // No texture of those types, or none at all: ignored.
  _sSerial::_sShape* i = shape({texture("bump", 2, bodyImage)});
  _sSerial::_sShape* j = shape({});
  for (_sSerial::_sShape* s : {a, b, c, d, e, f, g, h, i, j}) combiner_.appendShape(s);

  ASSERT_EQ(combiner_.getPieces().size(), 5u);
  EXPECT_EQ(combiner_.getTextureInfo(a), combiner_.getTextureInfo(b));
  EXPECT_EQ(combiner_.getTextureInfo(a), combiner_.getTextureInfo(d));
  EXPECT_EQ(combiner_.getTextureInfo(a)->shapes.size(), 3u);
  EXPECT_NE(combiner_.getTextureInfo(c), combiner_.getTextureInfo(a));
  EXPECT_EQ(combiner_.getTextureInfo(e), combiner_.getTextureInfo(f));
  EXPECT_NE(combiner_.getTextureInfo(g), combiner_.getTextureInfo(e));
  ASSERT_NE(combiner_.getTextureInfo(h), nullptr);
  EXPECT_EQ(combiner_.getTextureInfo(h)->pBaseTexture, nullptr);
  EXPECT_EQ(combiner_.getTextureInfo(i), nullptr);
  EXPECT_EQ(combiner_.getTextureInfo(j), nullptr);
  // The pair form follows the same rules.
  _sTexture* probe = texture("probe", 1, bodyImage);
  EXPECT_EQ(combiner_.getTextureInfo(probe, nullptr), combiner_.getTextureInfo(a));
  EXPECT_EQ(combiner_.getTextureInfo(nullptr, texture("probe_gloss", 5, otherImage)), combiner_.getTextureInfo(h));
}

TEST_F(TextureCombinerTest, NamesGivePuttingPriorities) {
  struct Case {
    const char* name;
    int32_t priority;
  } const cases[] = {{"tyre_tireside", 0}, {"seat_net_mesh", 3}, {"x_tireside_net_", 0}, {"body", 1}, {nullptr, 1}};
  for (const Case& c : cases) EXPECT_EQ(combiner_.getPuttingPriority(c.name), c.priority) << (c.name ? c.name : "null");
  // A piece takes the higher priority of its base's and specular's names.
  combiner_.appendShape(shape({texture("plain", 1, image()), texture("gloss_net_", 5, image())}));
  ASSERT_EQ(combiner_.getPieces().size(), 1u);
  EXPECT_EQ(combiner_.getPieces()[0]->slPuttingPriority, 3);
}

TEST_F(TextureCombinerTest, UVRangeCoversTheDrawnVerticesOnly) {
  std::set<_sSerial::_sShape*> shapes;
  shapes.insert(shape({texture("t", 1, image())}, {{0.25f, 0.5f}, {0.75f, 0.125f}, {9.0f, 9.0f}}, 0, 1));
  // A range past the vertices held reads only those there are.
  shapes.insert(shape({texture("u", 1, image())}, {{0.5f, 0.875f}}, 0, 40));
  _sSerial::_sVectorStruct2d lo{}, hi{};
  combiner_.getUVRange(shapes, lo, hi);
  EXPECT_FLOAT_EQ(lo.x, 0.25f);
  EXPECT_FLOAT_EQ(lo.y, 0.125f);
  EXPECT_FLOAT_EQ(hi.x, 0.75f);
  EXPECT_FLOAT_EQ(hi.y, 0.875f);
  // Without UVs in the format nothing widens the box.
  std::set<_sSerial::_sShape*> none{shape({texture("w", 1, image())}, {{0.5f, 0.5f}}, 0, 0, 0x1)};
  combiner_.getUVRange(none, lo, hi);
  EXPECT_FLOAT_EQ(lo.x, 99990.0f);
  EXPECT_FLOAT_EQ(hi.y, -99990.0f);
}

// A geometry that claims UVs and a wide stride over a position-only array: only the vertices
// the array's bytes hold are read (under ASan a read past them fails the test).
TEST_F(TextureCombinerTest, UVRangeReadsNoMoreThanTheVertexArrayHolds) {
  _sSerial::_sShape* s = shape({texture("t", 1, image())}, {{0.5f, 0.5f}}, 0, 7);
  _sSerial::_sGeometry* g = s->displayList->geometry;
  g->vertexArray->unlink();
  auto* positions = schema_test::make<_sSerial::_sVertexArrayP>();
  positions->setVertexNumber(8);  // 96 bytes: four vertices of 20
  auto* e = static_cast<_sSerial::_sVertexP*>(positions->getBuffer());
  for (int i = 0; i < 8; ++i) e[i].position = {0.5f, 0.5f, 0.5f};
  g->vertexArray = positions;
  g->vertexNumber = 8;
  _sSerial::_sVectorStruct2d lo{}, hi{};
  combiner_.getUVRange({s}, lo, hi);
  EXPECT_FLOAT_EQ(lo.x, 0.5f);
  EXPECT_FLOAT_EQ(hi.y, 0.5f);
  uint32_t held = 0;
  EXPECT_NE(carcombine::cpuVerticesOf(g, held), nullptr);
  EXPECT_EQ(held, 4u);
}

TEST_F(TextureCombinerTest, StoringScaleAndUVOffset) {
  cTextureCombiner::TextureInfo piece;
  piece.uvMin = {0.0f, 0.0f};
  piece.uvMax = {0.5f, 0.5f};
  piece.pBaseTexture = texture("decal_logo", 1, image(), 256, 256);
  EXPECT_FLOAT_EQ(combiner_.getStoringScale(&piece), 1.0f);  // 128 x 128 texels used
  piece.pBaseTexture = texture("decal_big", 1, image(), 1024, 1024);
  EXPECT_FLOAT_EQ(combiner_.getStoringScale(&piece), 0.5f);
  piece.pBaseTexture = texture("tail_lamp", 1, image(), 64, 64);
  EXPECT_FLOAT_EQ(combiner_.getStoringScale(&piece), 0.75f);
  piece.pBaseTexture = texture("seat_net_", 1, image(), 64, 64);
  EXPECT_FLOAT_EQ(combiner_.getStoringScale(&piece), 0.25f);
  piece.pSpecularTexture = texture("gloss", 5, image(), 256, 256);
  piece.pBaseTexture = nullptr;
  EXPECT_FLOAT_EQ(combiner_.getStoringScale(&piece), 1.0f);
  piece.uvMax = {0.75f, 0.5f};
  EXPECT_FLOAT_EQ(combiner_.getStoringScale(&piece), 0.5f);

  EXPECT_EQ(cTextureCombiner::getOffsetToUV(0x21), 12u);
  EXPECT_EQ(cTextureCombiner::getOffsetToUV(0x23), 24u);
  EXPECT_EQ(cTextureCombiner::getOffsetToUV(0x2B), 28u);
  EXPECT_EQ(cTextureCombiner::getOffsetToUV(0x29), 16u);
}

}  // namespace
