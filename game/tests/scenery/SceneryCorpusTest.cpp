// The seed inputs of the scenery fuzz target, from the scenery writer, each a selector byte
// (0: read from memory, 1: through the "peo" handler, 3: through the "kbo" one) and an object
// stream: the data tree's day and night tone files and shader-configuration file, a tone with 4
// configurations, a blender with a null set and an event naming set 99, and a cut stream. This
// test rebuilds them and checks that the committed seeds still match; with
// VANTOR_WRITE_GAME_CORPUS=1 it writes them instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/tests/CorpusSeeds.h"
#include "kormelin/System.h"
#include "tools/scenerywriter/SceneryWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes seed(uint8_t selector, const Bytes& stream) {
  Bytes out(stream.size() + 1);
  out[0] = selector;
  std::copy(stream.begin(), stream.end(), out.begin() + 1);
  return out;
}

TEST(SceneryCorpus, SeedsMatchTheWriters) {
  kormelin::System::initializeSystem(0, nullptr);
  std::vector<std::pair<std::string, Bytes>> seeds;
  {
    SerialPathEvent::cToneAdjuster* day = scenerywriter::makeTone(120.0f, false);
    SerialPathEvent::cToneAdjuster* night = scenerywriter::makeTone(120.0f, true);
    seeds.emplace_back("tone_day_memory", seed(0, scenerywriter::objectBytes(day, "peo")));
    seeds.emplace_back("tone_night_peo", seed(1, scenerywriter::objectBytes(night, "peo")));
    day->_vToneConfig.setArraySize(4);
    for (int32_t i = 0; i < 4; ++i) day->_vToneConfig._pData[i] = {0.5f + float(i), 1.0f, 1.0f, 0.5f};
    seeds.emplace_back("tone_four_configs", seed(1, scenerywriter::objectBytes(day, "peo")));
    const Bytes whole = scenerywriter::objectBytes(night, "peo");
    seeds.emplace_back("tone_cut", seed(0, Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2))));
    day->unlink();
    night->unlink();
  }
  {
    SerialShaderConfig::cShaderConfigBlender* blender = scenerywriter::makeShaderConfig(120.0f);
    seeds.emplace_back("shader_kbo", seed(3, scenerywriter::objectBytes(blender, "kbo")));
    seeds.emplace_back("shader_memory", seed(0, scenerywriter::objectBytes(blender, "kbo")));
    blender->_vpConfig.set(2, nullptr);
    blender->getPathEvent(0)->addEvent(30.0f, 99);
    blender->getPathEvent(1)->addEvent(60.0f, 2);
    seeds.emplace_back("shader_null_set_event_99", seed(3, scenerywriter::objectBytes(blender, "kbo")));
    blender->unlink();
  }
  kormelin::System::terminateSystem();

  for (const auto& seed : seeds) ASSERT_GT(seed.second.size(), 1u) << seed.first;
  corpus_seeds::checkOrWrite("scenery_tone_config_fuzz", seeds);
}

}  // namespace
