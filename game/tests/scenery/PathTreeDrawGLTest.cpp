// The roadside trees' billboards on the tests' Mesa with the renderer set up whole: the data
// tree's tree database read back from its file, one tree seen straight on, its billboard's
// vertices read back from the batch's vertex buffer, the four packs' buffers filled in turn,
// and a drawn frame showing the billboard's texels where the quad projects, one packet for its
// render state.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "game/scenery/PathTreeObjectEx.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/PathUtil.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/mkscenedb/SceneryDatabases.h"

namespace {

// Records the materials listed with the debugger, and those taken off again.
class MaterialDebugger : public debugger_fake::QuietDebugger {
public:
  void addMaterial(const std::string& group, _sSerial::_sState* material) override { added.emplace_back(group, material); }
  void removeMaterial(_sSerial::_sState* material) override { removed.push_back(material); }
  std::vector<std::pair<std::string, _sSerial::_sState*>> added;
  std::vector<_sSerial::_sState*> removed;
};

class PathTreeBillboardGLTest : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string file = temp_.file("data/TEST/tree.zfo");
    ASSERT_TRUE(mkscenedb::writeTreeDatabase(file));
    db_ = _sSerial::_sSceneDatabase::createFromFile(file.c_str(), 0, 0);
    ASSERT_NE(db_, nullptr);
    // One type-1 tree at the origin facing +z, parameter 5: a billboard from the tables.
    coursewriter::PathVertex v{};
    v[3] = 1.0f;
    v[6] = 1.0f;
    v[7] = 5.0f;
    v[11] = 1.0f;
    const coursewriter::Bytes bytes = coursewriter::vertexPath({v});
    ASSERT_TRUE(path_.loadFromMemory(bytes.data(), bytes.size()));
    renderer_->bEnablePostEffect = false;
    main_ = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
    ASSERT_NE(main_, nullptr);
    // Looking down −z from 20 units out: the camera's right axis is +x.
    camera_.vPosition = {0, 4.5f, 20};
    camera_.vInterest = {0, 4.5f, 0};
    camera_.vDirection = {0, 0, -1};
    camera_.setLookAt();
    camera_.setPerspective(1.0f, static_cast<float>(windowWidth()) / windowHeight(), 0.5f, 100.0f);
    camera_.updateViewFrustum();
    trees_ = std::make_unique<cPathTreeObjectEx>(cRenderer::kSCENE_MANAGER_ID_MAIN);
    trees_->initialize(db_, {&path_}, nullptr, 2248);
    for (int i = 0; i < 10 && !trees_->createPolling(); ++i) {
    }
    ASSERT_TRUE(trees_->bCreated);
    trees_->visibleManager.vPoint = {{0, 0, 20}};
    trees_->visibleManager.mapSortedIndex[0] = {0};
    trees_->wallVisibleManager.vPoint = {{0, 0, 20}};
  }
  void TearDown() override {
    trees_.reset();
    if (db_ != nullptr) db_->destroy();
    RendererFixture::TearDown();
  }
  // One frame with the trees drawn into the main pass; the window read back, row 0 at the bottom.
  std::vector<uint8_t> frame() {
    std::vector<uint8_t> rgba = mainPassFrame([this] {
      trees_->draw(true);
      packets_ = 0;
      for (uint32_t i = 0; i < main_->getPacketNumber(); ++i) {
        if (main_->getPacketList()[i]->ulType == scenePacket::kTYPE_MODEL) ++packets_;
      }
    });
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return rgba;
  }
  const uint8_t* at(const std::vector<uint8_t>& rgba, int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * windowWidth() + x) * 4];
  }
  // The first n vertices of a batch's vertex buffer.
  static std::vector<_sSerial::_sVertexPCT> readBack(const cQuards& q, size_t n) {
    const zirn::glh_helper& h = zirn::g_glh_helper;
    std::vector<_sSerial::_sVertexPCT> back(n);
    h.glBindBuffer(GL_ARRAY_BUFFER, q.resource.pGeometry->vertexBufferObjectID);
    h.glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * 24), back.data());
    h.glBindBuffer(GL_ARRAY_BUFFER, 0);
    return back;
  }

  _sSerial::_sSceneDatabase* db_ = nullptr;
  cPathUtil path_;
  _sSceneManager* main_ = nullptr;
  std::unique_ptr<cPathTreeObjectEx> trees_;
  uint32_t packets_ = 0;
};

TEST_F(PathTreeBillboardGLTest, TheBillboardsVerticesReachTheBatchBuffer) {
  frame();
  const cQuardsPack& pack = trees_->quardsPack[0];
  ASSERT_EQ(pack.mapQuards.size(), 1u);
  const cQuards& q = *pack.mapQuards.begin()->second;
  ASSERT_NE(q.resource.pGeometry->vertexBufferObjectID, 0u);
  const std::vector<_sSerial::_sVertexPCT> v = readBack(q, 4);
  // Box (4, 10, 2) at (0, 5, 0): half the larger horizontal size wide, 0.45 below and 0.35
  // above the centre by the height.
  const float want[4][3] = {{-1, 0.5f, 0}, {-1, 8.5f, 0}, {1, 0.5f, 0}, {1, 8.5f, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i].position.x, want[i][0], 1e-5f) << i;
    EXPECT_NEAR(v[i].position.y, want[i][1], 1e-5f) << i;
    EXPECT_NEAR(v[i].position.z, want[i][2], 1e-5f) << i;
  }
  EXPECT_FLOAT_EQ(v[0].uv0.x, 1.0f / mkscenedb::kTreeBillboardWidth);
  EXPECT_FLOAT_EQ(v[1].uv0.y, 1.0f / mkscenedb::kTreeBillboardHeight);
  EXPECT_EQ(v[0].color, 0xFFFFFFFFu);
}

TEST_F(PathTreeBillboardGLTest, FourDrawsFillTheFourPacksInTurn) {
  for (int d = 0; d < 4; ++d) {
    // Each draw from a little further right: its pack's buffer keeps that draw's quad.
    camera_.vPosition = {static_cast<float>(d), 4.5f, 20};
    camera_.vInterest = {static_cast<float>(d), 4.5f, 0};
    camera_.setLookAt();
    camera_.updateViewFrustum();
    EXPECT_EQ(trees_->ulPackCursor, static_cast<uint32_t>(d));
    frame();
  }
  EXPECT_EQ(trees_->ulPackCursor, 0u);
  for (int d = 0; d < 4; ++d) {
    const cQuards& q = *trees_->quardsPack[d].mapQuards.begin()->second;
    const std::vector<_sSerial::_sVertexPCT> v = readBack(q, 4);
    EXPECT_NEAR(v[0].position.x, -1.0f, 1e-5f) << d;  // the camera only slides: same axis
    EXPECT_EQ(q.vVertex.size(), 4u) << d;
  }
}

TEST_F(PathTreeBillboardGLTest, AFrameShowsTheBillboardWhereItProjects) {
  const std::vector<uint8_t> rgba = frame();
  EXPECT_EQ(packets_, 1u) << "one packet for the billboards' one render state";
  // The quad spans y 0.5 to 8.5 around the eye height 4.5 and x −1 to 1: the window's centre
  // lies on it, a point well outside it does not.
  const uint8_t* centre = at(rgba, windowWidth() / 2, windowHeight() / 2);
  const uint8_t* aside = at(rgba, windowWidth() / 2 + 200, windowHeight() / 2);
  // The texel's green (0x2E8B3A) leads, through the course driver's shading and fog.
  EXPECT_GT(centre[1], centre[0]) << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
  EXPECT_GT(centre[1], centre[2]) << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
  EXPECT_GT(centre[1], 60);
  EXPECT_LT(aside[1] + 40, centre[1]) << "background beside the quad";
  // Without the tree in the table the same frame shows nothing there.
  trees_->visibleManager.mapSortedIndex[0].clear();
  const std::vector<uint8_t> empty = frame();
  EXPECT_EQ(packets_, 0u);
  EXPECT_LT(at(empty, windowWidth() / 2, windowHeight() / 2)[1] + 40, centre[1]);
}

// With a renderer debugger the trees list every cloned material under their label while they
// live, and take them off when they go.
TEST_F(PathTreeBillboardGLTest, TheDebuggerListsTheClonedMaterialsWhileTheTreesLive) {
  MaterialDebugger debugger;
  renderer_->pRendererDebugger = &debugger;
  std::vector<_sSerial::_sState*> listed;
  {
    cPathTreeObjectEx mirror(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR);
    mirror.strName = "course tree (backmirror)";
    mirror.initialize(db_, {&path_}, nullptr, 2148);
    ASSERT_EQ(debugger.added.size(), 2u);  // the leaf and the billboard states, cloned
    for (const auto& entry : debugger.added) {
      EXPECT_EQ(entry.first, "course tree (backmirror) (tree)");
      EXPECT_NE(entry.second, db_->getState(0));
      EXPECT_NE(entry.second, db_->getState(1));
      listed.push_back(entry.second);
    }
    EXPECT_TRUE(debugger.removed.empty());
  }
  EXPECT_EQ(debugger.removed, listed);
  renderer_->pRendererDebugger = nullptr;
}

}  // namespace
