// The car model's draw on the tests' Mesa with the renderer set up whole: an in-test car of
// quads (two body parts, a plate light, a headlight cone) held by a model that is never
// built. Drawn through its combined object it shows what its body objects show, inside the
// parts; with the headlights on the plate light and the cone show, with them off they do not;
// a colour painted over the body changes its pixels and nothing else. The data tree's car:
// the rear plate and the inspection sticker read upright where they are seen.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_model.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/MOTTexture.h"
#include "game/carmodel/NumberPlateTexture.h"
#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/ShadowCarObjectCombiner.h"
#include "game/carmodel/CarState.h"
#include "game/carmodel/CarTireModel.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/ModelObject.h"
#include "game/renderer/ShadowLight.h"
#include "game/renderer/ResourceStorage.h"
#include "game/tests/carmodel/CarFrameFixture.h"
#include "game/tests/carmodel/ReferenceCar.h"
#include "game/tests/carmodel/TreeCarFixture.h"
#include "game/tests/renderer/LoadingServices.h"
#include "tools/mkscenedb/CarDatabase.h"
#include "tools/mkscenedb/CarExtrasDatabase.h"
#include "tools/mkscenedb/PlateDatabase.h"
#include "tools/mkscenedb/PlateTexts.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

class CarModelDrawGLTest : public carmodel_test::CarFrameFixture {
protected:
  void SetUp() override {
    CarFrameFixture::SetUp();
    if (!made_) return;
    model_ = std::make_unique<cCarModel>(&spec_);
    // The car's parts left and right of the centre, the lamps above and below them.
    model_->bodyObjects.push_back(quad(-0.45f, 0.0f, 0.6f, "body"));
    model_->bodyObjects.push_back(quad(0.45f, 0.0f, 0.6f, "body"));
    model_->plateLightObjects.push_back(quad(0.0f, -0.6f, 0.25f, "plate"));
    model_->coneLightObjects.push_back(quad(0.0f, 0.6f, 0.25f, "cone"));
  }
  void TearDown() override {
    if (model_ != nullptr) {
      model_->bodyObjects.clear();
      model_->plateLightObjects.clear();
      model_->coneLightObjects.clear();
      model_.reset();
    }
    for (auto& part : parts_) part->destroy();
    parts_.clear();
    RendererFixture::TearDown();
  }

  // A quad part of the tool's lit quad, placed by a matrix the test keeps.
  cCarObject* quad(float x, float y, float scale, const char* material) {
    _sSerial::_sSceneDatabase* made = mkscenedb::makeQuad(false);
    made->getState(0)->setName(material);
    made->getState(0)->cullMode = 0;
    made->getShapeHeader(0)->BBoxCenter = {0, 0, 0};
    made->getShapeHeader(0)->BBoxSize = {1, 1, 0};
    images_.push_back(scenedb_test::image(made));
    made->unlink();
    _sSerial::_sSceneDatabase* db = scenedb_test::load(images_.back());
    EXPECT_NE(db, nullptr);
    auto matrix = std::make_unique<_sSerial::_sMatrix34>(_sSerial::_sMatrix34::unit);
    matrix->m[0][0] = matrix->m[1][1] = matrix->m[2][2] = scale;
    matrix->m[0][3] = x;
    matrix->m[1][3] = y;
    auto part = std::make_unique<cCarObject>();
    EXPECT_TRUE(part->load(db, nullptr));
    part->entryWorldMatrix(matrix.get());
    matrices_.push_back(std::move(matrix));
    parts_.push_back(std::move(part));
    return parts_.back().get();
  }
  void combine() {
    model_->bodyCombiner = std::make_unique<cCarObjectCombiner>();
    for (cCarObject* part : model_->bodyObjects) {
      for (_sModel* model : part->getModels()) {
        iCarObjectCombiner::sSource source;
        source.pShapeHeader = model->getShapeHeader();
        source.ulCount = static_cast<uint32_t>(source.pShapeHeader->getShapeNumber());
        source.pOwnerMatrix = part->getWorldMatrixPtr();
        source.usSortGroup = part->getSortGroup();
        model_->bodyCombiner->sources.push_back(source);
      }
    }
    ASSERT_TRUE(model_->bodyCombiner->combine(nullptr, nullptr));
  }
  std::vector<uint8_t> carFrame() {
    return frame([&] { model_->draw(); });
  }
  // The headlights switched at once by the state's bit 0.
  void lights(bool on) {
    cCarState state;
    state.matrix = _sSerial::_sMatrix34::unit;
    state.flags = on ? cCarState::kFLAG_HEADLIGHT : 0u;
    model_->update(&state, true);
  }
  // The window pixel of a point on the plane z = 0 seen by the fixture's camera (at z = 2,
  // a vertical field of view of 1 radian).
  void pixelOf(float x, float y, int& px, int& py) const {
    const float halfH = 2.0f * std::tan(0.5f);
    const float halfW = halfH * static_cast<float>(windowWidth()) / static_cast<float>(windowHeight());
    px = static_cast<int>(std::lround((0.5f + 0.5f * x / halfW) * static_cast<float>(windowWidth())));
    py = static_cast<int>(std::lround((0.5f + 0.5f * y / halfH) * static_cast<float>(windowHeight())));
  }
  // Pixels that differ in the 8 x 8 box around a point of the plane z = 0.
  size_t differingAt(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, float x, float y) const {
    int px = 0, py = 0;
    pixelOf(x, y, px, py);
    return differingIn(a, b, px - 4, py - 4, px + 4, py + 4);
  }
  // Pixels that differ inside a window-space box (x0, y0)-(x1, y1), bottom row first.
  size_t differingIn(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1,
                     int y1) const {
    size_t n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const size_t i = (static_cast<size_t>(y) * windowWidth() + x) * 4;
        bool differs = false;
        for (int c = 0; c < 3; ++c) differs = differs || std::abs(a[i + c] - b[i + c]) > 8;
        n += differs ? 1 : 0;
      }
    }
    return n;
  }

  cCarSpec spec_;
  std::unique_ptr<cCarModel> model_;
  std::vector<scenedb_test::Bytes> images_;
  std::vector<std::unique_ptr<_sSerial::_sMatrix34>> matrices_;
  std::vector<std::unique_ptr<cCarObject>> parts_;
};

TEST_F(CarModelDrawGLTest, CombinedAndUncombinedAgreeInTheInteriors) {
  const std::vector<uint8_t> empty = frame([] {});
  model_->setEnableCombinedObject(false);
  const std::vector<uint8_t> byParts = carFrame();
  combine();
  model_->setEnableCombinedObject(true);
  const std::vector<uint8_t> combined = carFrame();
  const size_t pixels = byParts.size() / 4;
  const size_t covered = differing(empty, byParts, 8);
  EXPECT_GT(covered, pixels / 20) << "the parts cover a good part of the view";
  EXPECT_GT(differing(empty, combined, 8), covered * 9 / 10);
  EXPECT_LT(differing(byParts, combined, 8), pixels / 100) << "only silhouette pixels may differ";
  // The inside of each part agrees exactly.
  for (float x : {-0.45f, 0.45f}) {
    EXPECT_EQ(differingAt(byParts, combined, x, 0.0f), 0u);
    EXPECT_EQ(differingAt(empty, combined, x, 0.0f), 64u);
  }
}

TEST_F(CarModelDrawGLTest, HeadlightsShowTheConeAndThePlateLight) {
  lights(false);
  const std::vector<uint8_t> dark = carFrame();
  lights(true);
  ASSERT_EQ(model_->getHeadLightOpacity(), 1.0f);
  const std::vector<uint8_t> lit = carFrame();
  // The plate light below the centre and the cone above it appear; the body stays.
  EXPECT_EQ(differingAt(dark, lit, 0.0f, -0.6f), 64u) << "the plate light";
  EXPECT_EQ(differingAt(dark, lit, 0.0f, 0.6f), 64u) << "the cone";
  EXPECT_EQ(differingAt(dark, lit, -0.45f, 0.0f), 0u) << "the body";
  // Off again: the picture of the dark car.
  lights(false);
  EXPECT_EQ(differing(dark, carFrame(), 8), 0u);
}

TEST_F(CarModelDrawGLTest, PaintingAColourChangesTheBodyPixels) {
  // Colour 1: a material named like the body's with its own texture and lighting, as a car
  // colour file holds it.
  _sSerial::_sSceneDatabase* made = mkscenedb::makeQuadLit();
  made->getState(0)->setName("body");
  made->getState(0)->cullMode = 0;
  images_.push_back(scenedb_test::image(made));
  made->unlink();
  _sSerial::_sSceneDatabase* colourScene = scenedb_test::load(images_.back());
  ASSERT_NE(colourScene, nullptr);
  auto* colour = new cMaterial;  // the model's from here on
  colour->load(colourScene, &model_->optionMap);
  model_->colorMaterials[1] = colour;

  model_->setEnableCombinedObject(false);
  const std::vector<uint8_t> plain = carFrame();
  model_->onPaintColor(1);
  const std::vector<uint8_t> painted = carFrame();
  for (float x : {-0.45f, 0.45f}) EXPECT_EQ(differingAt(plain, painted, x, 0.0f), 64u) << "the body";
  EXPECT_EQ(differingAt(plain, painted, 0.0f, 0.9f), 0u) << "the background";
  // Back to the car's own materials.
  model_->resetMaterial();
  EXPECT_EQ(differing(plain, carFrame(), 8), 0u);
}

// The data tree's reference car built by the model from a storage of the files the tree holds,
// seen from the side.
class CarModelTreeGLTest : public carmodel_test::TreeCarFixture {
protected:
  std::vector<uint8_t> carFrame(bool lights) {
    cCarState state = carmodel_test::referenceCarPose(0.0f);
    state.flags = lights ? cCarState::kFLAG_HEADLIGHT : 0u;
    model_->update(&state, true);
    return frame([&] { model_->draw(); });
  }
};

TEST_F(CarModelTreeGLTest, CombinedAndUncombinedAgreeAndTheHeadlightsShow) {
  const std::vector<uint8_t> empty = frame([] {});
  model_->setEnableCombinedObject(false);
  const std::vector<uint8_t> byParts = carFrame(false);
  ASSERT_TRUE(model_->combineCarObject(nullptr));
  model_->setEnableCombinedObject(true);
  const std::vector<uint8_t> combined = carFrame(false);
  const size_t pixels = byParts.size() / 4;
  const size_t covered = differing(empty, byParts, 8);
  EXPECT_GT(covered, pixels / 50) << "the car covers a part of the view";
  EXPECT_GT(differing(empty, combined, 8), covered * 9 / 10);
  EXPECT_LT(differing(byParts, combined, 8), covered / 10) << "only silhouette pixels may differ";
  // Combining shares the parts' materials and leaves them as they were: the parts drawn again
  // give the first picture (a culling forced onto the shared states showed them inside out).
  model_->setEnableCombinedObject(false);
  EXPECT_EQ(differing(byParts, carFrame(false), 8), 0u);
  model_->setEnableCombinedObject(true);

  // Headlight bit 0: the cones and the plate light join the picture; clear, they go again.
  model_->postCommand(iCarModel::kCOMMAND_ID_CREATE_CONE_LIGHT, 0, 0);  // a dry course
  model_->update(nullptr, false);
  ASSERT_FALSE(model_->coneLightObjects.empty());
  ASSERT_FALSE(model_->plateLightObjects.empty());
  const std::vector<uint8_t> lit = carFrame(true);
  EXPECT_GT(differing(combined, lit, 8), 20u);
  EXPECT_EQ(differing(combined, carFrame(false), 8), 0u);

  // The combined shadow caster: drawn (and clipped) into the shadow manager with the shadow on,
  // only clipped with it off and the clip switch on.
  ASSERT_NE(model_->shadowCombiner->getCombinedObject(), nullptr);
  _sSceneManager* shadowScene = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SHADOW_0);
  ASSERT_NE(shadowScene, nullptr);
  cShadowLight* light = renderer_->getShadowLight(cRenderer::kSHADOW_CLIPPER_ID_0);
  ASSERT_NE(light, nullptr);
  auto shadowWork = [&](bool shadow, bool clip, uint32_t* packets, unsigned long* clippers) {
    model_->setEnableDrawShadow(shadow);
    model_->setEnableClipShadow(clip);
    shadowScene->beginPacketList();
    light->removeClippers();
    model_->draw();
    *packets = shadowScene->getPacketNumber();
    *clippers = light->getAddedClipperNumber();
  };
  uint32_t drawn = 0, clipOnly = 0, none = 0;
  unsigned long drawnClips = 0, clipOnlyClips = 0, noneClips = 0;
  shadowWork(true, false, &drawn, &drawnClips);
  shadowWork(false, true, &clipOnly, &clipOnlyClips);
  shadowWork(false, false, &none, &noneClips);
  EXPECT_GT(drawn, 0u);
  EXPECT_EQ(clipOnly, 0u);
  EXPECT_EQ(none, 0u);
  // The tyres cast too (their boxes are named shadow casters): the four combined tyre shadows
  // are clipped with the shadow drawn, but the car's clip switch is its own and leaves the tyre
  // model's off, so with the shadow off only the car's own casters are clipped: the body's and
  // the lamp pod's on its hinge.
  ASSERT_NE(model_->extraShadowCombiner->getCombinedObject(), nullptr);
  ASSERT_NE(model_->tireModel, nullptr);
  unsigned long tyreCasters = 0;
  for (int32_t i = 0; i < 4; ++i) tyreCasters += model_->tireModel->getCombinedShadowObject(i) != nullptr ? 1 : 0;
  EXPECT_EQ(tyreCasters, 4u);
  EXPECT_EQ(clipOnlyClips, 2u) << "the body's and the lamp pod's combined casters";
  EXPECT_EQ(drawnClips, clipOnlyClips + tyreCasters);
  EXPECT_EQ(noneClips, 0u);
  // The tyre model's own clip switch on: the clip-only frame clips the tyres as well.
  model_->tireModel->setEnableClipShadow(true);
  uint32_t tyreClipOnly = 0;
  unsigned long tyreClipOnlyClips = 0;
  shadowWork(false, true, &tyreClipOnly, &tyreClipOnlyClips);
  EXPECT_EQ(tyreClipOnly, 0u);
  EXPECT_EQ(tyreClipOnlyClips, drawnClips);
  model_->tireModel->setEnableClipShadow(false);
  shadowScene->beginPacketList();
  light->removeClippers();
  model_->setEnableDrawShadow(true);

  // The extras' models came with the build: the shadow under the car and the reflection.
  EXPECT_NE(model_->approximateShadow, nullptr);
  EXPECT_NE(model_->mirroredModel, nullptr);
}

// Colour 1 of the tree ("Ember Red") painted over the car: its paint materials carry the colour
// where the car programs read it, so the body's pixels change and the rest of the view does not;
// the car's own materials again give back the first picture.
TEST_F(CarModelTreeGLTest, PaintingColourOneChangesTheBodyPixels) {
  model_->postCommand(iCarModel::kCOMMAND_ID_CREATE_COLOR_MATERIAL, 1, 0);
  model_->update(nullptr, false);
  ASSERT_EQ(model_->colorMaterials.count(1), 1u);
  model_->setEnableCombinedObject(false);
  const std::vector<uint8_t> plain = carFrame(false);
  model_->onPaintColor(1);
  const std::vector<uint8_t> painted = carFrame(false);
  // Points on the body's side (x = 0.85) clear of the wheels, the stickers and the cabin.
  for (float z : {-1.7f, 1.7f}) {
    int px = 0, py = 0;
    carmodel_test::projectToWindow(camera_, windowWidth(), windowHeight(), {0.86f, 0.9f, z}, &px, &py);
    const size_t at = (static_cast<size_t>(py) * windowWidth() + px) * 4;
    ASSERT_LT(at + 3, plain.size());
    int change = 0;
    for (int c = 0; c < 3; ++c) change = std::max(change, std::abs(plain[at + c] - painted[at + c]));
    EXPECT_GT(change, 24) << "the body at z " << z;
    // The paint's red is the strongest channel of the painted body.
    EXPECT_GT(painted[at], painted[at + 1]) << "z " << z;
    EXPECT_GT(painted[at], painted[at + 2]) << "z " << z;
  }
  // The background above the car stays.
  int bx = 0, by = 0;
  carmodel_test::projectToWindow(camera_, windowWidth(), windowHeight(), {0.0f, 2.5f, 0.0f}, &bx, &by);
  const size_t background = (static_cast<size_t>(by) * windowWidth() + bx) * 4;
  for (int c = 0; c < 3; ++c) EXPECT_EQ(plain[background + c], painted[background + c]);
  // The car was built painted in its record's colour: painting that again gives the first picture.
  model_->onPaintColor(static_cast<unsigned long>(spec_.nColorIdx));
  EXPECT_EQ(differing(plain, carFrame(false), 8), 0u);
}

}  // namespace

namespace {

// Pearson's correlation of two equally long series; 0 when either is flat.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double n = static_cast<double>(a.size());
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += a[i] / n, mb += b[i] / n;
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

}  // namespace

// The rear plate as the race's chase camera sees it (straight behind the car and a little above)
// and as a turning view sees it from behind on the left, and the inspection sticker on the
// windscreen as the garage sees it, from the front on the left: each text reads upright, left to
// right. Each texel of the drawn texture has the place a reader expects it on the car (the
// texture's left edge at the reader's left: +x for a reader behind the car, -x for one in
// front; its top row at the top); the frame's brightness over those places follows the texture
// as drawn, and not the texture mirrored, upside down or turned (a text reading right to left
// or upside down follows one of those instead).
TEST_F(CarModelTreeGLTest, ThePlateAndTheStickerReadUprightWhereTheyAreSeen) {
  model_->setEnableCombinedObject(false);
  cCarState state = carmodel_test::referenceCarPose(0.0f);
  model_->update(&state, true);
  struct View {
    const char* name;
    _sSerial::_sVector3d offset;  // the camera from the text's centre
  };
  struct Case {
    const char* name;
    uint16_t part;
    const cPartsTexture* texture;
    _sSerial::_sSceneDatabase* (*model)();
    float reader;     // the z of the way the text faces: -1 the tail's, +1 the front's
    uint32_t margin;  // texels left out at the edges (the sticker's frame reads every way alike)
    View views[2];
  };
  const Case cases[] = {
      {"rear plate", cCarModel::kCATEGORY_NUMBER_PLATE_REAR, model_->numberPlateTexture.get(), &mkscenedb::makePlateModel,
       -1.0f, 2, {{"the chase camera", {0.0f, 0.4f, -2.2f}}, {"behind on the left", {1.3f, 0.5f, -1.9f}}}},
      {"sticker", cCarModel::kCATEGORY_MOT, model_->motTexture.get(), &mkscenedb::makeStickerModel, 1.0f, 8,
       {{"in front", {0.0f, 1.6f, 2.2f}}, {"in front on the left", {1.4f, 1.6f, 1.9f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cCarObject* object = nullptr;
    for (cCarObject* o : model_->bodyObjects) {
      if (o->usPartsID == c.part) object = o;
    }
    ASSERT_NE(object, nullptr);
    ASSERT_NE(c.texture, nullptr);
    _sSerial::_sTexture* texture = c.texture->getTexture();
    ASSERT_NE(texture, nullptr);
    const uint32_t tw = texture->width, th = texture->height;
    std::vector<uint8_t> texels;
    if (const auto* p = static_cast<const uint8_t*>(texture->lockImage(nullptr, 0))) texels.assign(p, p + static_cast<size_t>(tw) * th * 4);
    texture->unlockImage(0);
    ASSERT_EQ(texels.size(), static_cast<size_t>(tw) * th * 4);
    // The quad's size from the writer's model, whichever way it is laid out.
    float halfW = 0.0f, halfH = 0.0f;
    {
      _sSerial::_sSceneDatabase* quad = c.model();
      _sSerial::_sGeometry* g = quad->getGeometry(0);
      const auto* v = static_cast<const _sSerial::_sVertexPT*>(g->vertexArray->getBuffer());
      for (uint32_t i = 0; i < g->vertexNumber; ++i) {
        halfW = std::max(halfW, std::abs(v[i].position.x));
        halfH = std::max(halfH, std::abs(v[i].position.y));
      }
      quad->kill();
    }
    ASSERT_GT(halfW, 0.0f);
    ASSERT_GT(halfH, 0.0f);
    const _sSerial::_sMatrix34& m = *object->getWorldMatrixPtr();
    const _sSerial::_sVector3d centre = {m.m[0][3], m.m[1][3], m.m[2][3]};
    // The reader's left: +x behind the car, -x in front of it.
    const float left = -c.reader;
    for (const View& view : c.views) {
      SCOPED_TRACE(view.name);
      camera_.vPosition = {centre.x + view.offset.x, centre.y + view.offset.y, centre.z + view.offset.z};
      camera_.vInterest = centre;
      const float length = std::sqrt(view.offset.x * view.offset.x + view.offset.y * view.offset.y + view.offset.z * view.offset.z);
      camera_.vDirection = {-view.offset.x / length, -view.offset.y / length, -view.offset.z / length};
      camera_.setLookAt();
      const std::vector<uint8_t> rgba = frame([&] { model_->draw(); });
      // Where the text shows: the frame without it differs there (the sticker stands half
      // inside the cabin, behind the roof and the windscreen's frame).
      object->bVisible = false;
      const std::vector<uint8_t> without = frame([&] { model_->draw(); });
      object->bVisible = true;
      // Brightness of the frame where each sampled texel belongs, and of the texel as drawn and
      // as each wrong reading would put it there.
      std::vector<double> seen;
      std::vector<double> readings[4];  // as drawn, mirrored, upside down, turned
      size_t samples = 0;
      auto texelAt = [&](uint32_t x, uint32_t y) {
        const uint8_t* t = &texels[(static_cast<size_t>(y) * tw + x) * 4];
        return (t[0] + t[1] + t[2]) / 3.0;
      };
      const uint32_t step = std::max<uint32_t>(1, tw / 85);
      for (uint32_t y = c.margin; y + c.margin < th; y += step) {
        for (uint32_t x = c.margin; x + c.margin < tw; x += step) {
          const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(tw);
          const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(th);
          const _sSerial::_sVector3d p = {centre.x + left * halfW * (1.0f - 2.0f * u), centre.y + halfH * (1.0f - 2.0f * v),
                                          centre.z};
          int px = 0, py = 0;
          carmodel_test::projectToWindow(camera_, windowWidth(), windowHeight(), p, &px, &py);
          ASSERT_TRUE(px >= 0 && py >= 0 && px < windowWidth() && py < windowHeight()) << "the text is in view";
          const size_t at = (static_cast<size_t>(py) * windowWidth() + px) * 4;
          const uint8_t* pixel = &rgba[at];
          ++samples;
          bool shown = false;
          for (int k = 0; k < 3; ++k) shown = shown || std::abs(pixel[k] - without[at + k]) > 24;
          if (!shown) continue;
          seen.push_back((pixel[0] + pixel[1] + pixel[2]) / 3.0);
          readings[0].push_back(texelAt(x, y));
          readings[1].push_back(texelAt(tw - 1 - x, y));
          readings[2].push_back(texelAt(x, th - 1 - y));
          readings[3].push_back(texelAt(tw - 1 - x, th - 1 - y));
        }
      }
      EXPECT_GT(seen.size(), samples / 4) << "the text is in sight";
      const double upright = correlation(seen, readings[0]);
      EXPECT_GT(upright, 0.6) << "the frame shows the text where a reader expects it";
      const char* const wrong[4] = {"", "mirrored", "upside down", "turned"};
      for (int k = 1; k < 4; ++k) {
        const double r = correlation(seen, readings[k]);
        EXPECT_LT(r, upright - 0.15) << "the text reads " << wrong[k] << " (" << r << " against " << upright << ")";
      }
    }
  }
}
