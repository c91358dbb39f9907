// What the list, copy and layer modules' tests share: the draw modules' fixture over the data
// tree's layer pack (the 256 x 64 sheet of numbered 32 x 32 cells, the four solids) with a
// third database of sixteen textures ("velm_many", 4 x 4 but the last, 256 x 256), leaves of the sheet, and the extent
// of a queued quad.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "kit2d/render/xol_object3d.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/VelmDrawLayer.h"

namespace velmlayer_test {

using namespace velmdraw_test;

constexpr int32_t kSheet = 0;
constexpr int32_t kSolids = 1;
constexpr int32_t kMany = 2;

// A quad leaf of the sheet (its 32 x 32 rectangle about the origin) with the three databases
// as its resource list, running the modules.
inline LeafControl sheetLeaf(std::vector<Mom> moms) {
  LeafControl l = quadLeaf(std::move(moms), -16.0f, -16.0f, 16.0f, 16.0f, kSheet);
  l.resources = {ResourceRef{kSheet}, ResourceRef{kSolids}, ResourceRef{kMany}};
  return l;
}

// The extent of a packet's vertices.
struct Box {
  float x0, y0, x1, y1;
};
inline Box boxOf(const std::vector<kitrender_test::Vertex>& v) {
  Box b{v[0].x, v[0].y, v[0].x, v[0].y};
  for (const kitrender_test::Vertex& p : v) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

class VelmLayerFramework : public VelmDrawFramework {
protected:
  void SetUp() override {
    VelmDrawFramework::SetUp();
    VlrsWriter pack = mkvelostra::velmLayerPackWriter();
    _sSerial::_sSceneDatabase* many = mkscenedb::makeDatabase("velm_many");
    for (uint32_t i = 0; i < 16; ++i) {
      // The last one 256 x 256, the others 4 x 4.
      const uint32_t size = i == 15 ? 256 : 4;
      const mkscenedb::Bytes dds = ddswriter::bgra8File(
          ddswriter::bgra8(size, size, 1), [i](uint32_t, uint32_t, uint32_t, uint32_t) { return 0xFF000000u | i * 16; });
      const std::string name = "velm_many_" + std::to_string(i);
      mkscenedb::addTexture(many, name.c_str(), mkscenedb::addTextureImage(many, (name + ".dds").c_str(), &dds), size,
                            size, true);
    }
    pack.entries.push_back({mkscenedb::databaseFile(many, "zfo"), 23});
    many->unlink();
    pack_ = pack.write().bytes;
  }

  // The database of a slot of the trunk's instance.
  static _sSerial::_sSceneDatabase* database(VelkTrunk* t, unsigned long slot) {
    return static_cast<XolTexture*>(t->_status.pDataInst->GetResourcePtr(slot))->_pDatabase;
  }
  static _sSerial::_sTexture* texture(VelkTrunk* t, unsigned long slot, int32_t i) {
    return database(t, slot)->getTexture(i);
  }
};

}  // namespace velmlayer_test
