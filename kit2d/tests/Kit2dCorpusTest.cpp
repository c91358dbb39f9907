// The seed inputs of the kit's fuzz targets, from tools/velkwriter: trunk data images and the
// edge images the solver must refuse or pass, text-table streams, and resource packs (the data
// tree's demo pack and edge packs). This test rebuilds them and checks that the committed seeds
// still match; with VANTOR_WRITE_KIT2D_CORPUS=1 it writes them instead.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "animation/AnimDatabase.h"
#include "kit2d/tests/KitPackSupport.h"
#include "kit2d/tests/VldaSupport.h"
#include "kormelin/System.h"
#include "service/tests/CorpusSeeds.h"
#include "tools/mkvelostra/KitDemo.h"

namespace {

using namespace vlda_test;

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The sample image with one edit.
template <class Edit>
std::string edited(Edit edit) {
  Bytes b = sampleWriter().write().bytes;
  edit(b);
  return text(b);
}

// Offsets of the sample's records, through a solved copy.
_velqTrunkControl trunk0(Bytes& copy) {
  const Solved s = solve(copy);
  return VelkGetTrunkData(&s.header, 0);
}

}  // namespace

TEST(Kit2dCorpus, TrunkDataSeedsMatchTheWriter) {
  servicetest::Seeds seeds;
  const Bytes good = sampleWriter().write().bytes;
  Bytes copy = good;
  const _velqTrunkControl t = trunk0(copy);
  ASSERT_TRUE(t);
  const uint32_t pof0 = word(good, 24);
  const uint32_t chain = t.branch(0).chain(0).offset();
  const uint32_t branchTable = word(good, t.offset() + 40);
  seeds.emplace_back("sample.velq", text(good));
  seeds.emplace_back("relocated_flag_wrong_version.velq", edited([](Bytes& b) {
                       b[13] = 1;
                       setWord(b, 16, 7);
                     }));
  seeds.emplace_back("data_type_d.velq", edited([](Bytes& b) { b[28] = 'd'; }));
  seeds.emplace_back("endian_xx.velq", edited([](Bytes& b) { b[29] = 'X', b[30] = 'X'; }));
  seeds.emplace_back("version_one_below.velq", edited([](Bytes& b) { setWord(b, 16, 2004083101); }));
  seeds.emplace_back("pof0_missing.velq", edited([pof0](Bytes& b) { b[pof0] = 'Q'; }));
  seeds.emplace_back("trunk_table_past_end.velq", edited([](Bytes& b) { setWord(b, 20, 0x01000000); }));
  seeds.emplace_back("branch_table_past_end.velq",
                     edited([&](Bytes& b) { setWord(b, t.offset() + 36, 0x00100000); }));
  seeds.emplace_back("trunk_block_past_end.velq",
                     edited([](Bytes& b) { setWord(b, 32, static_cast<uint32_t>(b.size()) - 4); }));
  seeds.emplace_back("chain_target_is_branch_num.velq", edited([chain](Bytes& b) { setWord(b, chain + 8, 2); }));
  seeds.emplace_back("pof0_first_byte_3f.velq", edited([pof0](Bytes& b) { b[pof0 + 16] = 0x3F; }));
  seeds.emplace_back("shared_branch_table.velq", edited([&](Bytes& b) {
                       const uint32_t trunk2 = word(b, 32 + 16) + 12;
                       setWord(b, trunk2 + 36, 2);
                       setWord(b, trunk2 + 40, branchTable);
                     }));
  seeds.emplace_back("cut_in_half.velq", text(Bytes(good.begin(), good.begin() + good.size() / 2)));
  seeds.emplace_back("empty_relocation_table.velq", text(VldaWriter().write().bytes));
  VldaWriter one;
  one.trunks.resize(1);
  one.trunks[0].branches.resize(1);
  seeds.emplace_back("one_empty_branch.velq", text(one.write().bytes));
  servicetest::checkOrWriteSeeds(std::string(KIT2D_CORPUS_DIR) + "/kit2d_trunk_data", seeds,
                                 "VANTOR_WRITE_KIT2D_CORPUS");
}

TEST(Kit2dCorpus, TextTableSeedsMatchTheWriter) {
  kormelin::System::initializeSystem(0, nullptr);
  velkwriter::TextTable table;
  table.name = "kit_demo";
  table.texts = {{1, "Vantor"}, {2, "2D kit"}, {3, ""}};
  velkwriter::TextTable::Default i, u, f, s, marker;
  i.type = 0, i.i = -5;
  u.type = 1, u.u = 7;
  f.type = 2, f.f = 0.5f;
  s.type = 3, s.s = "text %d";
  marker.type = 0, marker.i = 0x7A7A7A7A;
  table.defaults = {i, u, f, s};
  const Bytes full = velkwriter::textTableStream(table);
  velkwriter::TextTable empty;
  empty.name = "empty";
  const Bytes none = velkwriter::textTableStream(empty);
  // A default whose type word is turned to 4, which has no value after it.
  velkwriter::TextTable typed = table;
  typed.defaults = {marker};
  Bytes type4 = velkwriter::textTableStream(typed);
  for (size_t at = 4; at + 4 <= type4.size(); ++at) {
    if (word(type4, static_cast<uint32_t>(at)) == 0x7A7A7A7A && word(type4, static_cast<uint32_t>(at - 4)) == 0) {
      setWord(type4, static_cast<uint32_t>(at - 4), 4);
      break;
    }
  }
  velkwriter::CameraResource camera;
  camera.cameraId = 1;
  const Bytes cam = velkwriter::cameraResourceStream(camera, "camera");
  kormelin::System::terminateSystem();
  ASSERT_FALSE(full.empty());
  ASSERT_FALSE(none.empty());
  ASSERT_FALSE(cam.empty());
  servicetest::Seeds seeds = {
      {"kit_demo.dtd", text(full)},
      {"empty.dtd", text(none)},
      {"default_type_4.dtd", text(type4)},
      {"cut.dtd", text(Bytes(full.begin(), full.begin() + full.size() * 2 / 3))},
      {"camera_resource.dtd", text(cam)},
  };
  servicetest::checkOrWriteSeeds(std::string(KIT2D_CORPUS_DIR) + "/kit2d_text_table", seeds,
                                 "VANTOR_WRITE_KIT2D_CORPUS");
}

TEST(Kit2dCorpus, ResourcePackSeedsMatchTheWriter) {
  kormelin::System::initializeSystem(0, nullptr);
  const Bytes demo = mkvelostra::kitDemoPack();
  const Bytes text1 = kitpack_test::textStream("texts");
  const Bytes camera200 = kitpack_test::cameraStream(200, "far");
  const Bytes camera1 = kitpack_test::cameraStream(1, "near");
  const Bytes anim = kitpack_test::animStream("spin", 10);
  const Bytes texture = kitpack_test::textureStream("tex");
  pelu::AnimDatabase::terminate();
  kormelin::System::terminateSystem();
  ASSERT_FALSE(demo.empty());
  const auto packOf = [](std::vector<velkwriter::VlrsEntry> entries) { return kitpack_test::pack(entries); };
  Bytes flagged = demo;
  setWord(flagged, 12, 0x100);
  setWord(flagged, 16, 7);
  Bytes pastEnd = packOf({{text1, 1}, {text1, 2}});
  setWord(pastEnd, 28 + 8, static_cast<uint32_t>(pastEnd.size()));
  // A stream of the byte-swapped form, whose length is its swapped word at 8.
  Bytes swapped(48, 0);
  std::memcpy(swapped.data(), "XROK", 4);
  swapped[11] = 48 - 16;
  servicetest::Seeds seeds = {
      {"kit_demo.velx", text(demo)},
      {"relocated_flag_wrong_version.velx", text(flagged)},
      {"no_entries.velx", text(packOf({}))},
      {"entry_past_end.velx", text(pastEnd)},
      {"xrok_length.velx", text(packOf({{swapped, 1}, {text1, 2}}))},
      {"camera_id_200.velx", text(packOf({{camera200, 1}, {camera1, 2}}))},
      {"one_virtual_id_twice.velx", text(packOf({{text1, 4}, {texture, 4}, {anim, 5}}))},
      {"cut_in_half.velx", text(Bytes(demo.begin(), demo.begin() + demo.size() / 2))},
  };
  servicetest::checkOrWriteSeeds(std::string(KIT2D_CORPUS_DIR) + "/kit2d_resource_pack", seeds,
                                 "VANTOR_WRITE_KIT2D_CORPUS");
}
