// The kit's demo screen: its pack of five resources and its trunk of batched quads that swing,
// pulse, rise and fall, change colour, flip cells, scroll and turn in a ring that fades in.
#include "tools/mkvelostra/KitDemo.h"

#include <cstdio>
#include <filesystem>

#include "engine/database/common/zirn_Scene_database.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkanimation/QuadLitSpin.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/peluwriter/PeluWriter.h"
#include "tools/velkwriter/VelkModuleBlocks.h"

namespace mkvelostra {

namespace {

// The DDS texel word (B, G, R, A in memory) of an 0xAARRGGBB colour is the same word.
uint32_t sheetTexel(uint32_t x, uint32_t y) {
  const bool right = x >= kSheetSize / 2;
  const bool bottom = y >= kSheetSize / 2;
  if (!bottom) return right ? kSheetTopRight : kSheetTopLeft;
  return right ? kSheetBottomRight : kSheetBottomLeft;
}

}  // namespace

bool writeDataFile(const std::filesystem::path& path, const velkwriter::Bytes& bytes) {
  if (bytes.empty()) return false;
  // Written under a temporary name first, so that a half-written file never stands.
  const std::filesystem::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written) return false;
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

_sSerial::_sSceneDatabase* makeKitDemoTexture() {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase("kit_demo_tex");
  const mkscenedb::Bytes dds = ddswriter::bgra8File(
      ddswriter::bgra8(kSheetSize, kSheetSize, 1), [](uint32_t, uint32_t, uint32_t x, uint32_t y) { return sheetTexel(x, y); });
  mkscenedb::addTexture(db, "kit_demo_tex", mkscenedb::addTextureImage(db, "kit_demo_tex.dds", &dds), kSheetSize,
                        kSheetSize, true);
  return db;
}

velkwriter::VlrsWriter kitDemoPackWriter() {
  velkwriter::VlrsWriter pack;
  _sSerial::_sSceneDatabase* texture = makeKitDemoTexture();
  pack.entries.push_back({mkscenedb::databaseFile(texture, "zfo"), kVirtualTexture});
  texture->unlink();

  _sSerial::_sSceneDatabase* quad = mkscenedb::makeQuadLit();
  quad->setName("kit_demo_quad");
  quad->setFullName("kit_demo_quad");
  pack.entries.push_back({mkscenedb::databaseFile(quad, "zfo"), kVirtualQuad});
  quad->unlink();

  pelu::AnimDatabase* spin = peluwriter::build(mkanimation::quadLitSpin(false));
  pack.entries.push_back({peluwriter::streamOf(spin), kVirtualSpin});
  if (spin != nullptr) spin->unlink();

  velkwriter::TextTable text;
  text.name = "kit_demo";
  text.texts = {{0, "Vantor"}, {1, "2D kit"}};
  text.defaults.resize(4);
  for (int type = 0; type < 4; ++type) {
    text.defaults[type].id = static_cast<uint32_t>(type);
    text.defaults[type].type = type;
  }
  text.defaults[0].i = -7;
  text.defaults[1].u = 7;
  text.defaults[2].f = 0.5f;
  text.defaults[3].s = "kit";
  pack.entries.push_back({velkwriter::textTableStream(text), kVirtualText});

  velkwriter::CameraResource camera;
  camera.cameraId = kDemoCameraId;
  camera.position[2] = 100.0f;
  camera.upVector[1] = 1.0f;
  camera.perspective = false;
  camera.width = 1360;
  camera.height = 768;
  camera.aspect = 1360.0f / 768.0f;
  camera.nearClip = 1.0f;
  camera.farClip = 1000.0f;
  pack.entries.push_back({velkwriter::cameraResourceStream(camera, "kit_demo_camera"), kVirtualCamera});
  return pack;
}

velkwriter::Bytes kitDemoPack() { return kitDemoPackWriter().write().bytes; }

velkwriter::VldaWriter kitDemoTrunkWriter() {
  using velkwriter::moduleOf;
  velkwriter::Branch branch;
  branch.branchFlags = 1;  // created at the trunk's start
  branch.endTime = -1.0f;
  // A square centred on its leaf's origin, so that the leaf turns and grows it in place.
  auto square = [](float size, float count, std::vector<velkwriter::Mom> moms) {
    velkwriter::LeafControl leaf;
    leaf.resourceType = 8;
    leaf.lifeMin = -1.0f;
    leaf.lifeMax = -1.0f;
    leaf.makeMin = count;
    leaf.makeMax = -1.0f;
    leaf.quadLeft = -size / 2;
    leaf.quadRight = size / 2;
    leaf.quadBottom = -size / 2;
    leaf.quadTop = size / 2;
    leaf.resources = {velkwriter::ResourceRef{0}};
    velkwriter::MomList list;
    list.moms = std::move(moms);
    leaf.momLists = {list};
    return leaf;
  };
  auto at = [](float x) {
    velkwriter::Location spot;
    spot.translation = {x, 0.0f, 0.0f};
    return moduleOf(62, velkwriter::placeSelectLocationBlock({spot}, 0));
  };

  // Left: swings between -30 and 30 degrees about z, its colour pulsing from white to the
  // tint and back (multiplied into the leaf colour), and tells the game every 60 frames.
  velkwriter::Sine swing;
  swing.period = kSwingPeriod;
  swing.first = {0.0f, 0.0f, kSwingDegrees};
  swing.second = {0.0f, 0.0f, -kSwingDegrees};
  const velkwriter::Colour white = {1.0f, 1.0f, 1.0f, 1.0f};
  const velkwriter::Colour tint = {kSheetTint[0], kSheetTint[1], kSheetTint[2], 1.0f};
  velkwriter::TimedNotice notice;
  notice.time = kNoticeFrames;
  notice.a = 1.0f;
  branch.leafControls.push_back(square(
      kQuadSize, 1,
      {at(kQuadX[0]), moduleOf(26, velkwriter::rotateSinBlock(swing, 0)),
       moduleOf(201, velkwriter::colorSinBlock(kTintPeriod, white, tint, 90.0f, 0, 0, 0)),
       moduleOf(606, velkwriter::noticeByFrameBlock(-1, {notice}))}));

  // Middle: pulses between 0.75 and 1.25 of its size and flips through the sheet's four cells,
  // a sine sender swaying the cell to and fro along u.
  velkwriter::Sine pulse;
  pulse.period = kPulsePeriod;
  pulse.first = {kPulseLow, kPulseLow, 1.0f};
  pulse.second = {kPulseHigh, kPulseHigh, 1.0f};
  velkwriter::Sheet cells;
  cells.framesPer = kCellFrames;
  cells.columns = 2;
  cells.lastCell = 3;
  cells.loop = 1;
  branch.leafControls.push_back(
      square(kQuadSize, 1,
             {at(kQuadX[1]), moduleOf(46, velkwriter::scaleSinBlock(pulse, 0)),
              moduleOf(254, velkwriter::texturePatternEasyBlock(cells)),
              moduleOf(703, velkwriter::sendSinBlock({0}, kSwayPeriod, -kSwayU, kSwayU, 0.0f, 0)),
              moduleOf(303, velkwriter::uvSetBlock(0, 0))}));

  // Right: rises by 100 and falls back, 60 frames each way.
  velkwriter::TranslateGoal up;
  up.value = {0.0f, kRise, 0.0f};
  up.duration = kRiseFrames;
  up.keepOn = 1;
  velkwriter::TranslateGoal down = up;
  down.value = {0.0f, 0.0f, 0.0f};
  // It scrolls its texture along u.
  branch.leafControls.push_back(
      square(kQuadSize, 1,
             {at(kQuadX[2]), moduleOf(8, velkwriter::translateGoalBlock({up, down}, 0)),
              moduleOf(301, velkwriter::uvScrollNormalBlock(kScrollU, 0.0f, 0, 0))}));

  // A ring of small squares around the middle, made at once: each one turned by the same
  // running angle, then placed on its ray of a full-turn fan; they fade in as they appear.
  velkwriter::ValueGoal one;
  one.value = 1.0f;
  velkwriter::ValueGoal clear;
  clear.keepOn = 1;
  velkwriter::ValueGoal opaque = one;
  opaque.duration = kFadeFrames;
  branch.leafControls.push_back(square(kRingSquare, kRingCount,
                                       {moduleOf(21, velkwriter::rotateAddBlock({0.0f, 0.0f, kRingDegreesPerFrame}, 0)),
                                        moduleOf(60, velkwriter::placeFanBlock(2, 0, 0, kRingRadius, true)),
                                        moduleOf(204, velkwriter::colorGoalBlock({{one}, {one}, {one}, {clear, opaque}},
                                                                                 0, 0, 0))}));

  velkwriter::Trunk trunk;
  trunk.endTime = -1.0f;
  trunk.branches.push_back(branch);
  velkwriter::VldaWriter writer;
  writer.trunks.push_back(trunk);
  return writer;
}

velkwriter::Bytes kitDemoTrunk() { return kitDemoTrunkWriter().write().bytes; }

bool writeKitDemo(const std::string& dataDir) {
  const std::filesystem::path dir = std::filesystem::path(dataDir) / "TEST" / "VELOSTRA";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const bool pack = writeDataFile(dir / "kit_demo.velx", kitDemoPack());
  const bool trunk = writeDataFile(dir / "kit_demo.velq", kitDemoTrunk());
  return pack && trunk;
}

}  // namespace mkvelostra
