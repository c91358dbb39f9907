// The car part fuzz target's seeds are the data tree's car files as the car writer makes them:
// rebuilt here and compared with the committed corpus (VANTOR_WRITE_GAME_CORPUS=1 writes them).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/tests/CorpusSeeds.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/CarDatabase.h"

namespace {

TEST(CarSceneCorpus, SeedsAreTheWrittenCarFiles) {
  kormelin::System::initializeSystem(0, nullptr);
  vantortest::TempDir dir("carcorpus");
  ASSERT_TRUE(dir.made());
  ASSERT_TRUE(mkscenedb::writeCarTree(dir.path(), "KITE", "HOUND"));
  std::vector<std::pair<std::string, std::string>> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("KITE"))) {
    if (entry.path().extension() != ".zfo") continue;
    seeds.emplace_back(entry.path().filename().string(), corpus_seeds::readFile(entry.path().string()));
  }
  EXPECT_EQ(seeds.size(), 13u);
  seeds.emplace_back("body_large.zfo", corpus_seeds::readFile(dir.file("HOUND/body.zfo")));
  seeds.emplace_back("LightConeBlueDry.zfo", corpus_seeds::readFile(dir.file("LIGHT/LightConeBlueDry.zfo")));
  seeds.emplace_back("LicensePlateLight.zfo", corpus_seeds::readFile(dir.file("NUMBER_PLATE/LicensePlateLight.zfo")));
  corpus_seeds::checkOrWrite("carmodel_scene_fuzz", seeds);
  while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
}

}  // namespace
