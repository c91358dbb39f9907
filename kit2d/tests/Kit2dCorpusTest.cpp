// The seed inputs of the kit's fuzz targets, from tools/velkwriter: trunk data images and the
// edge images the solver must refuse or pass, text-table streams, and resource packs (the data
// tree's demo pack and edge packs); and the particle system's descriptors, from its tests'
// cases and with NaN, negative and huge fields. This test rebuilds them and checks that the
// committed seeds still match; with VANTOR_WRITE_KIT2D_CORPUS=1 it writes them instead.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "animation/AnimDatabase.h"
#include "kit2d/tests/KitPackSupport.h"
#include "kit2d/tests/ParticleSupport.h"
#include "kit2d/tests/VldaSupport.h"
#include "kormelin/System.h"
#include "service/tests/CorpusSeeds.h"
#include "tools/mkvelostra/KitDemo.h"

namespace {

using namespace vlda_test;

// Built from iterators rather than a C string, so zero bytes inside an image survive and the
// length is kept.
std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The sample image with one edit.
template <class Edit>
std::string edited(Edit edit) {
  // Each call rebuilds the sample, so edits never pile up from one seed to the next. The offsets
  // captured by the lambdas come from another build, so they fit only while the writer lays the
  // sample out identically each time.
  Bytes b = sampleWriter().write().bytes;
  edit(b);
  return text(b);
}

// Offsets of the sample's records, through a solved copy.
_velqTrunkControl trunk0(Bytes& copy) {
  // Solving works on the caller's buffer through a non-const reference, so pass a copy and keep
  // the unsolved image for the seeds.
  const Solved s = solve(copy);
  return VelkGetTrunkData(&s.header, 0);
}

}  // namespace

TEST(Kit2dCorpus, TrunkDataSeedsMatchTheWriter) {
  servicetest::Seeds seeds;
  const Bytes good = sampleWriter().write().bytes;
  Bytes copy = good;
  const _velqTrunkControl t = trunk0(copy);
  // The offsets below are taken through this control, so the test stops here if the sample did not
  // solve.
  ASSERT_TRUE(t);
  // A byte position within the image: the word at 24 is used directly as an index when the seeds
  // below change bytes at pof0.
  const uint32_t pof0 = word(good, 24);
  const uint32_t chain = t.branch(0).chain(0).offset();
  // Read from the unsolved image, so the value put into the other trunk further down is the one
  // the writer stored.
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
  // The block's offset becomes size - 4, so it starts inside the image but only its first four
  // bytes fit. A check of the start alone would pass it.
  seeds.emplace_back("trunk_block_past_end.velq",
                     edited([](Bytes& b) { setWord(b, 32, static_cast<uint32_t>(b.size()) - 4); }));
  seeds.emplace_back("chain_target_is_branch_num.velq", edited([chain](Bytes& b) { setWord(b, chain + 8, 2); }));
  seeds.emplace_back("pof0_first_byte_3f.velq", edited([pof0](Bytes& b) { b[pof0 + 16] = 0x3F; }));
  // Gives a second trunk a count of 2 and the first trunk's table offset, so both lead to the same
  // branch records. Its position is worked out from the word at 48 plus 12, because t describes
  // only trunk 0.
  seeds.emplace_back("shared_branch_table.velq", edited([&](Bytes& b) {
                       const uint32_t trunk2 = word(b, 32 + 16) + 12;
                       setWord(b, trunk2 + 36, 2);
                       setWord(b, trunk2 + 40, branchTable);
                     }));
  seeds.emplace_back("cut_in_half.velq", text(Bytes(good.begin(), good.begin() + good.size() / 2)));
  seeds.emplace_back("empty_relocation_table.velq", text(VldaWriter().write().bytes));
  // The smallest step up from the empty writer above: one trunk holding one branch, both left at
  // their defaults.
  VldaWriter one;
  one.trunks.resize(1);
  one.trunks[0].branches.resize(1);
  seeds.emplace_back("one_empty_branch.velq", text(one.write().bytes));
  servicetest::checkOrWriteSeeds(std::string(KIT2D_CORPUS_DIR) + "/kit2d_trunk_data", seeds,
                                 "VANTOR_WRITE_KIT2D_CORPUS");
}

TEST(Kit2dCorpus, TextTableSeedsMatchTheWriter) {
  // The streams are built between this call and terminateSystem(). The checks on them wait until
  // after it, because a failing ASSERT returns at once and would leave the system up for later
  // tests.
  kormelin::System::initializeSystem(0, nullptr);
  velkwriter::TextTable table;
  table.name = "kit_demo";
  table.texts = {{1, "Vantor"}, {2, "2D kit"}, {3, ""}};
  velkwriter::TextTable::Default i, u, f, s, marker;
  i.type = 0, i.i = -5;
  u.type = 1, u.u = 7;
  f.type = 2, f.f = 0.5f;
  s.type = 3, s.s = "text %d";
  // Four equal bytes read the same in any byte order, which makes the value easy to find in the
  // finished stream. It goes only into the typed table, not into kit_demo.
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
  // Steps by single bytes, so the value is found at any alignment. Starting at 4 keeps at - 4 from
  // wrapping below zero, and at + 4 <= size keeps the read inside the stream. The word before must
  // be 0, the marker's own type, and only the first match is changed.
  for (size_t at = 4; at + 4 <= type4.size(); ++at) {
    if (word(type4, static_cast<uint32_t>(at)) == 0x7A7A7A7A && word(type4, static_cast<uint32_t>(at - 4)) == 0) {
      setWord(type4, static_cast<uint32_t>(at - 4), 4);
      break;
    }
  }
  // A stream of another resource kind, given to the text-table target as input it has to tell
  // apart.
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

TEST(Kit2dCorpus, ParticleBillboardSeedsMatchTheDescriptors) {
  using particle_test::bytes;
  using particle_test::desc;
  servicetest::Seeds seeds;
  KfParticleBillboardDesc even = desc(3);
  even.emissionPeriod = 30.0f;
  seeds.emplace_back("even_births.desc", bytes(even));
  KfParticleBillboardDesc ended = desc(1);
  ended.endEmission = 60.0f;
  seeds.emplace_back("end_of_emission.desc", bytes(ended));
  KfParticleBillboardDesc thrown = desc(1);
  thrown.v0[1] = 10.0f;
  thrown.acceleration[1] = -2.0f;
  seeds.emplace_back("thrown_up.desc", bytes(thrown));
  KfParticleBillboardDesc dragged = desc(1);
  dragged.v0[0] = 1.0f;
  dragged.drag = 0.5f;
  seeds.emplace_back("drag.desc", bytes(dragged));
  // One descriptor serves three seeds, each taking its bytes at that moment, so the edits
  // accumulate: the last still has the lifetime of 40 set here, but an interval of 0, table 2 and
  // count 32.
  KfParticleBillboardDesc cells = desc(2);
  cells.patternTable = 1;
  cells.patternCount = 40;
  cells.patternInterval = 2.0f;
  cells.lifetime = 40.0f;
  seeds.emplace_back("pattern_count_clamped.desc", bytes(cells));
  cells.patternCount = 0;
  seeds.emplace_back("pattern_count_zero.desc", bytes(cells));
  cells.patternInterval = 0.0f;
  cells.patternTable = 2;
  cells.patternCount = 32;
  seeds.emplace_back("pattern_interval_zero.desc", bytes(cells));
  KfParticleBillboardDesc keys = particle_test::colourKeys();
  seeds.emplace_back("colour_keys.desc", bytes(keys));
  keys.fadeIn = keys.fadeOut = 20.0f;  // no middle segment
  seeds.emplace_back("colour_no_middle.desc", bytes(keys));
  KfParticleBillboardDesc shrinking = desc(1);
  shrinking.sizeGrowth = -1.0f;
  shrinking.startSize = 2.0f;
  shrinking.converge = 1;
  shrinking.v0[0] = 2.0f;
  seeds.emplace_back("shrinking_converging.desc", bytes(shrinking));
  const KfParticleBillboardDesc golden = particle_test::golden();
  seeds.emplace_back("ring_radial.desc", bytes(golden));
  // With a 57th word: a step time of a quarter frame.
  std::string quarter = bytes(golden);
  // The explicit length is needed because the literal begins with zero bytes; without it the
  // string would be empty. Read as a little-endian float, 0x3E800000 is 0.25. The descriptor grows
  // from 56 words (224 bytes) to 57 (228).
  quarter += std::string("\x00\x00\x80\x3e", 4);
  seeds.emplace_back("ring_radial_quarter_steps.desc", quarter);
  KfParticleBillboardDesc box = golden;
  box.birthType = 1;
  box.birthBox[0] = box.birthBox[1] = box.birthBox[2] = 8.0f;
  box.velocityInWorld = box.accelerationInWorld = 1;
  box.patternTable = 2;
  box.patternCount = 32;
  seeds.emplace_back("box_in_world.desc", bytes(box));
  // Every float field NaN, then negative, then huge; counts and indexes past their ranges.
  uint32_t words[56];
  // Fills all 56 words with the float's bit pattern first, then puts back the chosen integer
  // fields, so that order matters. A field not assigned afterwards keeps the float's bits whatever
  // its type; a new integer field that needs a set value must be assigned here too.
  const auto filled = [&](float f, int32_t count, uint32_t index) {
    KfParticleBillboardDesc d = golden;
    std::memcpy(words, &d, sizeof d);
    for (uint32_t& w : words) std::memcpy(&w, &f, 4);
    std::memcpy(&d, words, sizeof d);
    d.count = count;
    d.birthType = static_cast<int32_t>(index);
    d.radial = 1;
    d.converge = 1;
    d.patternTable = static_cast<int32_t>(index);
    d.patternCount = index;
    return bytes(d);
  };
  seeds.emplace_back("nan_fields.desc", filled(std::numeric_limits<float>::quiet_NaN(), 8, 0));
  // As a signed value the index 0x80000000 is INT32_MIN in birthType and patternTable; in the next
  // seed 0xFFFFFFFF becomes -1 there.
  seeds.emplace_back("negative_fields.desc", filled(-3.0f, -5, 0x80000000u));
  seeds.emplace_back("huge_fields.desc", filled(3.0e38f, INT32_MAX, 0xFFFFFFFFu));
  seeds.emplace_back("infinite_fields.desc", filled(std::numeric_limits<float>::infinity(), 4096, 1));
  // 30 bytes end in the middle of a field: seven whole words and two bytes of the eighth.
  seeds.emplace_back("cut_short.desc", bytes(golden).substr(0, 30));
  const std::string dir = std::string(KIT2D_CORPUS_DIR) + "/kit2d_particle_billboard";
  // The directory is created only in write mode, so a plain run leaves the tree alone. The null
  // test must come first, since a std::string cannot be made from a null pointer; a value other
  // than exactly "1" does not count.
  if (const char* w = std::getenv("VANTOR_WRITE_KIT2D_CORPUS"); w != nullptr && std::string(w) == "1") {
    std::filesystem::create_directories(dir);
  }
  servicetest::checkOrWriteSeeds(dir, seeds, "VANTOR_WRITE_KIT2D_CORPUS");
}

TEST(Kit2dCorpus, ResourcePackSeedsMatchTheWriter) {
  kormelin::System::initializeSystem(0, nullptr);
  const Bytes demo = mkvelostra::kitDemoPack();
  const Bytes text1 = kitpack_test::textStream("texts");
  const Bytes camera200 = kitpack_test::cameraStream(200, "far");
  const Bytes camera1 = kitpack_test::cameraStream(1, "near");
  const Bytes anim = kitpack_test::animStream("spin", 10);
  const Bytes texture = kitpack_test::textureStream("tex");
  // The animation database goes down before the system, and both before the first ASSERT can
  // return. The streams are already plain byte vectors, so the packs below can be assembled
  // without either.
  pelu::AnimDatabase::terminate();
  kormelin::System::terminateSystem();
  ASSERT_FALSE(demo.empty());
  // The explicit parameter type lets the braced lists below convert to entries, which a generic
  // lambda could not deduce.
  const auto packOf = [](std::vector<velkwriter::VlrsEntry> entries) { return kitpack_test::pack(entries); };
  Bytes flagged = demo;
  setWord(flagged, 12, 0x100);
  setWord(flagged, 16, 7);
  // The word at 36 is overwritten with the pack's own size, the first offset beyond its last byte.
  Bytes pastEnd = packOf({{text1, 1}, {text1, 2}});
  setWord(pastEnd, 28 + 8, static_cast<uint32_t>(pastEnd.size()));
  // A stream of the byte-swapped form, whose length is its swapped word at 8.
  Bytes swapped(48, 0);
  std::memcpy(swapped.data(), "XROK", 4);
  // Sets the lowest byte of a big-endian word at 8: bytes 0, 0, 0, 32 give 32, the 48 bytes less
  // 16. Read without swapping, the same bytes would give 0x20000000.
  swapped[11] = 48 - 16;
  // Order and ids matter in these packs: camera 200 precedes camera 1, and id 4 is shared by a
  // text table and a texture while the animation keeps 5. The swapped stream comes first, so the
  // text entry follows one of that form.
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
