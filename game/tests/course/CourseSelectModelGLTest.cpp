// The course-select models on the tests' Mesa: a slot loads its model and its camera path
// through one storage; opacity changes reach only the transparent materials outside the
// "_lake_" ones, a negative factor gives 0 and a large one 255; the scroll of the "scroll"
// materials is mirrored on a change of direction only; a camera file without a camera path
// fails the load; the two-slot switch keeps the shown course until the next has loaded; the
// scene's camera glides out along the path and back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "engine/database/zirn_state.h"
#include "files/FileManager.h"
#include "game/camera/LibRepCam.h"
#include "game/course/CourseSelectModel.h"
#include "game/renderer/Renderer.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "tools/mkscenedb/CourseModelDatabases.h"
#include "tools/repcamwriter/RepCamWriter.h"

namespace {

void writeBytes(const std::string& path, const repcamwriter::Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A slot switch whose courses are files of the test: index 1 and 2 valid, 3 a bad camera file.
class FileCourseSelectModel : public cCourseSelectModel {
public:
  std::map<uint32_t, std::pair<std::string, std::string>> files;
  int started = 0;

protected:
  bool startLoading(cCourseSelectModelObj* slot, uint32_t id) override {
    ++started;
    const auto it = files.find(id & 0xFFu);
    return it != files.end() && slot->initialize(it->second.first.c_str(), it->second.second.c_str());
  }
};

class CourseSelectModelOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    model_ = temp_.file("select.zfo");
    ASSERT_TRUE(mkscenedb::writeSelectModel(model_));
    // A path of one track: from (0, 5, 10) at its start to (10, 5, 0) at its end, looking at
    // the origin, up point straight above the eye.
    auto* set = static_cast<LibRepCam::cExecutor*>(LibRepCam::cExecutor::getClassObject()->_create());
    set->_vpCamera.setArraySize(1);
    LibRepCam::cCam* track = repcamwriter::makeTrack(
        "select", 0.0f, 1.0f, 0,
        {{0.0f, {0, 5, 10}, {0, 0, 0}, {0, 6, 10}, 0.6f, 0.0f, 0.5f}, {1.0f, {10, 5, 0}, {0, 0, 0}, {10, 6, 0}, 0.6f, 0.0f, 0.5f}});
    set->_vpCamera.set(0, track);
    track->unlink();
    set->_fVelocity = 0.001f;
    camera_ = temp_.file("select_cam.kbo");
    writeBytes(camera_, repcamwriter::setBytes(set));
    // A camera file holding a track alone, not a camera path.
    badCamera_ = temp_.file("bad_cam.kbo");
    auto* lone = repcamwriter::makeTrack("lone", 0.0f, 1.0f, 0, {{0.0f, {0, 5, 10}, {0, 0, 0}, {0, 6, 10}, 0.6f, 0.0f, 0.5f}});
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    kormelin::Serializer writer;
    ASSERT_TRUE(writer.serialize(lone, "lone.kbo", "lone", &sink));
    writeBytes(badCamera_, repcamwriter::Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize()));
    lone->unlink();
    set->unlink();
  }
  void TearDown() override {
    services_.stop();
    RendererFixture::TearDown();
  }
  // Polls until the slot is no longer loading; the last poll's result.
  static bool load(cCourseSelectModelObj& slot) {
    bool ok = true;
    renderer_test::pollUntil([&] { return !ok || !slot.isLoading(); }, [&] { ok = slot.pollLoading(); });
    return ok && slot.isInitialized();
  }
  static _sSerial::_sState* copyOf(cCourseSelectModelObj& slot, const char* name) {
    for (auto& entry : slot.getClonedResource()->getMaterialMap()) {
      if (std::strcmp(entry.second->getName(), name) == 0) return entry.second;
    }
    return nullptr;
  }
  static float scrollOf(_sSerial::_sState* state) {
    for (int32_t i = 0; i < state->userParameter._size; ++i) {
      if (std::strcmp(state->userParameter._pData[i].getName(), "zuvoSA_scroll") == 0) {
        return state->userParameter._pData[i].getValue().getColor().y;
      }
    }
    return NAN;
  }

  renderer_test::LoadingServices services_;
  std::string model_, camera_, badCamera_;
};

TEST_F(CourseSelectModelOnMesa, SlotLoadsModelAndPathThenTransparencyAndScroll) {
  cCourseSelectModelObj slot;
  EXPECT_EQ(slot.ulID, cCourseSelectModelObj::kEMPTY_ID);
  EXPECT_FALSE(slot.setEnableFlipUV(true)) << "no model yet";
  ASSERT_TRUE(slot.initialize(model_.c_str(), camera_.c_str()));
  ASSERT_TRUE(load(slot));
  ASSERT_NE(slot.pExecutor, nullptr);
  EXPECT_EQ(slot.pExecutor->_vpCamera._size, 1);

  _sSerial::_sState* road = copyOf(slot, "select_road");
  _sSerial::_sState* lake = copyOf(slot, "select_lake_water");
  _sSerial::_sState* glass = copyOf(slot, "select_glass");
  ASSERT_NE(road, nullptr);
  ASSERT_NE(lake, nullptr);
  ASSERT_NE(glass, nullptr);
  const struct {
    float factor;
    int glass;
  } cases[] = {{0.5f, 64}, {1.0f, 128}, {0.999f, 127}, {3.0f, 255}, {-1.0f, 0}, {-0.001f, 0}, {0.0f, 0}};
  for (const auto& c : cases) {
    slot.setTransparency(c.factor);
    EXPECT_EQ(int(glass->opacity), c.glass) << c.factor;
    EXPECT_EQ(int(lake->opacity), 200) << "a _lake_ material keeps its opacity";
    EXPECT_EQ(int(road->opacity), 255) << "an opaque material keeps its opacity";
  }

  EXPECT_FLOAT_EQ(scrollOf(road), 0.5f);
  EXPECT_TRUE(slot.setEnableFlipUV(true));
  EXPECT_FLOAT_EQ(scrollOf(road), -0.5f);
  EXPECT_TRUE(slot.setEnableFlipUV(true));
  EXPECT_FLOAT_EQ(scrollOf(road), -0.5f) << "the same direction again changes nothing";
  EXPECT_TRUE(slot.setEnableFlipUV(false));
  EXPECT_FLOAT_EQ(scrollOf(road), 0.5f);

  slot.destroy();
  EXPECT_EQ(slot.pExecutor, nullptr);
  EXPECT_EQ(slot.ulID, cCourseSelectModelObj::kEMPTY_ID);
  EXPECT_FALSE(slot.bFlipUV);
}

TEST_F(CourseSelectModelOnMesa, ACameraFileWithoutAPathFailsTheLoad) {
  cCourseSelectModelObj slot;
  ASSERT_TRUE(slot.initialize(model_.c_str(), badCamera_.c_str()));
  EXPECT_FALSE(load(slot));
  EXPECT_EQ(slot.pExecutor, nullptr);
}

TEST_F(CourseSelectModelOnMesa, TwoSlotsSwapWhenTheNextHasLoaded) {
  FileCourseSelectModel select;
  select.files = {{1, {model_, camera_}}, {2, {model_, camera_}}, {3, {model_, badCamera_}}};
  select.initialize();
  select.request(1, kCOURSE_DIRECTION_INDEX_FORWARD);
  EXPECT_EQ(select.getHidden()->ulID, cCourseSelectModel::makeID(1, kCOURSE_DIRECTION_INDEX_FORWARD));
  renderer_test::pollUntil([&] { return !select.getHidden()->isLoading(); }, [&] { select.update(); });
  ASSERT_TRUE(select.getCurrent()->isInitialized());
  EXPECT_EQ(select.getCurrent()->ulID, 0xF0001u);
  EXPECT_TRUE(select.bChanged || select.slCurrent == 1);
  // The shown course in the other direction: mirrored at once, no load.
  const int started = select.started;
  select.request(1, kCOURSE_DIRECTION_INDEX_REVERSE);
  EXPECT_EQ(select.started, started);
  EXPECT_TRUE(select.getCurrent()->bFlipUV);
  EXPECT_EQ(select.getCurrent()->ulID, 0x100F0001u);
  // A second course loads in the hidden slot while the first stays shown; then swaps.
  cCourseSelectModelObj* shown = select.getCurrent();
  select.request(2, kCOURSE_DIRECTION_INDEX_FORWARD);
  EXPECT_EQ(select.getCurrent(), shown);
  renderer_test::pollUntil([&] { return !select.getHidden()->isLoading(); }, [&] { select.update(); });
  EXPECT_EQ(select.getCurrent()->ulID & 0xFFu, 2u);
  EXPECT_FALSE(select.getHidden()->isInitialized());
  // A course whose load fails empties both slots.
  select.request(3, kCOURSE_DIRECTION_INDEX_FORWARD);
  bool changed = false;
  renderer_test::pollUntil([&] { return !select.getHidden()->isLoading(); }, [&] {
    select.update();
    changed = changed || select.bChanged;
  });
  EXPECT_TRUE(changed);
  EXPECT_FALSE(select.pSlot[0]->isInitialized());
  EXPECT_FALSE(select.pSlot[1]->isInitialized());
}

TEST(CourseSelectModel, IdAndPathParameter) {
  EXPECT_EQ(cCourseSelectModel::makeID(0x1234, kCOURSE_DIRECTION_INDEX_FORWARD), 0xF0034u);
  EXPECT_EQ(cCourseSelectModel::makeID(5, kCOURSE_DIRECTION_INDEX_REVERSE), 0x100F0005u);
  EXPECT_FLOAT_EQ(cEasyCourseSelectModel::pathParameter(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(cEasyCourseSelectModel::pathParameter(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(cEasyCourseSelectModel::pathParameter(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(cEasyCourseSelectModel::pathParameter(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(cEasyCourseSelectModel::pathParameter(0.75f), 0.5f);
  EXPECT_NEAR(cEasyCourseSelectModel::pathParameter(0.1f), 0.104f, 1e-5f);
}

TEST_F(CourseSelectModelOnMesa, SceneOwnsTheSubWindowCamera) {
  _sSceneManager* sub = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW);
  ASSERT_NE(sub, nullptr);
  _sCamera* before = sub->getAttachedCamera();
  {
    cEasyCourseSelectModel scene;
    scene.initialize();
    EXPECT_TRUE(renderer_->bCourseSelect);
    ASSERT_NE(scene.pCamera, nullptr);
    EXPECT_EQ(sub->getAttachedCamera(), scene.pCamera);
    EXPECT_EQ(scene.pSavedCamera, before);
    scene.destroy();
    EXPECT_FALSE(renderer_->bCourseSelect);
    EXPECT_EQ(sub->getAttachedCamera(), before);
    scene.initialize();
  }
  EXPECT_EQ(sub->getAttachedCamera(), before) << "the destructor ends the scene";
  EXPECT_FALSE(renderer_->bCourseSelect);
}

}  // namespace
