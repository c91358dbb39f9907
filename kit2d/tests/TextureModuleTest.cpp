// The texture animation modules on writer-made trunks whose quad leaves show textures of an
// attached pack (textures of several surfaces each): the timed lists, the zero-duration pass,
// sheet cells, the easy runs through cells and surfaces, and the ranges they refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit2d/momentum/velm_texture_pattern_animation_easy.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/ModuleRecordSupport.h"

namespace {

using namespace module_test;

// A texture database stream of n surfaces.
Bytes sheetStream(const char* name, int surfaces) {
  _sSerial::_sSceneDatabase* db = scenedb_test::database(name);
  for (int i = 0; i < surfaces; ++i) {
    const std::string surface = std::string(name) + std::to_string(i);
    scenedb_test::add(db, scenedb_test::texture(surface.c_str(), "t.dds"));
  }
  Bytes bytes = scenedb_test::image(db);
  db->unlink();
  return bytes;
}

class TextureModule : public RecordingFramework {
protected:
  // A quad leaf over slots 0 (two surfaces) and 1 (two surfaces) running the modules.
  VelkTrunk* quad(std::vector<Mom> moms) {
    velkwriter::VlrsWriter p;
    p.entries = {{sheetStream("sheetA", 2), 1}, {sheetStream("sheetB", 2), 2}};
    const Bytes pack = p.write().bytes;
    return startWith(moduleTrunk({kindLeaf(8, std::move(moms), {0, 1})}), nullptr, &pack);
  }
  void* slot(uint32_t n) const { return instances_.back()->GetResourcePtr(n); }
  struct Shown {
    void* texture;
    int32_t surface;
  };
  static Shown shownAfter(VelkTrunk* t, float step = 1.0f) {
    frame(t, step);
    const _velkLeafStatus& s = leafOf(t)->status;
    return Shown{s.pTexture, s.textureIndex};
  }
  static std::vector<float> rectAfter(VelkTrunk* t, float step = 1.0f) {
    frame(t, step);
    const _velkLeafStatus& s = leafOf(t)->status;
    return {s.uvLeft, s.uvTop, s.uvRight, s.uvBottom};
  }
};

TextureEntry entry(float duration, int32_t texture, int32_t surface = 0) {
  TextureEntry e;
  e.duration = duration;
  e.texture = texture;
  e.surface = surface;
  return e;
}

std::vector<float> cellRect(int k) {
  // A 2 x 2 sheet.
  const float u = static_cast<float>(k % 2) * 0.5f;
  const float v = static_cast<float>(k / 2) * 0.5f;
  return {u, v, u + 0.5f, v + 0.5f};
}

}  // namespace

TEST_F(TextureModule, TimedListsShowTheirEntriesInTurn) {
  VelkTrunk* t = quad({moduleOf(255, textureListBlock({entry(3, 0), entry(2, 1)}, 1))});
  ASSERT_NE(slot(0), nullptr);
  const int want[] = {0, 0, 0, 1, 1, 0, 0};
  for (int w : want) {
    const Shown s = shownAfter(t);
    EXPECT_EQ(s.texture, slot(static_cast<uint32_t>(w)));
    EXPECT_EQ(s.surface, 0);
  }
  // A zero entry is passed within one frame.
  VelkTrunk* zero = quad({moduleOf(255, textureListBlock({entry(3, 0), entry(0, 1)}, 1))});
  for (int i = 0; i < 5; ++i) EXPECT_EQ(shownAfter(zero).texture, slot(0)) << i;
  // Without the loop flag the list finishes on its last entry.
  VelkTrunk* once = quad({moduleOf(250, textureSurfaceBlock({entry(1, 0, 1), entry(1, 1, 1)}, 0, 0))});
  EXPECT_EQ(shownAfter(once).texture, slot(0));
  EXPECT_EQ(shownAfter(once).texture, slot(1));
  EXPECT_EQ(shownAfter(once).surface, 1);
  EXPECT_NE(chainModule(once, 0)->_flags & kVelkFlagEnded, 0u);
}

TEST_F(TextureModule, BadEntriesAndAllZeroListsMakeTheModuleInvalid) {
  const std::vector<Mom> cases[] = {
      {moduleOf(255, textureListBlock({entry(0, 0), entry(0, 1)}, 1))},
      {moduleOf(250, textureSurfaceBlock({entry(2, 0, 2)}, 1, 0))},  // surface 2 of 2
      {moduleOf(250, textureSurfaceBlock({entry(2, 5, 0)}, 1, 0))},  // texture 5 of 2
      {moduleOf(250, textureSurfaceBlock({entry(2, 0, -1)}, 1, 0))},
      {moduleOf(255, textureListBlock({}, 1))},
  };
  for (const auto& moms : cases) {
    VelkTrunk* t = quad(moms);
    frame(t);
    EXPECT_TRUE(VelmInert(*chainModule(t, 0)));
  }
}

TEST_F(TextureModule, PatternEntriesShowTheirCell) {
  TextureEntry e = entry(4, 1, 1);
  e.columns = 4;
  e.rows = 0;
  e.cell = 5;
  VelkTrunk* t = quad({moduleOf(251, texturePatternBlock({e}, 1, 1))});
  EXPECT_EQ(rectAfter(t), (std::vector<float>{0.25f, 0.25f, 0.5f, 0.5f}));
  EXPECT_EQ(leafOf(t)->status.pTexture, slot(1));
  EXPECT_EQ(leafOf(t)->status.textureIndex, 1);
  // A sheet without columns, or with negative rows, is refused instead of divided by.
  for (int32_t columns : {0, -2}) {
    e.columns = columns;
    VelkTrunk* bad = quad({moduleOf(251, texturePatternBlock({e}, 1, 1))});
    EXPECT_EQ(rectAfter(bad), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_TRUE(VelmInert(*chainModule(bad, 0)));
  }
  e.columns = 2;
  e.rows = -1;
  VelkTrunk* rows = quad({moduleOf(251, texturePatternBlock({e}, 1, 0))});
  frame(rows);
  EXPECT_TRUE(VelmInert(*chainModule(rows, 0)));
}

TEST_F(TextureModule, EasySheetsStepThroughTheirCells) {
  Sheet s;
  s.columns = 2;
  s.firstCell = 3;
  s.lastCell = 1;
  s.texture = 0;
  VelkTrunk* wrap = quad({moduleOf(254, texturePatternEasyBlock(s))});
  for (int k : {3, 0, 1}) EXPECT_EQ(rectAfter(wrap), cellRect(k)) << k;
  EXPECT_EQ(rectAfter(wrap), cellRect(1)) << "finished on the last cell";
  EXPECT_NE(chainModule(wrap, 0)->_flags & kVelkFlagEnded, 0u);

  s.loop = 1;
  VelkTrunk* looping = quad({moduleOf(254, texturePatternEasyBlock(s))});
  for (int k : {3, 0, 1, 3, 0}) EXPECT_EQ(rectAfter(looping), cellRect(k)) << k;

  // Backwards through the wrap: 1, 0, 3 then past the last cell.
  s.firstCell = 1;
  s.lastCell = 3;
  s.direction = 1;
  VelkTrunk* down = quad({moduleOf(254, texturePatternEasyBlock(s))});
  for (int k : {1, 0, 3, 1}) EXPECT_EQ(rectAfter(down), cellRect(k)) << k;

  // One big step passes several cells.
  Sheet big;
  big.columns = 2;
  big.lastCell = 3;
  big.loop = 1;
  VelkTrunk* fast = quad({moduleOf(254, texturePatternEasyBlock(big))});
  frame(fast, 2.5f);
  EXPECT_EQ(chainModule<_velmTexturePatternAnimationEasy>(fast, 0)->_cell, 2);
}

TEST_F(TextureModule, EasySheetsRefuseRangesOutsideTheSheet) {
  Sheet s;
  s.columns = 2;
  s.firstCell = 6;
  s.lastCell = 1;
  Sheet noColumns;
  noColumns.columns = 0;
  Sheet badSurface;
  badSurface.columns = 2;
  badSurface.surface = 2;
  Sheet badTexture;
  badTexture.columns = 2;
  badTexture.texture = 2;
  Sheet tiny;
  tiny.columns = 2;
  tiny.framesPer = 0.0f;
  for (const Sheet& bad : {s, noColumns, badSurface, badTexture, tiny}) {
    VelkTrunk* t = quad({moduleOf(254, texturePatternEasyBlock(bad))});
    EXPECT_EQ(rectAfter(t), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_TRUE(VelmInert(*chainModule(t, 0)));
  }
  // A drawn start on a single cell never divides by an empty range.
  Sheet single;
  single.columns = 2;
  single.firstCell = 2;
  single.lastCell = 2;
  single.start = 1;
  VelkTrunk* one = quad({moduleOf(254, texturePatternEasyBlock(single))});
  EXPECT_EQ(rectAfter(one), cellRect(0));
}

TEST_F(TextureModule, EasySurfacesRunThroughEveryTexture) {
  VelkTrunk* t = quad({moduleOf(253, textureSurfaceEasyBlock(1, 0, 0, 1, 1, 1, 0))});
  const int want[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 0}};
  for (const auto& w : want) {
    const Shown s = shownAfter(t);
    EXPECT_EQ(s.texture, slot(static_cast<uint32_t>(w[0])));
    EXPECT_EQ(s.surface, w[1]);
  }
  // The same texture with the last surface below the first is refused; so is a first texture
  // past the last, or one past the leaf's list.
  for (const Block& bad : {textureSurfaceEasyBlock(1, 0, 1, 0, 0, 1, 0), textureSurfaceEasyBlock(1, 1, 0, 0, 0, 1, 0),
                           textureSurfaceEasyBlock(1, 0, 0, 2, 0, 1, 0), textureSurfaceEasyBlock(1, 0, 2, 1, 0, 1, 0)}) {
    VelkTrunk* r = quad({moduleOf(253, bad)});
    frame(r);
    EXPECT_TRUE(VelmInert(*chainModule(r, 0)));
  }
  // A drawn start with a last surface of 0 on the last texture draws no remainder by 0.
  VelkTrunk* drawn = quad({moduleOf(253, textureSurfaceEasyBlock(1, 1, 0, 1, 0, 1, 1))});
  EXPECT_EQ(shownAfter(drawn).surface, 0);
}
