#include "tools/mkvelostra/VostScreens.h"

#include <filesystem>

#include "engine/database/common/zirn_Scene_database.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/BattleScreens.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/LeafPlace.h"
#include "tools/mkvelostra/RaceScreens.h"
#include "tools/mkvelostra/ResultScreens.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/mkvelostra/VostAttractScreens.h"
#include "tools/mkvelostra/CarSelectScreens.h"
#include "tools/velkwriter/VelmEmitterBlocks.h"
#include "tools/mkvelostra/VostEntryScreens.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

using namespace velkwriter;

namespace {

// The panel sheet's cells the car effects show.
constexpr int32_t kFlameCoreCell = 24;
constexpr int32_t kFlameGlowCell = 14;
constexpr int32_t kAuraCell = 24;

constexpr uint32_t kLeafKindQuad = 8;
constexpr uint32_t kLeafKindCamera = 5;
constexpr int32_t kFadeInList = 0;
constexpr int32_t kFadeOutList = 9;
constexpr float kCommonFadeFrames = 10.0f;
constexpr float kGlobalFadeFrames = 60.0f;
constexpr int32_t kGlobalFadeKey = 1;
constexpr uint32_t kAuraParticleId = 2001;  // the custom particle emitter

LeafControl cameraLeaf() {
  LeafControl l;
  l.leafControlId = -1;
  l.resourceType = kLeafKindCamera;
  l.resources = {ResourceRef{kScreenSlotCamera}};
  l.momLists = {MomList{}};
  return l;
}

LeafControl quadLeaf(const ScreenLeaf& s) {
  LeafControl l;
  l.leafControlId = s.leafControlId;
  l.resourceType = s.kind;
  if (s.kind != kLeafKindQuad || !s.quadDrawn) l.leafFlags = 0x2;
  l.inheritRotation = 1;
  l.quadLeft = s.x - s.width / 2;
  l.quadRight = s.x + s.width / 2;
  l.quadBottom = s.y - s.height / 2;
  l.quadTop = s.y + s.height / 2;
  ResourceRef ref{s.kind == kLeafKindQuad ? s.slot : s.textSlot};
  if (s.pattern != 0) {
    ref.hasPattern = true;
    ref.defaultPattern = s.pattern;
  }
  l.resources = {ref};
  for (int32_t slot : s.moreSlots) l.resources.push_back(ResourceRef{slot});
  l.momLists = s.lists.empty() ? std::vector<MomList>{MomList{}} : s.lists;
  return l;
}

}  // namespace

Block fadeSoftBlock(uint32_t direction, float inFrames, float outFrames, bool restart) {
  // The screens' common fade: no delay, no curve, both transforms off with their scales at 1.
  FadeSoftParam p;
  p.direction = direction;
  p.inDuration = inFrames;
  p.outDuration = outFrames;
  p.inScale0 = p.outScale0 = Vec3{1.0f, 1.0f, 1.0f};
  p.restart = restart ? 1 : 0;
  return velkwriter::fadeSoftBlock(p);
}

MomList screenList(int32_t listId, std::vector<Mom> chain) {
  MomList list;
  list.momListId = listId;
  list.moms = std::move(chain);
  return list;
}

MomList fadeInList(std::vector<Mom> chain) {
  chain.insert(chain.begin(), vostMom(kFadeSoftId, fadeSoftBlock(0, kCommonFadeFrames, kCommonFadeFrames, false)));
  return screenList(kFadeInList, std::move(chain));
}

MomList fadeOutList(std::vector<Mom> chain) {
  chain.insert(chain.begin(), vostMom(kFadeSoftId, fadeSoftBlock(1, kCommonFadeFrames, kCommonFadeFrames, false)));
  return screenList(kFadeOutList, std::move(chain));
}

ScreenLeaf captionOver(const ScreenLeaf& panel, const std::string& words, float x, float y, uint32_t size,
                       int32_t sortGroup, int32_t align) {
  FitTextParam p;
  p.staticText = sharedTextEntry(words);
  p.align = align;
  p.sortGroup = sortGroup;
  p.width = size;
  p.outline = 1;
  const Mom text = vostMom(2062, fitDraw2Block(p));
  ScreenLeaf leaf;
  leaf.leafControlId = panel.leafControlId;
  leaf.kind = 4;
  leaf.x = x;
  leaf.y = y;
  leaf.width = static_cast<float>(size) * 16.0f;
  leaf.height = static_cast<float>(size) * 2.0f;
  leaf.quadDrawn = false;
  for (const MomList& list : panel.lists) {
    std::vector<Mom> chain;
    for (const Mom& m : list.moms) {
      if (m.momId != kFadeSoftId) continue;
      // The fade without the panel's key: the screen's keys find the panel's own modules.
      chain.push_back(m);
      chain.back().controlId = -1;
    }
    chain.push_back(text);
    leaf.lists.push_back(screenList(list.momListId, std::move(chain)));
  }
  if (leaf.lists.empty()) leaf.lists.push_back(screenList(0, {text}));
  placeAtCentre(leaf);
  return leaf;
}

ScreenLeaf captionLeaf(int32_t leafControlId, const std::string& words, float x, float y, uint32_t size,
                       int32_t sortGroup, int32_t align) {
  ScreenLeaf own;
  own.leafControlId = leafControlId;
  own.lists = {screenList(0, {})};
  return captionOver(own, words, x, y, size, sortGroup, align);
}

VlrsWriter screenPackWriter() {
  VlrsWriter pack;
  _sSerial::_sSceneDatabase* panel = makeVelmCells();
  pack.entries.push_back({mkscenedb::databaseFile(panel, "zfo"), kScreenVirtualPanel});
  panel->unlink();
  _sSerial::_sSceneDatabase* black = makeVelmSolid("vost_black", 0xFF000000u);
  pack.entries.push_back({mkscenedb::databaseFile(black, "zfo"), kScreenVirtualBlack});
  black->unlink();
  CameraResource camera;
  camera.cameraId = kScreenCameraId;
  camera.position[2] = 100.0f;
  camera.upVector[1] = 1.0f;
  camera.perspective = false;
  camera.width = static_cast<uint32_t>(kScreenWidth);
  camera.height = static_cast<uint32_t>(kScreenHeight);
  camera.aspect = kScreenWidth / kScreenHeight;
  camera.nearClip = 1.0f;
  camera.farClip = 1000.0f;
  pack.entries.push_back({cameraResourceStream(camera, "vost_camera"), kScreenVirtualCamera});
  pack.entries.push_back({textTableStream(vostWidgetTextTable()), kScreenVirtualText});
  return pack;
}

Bytes screenPack() { return screenPackWriter().write().bytes; }

VldaWriter screenTrunkWriter(const ScreenTable& table) {
  VldaWriter writer;
  for (const ScreenTrunk& t : table.trunks) {
    Trunk trunk;
    trunk.endTime = -1.0f;
    for (const ScreenBranch& b : t.branches) {
      Branch branch;
      branch.branchFlags = 1;  // created at the trunk's start
      branch.branchId = b.branchId;
      branch.sortGroup = b.sortGroup;
      branch.endTime = -1.0f;
      branch.leafControls.push_back(cameraLeaf());
      for (const ScreenLeaf& leaf : b.leaves) branch.leafControls.push_back(quadLeaf(leaf));
      trunk.branches.push_back(branch);
    }
    writer.trunks.push_back(trunk);
  }
  return writer;
}

std::vector<ScreenTable> vostScreenTables() {
  std::vector<ScreenTable> tables;

  // The standing init resource: one empty branch.
  tables.push_back({"INI", "init_velostra_okd", {ScreenTrunk{{ScreenBranch{}}}}});

  // The global fade: a full-screen black quad whose fade module (key 1) the layer drives:
  // direction 0 covers, 1 uncovers, 60 frames each way, restarted on every change.
  {
    ScreenLeaf black;
    black.width = kScreenWidth;
    black.height = kScreenHeight;
    black.slot = kScreenSlotBlack;
    black.lists = {screenList(
        0, {vostMom(kFadeSoftId, fadeSoftBlock(0, kGlobalFadeFrames, kGlobalFadeFrames, true), kGlobalFadeKey)})};
    tables.push_back({"INI", "Common_global_fade_m", {ScreenTrunk{{ScreenBranch{0, {black}}}}}});
  }

  // The loading items: trunk 0 the items (cells 0 to 2 in a row), trunk 1 one item whose leaf
  // control 0 has lists 0 to 2 (cells 0 to 2), switched by the race's flags. They stand in the
  // lower right corner, under the hint panel's band (its foot at y -294).
  {
    constexpr float kItemsY = -336.0f;
    ScreenBranch items;
    for (int32_t i = 0; i < 3; ++i) {
      ScreenLeaf leaf;
      leaf.leafControlId = i;
      leaf.x = 540.0f + 52.0f * static_cast<float>(i);
      leaf.y = kItemsY;
      leaf.pattern = 0;
      leaf.lists = {fadeInList(), fadeOutList()};
      showPanelCells(leaf, i);
      items.leaves.push_back(leaf);
    }
    ScreenBranch switched;
    ScreenLeaf leaf;
    leaf.x = 600.0f;
    leaf.y = kItemsY;
    for (int32_t k = 0; k < 3; ++k) {
      leaf.lists.push_back(screenList(k, {vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f + 10.0f * static_cast<float>(k),
                                                                              kCommonFadeFrames, false))}));
    }
    showPanelCells(leaf, 0);
    switched.leaves.push_back(leaf);
    // The tree has no loading pictures: the items say what the screen is doing, over any
    // picture and the event panels (which stand left of it).
    {
      FitTextParam p;
      p.staticText = 0;
      p.align = 7;  // the right end of the text's middle on the leaf (3 x column 2 + row 1)
      p.sortGroup = kScreenTopSortGroup;
      p.width = 28;
      p.outline = 1;
      ScreenLeaf words;
      words.leafControlId = 10;
      words.kind = 4;
      words.textSlot = 4;  // the items' own text table, after the shared slots
      words.x = kLoadingTextRight;
      words.y = kLoadingTextY;
      words.width = 240.0f;
      words.height = 40.0f;
      words.quadDrawn = false;
      words.lists = {screenList(0, {vostMom(2062, fitDraw2Block(p))})};
      placeAtCentre(words);
      items.leaves.push_back(words);
    }
    TextTable words;
    words.name = "loading_text";
    words.texts.emplace_back(0, kLoadingText);
    tables.push_back({"JP", "RAC005_loading_items_m_R8", {ScreenTrunk{{items}}, ScreenTrunk{{switched}}},
                      {VlrsEntry{textTableStream(words), 5}}});
  }
  // The car effects placed in the 3D scene (EFX): the after-fire's flame, branch 0 the core and
  // branch 1 the glow its start shows, in the sheet's yellow and orange; the aura, one leaf whose
  // custom particle module (key 1) takes the aura's colour ranges, on the aura's cell.
  {
    ScreenLeaf core;
    core.width = 6.0f;
    core.height = 10.0f;
    core.lists = {screenList(0, {})};
    ScreenLeaf glow = core;
    glow.width = glow.height = 14.0f;
    showPanelCells(core, kFlameCoreCell);
    showPanelCells(glow, kFlameGlowCell);
    tables.push_back({"EFX", "eff_car_afterfire_m", {ScreenTrunk{{ScreenBranch{0, {core}}, ScreenBranch{1, {glow}}}}}});
    CustomParticleParam aura;
    aura.pool = 32;
    aura.countMin = 1, aura.countMax = 2;
    aura.shape = 1;
    aura.radius = 12.0f;
    aura.life = 20.0f;
    aura.velocity[1][0] = 0.1f, aura.velocity[1][1] = 0.3f;
    ScreenLeaf cloud;
    cloud.width = cloud.height = 4.0f;
    cloud.lists = {screenList(0, {vostMom(kAuraParticleId, customParticleBlock(aura), 1)})};
    showPanelCells(cloud, kAuraCell);
    tables.push_back({"EFX", "car_aura_3D_m", {ScreenTrunk{{ScreenBranch{0, {cloud}}}}}});
  }
  // The in-race display's resources (RaceScreens.h).
  for (ScreenTable& t : raceScreenTables()) tables.push_back(std::move(t));
  for (ScreenTable& t : vostEntryScreenTables()) tables.push_back(std::move(t));
  for (ScreenTable& t : vostWidgetTables()) tables.push_back(std::move(t));
  for (ScreenTable& t : resultScreenTables()) tables.push_back(std::move(t));
  for (ScreenTable& t : battleScreenTables()) tables.push_back(std::move(t));
  appendAttractScreens(tables);
  appendCarSelectScreens(tables);
  return tables;
}

std::string screenFileStem(const ScreenTable& table, const std::string& language) {
  if (table.folder != "JP") return "VELOSTRA/" + table.folder + "/" + table.name;
  return language == "CH" ? "VELOSTRA/CH/C_" + table.name : "VELOSTRA/JP/" + table.name;
}

bool writeVostScreens(const std::string& dataDir) {
  const Bytes sharedPack = screenPack();
  bool ok = writeVostPictures(dataDir);
  for (const ScreenTable& table : vostScreenTables()) {
    const Bytes trunk = screenTrunkWriter(table).write().bytes;
    // A resource with slots of its own gets its own pack (ResultScreens.h); a table's extra
    // entries join the shared ones in a pack of its own.
    const std::vector<VlrsEntry> own = resultOwnSlots(table.name);
    Bytes pack = sharedPack;
    if (!own.empty()) {
      pack = resultPack(own);
    } else if (!table.extraPack.empty()) {
      VlrsWriter writer = screenPackWriter();
      for (VlrsEntry& e : writer.entries) e.virtualId += table.sharedIdShift;
      for (const VlrsEntry& e : table.extraPack) writer.entries.push_back(e);
      pack = writer.write().bytes;
    }
    if (Bytes start = startPresentationPack(table.name, dataDir); !start.empty()) pack = std::move(start);
    const std::vector<std::string> languages =
        table.folder == "JP" ? std::vector<std::string>{"JP", "CH"} : std::vector<std::string>{""};
    for (const std::string& language : languages) {
      const std::filesystem::path stem = std::filesystem::path(dataDir) / screenFileStem(table, language);
      std::error_code ec;
      std::filesystem::create_directories(stem.parent_path(), ec);
      ok = writeDataFile(stem.string() + ".velx", pack) && ok;
      ok = writeDataFile(stem.string() + ".velq", trunk) && ok;
    }
  }
  ok = writeRacePictures(dataDir) && ok;
  ok = writeEntryPictures(dataDir) && ok;
  ok = writeAttractPictures(dataDir) && ok;
  ok = writeGarageModels(dataDir) && ok;
  ok = writeBattlePictures(dataDir) && ok;
  return writeResultPictures(dataDir) && ok;
}

}  // namespace mkvelostra
