// What the material and particle modules' Mesa cases share: a 128 x 128 window on the tests'
// Xvfb with a grey background, an orthographic camera looking down -Z from (0, 0, 500), the
// kit bound with the game's modules and the recording global space, one trunk of leaves on a
// pack, and the pixel at a design point (one design unit is one pixel).
// gtest and the kit's Mesa fixture before Xlib, whose macros (None, Bool) collide with their names.
#pragma once

#include <gtest/gtest.h>

#include "kit2d/tests/KitMesaSupport.h"

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "engine/system/System.h"
#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_trunk.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace velmmesa_test {

using mesa_test::readPixel;
using mesa_test::Rgba;
using namespace velkwriter;

constexpr int kSize = 128;
const Rgba kGrey = {0x80, 0x80, 0x80, 0xFF};

inline Rgba at(float x, float y) { return readPixel(kSize / 2 + static_cast<int>(x), kSize / 2 + static_cast<int>(y)); }
inline bool isGrey(const Rgba& p) { return p.r == kGrey.r && p.g == kGrey.g && p.b == kGrey.b; }

// A leaf of the slot placed at (x, y) running the modules.
inline LeafControl leafAt(int32_t slot, float x, float y, std::vector<Mom> moms) {
  LeafControl leaf;
  leaf.leafFlags = 0x2;
  leaf.resourceType = 8;
  leaf.inheritRotation = 1;
  leaf.quadLeft = leaf.quadBottom = -16.0f;
  leaf.quadRight = leaf.quadTop = 16.0f;
  leaf.resources = {ResourceRef{slot}};
  TranslateNormal2Param place;
  place.move = {x, y, 0.0f};
  place.type = 2;
  moms.insert(moms.begin(), vostMom(2078, translateNormal2Block(place)));
  MomList list;
  list.moms = std::move(moms);
  leaf.momLists = {list};
  return leaf;
}

class VelmPackOnMesa : public kitmesa_test::KitMesaFramework {
protected:
  VelmPackOnMesa(const char* title, Bytes (*pack)())
      : KitMesaFramework({kSize, kSize, title, 1u << 18, 1024, kGrey}), makePack_(pack) {}
  void SetUpOnWindow() override {
    // Orthographic, the eye far enough that a quad turned toward it stays square.
    ortho();
    camera_.vPosition = {0, 0, 500};
    camera_.setLookAt();
    camera_.setOrtho(-kSize / 2.0f, kSize / 2.0f, -kSize / 2.0f, kSize / 2.0f, 1.0f, 1000.0f);
    bindKit(1, 4096, 1);
    iVostGlobalSpace::install(&space_);
    ASSERT_EQ(vostAttachModules(&server_), kVostModuleRows);
  }
  void TearDown() override {
    trunk_.reset();
    inst_.reset();
    delete kit_;
    kit_ = nullptr;
    ZuvoVelostraSystem::_pInstance = nullptr;
    EXPECT_EQ(space_.drawObjects, 0);
    iVostGlobalSpace::install(nullptr);
    KitMesaFramework::TearDown();
  }
  void start(std::vector<LeafControl> leaves) {
    Branch b;
    b.branchFlags = 1;
    b.leafControls = std::move(leaves);
    Trunk t;
    t.branches = {b};
    VldaWriter w;
    w.trunks = {t};
    image_ = w.write().bytes;
    pack_ = makePack_();
    attach(inst_, image_, pack_);
    trunk_ = std::make_unique<VelkTrunk>(1.0f);
    ASSERT_EQ(trunk_->Start(inst_.get(), 0, nullptr, &server_, nullptr), 1);
  }
  void frame() {
    trunkFrame();
    ++_sSystem::ulCount;
  }

  vosttest::RecordingGlobalSpace space_;
  VelkMomServer server_;
  Bytes (*makePack_)();
};

}  // namespace velmmesa_test
