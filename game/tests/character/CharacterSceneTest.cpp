// The character scene: the shared shadow model's materials, one resource shared by the models
// of a character and released with the last of them, destroy while models remain, names the
// database lacks, the characters read through the archive, the outline transparency of the
// scene's modifier, and the edge-transparency file (the versions it accepts, the files it
// refuses with the values kept, the write back).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/character/RivalObjectResource.h"
#include "game/tests/character/CharacterSceneFixture.h"
#include "tools/xafwriter/XafWriter.h"

namespace {

using character_test::Bytes;

class CharacterScene : public character_test::CharacterSceneFixture {
protected:
  static std::vector<float> modifier(const cRivalScene& scene) {
    std::vector<float> v(4);
    scene.getEdgeTransparencyModifier(&v[0], &v[1], &v[2], &v[3]);
    return v;
  }
  // The folder packed as the archive's one top-level directory, as the data tree's maker
  // packs it.
  static void pack(xafwriter::XafWriter& xaf, int parent, const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> entries;
    for (const auto& e : std::filesystem::directory_iterator(dir)) entries.push_back(e.path());
    std::sort(entries.begin(), entries.end());
    for (const std::filesystem::path& p : entries) {
      if (std::filesystem::is_directory(p)) {
        pack(xaf, xaf.directory(parent, p.filename().string()), p);
      } else {
        xaf.file(parent, p.filename().string(), character_test::readFile(p.string()));
      }
    }
  }
};

TEST_F(CharacterScene, TheSharedShadowModelDrawsWithTheShadowShader) {
  cRivalScene* scene = makeScene();
  _sSerial::_sSceneDatabase* shadow = scene->getSharedDatabase();
  ASSERT_NE(shadow, nullptr);
  ASSERT_GT(shadow->state._size, 0);
  for (int32_t s = 0; s < shadow->state._size; ++s) {
    EXPECT_STREQ(shadow->state[s]->shaderName.getText(), "cstmPT_A");
    EXPECT_EQ(shadow->state[s]->alphaRef, 0);
    EXPECT_NE(cShaderState::getShaderState(shadow->state[s]), nullptr) << "its driver is attached";
  }
  // One empty share slot per character.
  for (uint32_t i = 0; i < cRivalSceneDB::getInstance()->getInfoNumber(); ++i) EXPECT_EQ(scene->getShare(i), nullptr);
  scene->destroy();
  EXPECT_EQ(scene->getSharedDatabase(), nullptr);
}

TEST_F(CharacterScene, ModelsOfOneCharacterShareOneResourceUntilTheLastGoes) {
  cRivalScene* scene = makeScene();
  cRivalObject* first = scene->createRivalObject("Drifter", true);
  ASSERT_NE(first, nullptr);
  const int32_t slot = cRivalSceneDB::getInstance()->getIndex("Drifter");
  const cRivalScene::sShare* share = scene->getShare(static_cast<uint32_t>(slot));
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->slCount, 1);
  cRivalObject::cResource* resource = share->pResource;
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(first->getResource(), resource);
  EXPECT_STREQ(first->getName(), "Drifter");
  EXPECT_TRUE(first->isEnableVisible());

  cRivalObject* second = scene->createRivalObject(cRivalSceneDB::getInstance()->getInfo(static_cast<uint32_t>(slot)), false);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getResource(), resource) << "the files are not read again";
  EXPECT_EQ(scene->getShare(static_cast<uint32_t>(slot))->slCount, 2);
  EXPECT_FALSE(second->isEnableVisible());
  // Each has its own face to blend into.
  ASSERT_FALSE(first->getBlendTargets().empty());
  EXPECT_NE(first->getBlendTargets()[0].geometry, second->getBlendTargets()[0].geometry);
  EXPECT_EQ(scene->getRivalObjects(), (std::vector<cRivalObject*>{first, second}));

  scene->releaseRivalObject(first);
  ASSERT_NE(scene->getShare(static_cast<uint32_t>(slot)), nullptr);
  EXPECT_EQ(scene->getShare(static_cast<uint32_t>(slot))->pResource, resource);
  EXPECT_EQ(scene->getShare(static_cast<uint32_t>(slot))->slCount, 1);
  EXPECT_EQ(scene->getRivalObjects(), std::vector<cRivalObject*>{second});
  // A model of no scene changes nothing.
  cRivalObject stranger;
  scene->releaseRivalObject(&stranger);
  EXPECT_EQ(scene->getRivalObjects().size(), 1u);
  scene->releaseRivalObject(second);
  EXPECT_EQ(scene->getShare(static_cast<uint32_t>(slot)), nullptr);
  EXPECT_TRUE(scene->getRivalObjects().empty());
}

TEST_F(CharacterScene, DestroyFreesEveryResourceWhileModelsStillExist) {
  cRivalScene* scene = makeScene();
  ASSERT_NE(scene->createRivalObject("Rookie", true), nullptr);
  ASSERT_NE(scene->createRivalObject("Rookie", true), nullptr);
  ASSERT_NE(scene->createRivalObject("Ace", true), nullptr);
  scene->update();
  scene->draw(kMain);
  scene->destroy();
  for (uint32_t i = 0; i < cRivalSceneDB::getInstance()->getInfoNumber(); ++i) EXPECT_EQ(scene->getShare(i), nullptr);
  EXPECT_TRUE(scene->getRivalObjects().empty());
  EXPECT_EQ(scene->getSharedDatabase(), nullptr);
  // Again, and a scene used again after it.
  scene->destroy();
  scene->initialize(cRivalSceneDB::kDataFile);
  EXPECT_NE(scene->createRivalObject("Veteran", true), nullptr);
}

TEST_F(CharacterScene, NamesTheDatabaseLacksAndEntriesWithoutABodyMakeNoModel) {
  cRivalScene* scene = makeScene({mkcharacter::CharacterDesc{}});
  // A second character without a body: the data file names it with no entity.
  ASSERT_TRUE(character_test::writeText(cRivalSceneDB::kDataFile,
                                        "[ SHADOW ]\nModel = ./data/CHARACTER/chr_shadow.zfo\n"
                                        "[ CharacterOrder ]\n1 = Rookie\n2 = Ghost\n"
                                        "[ Rookie ]\nEntity = " + bodyPath("Rookie") + "\nEdge = " + edgePath("Rookie") +
                                            "\n[ Ghost ]\nEdge = x.edg\n"));
  scene->destroy();
  publishDatabase();
  scene->initialize(cRivalSceneDB::kDataFile);
  ASSERT_EQ(cRivalSceneDB::getInstance()->getIndex("Ghost"), 1);
  EXPECT_EQ(scene->createRivalObject("Nobody", true), nullptr);
  EXPECT_EQ(scene->createRivalObject(static_cast<const char*>(nullptr), true), nullptr);
  EXPECT_EQ(scene->createRivalObject("Ghost", true), nullptr);
  EXPECT_EQ(scene->getShare(1), nullptr) << "the refused entry keeps no share";
  EXPECT_EQ(scene->createSharedResource("Nobody"), nullptr);
  scene->releaseSharedResource("Nobody", true);
  // A share of the bodiless entry has no resource.
  cRivalScene::sShare* ghost = scene->createSharedResource("Ghost");
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->pResource, nullptr);
  scene->releaseSharedResource("Ghost", false);
  EXPECT_EQ(scene->getShare(1), nullptr);
  // A body that cannot be read gives no model either.
  std::filesystem::remove(bodyPath("Rookie"));
  EXPECT_EQ(scene->createRivalObject("Rookie", true), nullptr);
  EXPECT_EQ(scene->getShare(0), nullptr);
  EXPECT_TRUE(scene->getRivalObjects().empty());
}

TEST_F(CharacterScene, TheCharactersAreReadFromTheArchiveWhenItIsThere) {
  writeCharacters();
  xafwriter::XafWriter xaf;
  pack(xaf, xaf.directory(-1, "CHARACTER"), "data/CHARACTER");
  ASSERT_TRUE(xaf.writeFile(cRivalSceneDB::kXafPath));
  // Only the character data file stays loose: everything else must come from the archive.
  for (const auto& e : std::filesystem::directory_iterator("data/CHARACTER")) {
    if (e.path().filename() != "CHARACTER_DATA.ini") std::filesystem::remove_all(e.path());
  }
  publishDatabase();
  ASSERT_TRUE(cRivalSceneDB::getInstance()->isXafOpen());
  cRivalScene scene;
  scene.initialize(cRivalSceneDB::kDataFile);
  ASSERT_NE(scene.getSharedDatabase(), nullptr);
  cRivalObject* model = scene.createRivalObject("Ace", true);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->getExpressionNumber(), 7u);
  ASSERT_NE(model->getResource()->getEdgeResource(), nullptr);
  EXPECT_EQ(model->getResource()->getEdgeResource()->getDisplayListNumber(), 3u);
  EXPECT_NE(model->getGroundShadowModel(), nullptr);
}

TEST_F(CharacterScene, TheModifierSetsEveryOutlinesTransparencyFromTheHeadsHeightOnScreen) {
  // The head segment, 1.7 long, seen square on at the distance where it is 0.5 high on
  // screen: 0.5 x 0.5 x 2.0 + 0.1 = 0.6, inside (0.2, 0.8).
  const float fovY = 0.8f;
  const float cot = 1.0f / std::tan(fovY / 2.0f);
  const float distance = cot * 1.7f / 0.5f;
  lookFrom({0.0f, mkcharacter::kHeadHeight - 0.65f, distance}, fovY);
  cRivalScene* scene = makeScene();
  EXPECT_EQ(modifier(*scene), (std::vector<float>{0.0f, 1.0f, 0.0f, 0.6f}));
  cRivalObject* rookie = scene->createRivalObject("Rookie", true);
  cRivalObject* ace = scene->createRivalObject("Ace", true);
  ASSERT_NE(rookie, nullptr);
  ASSERT_NE(ace, nullptr);
  struct Case {
    float minimum, maximum, scale, offset, transparency;
  };
  const Case cases[] = {
      {0.2f, 0.8f, 2.0f, 0.1f, 0.6f},
      {0.2f, 0.5f, 2.0f, 0.1f, 0.5f},  // held at the maximum
      {0.45f, 0.8f, 0.5f, 0.1f, 0.45f},  // held at the minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transparency);
    scene->setEdgeTransparencyModifier(c.minimum, c.maximum, c.scale, c.offset);
    clearQueues();
    scene->draw(kMain);
    int edges = 0;
    for (const cRivalObject* model : {rookie, ace}) {
      for (const cRivalObject::sEdgedModel& e : model->getEntityModels()) {
        if (e.edge == nullptr) continue;
        ++edges;
        // A model keeps its transparency in a byte.
        EXPECT_NEAR(e.edge->getTransparency(), c.transparency, 1.0f / 255.0f);
      }
    }
    EXPECT_GT(edges, 0);
  }
  // Drawing goes through every model with the scene manager's number.
  EXPECT_TRUE(contains(queuedModels(kMain), rookie->getVisibleModels()[0]));
  EXPECT_TRUE(contains(queuedModels(kMain), ace->getVisibleModels()[0]));
}

TEST_F(CharacterScene, TheEdgeTransparencyFileIsReadAndWritten) {
  cRivalScene scene;
  const std::string path = temp_.file("EdgeTransparency.dat");
  // The data tree's file holds the defaults.
  writeCharacters();
  scene.setEdgeTransparencyModifier(9, 9, 9, 9);
  ASSERT_TRUE(scene.deserializeEdgeTransparency(cRivalScene::kEdgeTransparencyFile));
  EXPECT_EQ(modifier(scene), (std::vector<float>{0.0f, 1.0f, 0.0f, 0.6f}));
  // Any version; bytes after the values are ignored.
  Bytes seven = mkcharacter::edgeTransparencyFile(0.25f, 0.75f, 3.0f, -1.5f, 7);
  seven.push_back(0xAB);
  ASSERT_TRUE(character_test::writeFile(path, seven));
  ASSERT_TRUE(scene.deserializeEdgeTransparency(path.c_str()));
  EXPECT_EQ(modifier(scene), (std::vector<float>{0.25f, 0.75f, 3.0f, -1.5f}));
  // Written back: the magic, version 1, the four values.
  scene.setEdgeTransparencyModifier(0.125f, 0.5f, 2.0f, 0.375f);
  ASSERT_TRUE(scene.serializeEdgeTransparency(path.c_str()));
  EXPECT_EQ(character_test::readFile(path), mkcharacter::edgeTransparencyFile(0.125f, 0.5f, 2.0f, 0.375f, 1));
  EXPECT_FALSE(scene.serializeEdgeTransparency(temp_.file("no-such-folder/x.dat").c_str()));
}

TEST_F(CharacterScene, RefusedEdgeTransparencyFilesKeepTheValues) {
  const Bytes good = mkcharacter::edgeTransparencyFile(0.25f, 0.75f, 3.0f, -1.5f);
  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases = {{"empty", {}}};
  for (size_t cut : {3u, 7u, 8u, 12u, 20u, 23u}) cases.push_back({"truncated", Bytes(good.begin(), good.begin() + cut)});
  Bytes g = good;
  g[3] = 'G';
  cases.push_back({"magic ETMG", g});
  Bytes lower = good;
  lower[0] = 'e';
  cases.push_back({"magic eTMF", lower});
  const std::string path = temp_.file("bad.dat");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.bytes.size()));
    ASSERT_TRUE(character_test::writeFile(path, c.bytes));
    cRivalScene scene;
    scene.setEdgeTransparencyModifier(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(scene.deserializeEdgeTransparency(path.c_str()));
    EXPECT_EQ(modifier(scene), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
  }
  cRivalScene scene;
  EXPECT_FALSE(scene.deserializeEdgeTransparency(temp_.file("missing.dat").c_str()));
  EXPECT_EQ(modifier(scene), (std::vector<float>{0.0f, 1.0f, 0.0f, 0.6f}));
}

}  // namespace
