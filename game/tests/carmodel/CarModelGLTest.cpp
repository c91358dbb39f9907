// The car model on the tests' Mesa with the renderer set up whole: both cars of the data tree
// (tools/mkscenedb's car, plate and car-extras writers) built with loadNow from their own
// storages to completion, with every colour, the plate and inspection-sticker textures on
// their objects, the team sticker in the aero scene, the sub-objects and the projector, the
// ratios of the larger car, the caching commands run against the GL driver and the body
// combined.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "game/carmodel/ApproximateShadow.h"
#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/CarTireModel.h"
#include "game/carmodel/MOTTexture.h"
#include "game/carmodel/NumberPlateTexture.h"
#include "game/carmodel/TextureCombiner.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/ProjectionLight.h"
#include "game/renderer/RenderNode.h"
#include "engine/scene/zirn_model.h"
#include "game/renderer/ResourceStorage.h"
#include "game/tests/carmodel/ReferenceCar.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "tools/mkscenedb/CarDatabase.h"
#include "tools/mkscenedb/CarExtrasDatabase.h"
#include "tools/mkscenedb/PlateDatabase.h"
#include "tools/mkscenedb/PlateTexts.h"

namespace {

const std::vector<mkscenedb::CarColour> kColours = {{"Frost White", 0xF0F0EC}, {"Ember Red", 0xB41418}, {"Night Black", 0x0C0C10}};

class CarModelGLTest : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (!made_) return;
    ASSERT_TRUE(mkscenedb::writeCarTree("data/CAR", "ARV_KITE", "BRN_HOUND"));
    ASSERT_TRUE(mkscenedb::writePlateFiles("data/CAR", mkscenedb::plateTexts()));
    ASSERT_TRUE(mkscenedb::writeCarExtras("data/CAR", kColours, {"VTW", "KST"}));
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    db_ = carmodel_test::makeReferenceCarDB();
    // The second maker's car: the same parts, 1.15 times as large.
    db_->nMakerCount = 2;
    db_->carCounts = {1, 1};
    db_->carLists.emplace_back(new cCarData[1]);
    cCarData& hound = db_->carLists[1][0];
    hound.pszCode = tablevalue::copyText("BRN_HOUND");
    hound.pDefaultSpec->nCarID = mkscenedb::kSecondCar;
    for (const auto& p : db_->carLists[0][0].parts) hound.parts.push_back(std::make_unique<cCarParts>(*p));
    for (const auto& p : db_->carLists[0][0].partsSets) hound.partsSets.push_back(std::make_unique<cCarParts>(*p));
    for (int c = 0; c < 2; ++c) {
      cCarData& car = db_->carLists[static_cast<size_t>(c)][0];
      const float k = c == 0 ? 1.0f : mkscenedb::kSecondCarScale;
      car.pSoftParam.reset(new float[cCarData::kSoftParamCount]{0.74f * k, 0.73f * k, 1.22f * k, 1.28f * k, 0.86f * k,
                                                                0.86f * k, 2.1f * k, 2.05f * k, 0.31f * k, 0.31f * k});
      for (size_t i = 0; i < kColours.size(); ++i) {
        auto colour = std::make_unique<cCarColor>();
        colour->pszName = tablevalue::copyText(kColours[i].name.c_str());
        colour->ulValue4 = static_cast<uint32_t>(i * 16);
        car.colors.push_back(std::move(colour));
      }
      car.nColorCount = static_cast<int32_t>(kColours.size());
    }
    db_->nPartsMakerCount = 2;
    db_->pPartsMakers.reset(new cPartsMaker[2]);
    db_->pPartsMakers[0].pszText = tablevalue::copyText("VTW");
    db_->pPartsMakers[0].slValue4 = 100;
    db_->pPartsMakers[1].pszText = tablevalue::copyText("KST");
    db_->pPartsMakers[1].slValue4 = 101;
  }
  void TearDown() override {
    if (db_ != nullptr) db_->unpublish();
    db_.reset();
    services_.stop();
    RendererFixture::TearDown();
  }
  static cCarSpec spec(uint16_t carId) {
    cCarSpec s = carmodel_test::referenceCarSpec();
    s.nCarID = carId;
    s.nColorIdx = 1;
    s.OptionFlags = 0x0017;
    s.EvStickerID[0] = 100;
    s.EvStickerID[1] = 101;
    return s;
  }
  static bool holds(const cCarObject* object, const _sSerial::_sTexture* texture) {
    std::set<_sSerial::_sState*> states;
    object->enumCurrentMaterial(states);
    for (const _sSerial::_sState* s : states) {
      for (int32_t t = 0; t < s->texture._size; ++t) {
        if (s->texture[t] == texture) return true;
      }
    }
    return false;
  }

  renderer_test::LoadingServices services_;
  std::unique_ptr<carmodel_test::TreeCarDB> db_;
};

TEST_F(CarModelGLTest, BothCarsBuildToCompletionWithLoadNow) {
  if (!made_) GTEST_SKIP() << "no GL context";
  for (uint16_t carId : {mkscenedb::kReferenceCar, mkscenedb::kSecondCar}) {
    SCOPED_TRACE(carId);
    cCarSpec s = spec(carId);
    // The team sticker: a texture of the shared light map.
    cResourceStorage teamStorage;
    cResourceList teamList;
    teamList.addFile("./data/CAR/LIGHT/LightMapBlue.zfo", cResourceList::kTYPE_UNKNOWN);
    teamStorage.initialize(&teamList);
    teamStorage.load(true);
    _sSerial::_sSceneDatabase* teamScene = teamStorage.getSceneDatabase("./data/CAR/LIGHT/LightMapBlue.zfo");
    ASSERT_NE(teamScene, nullptr);
    _sSerial::_sTexture* team = teamScene->texture[0];

    cCarModel model(&s);
    model.create(0, 0, true, true, true, nullptr, team, 0, true);
    ASSERT_TRUE(model.isCompletedLoading());
    EXPECT_EQ(model.getUnprocessedCommandNumber(), 0u);
    EXPECT_GE(model.bodyObjects.size(), 8u);
    EXPECT_EQ(model.colorMaterials.size(), kColours.size());
    ASSERT_NE(model.retracLightNode, nullptr);
    EXPECT_NEAR(model.retracLightMaxAngle, 40.0f * 3.14159265f / 180.0f, 1e-5f);
    EXPECT_NE(model.mirroredModel, nullptr);
    EXPECT_NE(model.specularModel, nullptr);
    EXPECT_NE(model.approximateShadow, nullptr);
    ASSERT_NE(model.projectionLight, nullptr);
    // The lamp pod's anchors: two glare effects (the left one warm, colour 1; the right one
    // cool, 2), two cones of colour 1 (the yellow map); the body's tail effect; the exhaust's
    // two after-fire anchors.
    ASSERT_EQ(model.lightEffectNodes.size(), 2u);
    std::vector<uint32_t> glareColours;
    for (iRenderNode* node : model.lightEffectNodes) {
      const uint32_t* colour = node->getUserParam(cCarBuilder::s_szParamColor);
      ASSERT_NE(colour, nullptr);
      glareColours.push_back(*colour);
    }
    std::sort(glareColours.begin(), glareColours.end());
    EXPECT_EQ(glareColours, (std::vector<uint32_t>{1u, 2u}));
    EXPECT_EQ(model.tailEffectNodes.size(), 1u);
    ASSERT_EQ(model.mufflerEffectNodes.size(), 2u);
    EXPECT_STREQ(model.mufflerEffectNodes[0]->getName(), "Locator_Muffler_Effect_L");
    EXPECT_STREQ(model.mufflerEffectNodes[1]->getName(), "Locator_Muffler_Effect_R");
    _sSerial::_sSceneDatabase* yellow = model.storage->getSceneDatabase("./data/CAR/LIGHT/LightMapYellow.zfo");
    ASSERT_NE(yellow, nullptr);
    EXPECT_EQ(model.projectionLight->getMap(), yellow->texture[0]);
    // The cone command: both cones and the plate light, made again (not added) when repeated.
    for (int round = 0; round < 2; ++round) {
      model.postCommand(cCarModel::kCOMMAND_ID_CREATE_CONE_LIGHT, kCOURSE_WEATHER_RAIN, 0);
      model.update(nullptr, false);
      EXPECT_EQ(model.coneLightObjects.size(), 2u);
      EXPECT_EQ(model.plateLightObjects.size(), 1u);
    }

    // The plate and the inspection sticker show their drawn textures.
    ASSERT_NE(model.numberPlateTexture, nullptr);
    ASSERT_TRUE(model.numberPlateTexture->hasTexture());
    ASSERT_TRUE(model.motTexture->hasTexture());
    const cCarObject* plate = nullptr;
    const cCarObject* mot = nullptr;
    for (const cCarObject* o : model.bodyObjects) {
      if (o->usPartsID == cCarModel::kCATEGORY_NUMBER_PLATE || o->usPartsID == cCarModel::kCATEGORY_NUMBER_PLATE_REAR) plate = o;
      if (o->usPartsID == cCarModel::kCATEGORY_MOT) mot = o;
    }
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(mot, nullptr);
    EXPECT_TRUE(holds(plate, model.numberPlateTexture->getTexture()));
    EXPECT_TRUE(holds(mot, model.motTexture->getTexture()));
    // The model reads the owner's record: a plate written there shows after UPDATE_NUMBER_PLATE.
    auto texels = [&model] {
      _sSerial::_sTexture* t = model.numberPlateTexture->getTexture();
      const auto* p = static_cast<const uint8_t*>(t->lockImage(nullptr, 0));
      std::vector<uint8_t> out;
      if (p != nullptr) out.assign(p, p + static_cast<size_t>(t->width) * t->height * 4);
      t->unlockImage(0);
      return out;
    };
    const std::vector<uint8_t> before = texels();
    ASSERT_FALSE(before.empty());
    s.plate.nLrgNumber = s.plate.nLrgNumber == 1234 ? 5678 : 1234;
    model.postCommand(cCarModel::kCOMMAND_ID_UPDATE_NUMBER_PLATE, 0, 0);
    model.update(nullptr, false);
    EXPECT_EQ(model.getUnprocessedCommandNumber(), 0u);
    EXPECT_NE(texels(), before);

    // The team sticker took the dummy's place in the aero scene.
    // (findByCategory matches the high byte only: the side sticker 0x8801 comes first.)
    EXPECT_EQ(model.findByCategory(0x8880)->usPartsID, 0x8801);
    const cCarObject* aero = nullptr;
    for (const cCarObject* o : model.bodyObjects) aero = o->usPartsID == 0x8880 ? o : aero;
    ASSERT_NE(aero, nullptr);
    EXPECT_TRUE(holds(aero, team));

    // Painted in colour 1: the body's paint is that colour's material.
    std::set<_sSerial::_sState*> states;
    model.findByCategory(0x4100)->enumCurrentMaterial(states);
    EXPECT_EQ(states.count(model.colorMaterials[1]->getState("body_paint")), 1u);

    // The larger car against the reference.
    const float k = carId == mkscenedb::kSecondCar ? mkscenedb::kSecondCarScale : 1.0f;
    EXPECT_NEAR(model.widthRatio, k, 1e-5f);
    EXPECT_NEAR(model.lengthRatio, k, 1e-5f);
    EXPECT_NEAR(model.shadowHeight, 0.31f * k * 0.5f, 1e-5f);

    // Caching against the driver, then combining.
    model.postCommand(cCarModel::kCOMMAND_ID_CACHE_ALL_RESOURCE_TEXTURES, 1000, 0);
    for (int i = 0; i < 100 && model.getUnprocessedCommandNumber() != 0; ++i) model.update(nullptr, false);
    EXPECT_EQ(model.getUnprocessedCommandNumber(), 0u);
    EXPECT_TRUE(model.cachedTextures.empty());
    cTextureCombiner textures;
    ASSERT_TRUE(model.combineCarObject(&textures));
    ASSERT_NE(model.bodyCombiner->pCombinedObject, nullptr);
    ASSERT_NE(model.extraCombiner->pCombinedObject, nullptr) << "the lamp pod on the hinge, apart";
    EXPECT_EQ(model.extraCombiner->pCombinedObject->getWorldMatrixPtr(), model.retracLightNode->getWorldMatrix());
    const cCarObject* pod = model.findByCategory(0x5000);
    ASSERT_NE(pod, nullptr);
    EXPECT_NE(const_cast<cCarObject*>(pod)->getWorldMatrixPtr(), &_sSerial::_sMatrix34::unit) << "it follows the hinge again";
    model.cacheCombinedShapes();
    std::set<_sSerial::_sShape*> shapes;
    model.enumShape(shapes);
    EXPECT_GT(shapes.size(), 10u);
    model.destroy();
    teamStorage.destroy();
  }
}

// The data tree's aero set and event stickers follow the record: bits 0 to 2 of the option
// flags show the front, side and rear aero pieces (the others hidden), and with bit 4 each
// occupied sticker slot shows; every occupied slot takes its sticker's sheet in the colour's
// shade, the empty slots stay hidden with their placeholder.
TEST_F(CarModelGLTest, AeroPiecesAndEventStickersFollowTheRecord) {
  if (!made_) GTEST_SKIP() << "no GL context";
  auto hidden = [](const cCarObject* object, const char* footer) {
    int found = 0;
    bool hide = false;
    for (const _sModel* m : object->getModels()) {
      const std::string name = m->getName() != nullptr ? m->getName() : "";
      if (name.size() < std::strlen(footer) || name.compare(name.size() - std::strlen(footer), std::string::npos, footer) != 0) continue;
      ++found;
      hide = (m->getFlags() & _sModel::kFLAG_HIDE) != 0;
    }
    EXPECT_EQ(found, 1) << footer;
    return hide;
  };
  auto partOf = [](const cCarModel& model, uint16_t id) {
    const cCarObject* found = nullptr;
    for (const cCarObject* o : model.bodyObjects) found = o->usPartsID == id ? o : found;
    return found;
  };
  struct Case {
    uint16_t flags;
    uint8_t stickers[4];
    bool aeroHidden[3];     // front, side, rear
    bool stickerHidden[4];
  };
  const uint8_t none = cCarModel::kNoEventSticker;
  const Case cases[] = {
      {0x0015, {100, none, 101, none}, {false, true, false}, {false, true, false, true}},
      {0x0012, {none, 101, none, 100}, {true, false, true}, {true, false, true, false}},
      // No sticker bit: every slot hidden whatever the ids.
      {0x0004, {100, 101, 100, 101}, {true, true, false}, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    cCarSpec s = spec(mkscenedb::kReferenceCar);
    s.OptionFlags = c.flags;
    for (int k = 0; k < 4; ++k) s.EvStickerID[k] = c.stickers[k];
    cCarModel model(&s);
    model.create(0, 0, true, true, true, nullptr, nullptr, 0, true);
    ASSERT_TRUE(model.isCompletedLoading());
    const cCarObject* aero = partOf(model, cCarModel::kCATEGORY_AERO_SET);
    const cCarObject* stickers = partOf(model, cCarModel::kCATEGORY_EVENT_STICKER);
    ASSERT_NE(aero, nullptr);
    ASSERT_NE(stickers, nullptr);
    const char* aeroFooters[3] = {"_Fr_Shape", "_Si_Shape", "_Rr_Shape"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hidden(aero, aeroFooters[i]), c.aeroHidden[i]) << aeroFooters[i];
    std::set<_sSerial::_sState*> states;
    stickers->enumCurrentMaterial(states);
    for (int k = 0; k < 4; ++k) {
      char footer[16];
      std::snprintf(footer, sizeof footer, "_%02d_Shape", k);
      EXPECT_EQ(hidden(stickers, footer), c.stickerHidden[k]) << footer;
      const std::string material = std::string("cmn_eventST_") + static_cast<char>('A' + k);
      const _sSerial::_sState* state = nullptr;
      for (const _sSerial::_sState* st : states) state = st->getName() == material ? st : state;
      ASSERT_NE(state, nullptr) << material;
      ASSERT_GE(state->texture._size, 1);
      const std::string sheet = state->texture[0] != nullptr && state->texture[0]->getName() != nullptr
                                    ? state->texture[0]->getName() : "";
      if (c.stickers[k] == none) {
        EXPECT_EQ(sheet, material + "_dummy") << "an empty slot keeps its placeholder";
      } else {
        // An occupied slot takes its sheet even while the missing sticker bit hides it.
        // Colour 1 is dark (bit 4 of its flags): the dark shade's sheet.
        const std::string maker = c.stickers[k] == 100 ? "VTW" : "KST";
        EXPECT_EQ(sheet, "cmn_eventST_" + maker + "_B__tz") << material;
      }
    }
    model.destroy();
  }
}

}  // namespace
