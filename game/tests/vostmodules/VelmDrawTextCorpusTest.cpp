// The seed inputs of the counter and text modules' fuzz target (a length and trunk data, a
// length and a text table, then texts): the data tree's screen with its table, its text
// modules with texts of 639, 640 and 1500 characters, broken Shift-JIS and UTF-8, and a table
// that does not load. This test rebuilds them and checks that the committed seeds still match;
// with VANTOR_WRITE_GAME_CORPUS=1 it writes them instead.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/tests/SceneDatabaseSupport.h"
#include "game/tests/CorpusSeeds.h"
#include "tools/mkvelostra/VelmDrawText.h"

namespace {

using velkwriter::Bytes;

void framed(Bytes& out, const Bytes& part) {
  const auto n = static_cast<uint32_t>(part.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
  out.insert(out.end(), part.begin(), part.end());
}

Bytes input(const Bytes& trunk, const Bytes& table, const std::string& texts) {
  Bytes out;
  framed(out, trunk);
  framed(out, table);
  out.insert(out.end(), texts.begin(), texts.end());
  return out;
}

std::vector<std::pair<std::string, Bytes>> seeds() {
  const Bytes trunk = mkvelostra::velmTextTrunk();
  const Bytes table = mkvelostra::velmTextPackWriter().entries[1].stream;
  std::string sjis;
  for (int i = 0; i < 700; ++i) sjis += "\x82\xA0";
  std::vector<std::pair<std::string, Bytes>> out;
  out.emplace_back("velm_draw_text", input(trunk, table, ""));
  out.emplace_back("text_639", input(trunk, table, std::string(639, 'a')));
  out.emplace_back("text_640", input(trunk, table, std::string(640, 'b') + '\0' + sjis));
  out.emplace_back("text_1500", input(trunk, table, std::string(1500, 'c')));
  out.emplace_back("broken_sjis", input(trunk, table, std::string("\x82\x82\xFF\x81\x40\x82", 6)));
  out.emplace_back("broken_utf8", input(trunk, table, std::string("\xE3\x81\xC0\xAF\xF0\x9F\xED\xA0\x80", 9)));
  out.emplace_back("table_that_does_not_load", input(trunk, Bytes{1, 2, 3, 4}, "x"));
  return out;
}

// The text table's stream is written by the framework.
class VelmTextCorpus : public scenedb_test::SceneDatabaseFramework {};

TEST_F(VelmTextCorpus, SeedsMatchTheWriters) {
  const std::vector<std::pair<std::string, Bytes>> all = seeds();
  for (const auto& seed : all) ASSERT_FALSE(seed.second.empty()) << seed.first;
  corpus_seeds::checkOrWrite("game_velm_text_fuzz", all);
}

}  // namespace
