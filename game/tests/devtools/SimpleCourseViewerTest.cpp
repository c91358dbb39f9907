// The simple course viewer: the test scene's record, the course code, the panels and an owner
// adopting one; and on the tests' Xvfb, with the real renderer and loading services over a
// scratch test scene (a road of its own colour for each time of day and weather under a sky
// box): the test scene loaded from the chosen block with its course body in the course object
// and the base at the scene's place, the course-select scenery, the frame's flag, the night
// light's intensity in the projected shadows' background, the shader configurations' list and
// their file read and written from the panel (with and without the debugger's messages), and
// the scene drawn and read back by pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/course/CourseModel.h"
#include "game/devtools/DevText.h"
#include "game/devtools/SimpleCourseViewer.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/Renderer.h"
#include "game/course/ResourceStorageCrs.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/CourseModelDatabases.h"
#include "tools/mkscenedb/RendererDatabases.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/scenerywriter/SceneryWriter.h"

namespace {

using Viewer = cSimpleCourseViewer;

TEST(SimpleCourseViewer, TheTestSceneRecordNamesItsFilesInFourBlocks) {
  cCourseData record;
  // Block 2 gets a tone file beforehand, so the last check can tell a call that fills in its own
  // slots from one that wipes the record.
  std::snprintf(record.szEnvironment[2][cCourseModel::kFILE_TONE], 128, "kept.peo");
  Viewer::getDefaultCourseData(&record);
  // Block order is twice the time plus the weather, with night and rain counting 1: night in the
  // dry is 2 * 1 + 0 = 2, "ngt_dry".
  const char* dirs[4] = {"day_dry", "day_ran", "ngt_dry", "ngt_ran"};
  const struct {
    cCourseModel::FILE_SLOT slot;
    const char* file;
  } files[] = {{cCourseModel::kFILE_MODEL, "course.zfo"},
               {cCourseModel::kFILE_DETAILED_SKY_MODEL, "sky.zfo"},
               {cCourseModel::kFILE_SPECULAR_MODEL, "carRefCourse.zfo"},
               {cCourseModel::kFILE_SPECULAR_SKY_MODEL, "carRefCourseSky.zfo"},
               {cCourseModel::kFILE_MIRRORED_MODEL, "roadRefCourse.zfo"},
               {cCourseModel::kFILE_MIRRORED_SKY_MODEL, "roadRefCourseSky.zfo"},
               {cCourseModel::kFILE_DIFFUSE_MAP, "diffuse.zfo"},
               {cCourseModel::kFILE_SHADER_CONFIG, "default_shader_config.kbo"}};
  for (int v = 0; v < 4; ++v) {
    for (const auto& f : files) {
      EXPECT_EQ(std::string(record.szEnvironment[v][f.slot]),
                std::string("./data/TEST/VIEWER/COURSE/") + dirs[v] + "/" + f.file);
    }
    EXPECT_EQ(record.szEnvironment[v][cCourseModel::kFILE_MOUNTAIN_MODEL][0], '\0');
  }
  EXPECT_EQ(std::string(record.szEnvironment[2][cCourseModel::kFILE_TONE]), "kept.peo") << "other fields stay";
  // A null record must be accepted; the test passes here just by not crashing.
  Viewer::getDefaultCourseData(nullptr);
}

TEST(SimpleCourseViewer, TheCourseCodePacksIndexTypeTimeWeatherAndDirection) {
  // The low byte is the table index, and the type's low nibble sits at bit 16: index 5 and type
  // 0x13 give 0x00030005, the type's upper digit being dropped.
  EXPECT_EQ(Viewer::courseCode(5, 0x13, kCOURSE_TIME_DAY, kCOURSE_WEATHER_DRY, kCOURSE_DIRECTION_INDEX_FORWARD),
            0x00030005u);
  // Night sets bit 20, rain bit 24 and reverse bit 28, hence 0x11100000 above the index 0xFF.
  EXPECT_EQ(Viewer::courseCode(255, 0, kCOURSE_TIME_NIGHT, kCOURSE_WEATHER_RAIN, kCOURSE_DIRECTION_INDEX_REVERSE),
            0x111000FFu);
  // An index over 255 is cut to its low byte, so 0x1FF becomes 0xFF and does not spill into the
  // type's bits.
  EXPECT_EQ(Viewer::courseCode(0x1FF, 0x12, kCOURSE_TIME_NIGHT, kCOURSE_WEATHER_DRY, kCOURSE_DIRECTION_INDEX_FORWARD),
            0x001200FFu);
}

// Gives the viewer a two-record course table without a renderer. The singleton pointer is borrowed
// from the fixture's own db_, so TearDown clears it before the table goes. viewer_ is declared
// after db_ and is therefore destroyed first.
class SimpleCourseViewerPanels : public ::testing::Test {
protected:
  void SetUp() override {
    db_.slCourseCount = 2;
    db_.pCourses = std::make_unique<cCourseData[]>(2);
    db_.pCourses[0].slNumber = 0;
    std::snprintf(db_.pCourses[0].szName, 32, "Ringwood");
    db_.pCourses[1].slNumber = 1;
    std::snprintf(db_.pCourses[1].szName, 32, "Course select");
    std::snprintf(db_.pCourses[1].szIdentifier, 32, "Selector");
    cCourseDB::_pInstance = &db_;
  }
  void TearDown() override { cCourseDB::_pInstance = nullptr; }
  // Flattens a radio group to "text=value" strings, so one comparison covers texts, values and
  // order. The unsigned parameter is cast to signed first: the test scene's entry then reads -1
  // instead of 4294967295.
  static std::vector<std::string> items(const cRadioButtonUI* r) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < r->getItemNumber(); ++i) {
      cRadioButtonUI::sItem item;
      r->getItem(i, item);
      out.push_back(item.strText + "=" + std::to_string(static_cast<int32_t>(item.ulParam)));
    }
    return out;
  }
  cCourseDB db_;
  Viewer viewer_;
};

TEST_F(SimpleCourseViewerPanels, TheLoadCourseAndDrawPanelsAreBuiltHidden) {
  viewer_.initialize(true);
  ASSERT_NE(viewer_.pLoadCoursePanel, nullptr);
  ASSERT_NE(viewer_.pDrawPanel, nullptr);
  EXPECT_EQ(viewer_.pLoadCoursePanel->getName(), "load course");
  EXPECT_EQ(viewer_.pLoadCoursePanel->getType(), "NullUI");
  EXPECT_FALSE(viewer_.pLoadCoursePanel->isEnableVisible());
  EXPECT_EQ(viewer_.pDrawPanel->getName(), "draw");
  EXPECT_FALSE(viewer_.pDrawPanel->isEnableVisible());
  EXPECT_EQ(items(viewer_.getCourseRadio()), (std::vector<std::string>{"DEFAULT=-1", "Ringwood=0", "Course select=1"}));
  // DEFAULT takes item 0, so the table's record 1 is item 2; an item index is the table index plus
  // one.
  EXPECT_EQ(viewer_.getCourseRadio()->getSelectedItemIndex(), 2u) << "the course-select scenery";
  EXPECT_EQ(viewer_.getCourseRadio()->getName(), "COURSE_RADIO");
  // The controls hold Shift-JIS while the literals here are UTF-8, so the expected labels go
  // through the same conversion as the panel's.
  EXPECT_EQ(items(viewer_.getTimeRadio()),
            (std::vector<std::string>{devtext::forControls("昼") + "=0", devtext::forControls("夜") + "=1"}));
  EXPECT_EQ(viewer_.getWeatherRadio()->getName(), "WEATHER");
  EXPECT_EQ(viewer_.getDirectionRadio()->getPosition().x, 160.0f);
  EXPECT_EQ(viewer_.getLoadCourseButton()->getText(), "load course");
  EXPECT_FALSE(viewer_.getEditShaderConfigCheckBox()->isChecked());
  EXPECT_TRUE(viewer_.getShowCourseCheckBox()->isChecked());
  EXPECT_EQ(viewer_.getShaderConfigList()->getOpenedHeight(), 132.0f);
  EXPECT_EQ(viewer_.getLightIntensitySlider()->getText(), "LIGHT INTENSITY (NIGHT)");
  // The static_cast below checks nothing, so the course label has to stay the panel's first child.
  const iUIControl* courseLabel = viewer_.pLoadCoursePanel->getChild(0);
  EXPECT_EQ(static_cast<const cTextUI*>(courseLabel)->getText(), devtext::forControls("コース"));
  for (int32_t i = 0; i < Viewer::kDRAW_CHECK_BOX_NUMBER; ++i) {
    const cCheckBoxUI* box = viewer_.getDrawCheckBox(static_cast<Viewer::DRAW_CHECK_BOX>(i));
    // ASSERT rather than EXPECT, because the next lines dereference the box.
    ASSERT_NE(box, nullptr) << i;
    EXPECT_TRUE(box->isChecked()) << i;
    EXPECT_EQ(box->getPosition().x, 8.0f);
  }
  EXPECT_EQ(viewer_.getDrawCheckBox(Viewer::kDRAW_SKY)->getText(), "draw sky");
  EXPECT_EQ(viewer_.getDrawCheckBox(Viewer::kDRAW_SKY)->getPosition().y, 204.0f);
  // No course table: only the test scene is offered.
  cCourseDB::_pInstance = nullptr;
  // A second initialize with no destroy between must rebuild the list, not append to it: one item
  // is expected, not four. The getters are called again because the earlier controls may be gone.
  viewer_.initialize(true);
  EXPECT_EQ(items(viewer_.getCourseRadio()), (std::vector<std::string>{"DEFAULT=-1"}));
  // With no course-select record to prefer, the choice falls back to the test scene.
  EXPECT_EQ(viewer_.getCourseRadio()->getSelectedItemIndex(), 0u);
}

// Shows the handover protocol for a panel: the new owner takes the raw pointer and nulls the
// viewer's public member, after which destroy() leaves that panel alone and still releases the one
// not taken.
TEST_F(SimpleCourseViewerPanels, AnAdoptedPanelOutlivesTheViewer) {
  viewer_.initialize(true);
  std::unique_ptr<iUIControl> adopted(viewer_.pLoadCoursePanel);
  // This is what marks the panel as taken. If the pointer stayed set, destroy() would treat the
  // panel as the viewer's and adopted would be left with a dead object.
  viewer_.pLoadCoursePanel = nullptr;
  // Fetched while the viewer still knows its controls; the button belongs to the panel, so the raw
  // pointer stays good as long as adopted does.
  cButtonUI* button = viewer_.getLoadCourseButton();
  viewer_.destroy();
  EXPECT_EQ(viewer_.pDrawPanel, nullptr);
  EXPECT_EQ(viewer_.getDrawCheckBox(Viewer::kDRAW_SKY), nullptr) << "the viewer's own panel went";
  ASSERT_GT(adopted->getChildNumber(), 0u);
  EXPECT_EQ(button->getText(), "load course") << "the owner's panel and its controls live on";
}

// ---- On Mesa ----

constexpr uint32_t kSky = 0xFFC03030u;  // the sky shader shades it its own way
// Opaque magenta: red and blue are both full, so it reads the same whichever of the two comes
// first in the word.
constexpr uint32_t kClear = 0xFFFF00FFu;
// The road of each block: day dry, day rain, night dry, night rain.
constexpr uint32_t kRoad[4] = {0xFF40B040u, 0xFF40B0B0u, 0xFF3050E0u, 0xFFE0E040u};
// Must keep the order of kRoad, since SetUp pairs a directory with its road colour by index.
constexpr const char* kBlock[4] = {"day_dry", "day_ran", "ngt_dry", "ngt_ran"};
// Has to equal the base position the viewer reports for the test scene. The road, the slabs and
// the camera are all placed from it, and a different value would leave the scene away from where
// the viewer puts it.
constexpr _sSerial::_sVector3d kBase = {2122.0f, 1289.7f, 2321.0f};

// A box of one colour drawn "bgV" with a white colour map, so that its vertex colours show.
_sSerial::_sSceneDatabase* whiteMapped(_sSerial::_sSceneDatabase* db) {
  // A failed database is passed on as null instead of being dereferenced here.
  if (db == nullptr) return nullptr;
  const mkscenedb::Bytes dds =
      ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1), [](uint32_t, uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; });
  _sSerial::_sTexture* white =
      mkscenedb::addTexture(db, "white", mkscenedb::addTextureImage(db, "white.dds", &dds), 4, 4, false);
  // The texture array is sized before slot 0 is set, and this is done for every state, so no part
  // of the box is left without the white map.
  for (int32_t i = 0; i < db->getStateNumber(); ++i) {
    db->getState(i)->texture.setArraySize(1);
    db->getState(i)->texture.set(0, white);
  }
  return db;
}

// Writes a complete scratch scene for the four blocks before a test starts, then offers helpers to
// load it, aim the camera and judge pixels. Loading spans several updates, so a test that draws
// calls loadCourse(), then built(), then look(), then picture().
class SimpleCourseViewerOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so without this
    // test the code below would run with no renderer.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    // Turns an offset from the base into a world position: a height of -0.2 becomes about 1289.5.
    const auto at = [&](const _sSerial::_sVector3d& d) {
      return _sSerial::_sVector3d{kBase.x + d.x, kBase.y + d.y, kBase.z + d.z};
    };
    for (int v = 0; v < 4; ++v) {
      const std::string dir = temp_.file(std::string("data/TEST/VIEWER/COURSE/") + kBlock[v]);
      // create_directories returns false for a directory that already exists, so this also
      // requires a fresh scratch directory for each test.
      ASSERT_TRUE(std::filesystem::create_directories(dir));
      // The road is 120 units square and 0.2 thick, with its top exactly at the base height, which
      // the camera height in look() relies on.
      ASSERT_TRUE(mkscenedb::writeDatabase(
          whiteMapped(mkscenedb::makeColourBox("course", kRoad[v], at({-60, -0.2f, -60}), at({60, 0, 60}), "bgV")),
          dir + "/course.zfo"));
      ASSERT_TRUE(mkscenedb::writeDatabase(
          // The sky follows the camera: its box is made round the origin.
          mkscenedb::makeColourBox("sky", kSky, {-1000, -300, -1000}, {1000, 500, 1000}, "bgV"),
          dir + "/sky.zfo"));
      // The reflection models are grey slabs from 0.6 to 0.4 below the base, under the road's
      // underside at -0.2, so they neither touch nor overlap the road.
      for (const char* slab : {"carRefCourse", "carRefCourseSky", "roadRefCourse", "roadRefCourseSky"}) {
        ASSERT_TRUE(mkscenedb::writeDatabase(
            mkscenedb::makeColourBox(slab, 0xFF808080u, at({-20, -0.6f, -20}), at({20, -0.4f, 20}), "bgV"),
            dir + "/" + slab + ".zfo"));
      }
      ASSERT_TRUE(mkscenedb::writeRendererDatabase("diffuse", dir + "/diffuse.zfo"));
      SerialShaderConfig::cShaderConfigBlender* blender = scenerywriter::makeShaderConfig(100.0f);
      const scenerywriter::Bytes bytes = scenerywriter::objectBytes(blender, "kbo");
      // The blender is given up after it has been serialised; bytes is what gets written to the
      // file.
      blender->unlink();
      ASSERT_FALSE(temp_.write(std::string("data/TEST/VIEWER/COURSE/") + kBlock[v] + "/default_shader_config.kbo",
                               bytes)
                       .empty());
    }
    main_ = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
    // Pixels that nothing draws keep this colour, which is how isClear() recognises a hidden road
    // or sky.
    main_->setBackgroundColor(_sSerial::_sColor8{kClear});
  }
  void TearDown() override {
    // The viewer goes first, while the renderer and the loading services it uses are still up.
    // This also runs when SetUp returned early, so destroy() must cope with a viewer that was
    // never initialised.
    viewer_.destroy();
    if (started_) {
      // A debugger is a local of its test and is gone by now, so the renderer must not keep its
      // address through the teardown.
      renderer_->pRendererDebugger = nullptr;  // the test's, not the renderer's
      _sPrimitive::terminateWorkBuffer();
      services_.stop();
    }
    RendererFixture::TearDown();
  }
  // Updates until the viewer's model is built.
  bool built() {
    // The first function is the condition, the second the work done between checks. Loading goes
    // on across updates, so one call to update() would not do. The result has to be asserted:
    // false means the model was never completed.
    return renderer_test::pollUntil(
        [&] {
          const cCourseModel* m = viewer_.getCurrentCourseModel();
          return m != nullptr && m->_bCompleted;
        },
        [&] {
          // One poll stands for one frame: the packet is initialised, the frame count advances,
          // and then the viewer updates.
          _sScene::initializePacket();
          ++_sSystem::ulCount;
          viewer_.update();
        });
  }
  // The main view from behind the base along +z, a little above the road.
  void look() {
    // This ASSERT returns from look() alone; the calling test carries on after it.
    _sCamera* camera = main_->getAttachedCamera();
    ASSERT_NE(camera, nullptr);
    // The camera is 2.5 above the road's top and 10 behind the base. It looks level along +z, so
    // the horizon falls at mid-height, with road below and sky above.
    camera->vPosition = {kBase.x, kBase.y + 2.5f, kBase.z - 10.0f};
    camera->vInterest = {kBase.x, kBase.y + 2.5f, kBase.z + 10.0f};
    camera->vUp = {0.0f, 1.0f, 0.0f};
    camera->vDirection = {0.0f, 0.0f, 1.0f};
    camera->setLookAt();
    // The far distance takes in the whole sky box: its farthest corner from the origin is
    // sqrt(1000² + 1000² + 500²) = 1500 away, half of 3000.
    camera->setPerspective(1.0f, float(windowWidth()) / float(windowHeight()), 0.5f, 3000.0f);
  }
  // update() comes before draw() in the same frame, so a check box changed just before the call
  // already counts in the picture returned.
  std::vector<uint8_t> picture() {
    return mainPassFrame([&] {
      viewer_.update();
      viewer_.draw();
    });
  }
  // Four bytes a pixel, rows from the bottom up: that is why the tests find the road at h / 10 and
  // the sky at 9 * h / 10. In a picture 640 wide, (2, 1) starts at byte (640 + 2) * 4 = 2568. The
  // coordinates are not checked.
  const uint8_t* pixel(const std::vector<uint8_t>& rgba, int x, int y) const {
    return &rgba[(size_t(y) * size_t(windowWidth()) + size_t(x)) * 4];
  }
  bool isClear(const std::vector<uint8_t>& rgba, int x, int y) const {
    const uint8_t* p = pixel(rgba, x, y);
    return p[0] > 240 && p[1] < 16 && p[2] > 240;
  }
  // The night-dry road's blue (darkened by the night's shading), well above its red and green.
  bool isNightRoad(const std::vector<uint8_t>& rgba, int x, int y) const {
    // The unshaded road is 48, 80, 224. At half brightness it is 24, 40, 112 and still passes: 112
    // > 48 and 112 > 60. The ratio to red survives darkening, but the fixed margin of 20 over
    // green fails below about 14% brightness.
    const uint8_t* p = pixel(rgba, x, y);
    return p[2] > 2 * p[0] && p[2] > p[1] + 20 && !isClear(rgba, x, y);
  }
  // The sky: drawn (not the clear colour) in its shader's scattering, not the road's blue.
  bool isSky(const std::vector<uint8_t>& rgba, int x, int y) const {
    // The sky's exact colour is left to its shader, so it is told by exclusion; the floor on red
    // keeps a black pixel from passing as sky.
    return !isClear(rgba, x, y) && !isNightRoad(rgba, x, y) && pixel(rgba, x, y)[0] > 20;
  }
  static uint32_t backgroundOf(int32_t id) { return _sSceneManager::get(id)->getBackgroundColor().ulColor; }

  renderer_test::LoadingServices services_;
  _sSceneManager* main_ = nullptr;
  Viewer viewer_;
};

TEST_F(SimpleCourseViewerOnMesa, TheTestSceneLoadsItsBlockWithTheBodyInTheCourseObject) {
  viewer_.initialize(false);
  // No update has run when the checks below are made, so they show what loadCourse() itself sets
  // up: the place, the time, the model object and the loaded body. The model's completion is
  // awaited later by built().
  viewer_.loadCourse(Viewer::kTestScene, kCOURSE_DIRECTION_INDEX_FORWARD, kCOURSE_WEATHER_DRY, kCOURSE_TIME_NIGHT);
  EXPECT_TRUE(viewer_.isOnLoadCourse());
  EXPECT_EQ(viewer_.getCurrentCourse(), nullptr);
  EXPECT_EQ(viewer_.getCourseIndex(), -1);
  EXPECT_EQ(viewer_.getTime(), kCOURSE_TIME_NIGHT);
  // 2122 and 2321 are exact as floats and are compared exactly; 1289.7 is not, so y is compared
  // within rounding.
  EXPECT_EQ(viewer_.getBasePosition().x, 2122.0f);
  EXPECT_FLOAT_EQ(viewer_.getBasePosition().y, 1289.7f);
  EXPECT_EQ(viewer_.getBasePosition().z, 2321.0f);
  EXPECT_EQ(viewer_.getBaseRotation().y, 0.0f);
  cCourseModel* model = viewer_.getCurrentCourseModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->_eTime, kCOURSE_TIME_NIGHT);
  // The model took every file of the block but the course body.
  const std::vector<std::string>& names = model->_pResourceStorage->_vResourceName;
  const std::string block = "./data/TEST/VIEWER/COURSE/ngt_dry/";
  EXPECT_NE(std::find(names.begin(), names.end(), block + "sky.zfo"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), block + "course.zfo"), names.end());
  // compare() over the block's length is a prefix test: a file taken from another time or weather
  // would fail it.
  for (const std::string& name : names) EXPECT_EQ(name.compare(0, block.size(), block), 0) << name;
  // The body is the course object's, of course type 15.
  ASSERT_NE(viewer_.getCourseObject(), nullptr);
  EXPECT_TRUE(viewer_.getCourseObject()->isLoaded());
  EXPECT_FALSE(viewer_.getCourseObject()->getBlocks().empty());
  // The model's storage does not list the body, yet the record must name it again once the load is
  // done, so the same record can serve another load.
  EXPECT_EQ(std::string(viewer_.getCurrentModelInfo()[cCourseModel::kFILE_MODEL]), block + "course.zfo")
      << "the record refilled";
  viewer_.update();
  EXPECT_FALSE(viewer_.isOnLoadCourse()) << "until the next update";
  // The shader configurations are checked after completion, hence an ASSERT here.
  ASSERT_TRUE(built());
  // Its shader configurations were read and the first is current.
  ASSERT_NE(model->getShaderConfigBlender(), nullptr);
  EXPECT_GT(model->getShaderConfigBlender()->getConfigNumber(), 1u);
}

TEST_F(SimpleCourseViewerOnMesa, TheSceneIsDrawnRoadBelowSkyAboveAndShowCourseHidesIt) {
  viewer_.initialize(true);
  viewer_.loadCourse(Viewer::kTestScene, kCOURSE_DIRECTION_INDEX_FORWARD, kCOURSE_WEATHER_DRY, kCOURSE_TIME_NIGHT);
  ASSERT_TRUE(built());
  look();
  const int w = windowWidth(), h = windowHeight();
  const std::vector<uint8_t> seen = picture();
  // Three columns are sampled, so a road or sky that fills just part of the width is noticed.
  for (int x : {w / 8, w / 2, 7 * w / 8}) {
    EXPECT_TRUE(isNightRoad(seen, x, h / 10)) << x;
    EXPECT_TRUE(isSky(seen, x, 9 * h / 10)) << x;
  }
  // Unchecking one box must remove the sky alone; the road is checked again in the same picture.
  viewer_.getDrawCheckBox(Viewer::kDRAW_SKY)->setCheck(false);
  const std::vector<uint8_t> noSky = picture();
  EXPECT_TRUE(isClear(noSky, w / 2, 9 * h / 10)) << "the sky's box off";
  EXPECT_TRUE(isNightRoad(noSky, w / 2, h / 10));
  // The sky box is still unchecked, so the upper row was clear already; the lower row is the one
  // that changes.
  viewer_.getShowCourseCheckBox()->setCheck(false);
  const std::vector<uint8_t> none = picture();
  EXPECT_TRUE(isClear(none, w / 2, h / 10));
  EXPECT_TRUE(isClear(none, w / 2, 9 * h / 10));
}

TEST_F(SimpleCourseViewerOnMesa, TheNightSliderSetsTheProjectedShadowsIntensityAndTheDayKeepsItFull) {
  viewer_.initialize(true);
  // Four different bytes are preset in both managers so the checks can show that one byte, 0x33,
  // is replaced and the other three are kept.
  for (int32_t id : {16, 17}) _sSceneManager::get(id)->setBackgroundColor(_sSerial::_sColor8{0x11223344u});
  viewer_.loadCourse(Viewer::kTestScene, kCOURSE_DIRECTION_INDEX_FORWARD, kCOURSE_WEATHER_DRY, kCOURSE_TIME_DAY);
  // By day the slider's value is ignored: 0.5 is set, yet the byte becomes 0xFF and the slider
  // stops reacting to the user.
  viewer_.getLightIntensitySlider()->setValue(0.5f);
  viewer_.update();
  EXPECT_FALSE(viewer_.getLightIntensitySlider()->isEnableReactUser());
  EXPECT_EQ(backgroundOf(16), 0x1122FF44u);
  EXPECT_EQ(backgroundOf(17), 0x1122FF44u);
  // The slider is not touched again, so its 0.5 has to survive the second load. By night it
  // counts: 0.5 * 255 = 127.5, cut to 127, which is 0x7F.
  viewer_.loadCourse(Viewer::kTestScene, kCOURSE_DIRECTION_INDEX_FORWARD, kCOURSE_WEATHER_RAIN, kCOURSE_TIME_NIGHT);
  viewer_.update();
  EXPECT_TRUE(viewer_.getLightIntensitySlider()->isEnableReactUser());
  EXPECT_EQ(backgroundOf(16), 0x11227F44u) << "trunc(0.5 x 255)";
  EXPECT_EQ(backgroundOf(17), 0x11227F44u);
  EXPECT_EQ(viewer_.getTimeRadio()->getSelectedItemIndex(), 1u) << "the radio buttons follow the load";
  EXPECT_EQ(viewer_.getWeatherRadio()->getSelectedItemIndex(), 1u);
}

TEST_F(SimpleCourseViewerOnMesa, ShaderConfigurationsAreListedReadAndWrittenFromThePanel) {
  viewer_.initialize(true);
  viewer_.loadCourse(Viewer::kTestScene, kCOURSE_DIRECTION_INDEX_FORWARD, kCOURSE_WEATHER_DRY, kCOURSE_TIME_DAY);
  ASSERT_TRUE(built());
  cCourseModel* model = viewer_.getCurrentCourseModel();
  SerialShaderConfig::cShaderConfigBlender* blender = model->getShaderConfigBlender();
  ASSERT_NE(blender, nullptr);
  cListBoxUI* list = viewer_.getShaderConfigList();
  // The list is filled from the blender, so it is compared after built() has succeeded.
  ASSERT_EQ(list->getItemNumber(), blender->getConfigNumber());
  cListBoxUI::sItem item;
  list->getItem(0, item);
  EXPECT_EQ(item.strText, "config00");
  EXPECT_FALSE(list->isEnableReactUser()) << "editing is off";
  // Editing on: the selected configuration follows the drivers (edits of the debugger stay).
  viewer_.getEditShaderConfigCheckBox()->setCheck(true);
  // While editing is on, update() copies the renderer's value into the selected configuration.
  // 1.375 differs from the 0.25 written later, so the two sources cannot be confused.
  renderer_->fSunVisibilityScale = 1.375f;
  viewer_.update();
  EXPECT_TRUE(list->isEnableReactUser());
  EXPECT_FLOAT_EQ(blender->getConfig(0u)->fCourseWhiteScale, 1.375f);
  // "save" and "load" from the panel, first without a debugger: nothing is printed.
  viewer_.pLoadCoursePanel->setEnableVisible(true);
  // A click takes two frames, one with the button down and one with it up. In both, the input is
  // queued, executed and then seen by update(). The point 10 units inside the button's corner must
  // fall on it.
  const auto press = [&](const cButtonUI* b) {
    const _sSerial::_sVector2d p = b->getPosition();
    for (bool down : {true, false}) {
      _sInterface::onMouseMove(static_cast<int>(p.x) + 10, static_cast<int>(p.y) + 10);
      _sInterface::onMouseButton(1, down);
      _sInterface::execute();
      viewer_.update();
    }
  };
  press(viewer_.getSaveButton());
  // Spoils the value in memory, so finding 1.375 again proves that it came from the saved file.
  blender->getConfig(0u)->fCourseWhiteScale = 0.25f;
  // Editing must be off before the load; otherwise update() would copy 1.375 from the renderer
  // again and the final check would pass without any file being read.
  viewer_.getEditShaderConfigCheckBox()->setCheck(false);
  press(viewer_.getLoadButton());
  // Loading may replace the blender, so the pointer is fetched again and the old one is not used
  // past this point.
  blender = model->getShaderConfigBlender();
  ASSERT_NE(blender, nullptr);
  EXPECT_FLOAT_EQ(blender->getConfig(0u)->fCourseWhiteScale, 1.375f) << "read back as saved";
  // With a debugger, each file action is reported with the block's file name.
  debugger_fake::UiDebugger debugger;
  renderer_->pRendererDebugger = &debugger;
  press(viewer_.getLoadButton());
  press(viewer_.getSaveButton());
  // Detached before debugger goes out of scope.
  renderer_->pRendererDebugger = nullptr;
  const std::string file = "./data/TEST/VIEWER/COURSE/day_dry/default_shader_config.kbo";
  char loaded[256], saved[256];
  // The format is converted before the path is put in. Second bytes in Shift-JIS start at 0x40, so
  // none can be mistaken for the 0x25 of a percent sign.
  std::snprintf(loaded, sizeof loaded, devtext::forControls("シェーダの設定(%s)を読み込みました。").c_str(), file.c_str());
  std::snprintf(saved, sizeof saved, devtext::forControls("シェーダの設定(%s)を保存しました。").c_str(), file.c_str());
  // Exactly two lines in the order of the presses: a load or save reported twice, or not at all,
  // fails here.
  EXPECT_EQ(debugger.lines, (std::vector<std::string>{loaded, saved}));
}

TEST_F(SimpleCourseViewerOnMesa, TheCourseSelectSceneryBuildsNoCourse) {
  cCourseDB db;
  db.slCourseCount = 3;
  db.pCourses = std::make_unique<cCourseData[]>(3);
  for (int32_t i = 0; i < 3; ++i) db.pCourses[static_cast<size_t>(i)].slNumber = i;
  // The identifier alone marks the course-select record; its name is left unset.
  std::snprintf(db.pCourses[2].szIdentifier, 32, "Selector");
  // Points the record at the scratch scene's files, so the load has something real to read.
  Viewer::getDefaultCourseData(&db.pCourses[2]);
  cCourseDB::_pInstance = &db;
  viewer_.initialize(false);
  viewer_.loadCourse(2, kCOURSE_DIRECTION_INDEX_FORWARD, kCOURSE_WEATHER_DRY, kCOURSE_TIME_DAY);
  EXPECT_EQ(viewer_.getCurrentCourse(), nullptr);
  EXPECT_EQ(viewer_.getCourseObject(), nullptr);
  ASSERT_NE(viewer_.getCurrentCourseModel(), nullptr);
  // The model keeps the address of the table's record, not a copy, so the table must outlive the
  // model.
  EXPECT_EQ(viewer_.getCurrentCourseModel()->_pCourseData, &db.pCourses[2]);
  EXPECT_EQ(viewer_.getCurrentCourseData(), &db.pCourses[2]);
  // The course-select scenery stands at the origin, unlike the test scene with its base at kBase.
  EXPECT_EQ(viewer_.getBasePosition().x, 0.0f);
  EXPECT_EQ(viewer_.getBasePosition().y, 0.0f);
  // Destroyed here and not left to TearDown, because the model points into db, which ends with
  // this test. The singleton is cleared for the same reason.
  viewer_.destroy();
  cCourseDB::_pInstance = nullptr;
}

}  // namespace
