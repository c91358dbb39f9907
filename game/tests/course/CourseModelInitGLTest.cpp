// The course model's start: the course word choosing the condition record (any non-zero
// nibble counts as reverse, rain or night), the draw mode and the shader options; one load per
// distinct file; a backdrop's model without path, indexer, tone, mini-map or luminance; the
// default tone and shader sets (and the debugger's messages) when their files are missing;
// files that are read: the tone's tracks fitted to the centre path, the shader set's static
// index from its first event and the renderer's light directions from set 0; and the file-age
// comparison of the developer tools.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/course/CourseObjectEx.h"
#include "game/course/Navimap.h"
#include "game/course/ResourceStorageCrs.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/scenery/PathIndexer.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/tests/course/CourseModelFixture.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "kormelin/Serializer.h"

namespace {

using namespace coursemodel_test;
using SerialPathEvent::cToneAdjuster;
using SerialShaderConfig::cShaderConfig;
using SerialShaderConfig::cShaderConfigBlender;

// Every expectation here is met before make() or any load has run, so each call has to cope with a
// null _pResourceStorage. A lookup by an unknown name and one by an empty name both answer null.
TEST(CourseModel, StartsEmptyWithItsSwitchesSet) {
  cCourseModel model;
  EXPECT_EQ(model._pResourceStorage, nullptr);
  EXPECT_TRUE(model._bEnableCulling);
  EXPECT_EQ(model._lDirection, 1);
  EXPECT_EQ(model._uDrawMode, 0u);
  // Indexed by model id, so the order is that of the MODEL_ values and only the last id starts
  // hidden. The loop runs to MODEL_MAX over these six entries: a new id needs its own entry here,
  // or the loop reads past the array.
  const bool enabled[] = {true, true, true, true, true, false};
  for (int id = 0; id < cCourseModel::MODEL_MAX; ++id) {
    EXPECT_EQ(model._abEnableDraw[id], enabled[id]) << id;
  }
  // Nothing built: polls report no completion, and the frame calls reach nothing.
  model.update();
  model.tick();
  model.reset();
  EXPECT_EQ(model.getSceneDatabase("x.zfo"), nullptr);
  EXPECT_EQ(model.getSceneDatabase(""), nullptr);
}

// The comparison is strict: the first file counts as newer only when its time exceeds the second's
// by more than the margin. The times lie 1000000 - 999900 = 100 seconds apart, so a margin of 99
// passes and one of 100 does not.
TEST(CourseModel, IsNewerComparesModificationTimesWithTheMargin) {
  vantortest::TempDir dir{"vantor-course-model-"};
  ASSERT_TRUE(dir.made());
  const std::string a = dir.file("a"), b = dir.file("b");
  // Both files are created empty first, because utime only changes the times of a file that
  // exists.
  for (const std::string& p : {a, b}) {
    FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  // ASSERT_EQ needs a function returning void, which this lambda is. A failure leaves the lambda
  // only, and the test body goes on.
  const auto setTime = [](const std::string& p, time_t t) {
    const utimbuf times{t, t};
    ASSERT_EQ(::utime(p.c_str(), &times), 0);
  };
  setTime(a, 1000000);
  setTime(b, 1000000 - 100);
  EXPECT_TRUE(cCourseModel::isNewer(a.c_str(), b.c_str(), 99));
  EXPECT_FALSE(cCourseModel::isNewer(a.c_str(), b.c_str(), 100)) << "later by the margin only";
  // With the older file first the difference is -100, which must stay negative: taken as unsigned
  // it would be huge and pass any margin.
  EXPECT_FALSE(cCourseModel::isNewer(b.c_str(), a.c_str(), 0));
  // A file that can't be found, on either side, answers false, as does a null path. The second
  // side matters most: treating an absent file as time 0 would make everything newer than it.
  EXPECT_FALSE(cCourseModel::isNewer(dir.file("missing").c_str(), b.c_str(), 0));
  EXPECT_FALSE(cCourseModel::isNewer(a.c_str(), dir.file("missing").c_str(), 0));
  EXPECT_FALSE(cCourseModel::isNewer(nullptr, b.c_str(), 0));
}

// Adds the writing of object files to the fixture. A test must save its files, and change the
// condition records with env(), before it calls make(), since the model reads them while it is
// being made.
class CourseModelInitOnMesa : public CourseModelFixture {
protected:
  // The object stream of root at the path.
  static void save(kormelin::Object* root, const std::string& path) {
    kormelin::Serializer writer;
    // The caller keeps its reference to root and unlinks it after saving.
    ASSERT_TRUE(writer.serialize(root, path.c_str(), nullptr, nullptr)) << path;
  }
};

TEST_F(CourseModelInitOnMesa, TheCourseWordChoosesRecordDirectionModeAndOptions) {
  struct Case {
    uint32_t word;
    int record;
    int32_t direction;
    uint32_t drawMode;
    uint32_t night, rain;
  };
  // The record follows rain + 2 * night, and reverse takes no part in it: it only turns the
  // direction to -1 and the mode to hill climb. In the last row the nibbles at bits 28 and 20 are
  // set and the one at 24 is not, which gives reverse and night without rain: record 0 + 2 * 1 =
  // 2.
  const Case cases[] = {
      {0x00000006u, 0, 1, cCourseObjectEx::kDOWNHILL, 0, 0},
      {kRain, 1, 1, cCourseObjectEx::kDOWNHILL, 0, 1},
      {kNight, 2, 1, cCourseObjectEx::kDOWNHILL, 1, 0},
      {kReverse | kRain | kNight, 3, -1, cCourseObjectEx::kHILL_CLIMB, 1, 1},
      // A nibble of 2 counts as reverse, rain and night, never as a fifth record or -3.
      {2u << 28 | 2u << 24 | 2u << 20, 3, -1, cCourseObjectEx::kHILL_CLIMB, 1, 1},
      {0xFu << 28 | 0xFu << 20, 2, -1, cCourseObjectEx::kHILL_CLIMB, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    cCourseModel& model = make(c.word);
    const std::string model0 = file(std::string("model_") + kConditionName[c.record] + ".zfo");
    EXPECT_EQ(model.conditionFile(cCourseModel::kFILE_MODEL), model0);
    const auto& names = model._pResourceStorage->_vResourceName;
    // conditionFile() only tells the name; finding it in the storage as well shows that the load
    // was asked for under that same full path.
    EXPECT_NE(std::find(names.begin(), names.end(), model0), names.end());
    EXPECT_EQ(model._lDirection, c.direction);
    EXPECT_EQ(model.getDrawMode(), c.drawMode);
    // The whole set is compared, so both options must be present even when their value is 0, as on
    // a dry day.
    EXPECT_EQ(model._mShaderConfig, (tShaderOptions{{512, c.night}, {513, c.rain}}));
    // The starting place is point 3 in every case, the reverse ones included.
    EXPECT_EQ(model._fPathPosition, 3.0f);
    EXPECT_EQ(model._lSpecularPathIndex, 3);
  }
}

TEST_F(CourseModelInitOnMesa, EachDistinctFileIsLoadedOnceInNameOrder) {
  // The lowest model now names the same file as the main model, so two slots share one name and
  // the list below holds it once.
  env(0, cCourseModel::kFILE_LOWEST_MODEL, "model_day_dry.zfo");
  env(0, cCourseModel::kFILE_MIRRORED_MODEL, "");
  cCourseModel& model = make(0);
  std::vector<std::string> want;
  // Sorted as whole file names: '.' comes before '_', so specular.zfo precedes specular_sky.zfo.
  // The mirrored model is absent because its name was emptied above.
  for (const char* name : {"gallery", "mirrored_sky", "model_day_dry", "mountain", "sky", "specular", "specular_sky",
                           "tree"}) {
    want.push_back(file(std::string(name) + ".zfo"));
  }
  EXPECT_EQ(model._pResourceStorage->_vResourceName, want);
  EXPECT_EQ(model._pResourceStorage->getResources().size(), want.size());
  ASSERT_TRUE(untilCreated(model));
  EXPECT_NE(model.getSceneDatabase(file("model_day_dry.zfo").c_str()), nullptr);
  EXPECT_EQ(model.getSceneDatabase(file("lowest.zfo").c_str()), nullptr) << "not this record's";
  EXPECT_EQ(model._pMirrored, nullptr) << "no file, no model";
  ASSERT_NE(model._pNormal, nullptr);
  // One database serves both slots.
  ASSERT_EQ(model._pNormal->vPendingArgs.size(), 2u);
  EXPECT_EQ(model._pNormal->vPendingArgs[0].pDatabase, model._pNormal->vPendingArgs[1].pDatabase);
}

TEST_F(CourseModelInitOnMesa, APathlessBackdropHasNoIndexerToneMiniMapOrLuminance) {
  // The false makes the model without a centre path; the course made further down uses the same
  // word with a path, so the path is the only difference between the two.
  cCourseModel& model = make(kNight, false);
  EXPECT_EQ(model._pPath, nullptr);
  EXPECT_EQ(model._pIndexer, nullptr);
  EXPECT_EQ(model.getToneAdjuster(), nullptr);
  EXPECT_EQ(model._pNavimap, nullptr);
  ASSERT_NE(model.getShaderConfigBlender(), nullptr) << "the shader sets are always there";
  ASSERT_GE(model.getShaderConfigBlender()->getPathEventNumber(), 1u);
  // With no path to measure, the events' range is 0 instead of the 40 that the fixture's path
  // gives.
  EXPECT_EQ(model.getShaderConfigBlender()->getPathEvent(0)->getPathIndexMax(), 0.0f);
  ASSERT_TRUE(untilCreated(model));
  EXPECT_EQ(model.getLuminanceMesh(), nullptr);
  EXPECT_NE(model._pNormal, nullptr);
  // Its build runs to the end without a path, as the menus' backdrops poll it.
  ASSERT_TRUE(untilBuilt(model));
  model.update();
  model.tick();

  // The course's own model has all of them.
  cCourseModel& course = make(kNight);
  ASSERT_NE(course._pIndexer, nullptr);
  EXPECT_FALSE(course._pIndexer->vpBlock.empty());
  ASSERT_NE(course.getToneAdjuster(), nullptr);
  ASSERT_NE(course._pNavimap, nullptr);
  EXPECT_EQ(course._pNavimap->getLength(), 120.0f);
  // The map's length can be replaced after the start: 120 is only its first value.
  course.setNaviLength(90.0f);
  EXPECT_EQ(course._pNavimap->getLength(), 90.0f);
  ASSERT_TRUE(untilCreated(course));
  EXPECT_NE(course.getLuminanceMesh(), nullptr);
}

TEST_F(CourseModelInitOnMesa, AnIndexFileWithoutBlocksGivesNoIndexer) {
  // The file exists and can be read but yields no block, and an indexer without blocks is dropped
  // instead of being kept empty.
  text("model_index.txt", "no numbers here\n");
  // The captured text is thrown away, which keeps the parser's complaint out of the test log. The
  // capture must be ended below, as gtest allows only one at a time.
  testing::internal::CaptureStderr();
  cCourseModel& model = make(0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(model._pIndexer, nullptr);
}

TEST_F(CourseModelInitOnMesa, MissingToneAndShaderFilesGiveTheDefaultsAndTellTheDebugger) {
  debugger_fake::UiDebugger debugger;
  // Set before make(), because the messages are sent while the model is being made.
  renderer_->pRendererDebugger = &debugger;
  cCourseModel& model = make(0);
  cToneAdjuster* tone = model.getToneAdjuster();
  ASSERT_NE(tone, nullptr);
  for (uint32_t id = 0; id < cToneAdjuster::TONE_CONFIG_MAX; ++id) {
    const auto* config = tone->getConfig(static_cast<cToneAdjuster::TONE_CONFIG_ID>(id));
    ASSERT_NE(config, nullptr) << id;
    EXPECT_EQ(config->fBrightness, cToneAdjuster::kDefaultConfigs[id].fBrightness) << id;
  }
  ASSERT_NE(tone->getPathEvent(0), nullptr);
  EXPECT_EQ(tone->getPathEvent(0)->getPathIndexMax(), 40.0f) << "the centre path's points";
  cShaderConfigBlender* blender = model.getShaderConfigBlender();
  ASSERT_NE(blender, nullptr);
  ASSERT_EQ(blender->getConfigNumber(), cShaderConfigBlender::kDefaultConfigCount);
  EXPECT_STREQ(blender->getConfig(0u)->sName.getText(), "config00");
  EXPECT_EQ(blender->getPathEvent(0)->getPathIndexMax(), 40.0f);
  const std::vector<std::string> want = {
      "色調調整設定(" + file("tone_day_dry.peo") + ")の読み込みに失敗しました。",
      "シェーダ設定(" + file("shader_day_dry.kbo") + ")の読み込みに失敗しました。"};
  // Comparing the whole list fixes the order, tone before shader set, and rules out any further
  // message.
  EXPECT_EQ(debugger.lines, want);

  // No names in the record: the messages say so.
  debugger.lines.clear();
  // Record 1 is the one kRain chooses; emptying the names in record 0 would leave the next model
  // untouched.
  env(1, cCourseModel::kFILE_TONE, "");
  env(1, cCourseModel::kFILE_SHADER_CONFIG, "");
  make(kRain);
  const std::vector<std::string> unnamed = {
      "色調調整設定の読み込みに失敗しました。COURSE_DATA.ini にファイル名の指定がありません。",
      "シェーダ設定の読み込みに失敗しました。COURSE_DATA.ini にファイル名の指定がありません。"};
  EXPECT_EQ(debugger.lines, unnamed);
  // The debugger is a local of this test while the renderer belongs to the fixture, so the pointer
  // has to be cleared before the body ends. The model goes first, while the debugger can still be
  // called.
  model_.reset();
  renderer_->pRendererDebugger = nullptr;
}

TEST_F(CourseModelInitOnMesa, ReadFilesFitTheToneAndChooseTheStaticShaderSet) {
  auto* tone = static_cast<cToneAdjuster*>(cToneAdjuster::getClassObject()->_create());
  // Written for a path of 500, far longer than the course's 40, so the event at 450 lies outside
  // the range until the loaded tracks are fitted.
  tone->initialize(500.0f, true);
  tone->getConfig(cToneAdjuster::TONE_CONFIG_OVER)->fBrightness = 0.25f;
  tone->getPathEvent(0)->addEvent(450.0f, cToneAdjuster::TONE_CONFIG_UNDER);
  save(tone, file("tone_day_dry.peo"));
  tone->unlink();

  auto* blender = static_cast<cShaderConfigBlender*>(cShaderConfigBlender::getClassObject()->_create());
  blender->initialize(500.0f);
  for (int i = 0; i < 2; ++i) {
    auto* set = static_cast<cShaderConfig*>(cShaderConfig::getClassObject()->_create());
    set->sName.set(i == 0 ? "first" : "second");
    // The two sets differ in y, 0.5 against 1.5, and in the sign of the shadow direction, so the
    // renderer's values tell which set reached it.
    set->v3CourseSunDirection = {0.0f, 0.5f + static_cast<float>(i), 0.25f};
    set->v3CourseShadowMapLightDirection = {0.0f, i == 0 ? -1.0f : 1.0f, 0.0f};
    blender->addConfig(set);
  }
  // The first event carries value 1 and the second value 0, so a static index of 1 can come
  // neither from the last event nor from a default of 0.
  blender->getPathEvent(0)->addEvent(10.0f, 1);
  blender->getPathEvent(0)->addEvent(20.0f, 0);
  save(blender, file("shader_day_dry.kbo"));
  blender->unlink();

  // Values that neither set holds, so directions left over from before the load cannot pass the
  // checks.
  renderer_->setLightDirection(cRenderer::kLIGHT_0, {9, 9, 9});
  cCourseModel& model = make(0);
  cToneAdjuster* read = model.getToneAdjuster();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getConfig(cToneAdjuster::TONE_CONFIG_OVER)->fBrightness, 0.25f);
  EXPECT_EQ(read->getPathEvent(0)->getPathIndexMax(), 40.0f) << "fitted to the centre path";
  ASSERT_EQ(read->getPathEvent(0)->getEventNumber(), 1u);
  EXPECT_LE(read->getPathEvent(0)->getEvent(0)->fPathIndex, 40.0f) << "wrapped into the path";

  cShaderConfigBlender* sets = model.getShaderConfigBlender();
  ASSERT_NE(sets, nullptr);
  ASSERT_EQ(sets->getConfigNumber(), 2u);
  EXPECT_EQ(sets->getStaticConfigIndex(), 1u) << "the first event's value";
  // Set 0 is current and its lights reached the renderer.
  EXPECT_EQ(renderer_->getLightDirection(cRenderer::kLIGHT_0).y, 0.5f);
  EXPECT_EQ(renderer_->getLightDirection(cRenderer::kLIGHT_0).z, 0.25f);
  // The second light takes the set's shadow map direction, not its sun direction; set 1 would have
  // given +1.
  EXPECT_EQ(renderer_->getLightDirection(cRenderer::kLIGHT_1).y, -1.0f);

  // The tools write them back under the same names.
  read->getConfig(cToneAdjuster::TONE_CONFIG_OVER)->fBrightness = 0.75f;
  ASSERT_TRUE(model.serializeToneAdjuster());
  ASSERT_TRUE(model.deserializeToneAdjuster());
  // Asked of the model again, so the check holds even if reading put a new object in place of the
  // earlier one. The value 0.75 can only come from the file just written, as the first one held
  // 0.25.
  EXPECT_EQ(model.getToneAdjuster()->getConfig(cToneAdjuster::TONE_CONFIG_OVER)->fBrightness, 0.75f);
  ASSERT_TRUE(model.serializeShaderConfigBlender());
  ASSERT_TRUE(model.deserializeShaderConfigBlender());
  EXPECT_EQ(model.getShaderConfigBlender()->getConfigNumber(), 2u);
}

TEST_F(CourseModelInitOnMesa, AFileOfAnotherClassIsRefused) {
  // A shader-set file named as the tone: not a tone adjuster, so the default tone stays.
  auto* blender = static_cast<cShaderConfigBlender*>(cShaderConfigBlender::getClassObject()->_create());
  blender->initialize(10.0f);
  // A well-formed stream, so reading it succeeds and only the check of the root's class can turn
  // it down.
  save(blender, file("tone_day_dry.peo"));
  blender->unlink();
  cCourseModel& model = make(0);
  ASSERT_NE(model.getToneAdjuster(), nullptr);
  EXPECT_TRUE(model.getToneAdjuster()->isKindOf(cToneAdjuster::getClassObject()));
  // While the model is made the refusal shows only as the default tone; called directly, the read
  // reports it by returning false.
  EXPECT_FALSE(model.deserializeToneAdjuster());
}

}  // namespace
