// The seed inputs of the 2D layer's screen fuzz target (a 32-bit length, the trunk data, the
// resource pack): every generated 2D resource of the layer and the setter screen of these
// tests, with a pair without pack and one without trunk data. This test rebuilds them and
// checks that the committed seeds still match; with VANTOR_WRITE_GAME_CORPUS=1 it writes them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/tests/CorpusSeeds.h"
#include "game/tests/screens2d/VostLayerFixture.h"

namespace vostlayer_test {
namespace {

Bytes seedOf(const Bytes& trunk, const Bytes& pack) {
  Bytes out;
  const uint32_t n = static_cast<uint32_t>(trunk.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
  out.insert(out.end(), trunk.begin(), trunk.end());
  out.insert(out.end(), pack.begin(), pack.end());
  return out;
}

TEST(VostScreenCorpus, SeedsAreTheGeneratedResources) {
  kormelin::System::initializeSystem(0, nullptr);
  _sScene::initialize();
  const Bytes pack = mkvelostra::screenPack();
  std::vector<std::pair<std::string, Bytes>> seeds;
  std::vector<ScreenTable> tables = mkvelostra::vostScreenTables();
  tables.push_back(setterScreen());
  for (const ScreenTable& table : tables) {
    seeds.emplace_back(table.name, seedOf(mkvelostra::screenTrunkWriter(table).write().bytes, pack));
  }
  seeds.emplace_back("setters_no_pack", seedOf(mkvelostra::screenTrunkWriter(setterScreen()).write().bytes, {}));
  seeds.emplace_back("pack_only", seedOf({}, pack));
  corpus_seeds::checkOrWrite("game_vost_screen_fuzz", seeds);
  _sScene::terminate();
  while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
}

}  // namespace
}  // namespace vostlayer_test
