// The default data tree: tools/mkdata.sh writes it, and every file reads back through the
// reader the program uses for it (the fonts with the engine's glyph page form installed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "animation/AnimDatabase.h"
#include "animation/CustomParameterSet.h"
#include "cabinet/cardunit/CardFile.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/font/zirn_font_database.h"
#include "engine/font/zirn_font_manager.h"
#include "engine/font/zirn_font_pages.h"
#include "files/Manifest.h"
#include "files/VolumeXAF.h"
#include "game/app/EventManager.h"
#include "game/app/EventNameComposer.h"
#include "engine/shader/cg/cg.h"
#include "game/app/GameDB.h"
#include "game/network/RSA512.h"
#include "game/network/VLONG.h"
#include "game/network/VyntCrypt.h"
#include "engine/math/zirn_random_core.h"
#include "game/app/Actor.h"
#include "game/character/DemoBalloon.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoStoryRows.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/RaceEffects.h"
#include "game/camera/LibRepCam.h"
#include "game/camera/SuperPlayCamera.h"
#include "game/particles/LibParticle.h"
#include "game/renderer/Renderer.h"
#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/carmodel/PartsTextureDraw.h"
#include "game/carmodel/PlateDrawing.h"
#include "game/timeattack/SeqTACondSelect.h"
#include "game/util/TGAImage.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmCarTables.h"
#include "game/carsim/KelmOther.h"
#include "game/carsim/OtherCarPath.h"
#include "game/course/Course.h"
#include "game/course/CourseCondition.h"
#include "game/course/CourseCollision.h"
#include "game/course/CourseLight.h"
#include "game/course/CourseModel.h"
#include "game/course/CourseObjectEx.h"
#include "game/course/CourseProgress.h"
#include "game/course/LuminanceMesh.h"
#include "game/course/Navimap.h"
#include "game/course/ResourceStorageCrs.h"
#include "game/course/RoadCollision.h"
#include "game/util/LittleEndian.h"
#include "game/course/seam/CourseModel.h"
#include "game/effect/EffectManager.h"
#include "game/effect/EffectResource.h"
#include "game/effect/LibRaceLighter.h"
#include "game/effect/RaceLighter.h"
#include "game/playerdata/CarDB.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostModePictures.h"
#include "game/screens2d/VostRivalTables.h"
#include "game/renderer/RendererConfig.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Avatar.h"
#include "game/playerdata/AvatarItem.h"
#include "game/playerdata/CourseDB.h"
#include "game/devtests/SeqReplayCameraEdit.h"
#include "game/devtools/SimpleCourseSelect.h"
#include "game/devtools/SimpleCourseViewer.h"
#include "game/carsim/GhostResource.h"
#include "game/playerdata/FontContainer.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/playerdata/PrintImage.h"
#include "game/tests/fakes/PlayerDataFakes.h"
#include "game/playerdata/StickerRender.h"
#include "game/playerdata/TeamSticker.h"
#include "game/playerdata/RivalDB.h"
#include "game/playerdata/RivalTeams.h"
#include "tools/mkgamedata/GameTables.h"
#include "game/carsim/KelmCarTables.h"
#include "game/sound/CourseSongList.h"
#include "game/renderer/ShaderUtility.h"
#include "game/scenery/PathIndexer.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/sound/CueSheet.h"
#include "game/sound/PlaySFD.h"
#include "game/sound/inc/cuesheet.h"
#include "game/util/CornerSegment.h"
#include "game/util/FileUtil.h"
#include "game/util/Credit.h"
#include "game/util/NGWordChecker.h"
#include "game/util/PathUtil.h"
#include "game/util/SettingFile.h"
#include "game/util/StartupSettings.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/WorkerPool.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "engine/system/System.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_trunk.h"
#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/VostModuleTable.h"
#include "game/kit2d_modules/velm_matrix.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_leaf.h"
#include "kormelin/Crc.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "text/Database.h"
#include "text/Glyph.h"
#include "tools/mkgameshaders/GameShaders.h"
#include "tools/mkscenedb/CarDatabase.h"
#include "tools/mkscenedb/CourseDatabase.h"
#include "tools/repcamwriter/RepCamWriter.h"
#include "tools/mkscenedb/EffectDatabases.h"
#include "tools/mkgameshaders/PostEffectPrograms.h"
#include "tools/mkscenedb/RendererDatabases.h"
#include "tools/mkscenedb/SceneryDatabases.h"
#include "game/scenery/PathGalleryObject.h"
#include "game/scenery/PathIndexer.h"
#include "game/scenery/PathTreeObjectEx.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostObject.h"
#include "game/renderer/AsyncResource.h"
#include "files/FileManager.h"
#include "platform/ThreadPool.h"
#include "tools/mkvelostra/BattleScreens.h"
#include "tools/mkvelostra/ResultScreens.h"
#include "tools/mkvelostra/RaceScreens.h"
#include "tools/mkvelostra/VostScreens.h"
#include "game/devviewers/AdvCamera.h"
#include "game/devviewers/AdvCar.h"
#include "game/devviewers/AdvMixer.h"
#include "game/devviewers/AdvPoly2d.h"
#include "game/devviewers/DemoViewerController.h"
#include "game/devviewers/SeqAdvClipPlayer.h"
#include "game/devviewers/SeqOutOfKontrol.h"
#include "game/timeattack/TARivalFiles.h"
#include "game/app/Sequence.h"
#include "game/story/SeqAreaConquered.h"
#include "game/story/SeqRivalSelect.h"
#include "game/story/SeqStoryMode.h"
#include "game/story/StoryProgress.h"

namespace {

class DataTreeTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    temp_ = std::make_unique<vantortest::TempDir>("vantor-datatree-");
    ASSERT_TRUE(temp_->made());
    // Under ctest a fixture has made the tree once; each case works on a copy of its own.
    const char* made = std::getenv("VANTOR_DATATREE_MADE");
    const std::string command =
        made != nullptr && made[0] != '\0'
            ? "cp -a '" + std::string(made) + "/.' '" + temp_->path() + "/'"
            : "VANTOR_CABINET_DIR=" + temp_->file("cabinet-state") + " " + std::string(VANTOR_MKDATA) + " " +
                  VANTOR_BUILD_DIR + " " + temp_->file("data");
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() { temp_.reset(); }
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  void TearDown() override { kormelin::System::terminateSystem(); }

  // One tree for the whole suite: making it is the slow part.
  static std::unique_ptr<vantortest::TempDir> temp_;
};

std::unique_ptr<vantortest::TempDir> DataTreeTest::temp_;

// The font's glyph pages are a scene database of the engine's form, under the name given.
void expectScenePages(const dastel::Database* font, const char* name) {
  ASSERT_EQ(font->texture.getSize(), 1);
  const dastel::FilePrimitive& pages = font->texture[0]->file;
  uint32_t count = 0, width = 0, height = 0;
  ASSERT_TRUE(zirn::fontpages::measure(pages.data, pages.size, &count, &width, &height));
  EXPECT_EQ(count, font->page_count);
  EXPECT_EQ(width, font->page_width);
  kormelin::Serializer reader;
  kormelin::Object* root = reader.deserializeFromMemory(pages.bytes(), pages.size, kormelin::Serializer::kBUFFER_TYPE_AUTO);
  auto* scene = root != nullptr ? _sSerial::_sSceneDatabase::dynamicCast(root) : nullptr;
  ASSERT_NE(scene, nullptr);
  EXPECT_STREQ(scene->getName(), name);
  EXPECT_EQ(scene->texture.getSize(), static_cast<int32_t>(count));
  root->unlink();
}

}  // namespace

// The card face's two bitmap fonts: the whole glyph index range, and ink in the name field for
// ASCII, kana and kanji.
TEST_F(DataTreeTest, CardFaceFontsDrawTheNameField) {
  cPrintImage::setFontFolder(temp_->file("data/FONT/").c_str());
  for (int h : {22, 38}) {
    cBmpImageGS canvas(556, 400);
    ASSERT_EQ(canvas.OpenFont(temp_->file("data/FONT/TORVGOTHIC." + std::to_string(h) + ".FON").c_str()), 0);
    EXPECT_EQ(canvas.getGlyphCount(), 162 + 188 * 47);
    EXPECT_EQ(canvas.getGlyphHeight(), h);
    for (const char* text : {"ABC", "\xB1\xB2", "\x8E\x9F\x91\xE3"}) {  // ABC, half-width kana, 次代
      canvas.Clear();
      EXPECT_GT(canvas.DrawString(text, 10, 10, 500, false), h / 2) << text;
      int ink = 0;
      for (int y = 10; y < 10 + h; ++y)
        for (int x = 10; x < 200; ++x) ink += canvas.pixel(x, y) == 128;
      EXPECT_GT(ink, h) << text;
    }
  }
  cPrintImage face;
  face.setUserName("TORV");
  int ink = 0;
  for (int y = 16; y < 54; ++y)
    for (int x = 90; x < 318; ++x) ink += face.canvas().pixel(x, y) != 0;
  EXPECT_GT(ink, 50);
  cPrintImage::setFontFolder(nullptr);
}

// Every catalogue item of both body types is in its avatar file; a full avatar over a frame
// has the item's ink and the frame's back.
TEST_F(DataTreeTest, AvatarFilesHoldEveryItem) {
  setAvatarDataRoot(temp_->file("data/").c_str());
  for (int body = 0; body < 2; ++body) {
    for (int id = 1; id < cAvatarItem::count(body); ++id) {
      const int32_t ids[7] = {id, 0, 0, 0, 0, 0, 0};
      AVATAR_CATALOGUE cat{};
      std::unique_ptr<uint32_t[]> p(buildAvatar(body, ids, &cat, -1));
      ASSERT_NE(p, nullptr);
      ASSERT_GE(cat.resolved[0].offset, 0) << body << " " << id;
      ASSERT_EQ(cat.resolved[0].layer, cAvatarItem::table(body, false)[id].part->layer);
    }
    const int32_t ids[7] = {1, 70, 130, 190, 250, 300, 350};
    std::unique_ptr<uint32_t[]> p(buildAvatar(body, ids, nullptr, 255));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[255] & 0xFF, 0xFFu);  // the frame's opaque back in a corner
    int opaque = 0;
    for (int i = 0; i < 65536; ++i) opaque += (p[i] & 0xFF) == 0xFF;
    EXPECT_EQ(opaque, 65536);
  }
  uint8_t header[24];
  EXPECT_TRUE(getMyFrameDataHeader(0, header));
  setAvatarDataRoot(nullptr);
}

// The sample team stickers read as stickers with text, and draw every line they enable with
// the data tree's fonts.
TEST_F(DataTreeTest, TeamStickerFilesReadAndDrawTheirLines) {
  cUserTeamSticker::setFontFolder(temp_->file("data/FONT/FiT_FONT/").c_str());
  int files = 0, lines = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp_->file("data/TEAMSTICKER"))) {
    cUserTeamStickerData d;
    EXPECT_TRUE(d.read(entry.path().c_str())) << entry.path();
    sStickerConfig cfg;
    ASSERT_TRUE(d.get(cfg));
    EXPECT_NE(cfg.line[0].text[0], 0) << entry.path();
    ++files;
    cStickerRender r;
    for (int i = 0; i < 6; ++i) r.setFontFile(i, cUserTeamSticker::fontPath(i));
    r.render(cfg);
    // Each line's pixels use its own ramp of 31 entries, after the background's.
    int first = r.getColorCount();
    for (int k = 2; k >= 0; --k) {
      if (cfg.line[k].enabled == 0) continue;
      first -= 31;
      int ink = 0;
      for (int i = 0; i < 256 * 96; ++i) ink += r.getImage()[i] >= first && r.getImage()[i] < first + 31;
      EXPECT_GT(ink, 100) << entry.path() << " line " << k;
      ++lines;
    }
  }
  EXPECT_GE(files, 4);
  EXPECT_GE(lines, 7);
  cUserTeamSticker::setFontFolder(nullptr);
}

// The six sticker fonts open in the sticker renderer's font container under their encodings,
// and a sticker line of letters, kana and kanji drawn with each, in each decoration, has ink
// across its text rows.
TEST_F(DataTreeTest, StickerFontsDrawEveryDecoration) {
  cUserTeamSticker::setFontFolder(temp_->file("data/FONT/FiT_FONT/").c_str());
  for (int f = 0; f < 6; ++f) {
    cFontContainer font;
    ASSERT_TRUE(font.open(cUserTeamSticker::fontPath(f))) << cUserTeamSticker::fontPath(f);
    EXPECT_EQ(font.GetDefaultEncoding(), f == 0 ? 1 : 3) << f;  // Unicode, as FiT and FiT1K answer it
    EXPECT_GT(font.GetUnitsPerEM(), 0);
  }
  for (int decoration = 0; decoration < 4; ++decoration) {
    for (int f = 0; f < 6; ++f) {
      cStickerRender r;
      for (int i = 0; i < 6; ++i) r.setFontFile(i, cUserTeamSticker::fontPath(i));
      sStickerConfig cfg{};
      cfg.bgType = 1;
      cfg.layout = 1;
      cfg.bgColor[0] = 0x202020;
      auto& line = cfg.line[0];
      line.enabled = 1;
      line.font = f;
      line.decoration = decoration == 3 ? 0 : decoration;
      line.bold = decoration == 3 ? 1 : 0;
      line.fgColor = 0xFFFFFF;
      std::strcpy(line.text, "TEAM \x82\xA0\x83\x41\x93\x56");  // TEAM, a hiragana, a katakana, a kanji
      r.render(cfg);
      ASSERT_EQ(r.getColorCount(), 2 + 31);
      int ink = 0, left = 256, right = -1, top = 96, bottom = -1;
      for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 256; ++x)
          if (r.pixel(x, y) >= 2) {
            ++ink;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
          }
      EXPECT_GT(ink, 400) << f << "/" << decoration;
      EXPECT_GT(right - left, 150) << f << "/" << decoration;
      // Layout 1: one line from row 24 (22 when decorated) at 47 points.
      EXPECT_GE(top, 22) << f << "/" << decoration;
      EXPECT_GT(bottom - top, 30) << f << "/" << decoration;
    }
  }
  cUserTeamSticker::setFontFolder(nullptr);
}

TEST_F(DataTreeTest, OverlayFontHoldsAsciiKanaAndKanji) {
  const std::string path = temp_->file("data/FONT/fix_pc_k.dfz");
  dastel::Database* font = dastel::Database::createFromFile(path.c_str());
  ASSERT_NE(font, nullptr);
  // 'A', HIRAGANA A, the kanji for "car", the ideographic full stop.
  for (unsigned short code : {0x41, 0x3042, 0x8ECA, 0x3002}) {
    const dastel::Glyph* glyph = font->getGlyphByUNICODE(code);
    ASSERT_NE(glyph, nullptr) << std::hex << code;
    EXPECT_GT(glyph->cell_inc_x, 0) << std::hex << code;
  }
  EXPECT_EQ(font->getGlyphByUNICODE(0xE000), nullptr);  // the code page's user area is left out
  expectScenePages(font, "fix_pc_k");
  font->destroy();
}

TEST_F(DataTreeTest, TestFontHoldsPrintableAscii) {
  const std::string path = temp_->file("data/TEST/vyntFont_dummy.dfo");
  dastel::Database* font = dastel::Database::createFromFile(path.c_str());
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->getGlyphCount(), 0x7E - 0x20 + 1);
  EXPECT_NE(font->getGlyphByUNICODE(0x7E), nullptr);
  EXPECT_EQ(font->getGlyphByUNICODE(0x3042), nullptr);
  expectScenePages(font, "vyntFont_dummy");
  font->destroy();
}

// The tree's two fonts are seeds of the bitmap-font fuzz target (a font input is 'F' and the
// image). With VANTOR_WRITE_FONT_CORPUS=1 they are written there; otherwise the seeds there must
// be sound fonts of the engine's form (the tree's own bytes follow the installed fonts).
TEST_F(DataTreeTest, FontsAreFuzzSeeds) {
  const char* write = std::getenv("VANTOR_WRITE_FONT_CORPUS");
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  for (const char* name : {"FONT/fix_pc_k.dfz", "TEST/vyntFont_dummy.dfo"}) {
    const std::string seed = std::string(VANTOR_FONT_CORPUS_DIR) + "/tree_" + (std::strchr(name, '/') + 1);
    if (writing) {
      std::ifstream in(temp_->file(std::string("data/") + name), std::ios::binary);
      ASSERT_TRUE(in) << name;
      std::ofstream out(seed, std::ios::binary);
      out.put('F');
      out << in.rdbuf();
      continue;
    }
    std::ifstream in(seed, std::ios::binary);
    ASSERT_TRUE(in) << seed;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1u);
    EXPECT_EQ(bytes[0], 'F');
    dastel::Database* font = dastel::Database::createFromMemory(bytes.data() + 1, bytes.size() - 1);
    ASSERT_NE(font, nullptr) << seed;
    EXPECT_GT(font->page_count, 0);
    font->destroy();
  }
}

TEST_F(DataTreeTest, ShaderSourcesBesideTheData) {
  // The 7 include files and the 20 + 5 program sources the engine compiles at its first start.
  const char* const files[] = {"shader/Cg/inc/zirn_shd_base.cg", "shader/Cg/inc/zirn_shd_fog.cg",
                               "shader/Cg/vs/vs.cg",             "shader/Cg/vs/vs_L_B_T_W4.cg",
                               "shader/Cg/ps/ps_C.cg",           "shader/Cg/ps/ps_N_T2.cg"};
  for (const char* file : files) {
    FILE* fp = std::fopen(temp_->file(file).c_str(), "rb");
    ASSERT_NE(fp, nullptr) << file;
    char head[20] = {};
    EXPECT_GT(std::fread(head, 1, sizeof head - 1, fp), 0u) << file;
    std::fclose(fp);
    if (std::string(file).find("zirn_shd_base") != std::string::npos) {
      EXPECT_STREQ(head, "//#version 20050712");
    }
  }
}

// The drivers' programs: every compiled file a driver asks for is there, at least a whole second
// newer than its source and its include (the cache takes equal seconds as stale), and ends with
// the zero byte the engine's reader expects.
TEST_F(DataTreeTest, DriverProgramsAreCompiledAndFresh) {
  std::vector<iShaderDriver::sProgramRequest> requests;
  {
    mkgameshaders::cDataRoot root(temp_->file("data"));
    ASSERT_TRUE(root.ok());
    requests = mkgameshaders::collectDriverPrograms();
  }
  // 178 material types ask for at least one vertex and one pixel program between them.
  ASSERT_GT(requests.size(), 100u);
  const auto seconds = [&](const std::string& relative, time_t* out) {
    struct stat st {};
    // The drivers' paths are "./data/V5SHADER/...".
    const std::string path = temp_->file(relative.substr(relative.rfind("data/")));
    if (::stat(path.c_str(), &st) != 0) return false;
    *out = st.st_mtim.tv_sec;
    return true;
  };
  for (const iShaderDriver::sProgramRequest& r : requests) {
    time_t compiled = 0, source = 0, include = 0;
    ASSERT_TRUE(seconds(r.strCompiledPath, &compiled)) << r.strCompiledPath;
    ASSERT_TRUE(seconds(r.strSourcePath, &source)) << r.strSourcePath;
    ASSERT_TRUE(seconds(r.strDirectory + r.strInclude, &include)) << r.strInclude;
    EXPECT_GE(compiled, source + 1) << r.strCompiledPath;
    EXPECT_GE(compiled, include + 1) << r.strCompiledPath;
    std::ifstream in(temp_->file(r.strCompiledPath.substr(r.strCompiledPath.rfind("data/"))), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1u) << r.strCompiledPath;
    EXPECT_EQ(bytes.back(), '\0') << r.strCompiledPath;
    EXPECT_EQ(bytes.compare(0, 5, "!!ARB"), 0) << r.strCompiledPath;
  }
}

// The renderer's post-effect programs: every cached program's compiled file is what the Cg
// layer makes of its source, with the terminating zero, and newer than the source, so the
// renderer loads it without compiling; the combiner compiles with each of its variants'
// switches.
TEST_F(DataTreeTest, PostEffectProgramsAndTheirCompiledFiles) {
  struct Cached {
    const char* entry;
    const char* source;
    bool vertex;
  };
  const Cached cached[] = {
      {"morphImage_vs", "morphImage_v.fx", true},        {"morphImage_ps", "morphImage_p.fx", false},
      {"vSpecularCombiner", "combiner_v.fx", true},      {"pSpecularCombiner", "specularCombiner_p.fx", false},
      {"vGlareSampler", "glareSampler_v.fx", true},      {"pGlareSampler", "glareSampler_p.fx", false},
      {"vGlareGenerator", "glareGenerator_v.fx", true},  {"pGlareGenerator", "glareGenerator_p.fx", false},
      {"vGlareFinalizer", "glareFinalizer_v.fx", true},  {"pGlareFinalizer", "glareFinalizer_p.fx", false},
      {"vSun", "sun_v.fx", true},                        {"pSun", "sun_p.fx", false},
      {"vDOF", "dof_v.fx", true},                        {"pDOF", "dof_p.fx", false},
      {"vBlur", "blur_v.fx", true},                      {"pBlur", "blur_p.fx", false},
      {"vFill", "sun_v.fx", true},                       {"pFill", "fill_p.fx", false},
      {"vStretchFrameBuffer", "stretchFrameBuffer_v.fx", true},
      {"pStretchFrameBuffer", "stretchFrameBuffer_p.fx", false},
  };
  auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string dir = temp_->file("data/V5SHADER") + "/";
  CGcontext context = cgCreateContext();
  for (const Cached& c : cached) {
    const std::string source = slurp(dir + c.source);
    ASSERT_FALSE(source.empty()) << c.source;
    CGprogram program = cgCreateProgram(context, CG_SOURCE, source.c_str(),
                                        c.vertex ? CG_PROFILE_ARBVP1 : CG_PROFILE_ARBFP1, "main", nullptr);
    ASSERT_NE(program, nullptr) << c.source;
    const std::string compiled = slurp(dir + c.entry + ".asm_kvn");
    EXPECT_EQ(compiled, std::string(cgGetProgramString(program, CG_COMPILED_PROGRAM)) + '\0') << c.entry;
    EXPECT_FALSE(cShaderUtility::isExistNewerSource((dir + c.entry + ".asm_kvn").c_str(), (dir + c.source).c_str(),
                                                    dir.c_str(), nullptr))
        << c.entry;
  }
  // The combiner's four switches as the renderer defines them, for each variant's flags.
  const std::string vertex = slurp(dir + "combiner_v.fx");
  const std::string pixel = slurp(dir + "combiner_p.fx");
  const char* const names[] = {"CV_ENABLE_COMBINE_GLARE", "CV_ENABLE_APPLY_SEPIA_EFFECT", "CV_ENABLE_CONTROL_TONE",
                               "CV_ENABLE_2DOT5_BLUR"};
  for (int flags : {0, 1, 4, 6, 9, 12, 14}) {
    std::string defined = "\r\n";
    for (int bit = 0; bit < 4; ++bit) {
      defined += std::string("#define ") + names[bit] + ((flags >> bit) & 1 ? " 1\r\n" : " 0\r\n");
    }
    defined += "#define MODE_GL\r\n";
    EXPECT_NE(cgCreateProgram(context, CG_SOURCE, (defined + vertex).c_str(), CG_PROFILE_ARBVP1, "main", nullptr),
              nullptr)
        << flags;
    CGprogram p = cgCreateProgram(context, CG_SOURCE, (defined + pixel).c_str(), CG_PROFILE_ARBFP1, "main", nullptr);
    ASSERT_NE(p, nullptr) << flags;
    const std::string text = cgGetProgramString(p, CG_COMPILED_PROGRAM);
    EXPECT_EQ(text.find("g_m34Tone") != std::string::npos, (flags & 4) != 0) << flags;
    EXPECT_EQ(text.find("s2Glare") != std::string::npos, (flags & 1) != 0) << flags;
  }
  cgDestroyContext(context);
}

// The test scene database in both forms: the reader gives 0 and the quad's objects.
TEST_F(DataTreeTest, TestSceneDatabaseReadsInBothForms) {
  for (const char* name : {"data/TEST/quad.zfo", "data/TEST/quad.zfz"}) {
    const std::string path = temp_->file(name);
    auto* serializer = new kormelin::Serializer;
    _sSerial::_sSceneDatabase* db = nullptr;
    ASSERT_EQ(_sSerial::_sSceneDatabase::deserializeFromFile(&db, serializer, path.c_str(), 0, 0), 0u) << name;
    EXPECT_STREQ(db->getName(), "quad");
    EXPECT_EQ(db->getPlatform(), 1u);
    EXPECT_EQ(db->getVersion(), 0x04112904u);
    EXPECT_EQ(db->getTextureImageNumber(), 1);
    ASSERT_EQ(db->getTextureNumber(), 1);
    EXPECT_STREQ(db->getTexture(0)->fileName.getText(), "quad.dds");
    EXPECT_EQ(db->getTexture(0)->getTextureImage(), db->getTextureImage(0));
    ASSERT_EQ(db->getGeometryNumber(), 1);
    EXPECT_EQ(db->getGeometry(0)->vertexDesc, 0x21u);
    EXPECT_EQ(db->getGeometry(0)->vertexSize, 80u);
    ASSERT_EQ(db->getDisplayListNumber(), 1);
    EXPECT_EQ(db->getDisplayList(0)->index._size, 4);
    ASSERT_EQ(db->getStateNumber(), 1);
    EXPECT_EQ(db->getState(0)->cullMode, 2);
    EXPECT_EQ(db->getState(0)->shaderDesc, 0x10002u);
    ASSERT_EQ(db->getShapeHeaderNumber(), 1);
    EXPECT_EQ(db->getShapeHeaderByName("quad"), db->getShapeHeader(0));
    EXPECT_EQ(db->getShapeHeader(0)->getShapeNumber(), 1);
    db->kill();
  }
}

// The credit line's two sheets: one 512 x 128 texture each, whose image holds ink in every
// rectangle of the handler's table for that edition; the Chinese credits-required prompt keeps
// the place of the digits drawn over it clear.
TEST_F(DataTreeTest, CreditSheetsHoldEveryTableEntry) {
  struct Case {
    const char* file;
    const char* name;
    const cCredit::__texuvwh* table;
    bool chinese;
  };
  const Case cases[] = {
      {"data/SPRITEBG/Common_coin_credit_m.zfo", "Common_coin_credit_m", cCredit::credittexuvtbl, false},
      {"data/SPRITEBG/C_Common_coin_credit_m_R8A.zfo", "C_Common_coin_credit_m_R8A", cCredit::credittexuvtbl_CH, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The file's name as the handler opens it, from the tree's parent.
    EXPECT_STREQ((std::string("./") + c.file).c_str(), c.chinese ? cCredit::kTextureFile_CH : cCredit::kTextureFile);
    auto* serializer = new kormelin::Serializer;
    _sSerial::_sSceneDatabase* db = nullptr;
    ASSERT_EQ(_sSerial::_sSceneDatabase::deserializeFromFile(&db, serializer, temp_->file(c.file).c_str(), 0, 0), 0u);
    EXPECT_STREQ(db->getName(), c.name);
    ASSERT_EQ(db->getTextureNumber(), 1);
    const _sSerial::_sTexture* texture = db->getTexture(0);
    EXPECT_EQ(texture->width, 512u);
    EXPECT_EQ(texture->height, 128u);
    ASSERT_NE(texture->getTextureImage(), nullptr);
    const _sSerial::_sFile& file = texture->getTextureImage()->file;
    const auto* bytes = static_cast<const uint8_t*>(file.getBuffer());
    // A plain 32-bit DDS: 128 header bytes, then rows of B, G, R, A from the top.
    ASSERT_EQ(file.getFileSize(), 128u + 512u * 128u * 4u);
    ASSERT_EQ(std::memcmp(bytes, "DDS ", 4), 0);
    auto alpha = [&](int x, int y) { return bytes[128 + (static_cast<size_t>(y) * 512 + x) * 4 + 3]; };
    auto inked = [&](int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += alpha(x, y) != 0 ? 1 : 0;
      return n;
    };
    for (int i = 0; i < cCredit::kTEX_COUNT; ++i) {
      const cCredit::__texuvwh& e = c.table[i];
      const int x0 = static_cast<int>(e.u0 * 512), x1 = static_cast<int>(e.u1 * 512);
      const int y0 = static_cast<int>(e.v0 * 128), y1 = static_cast<int>(e.v1 * 128);
      EXPECT_EQ(x1 - x0, e.w) << "entry " << i;
      EXPECT_EQ(y1 - y0, e.h) << "entry " << i;
      EXPECT_GT(inked(x0, y0, x1, y1), 20) << "entry " << i;
    }
    const cCredit::__texuvwh& required = c.table[cCredit::kTEX_PROMPT_REQUIRED];
    const int rx = static_cast<int>(required.u0 * 512), ry = static_cast<int>(required.v0 * 128);
    // Where the Chinese prompt leaves room for the digits, the other edition's words run on.
    const int gap = inked(rx + 139, ry, rx + 192, ry + 24);
    if (c.chinese) {
      EXPECT_EQ(gap, 0);
    } else {
      EXPECT_GT(gap, 0);
    }
    db->kill();
  }
}

// The renderer's own databases: one texture each, named after the file, holding the texels of
// mkscenedb's table (the black light map, the grey diffuse map, the warp table's centre).
TEST_F(DataTreeTest, RendererDatabasesHoldTheirOneTexture) {
  for (const mkscenedb::RendererTexture& t : mkscenedb::rendererTextures()) {
    SCOPED_TRACE(t.name);
    const std::string path = temp_->file(std::string("data/RENDERER/") + t.name + ".zfo");
    auto* serializer = new kormelin::Serializer;
    _sSerial::_sSceneDatabase* db = nullptr;
    ASSERT_EQ(_sSerial::_sSceneDatabase::deserializeFromFile(&db, serializer, path.c_str(), 0, 0), 0u);
    EXPECT_STREQ(db->getName(), t.name);
    ASSERT_EQ(db->getTextureNumber(), 1);
    const _sSerial::_sTexture* texture = db->getTexture(0);
    EXPECT_STREQ(texture->getName(), t.name);
    EXPECT_EQ(texture->width, t.width);
    EXPECT_EQ(texture->height, t.height);
    ASSERT_NE(texture->getTextureImage(), nullptr);
    const _sSerial::_sFile& file = texture->getTextureImage()->file;
    ASSERT_EQ(file.getFileSize(), 128u + t.width * t.height * 4u);
    const auto* bytes = static_cast<const uint8_t*>(file.getBuffer());
    ASSERT_EQ(std::memcmp(bytes, "DDS ", 4), 0);
    const std::vector<uint32_t> texels = mkscenedb::rendererTexels(t.name);
    for (size_t i = 0; i < texels.size(); ++i) {
      const uint8_t* p = bytes + 128 + i * 4;
      const uint32_t argb = uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
      ASSERT_EQ(argb, texels[i]) << i;
    }
    db->kill();
  }
  EXPECT_EQ(mkscenedb::rendererTexels("dummyLight")[0], 0xFF000000u);
  EXPECT_EQ(mkscenedb::rendererTexels("diffuse")[5], 0xFF808080u);
  // The warp table's centre reads the flat image's centre.
  const uint32_t centre = mkscenedb::rendererTexels("morphmap")[32 * 64 + 32];
  EXPECT_NEAR(static_cast<int>((centre >> 16) & 0xFF), 0x80, 3);
  EXPECT_NEAR(static_cast<int>((centre >> 8) & 0xFF), 0x80, 3);
  EXPECT_TRUE(mkscenedb::rendererTexels("none").empty());
}

// The renderer's alpha-mask program: the source holds the program, the compiled file the same
// text and a zero byte, written after it.
TEST_F(DataTreeTest, AlphaMaskProgramIsDeliveredCompiled) {
  auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string base = temp_->file("data/V5SHADER/alpha_mask_ps_C_T2");
  const std::string source = slurp(base + ".cg");
  const std::string compiled = slurp(base + ".asm_kvn");
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(source, mkgameshaders::alphaMaskProgram());
  ASSERT_EQ(compiled.size(), source.size() + 1);
  EXPECT_EQ(compiled.back(), '\0');
  EXPECT_EQ(compiled.compare(0, source.size(), source), 0);
  EXPECT_NE(source.find("#var sampler2D maskMap"), std::string::npos);
  EXPECT_TRUE(cShaderUtility::isUpdatedSourceFile((base + ".asm_kvn").c_str(), (base + ".cg").c_str()));
}

// The lit square: normals in its vertices and the lit, textured shader's key.
TEST_F(DataTreeTest, LitSceneDatabaseReadsInBothForms) {
  for (const char* name : {"data/TEST/quad_lit.zfo", "data/TEST/quad_lit.zfz"}) {
    const std::string path = temp_->file(name);
    auto* serializer = new kormelin::Serializer;
    _sSerial::_sSceneDatabase* db = nullptr;
    ASSERT_EQ(_sSerial::_sSceneDatabase::deserializeFromFile(&db, serializer, path.c_str(), 0, 0), 0u) << name;
    EXPECT_STREQ(db->getName(), "quad_lit");
    ASSERT_EQ(db->getTextureNumber(), 1);
    EXPECT_STREQ(db->getTexture(0)->fileName.getText(), "quad_lit.dds");
    ASSERT_EQ(db->getGeometryNumber(), 1);
    EXPECT_EQ(db->getGeometry(0)->vertexDesc, 0x23u);
    EXPECT_EQ(db->getGeometry(0)->strideSize, 32u);
    EXPECT_EQ(db->getGeometry(0)->vertexSize, 128u);
    ASSERT_EQ(db->getStateNumber(), 1);
    EXPECT_EQ(db->getState(0)->shaderDesc, 0x10102u);
    EXPECT_EQ(db->getState(0)->getTextureNumber(), 1);
    ASSERT_NE(db->getGeometry(0)->vertexArray, nullptr);
    // The normal follows the position: bytes 12 to 23 of each vertex are (0, 0, 1).
    const auto* bytes = static_cast<const uint8_t*>(db->getGeometry(0)->vertexArray->getBuffer());
    for (int i = 0; i < 4; ++i) {
      float n[3];
      std::memcpy(n, bytes + i * 32 + 12, sizeof n);
      EXPECT_EQ(n[0], 0.0f);
      EXPECT_EQ(n[2], 1.0f);
    }
    ASSERT_EQ(db->getShapeHeaderNumber(), 1);
    EXPECT_EQ(db->getShapeHeaderByName("quad_lit"), db->getShapeHeader(0));
    // The skeleton a scene tree is built from: a root without a shape, a child showing the quad.
    ASSERT_EQ(db->getSkeletonNumber(), 1);
    const _sSerial::_sSkeleton* skeleton = db->getSkeleton(0);
    ASSERT_EQ(skeleton->getBoneNumber(), 2);
    EXPECT_EQ(skeleton->getBone(0)->shapeHeader, nullptr);
    EXPECT_EQ(skeleton->getBone(0)->parentIndex, -1);
    EXPECT_STREQ(skeleton->getBone(1)->getName(), "quad_lit");
    EXPECT_EQ(skeleton->getBone(1)->parentIndex, 0);
    EXPECT_EQ(skeleton->getBone(1)->blendIndex, -1);
    EXPECT_EQ(skeleton->getBone(1)->shapeHeader, db->getShapeHeader(0));
    EXPECT_EQ(skeleton->getBone(1)->parent, skeleton->getBone(0));
    EXPECT_EQ(skeleton->getBone(0)->child, skeleton->getBone(1));
    db->kill();
  }
}

// The lit square's spin in both forms: "quad_lit" of TEST/quad_lit.zfo has turned a quarter turn
// about Z at frame 15, "root" not at all.
TEST_F(DataTreeTest, SpinAnimationsTurnTheLitSquareAQuarterTurnAtFrame15) {
  for (const char* name : {"quad_lit_spin", "quad_lit_spin_full"}) {
    SCOPED_TRACE(name);
    // Read by the registry's "plu" handler, as the program reads animation files.
    const std::string path = temp_->file(std::string("data/TEST/") + name + ".plu");
    const pelu::AnimDatabase* db = pelu::AnimDatabase::createFromFile(path.c_str(), 0);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(pelu::AnimDatabase::get(name), db);
    EXPECT_STREQ(db->getAnimationName(), name);
    EXPECT_EQ(db->getFrameNumber(), 60);
    const bool full = std::string(name) == "quad_lit_spin_full";
    _sSerial::_sQuaternion q{}, rest{};
    if (full) {
      ASSERT_EQ(db->_sceneNodePropertyVector._size, 2);
      EXPECT_STREQ(db->_sceneNodePropertyVector[0]->_name.getText(), "root");
      EXPECT_STREQ(db->_sceneNodePropertyVector[1]->_name.getText(), "quad_lit");
      db->_sceneNodePropertyVector[1]->calcQuaternion(q, 15.0f, false);
      db->_sceneNodePropertyVector[0]->calcQuaternion(rest, 15.0f, false);
      ASSERT_EQ(db->_cameraPropertyVector._size, 1);
      ASSERT_EQ(db->_customParameterSetVector._size, 1);
      pelu::CustomParameterSet spin(db->_customParameterSetVector[0]);
      EXPECT_STREQ(db->_customParameterSetVector[0]->_name.getText(), "spin");
      EXPECT_NEAR(spin.getValue("angle", 15.0f), 90.0f, 0.1f);
      EXPECT_NEAR(spin.getValue("angle", 60.0f), 360.0f, 1e-3f);
    } else {
      ASSERT_EQ(db->_sceneNodePrimitiveVector._size, 2);
      EXPECT_STREQ(db->_sceneNodePrimitiveVector[1]._name.getText(), "quad_lit");
      EXPECT_EQ(db->_sceneNodePrimitiveVector[0]._flags, 0);
      db->_sceneNodePrimitiveVector[1].calcQuaternion(q, 15.0f, false);
      db->_sceneNodePrimitiveVector[0].calcQuaternion(rest, 15.0f, false);
    }
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(2.0f * std::atan2(q.z, q.w), 3.14159265f / 2.0f, 1e-3f);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-3f);
    EXPECT_EQ(rest.w, 1.0f);
  }
  pelu::AnimDatabase::terminate();
}

TEST_F(DataTreeTest, BadWordListsRefuseTheirWordsInAnyForm) {
  const std::string full = temp_->file("data/GAME/NGWORD_FULL.txt");
  const std::string partial = temp_->file("data/GAME/NGWORD_PARTIAL.txt");
  // Shift-JIS: "きんし" in hiragana inside a longer name; "ＡＤＭＩＮ" as a whole name; "ａｄｍｉｎａ"
  // holds the full-list word but is not equal to it; "ＡＢＣ" is no word at all.
  const char* kinshiInside = "\x82\xA0\x82\xAB\x82\xF1\x82\xB5\x82\xA2";
  const char* admin = "\x82\x60\x82\x63\x82\x6C\x82\x68\x82\x6D";
  const char* adminA = "\x82\x81\x82\x84\x82\x8D\x82\x89\x82\x8E\x82\x81";
  const char* abc = "\x82\x60\x82\x61\x82\x62";
  EXPECT_TRUE(cNGWordChecker::hasNGWord(full.c_str(), partial.c_str(), kinshiInside));
  EXPECT_TRUE(cNGWordChecker::hasNGWord(full.c_str(), partial.c_str(), admin));
  EXPECT_FALSE(cNGWordChecker::hasNGWord(full.c_str(), partial.c_str(), adminA));
  EXPECT_FALSE(cNGWordChecker::hasNGWord(full.c_str(), partial.c_str(), abc));
}

namespace {

// The databases read "./data/..." from the working folder: the suite's tree is made current.
class DataTreeDatabases : public DataTreeTest {
protected:
  void SetUp() override {
    DataTreeTest::SetUp();
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    cwd_ = here;
    ASSERT_EQ(chdir(temp_->path().c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
    DataTreeTest::TearDown();
  }
  std::string cwd_;
};

}  // namespace

// The time attack's condition select offers a course's directions (Flag bits 0x20/0x10), its
// weathers (0x08/0x04 dry/wet) and its times (0x02/0x01 day/night): every offered course with a
// road offers both directions, both weathers and both times when the data tree holds its four
// environments, and a race of every condition it offers loads, its environment's scenery there.
TEST_F(DataTreeDatabases, EveryOfferedCourseLoadsInEachConditionItsFlagsOffer) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  struct NoCourseModel {
    iCourseModel::Maker saved = iCourseModel::getMaker();
    NoCourseModel() { iCourseModel::install(nullptr); }
    ~NoCourseModel() { iCourseModel::install(saved); }
  } noModel;
  // The conditions: the course word's bit and the flag bit offering it.
  struct Condition {
    uint32_t word, flag;
  };
  const Condition directions[] = {{0u, 0x20u}, {1u << 28, 0x10u}};
  const Condition weathers[] = {{0u, 0x08u}, {1u << 24, 0x04u}};
  const Condition times[] = {{0u, 0x02u}, {1u << 20, 0x01u}};
  const char* const environment[2][2] = {{"Day_Dry", "Day_Rain"}, {"Night_Dry", "Night_Rain"}};  // [night][wet]
  for (int32_t position = 0; position < 7; ++position) {
    const int32_t index = courses->getDisplayOrder(position);
    const cCourseData* record = courses->getCourse(index);
    ASSERT_NE(record, nullptr) << position;
    const std::string id = record->szIdentifier;
    SCOPED_TRACE(id);
    ASSERT_TRUE(coursewriter::courseRoad(id).has_value());
    int environments = 0;
    for (const auto& row : environment) {
      for (const char* env : row) environments += std::filesystem::exists("./data/COURSE/" + id + "/" + env + "/model.zfo");
    }
    EXPECT_EQ(record->ulFlags & 0x30u, 0x30u) << "a road runs both ways";
    if (environments == 4) {
      EXPECT_EQ(record->ulFlags, 0x3Fu) << "all four environments are offered";
    }
    int loaded = 0;
    for (int d = 0; d < 2; ++d) {
      for (int w = 0; w < 2; ++w) {
        for (int t = 0; t < 2; ++t) {
          const uint32_t need = directions[d].flag | weathers[w].flag | times[t].flag;
          if ((record->ulFlags & need) != need) continue;
          SCOPED_TRACE(std::string(environment[t][w]) + (d == 1 ? " backward" : " forward"));
          EXPECT_TRUE(std::filesystem::exists("./data/COURSE/" + id + "/" + environment[t][w] + "/model.zfo"));
          cCourse course;
          ::testing::internal::CaptureStderr();
          course.create(static_cast<uint32_t>(courses->getCourseType(index)) << 16 | static_cast<uint32_t>(index) |
                            directions[d].word | weathers[w].word | times[t].word,
                        false);
          EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "every file is there";
          EXPECT_GT(course.getPathLength(), 0);
          EXPECT_TRUE(course.getCollision()->hasSidePaths());
          ++loaded;
        }
      }
    }
    // A course without one of the four (no wet night) offers the day alone: the flags offer
    // weathers and times one by one, so a night would offer the missing environment too.
    EXPECT_EQ(loaded, environments == 4 ? 8 : 4) << "the environments offered in both directions";
  }
}

// The time attack's course list offers a course only when the data tree holds its scenery: each
// enabled course's models lie in the tree, the circuit is offered first, and a course with
// nothing but its select model (Harrow) stays in the list disabled, so the cursor never rests
// on it.
TEST_F(DataTreeDatabases, TheTimeAttackOffersOnlyCoursesWithScenery) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  TACourseSelector list(courses.get());
  ASSERT_GT(list.getSize(), 0);
  int32_t offered = 0;
  for (int32_t i = 0; i < list.getSize(); ++i) {
    const auto* item = list.getItem(i);
    ASSERT_NE(item->pData, nullptr);
    if (!item->bEnable) continue;
    ++offered;
    for (int32_t e = 0; e < cCourseData::kEnvironmentMax; ++e) {
      const std::string model = item->pData->szEnvironment[e][0];
      EXPECT_TRUE(std::filesystem::exists(model)) << item->pData->szIdentifier << " " << e << ": " << model;
    }
  }
  EXPECT_GE(offered, 1);
  ASSERT_NE(list.getCurrentData(), nullptr);
  EXPECT_STREQ(list.getCurrentData()->szIdentifier, "Ringwood");
  // Every course of the display order has a road and scenery of its own: all seven are offered.
  EXPECT_EQ(offered, 7);
  const int32_t harrow = courses->findCourse("Harrow");
  for (int32_t i = 0; i < list.getSize(); ++i) {
    if (list.getItem(i)->pData != courses->getCourse(harrow)) continue;
    EXPECT_TRUE(list.getItem(i)->bEnable) << "Harrow has its scenery";
  }
  for (int32_t step = 0; step < 2 * list.getSize(); ++step) {
    list.move(1, true);
    EXPECT_TRUE(list.isEnable(list.getCursor())) << "the cursor rests on an offered course only";
  }
}

TEST_F(DataTreeDatabases, CourseCarAndRivalTablesLoad) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  EXPECT_EQ(courses->getCourseCount(), 8);
  EXPECT_EQ(courses->slCourseCountPositive, 7);
  EXPECT_STREQ(courses->getVolumeName(), "COURSE") << "the course archive opens";
  const int32_t ring = courses->findCourse("Ringwood");
  ASSERT_GE(ring, 0);
  EXPECT_EQ(courses->getCourse(ring)->slNumLaps, 3);
  EXPECT_EQ(courses->getDisplayOrder(0), ring);
  const cCourseData* sable = courses->getCourse(courses->findCourse("Sable"));
  ASSERT_NE(sable, nullptr);
  // The lake's wet night is its own, and the time attack offers both its times in both weathers.
  EXPECT_STREQ(sable->szEnvironment[cCourseData::kNIGHT_RAIN][0], "./data/COURSE/Sable/Night_Rain/model.zfo");
  EXPECT_STREQ(sable->szEnvironment[cCourseData::kNIGHT_DRY][0], "./data/COURSE/Sable/Night_Dry/model.zfo");
  EXPECT_EQ(sable->ulFlags & 0x0Fu, 0x0Fu);
  EXPECT_STRNE(sable->szLocalName, "");

  std::unique_ptr<cCarDB_CSV> cars(cCarDB_CSV::create());
  EXPECT_TRUE(cars->isXafOpen());
  EXPECT_TRUE(cars->isAvailable("CAR:CAR/info_csv/car_maker_info.txt"));
  EXPECT_EQ(cars->getMakerCount(), 4);
  EXPECT_EQ(cars->getCarCount(), 11);
  const uint16_t flint = cars->find("CLD_FLINT");
  EXPECT_EQ(flint, 0x0200);
  EXPECT_FALSE(cars->isValidCarID(cars->find("ARV_LANCE")));
  const cCarParts* set = cars->getPartsByID(flint, 0xFE01);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->nMemberCount, 3);
  EXPECT_NE(cars->getPartsByID(flint, 0x8801), nullptr);
  EXPECT_NE(cars->getPartsByID(flint, 0xF801)->ulAttribute & (1u << 28), 0u);
  EXPECT_NE(cars->getCarByID(flint)->colors[0]->pszLocalName, nullptr);
  EXPECT_GT(cars->getCarByID(flint)->pSoftParam[0], 0.5f);
  // Every car names its drive layout (bits 8 to 10 of its car flag), which the car select
  // shows as its drive's word and icon.
  for (int32_t m = 0; m < cars->getMakerCount(); ++m) {
    for (int32_t c = 0; c < cars->carCounts[static_cast<size_t>(m)]; ++c) {
      const cCarData& car = cars->carLists[static_cast<size_t>(m)][static_cast<size_t>(c)];
      ASSERT_NE(car.pDefaultSpec, nullptr) << m << "," << c;
      EXPECT_NE(car.pDefaultSpec->CarFlags & 0x700u, 0u) << "car " << m << "," << c << " has no drive layout";
    }
  }

  std::unique_ptr<cRivalDB_Dynamic> rivals(cRivalDB_Dynamic::create());
  EXPECT_EQ(rivals->getRivalCount(), 4);
  const cRivalData* drifter = rivals->get("Drifter");
  ASSERT_NE(drifter, nullptr);
  EXPECT_EQ(rivals->get(courses->findCourse("Harrow"), 1), drifter);
  EXPECT_EQ(drifter->nCarID, cars->find("BRN_HOUND"));
  EXPECT_EQ(drifter->carSpec.plate.idArea, 38);
  EXPECT_EQ(drifter->carSpec.partsInfo[0], 0xFE02);
  EXPECT_STRNE(drifter->szLocalName, "");
  // The circuit's rival: its rubber band and its recording along the circuit backwards, about
  // 0.04 s a record.
  const cRivalData* circuitRival = nullptr;
  for (int32_t r = 0; r < rivals->getRivalCount(); ++r) {
    const cRivalData* d = rivals->getRival(r);
    if (static_cast<int32_t>(d->ulRivalID & 0xFFu) == mkgamedata::kCircuitRival) circuitRival = d;
  }
  ASSERT_NE(circuitRival, nullptr);
  EXPECT_EQ(circuitRival->getCourseIndex(), courses->findCourse("Ringwood"));
  EXPECT_FLOAT_EQ(circuitRival->fKeepUpLength[0], -150.0f);
  EXPECT_FLOAT_EQ(circuitRival->fKeepUpLength[1], 150.0f);
  EXPECT_GT(circuitRival->fRacePace, 0.9f);
  cKelmOther rival;
  rival.bSoundEnabled = false;
  rival.pWork->slRivalID = mkgamedata::kCircuitRival;
  rival.init(0);
  EXPECT_EQ(rival.fPathPos, 50.0f);
  EXPECT_GT(rival.fPathEnd, 50.0f + 320.0f * static_cast<float>(mkgamedata::kCircuitRivalLaps) - 2.0f);
  for (int32_t i : {60, 200, 700}) {
    float t = 0.0f;
    std::memcpy(&t, &rival.pPath[i].ulRivalWord, sizeof t);
    EXPECT_NEAR(t, 0.04f, 0.006f) << i;
  }
}

// The circuit's replay-camera sets: the course record's centre path lies below a "path"
// folder, so each use's set of each direction is found in the "camera" folder beside it, reads
// as a set and covers the whole path (the photo set: one portrait track), its evaluation
// staying near the path.
TEST_F(DataTreeDatabases, TheCircuitsReplayCameraSetsLoadByUseName) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  const int32_t ring = courses->findCourse("Ringwood");
  ASSERT_EQ(ring, 6);
  EXPECT_STREQ(courses->getCourse(ring)->szCenterPath, "./data/COURSE/Ringwood/path/center.path");
  cPathUtil center;
  ASSERT_TRUE(center.load(courses->getCourse(ring)->szCenterPath));
  const uint32_t points = static_cast<uint32_t>(center.getCount());
  kormelin::System::initializeSystem(0, nullptr);
  for (const char* use : {"replay_cam", "ending_cam", "goal_cam", "ss_cam", "select_cam"}) {
    for (uint32_t dir : {0u, 1u}) {
      char path[LibRepCam::cExecutor::kPathSize];
      LibRepCam::cExecutor::createFileName(static_cast<uint32_t>(ring) | (dir << 28), use, path);
      const std::string want =
          std::string("./data/COURSE/Ringwood/camera/ringwood_") + use + (dir != 0 ? "_r.kbo" : "_f.kbo");
      EXPECT_EQ(std::string(path), want);
      kormelin::Serializer reader;
      kormelin::Object* root = reader.deserialize(path, nullptr);
      LibRepCam::cExecutor* set = LibRepCam::cExecutor::dynamicCast(root);
      ASSERT_NE(set, nullptr) << path;
      const bool photo = std::string(use) == "ss_cam";
      ASSERT_EQ(set->getCameraCount(), 4u) << path;
      uint32_t vertical = 0;
      for (uint32_t i = 0; i < set->getCameraCount(); ++i) {
        EXPECT_GE(set->getCamera(i)->getKeyCount(), 3) << path;
        if ((set->getCamera(i)->_ulFlags & LibRepCam::cCam::kFLAG_VERTICAL) != 0) ++vertical;
      }
      // The photo set: two landscape and two portrait cameras, each evaluated at its section's
      // beginning (as the automatic photos do) looking at that path point from beside it.
      EXPECT_EQ(vertical, photo ? 2u : 0u) << path;
      for (uint32_t i = 0; photo && i < set->getCameraCount(); ++i) {
        LibRepCam::cCam* c = set->getCamera(i);
        const _sSerial::_sVector3d at = center.getPointEx(c->_fBegin);
        c->update(at, c->_fBegin);
        const _sSerial::_sVector3d& eye = c->_pCurrentFrame->v3Pos;
        const _sSerial::_sVector3d& target = c->_pCurrentFrame->v3Target;
        const float dx = eye.x - at.x, dz = eye.z - at.z;
        EXPECT_LT(std::sqrt(dx * dx + dz * dz), 40.0f) << path << " camera " << i;
        EXPECT_GT(std::sqrt(dx * dx + dz * dz), 4.0f) << path << " camera " << i;
        EXPECT_LT(std::fabs(target.x - at.x) + std::fabs(target.z - at.z), 2.0f) << path << " camera " << i;
      }
      for (uint32_t p = 0; p < points; ++p) {
        const _sSerial::_sVector3d at = center.getPoint(static_cast<int32_t>(p));
        LibRepCam::cCam* c = set->update(&center, at, static_cast<float>(p) + 0.5f, dir != 0, LibRepCam::cExecutor::kAUTO);
        ASSERT_NE(c, nullptr) << path << " at " << p;
        if (photo) continue;  // a photo camera stands still at its section's beginning
        const _sSerial::_sVector3d& eye = c->_pCurrentFrame->v3Pos;
        const float dx = eye.x - at.x, dz = eye.z - at.z;
        EXPECT_LT(std::sqrt(dx * dx + dz * dz), 40.0f) << path << " at " << p;
      }
      root->unlink();
    }
  }
  kormelin::System::terminateSystem();
}

// Every course record names its tone file ("peo") and shader-configuration file ("kbo"); each
// reads back through the serializer as a tone adjuster with two tracks and six configurations,
// or as a blender with the eight default sets and "rivalscene".
// Every file a course's environment record names is in the tree: the course model loads each
// one it is given, and a name without a file is a model left out of the picture and an error
// line at every load.
TEST_F(DataTreeDatabases, EveryFileACoursesEnvironmentNamesIsThere) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  int named = 0;
  for (int32_t c = 0; c < courses->getCourseCount(); ++c) {
    const cCourseData* course = courses->getCourse(c);
    ASSERT_NE(course, nullptr);
    for (int32_t e = 0; e < cCourseData::kEnvironmentMax; ++e) {
      for (int32_t k = 0; k < cCourseData::kEnvironmentFiles; ++k) {
        const std::string file = course->szEnvironment[e][k];
        if (file.empty()) continue;
        ++named;
        EXPECT_TRUE(std::filesystem::is_regular_file(file))
            << course->szIdentifier << " " << cCourseData::kEnvironmentName[e] << " " << cCourseData::kEnvironmentKey[k]
            << ": " << file;
      }
    }
  }
  EXPECT_GT(named, 0);
}

TEST_F(DataTreeDatabases, EveryCourseRecordsToneAndShaderFilesRead) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  int32_t tone = -1;
  int32_t shader = -1;
  for (int32_t k = 0; k < cCourseData::kEnvironmentFiles; ++k) {
    if (std::string(cCourseData::kEnvironmentKey[k]) == "Tone") tone = k;
    if (std::string(cCourseData::kEnvironmentKey[k]) == "ShaderConfig") shader = k;
  }
  ASSERT_GE(tone, 0);
  ASSERT_GE(shader, 0);
  kormelin::System::initializeSystem(0, nullptr);
  int files = 0;
  for (int32_t c = 0; c < courses->getCourseCount(); ++c) {
    const cCourseData* course = courses->getCourse(c);
    ASSERT_NE(course, nullptr);
    // A course without scenery models has no environment records at all (nothing offers it).
    if (course->szEnvironment[cCourseData::kDAY_DRY][0][0] == '\0') {
      for (int32_t e = 0; e < cCourseData::kEnvironmentMax; ++e) {
        EXPECT_STREQ(course->szEnvironment[e][tone], "") << course->szIdentifier << " " << e;
      }
      continue;
    }
    for (int32_t e = 0; e < cCourseData::kEnvironmentMax; ++e) {
      const std::string tonePath = course->szEnvironment[e][tone];
      const std::string shaderPath = course->szEnvironment[e][shader];
      EXPECT_EQ(tonePath.substr(tonePath.size() - 4), ".peo") << course->szIdentifier << " " << e;
      EXPECT_EQ(shaderPath.substr(shaderPath.size() - 4), ".kbo") << course->szIdentifier << " " << e;
      kormelin::Serializer reader;
      kormelin::Object* t = reader.deserialize(tonePath.c_str(), nullptr);
      auto* adjuster = SerialPathEvent::cToneAdjuster::dynamicCast(t);
      ASSERT_NE(adjuster, nullptr) << tonePath;
      EXPECT_EQ(adjuster->_vPathEvent._size, 2) << tonePath;
      EXPECT_EQ(adjuster->_vToneConfig._size, 6) << tonePath;
      ASSERT_NE(adjuster->getPathEvent(0), nullptr);
      EXPECT_GE(adjuster->getPathEvent(0)->getEventNumber(), 3u) << tonePath;
      t->unlink();
      kormelin::Serializer shaderReader;
      kormelin::Object* s = shaderReader.deserialize(shaderPath.c_str(), nullptr);
      auto* blender = SerialShaderConfig::cShaderConfigBlender::dynamicCast(s);
      ASSERT_NE(blender, nullptr) << shaderPath;
      EXPECT_EQ(blender->getConfigNumber(), 9u) << shaderPath;
      EXPECT_EQ(blender->getConfigIndexByName("rivalscene"), 8u) << shaderPath;
      ASSERT_NE(blender->getPathEvent(0), nullptr);
      EXPECT_EQ(blender->getPathEvent(0)->getEventNumber(), 2u) << shaderPath;
      s->unlink();
      files += 2;
    }
  }
  // The circuit, the camera test's course and the display stage, four environments each.
  EXPECT_GE(files, 2 * 4 * 3);
  kormelin::System::terminateSystem();
}

// The circuit of the lap course: its record names every file, each reads with the game's own
// reader, and the course built from it in both directions answers on its road: the start
// places stand on it, the centre path runs over the road's surfaces, a wall hit on a curve
// lies at the guard rail's side mark, three laps end in the goal, and a player car stands at
// its start with its reference path and car table read.
// The race director on the circuit with its replay set: a scripted two-car race of 3,000
// frames (grid, countdown, three laps, finish, after the race) with the random sources seeded.
// On the grid it bolts the camera to the car, during the countdown it films from the path
// ahead, and in the race the circuit's hand-made set, which covers the whole lap, holds the
// picture. Each frame's mode, sub-mode and view go into a pinned hash; two runs agree.
namespace {
uint64_t directorTraceOnTheCircuit(int32_t ring, std::set<int32_t>& raceModes) {
  cCourse course;
  course.create(static_cast<uint32_t>(ring), false);
  cGameSession session;
  cRace race(0);
  session.pRace = &race;
  cRenderer renderer;
  cRenderer::_pInstance = &renderer;
  cActor a(nullptr, nullptr), b(nullptr, nullptr);
  a.slSlot = 0;
  b.slSlot = 1;
  a.pCurrentCarState = &a.carState;
  b.pCurrentCarState = &b.carState;
  const cPathUtil& centre = *course.getCenterPath();
  const float n = static_cast<float>(centre.getCount());
  const auto place = [&centre, n](cActor& car, float index, float speed) {
    _sSerial::_sVector3d p{}, q{};
    centre.getPointByLerp(index, true, p);
    centre.getPointByLerp(std::fmod(index + 0.5f, n), true, q);
    const float dx = q.x - p.x, dz = q.z - p.z, l = std::sqrt(dx * dx + dz * dz);
    const float fx = l > 0.0f ? dx / l : 0.0f, fz = l > 0.0f ? dz / l : 1.0f;
    _sSerial::_sMatrix34& m = car.carState.matrix;
    m = _sSerial::_sMatrix34::unit;
    m.m[0][0] = fz;
    m.m[2][0] = -fx;
    m.m[0][2] = fx;
    m.m[2][2] = fz;
    m.m[0][3] = p.x;
    m.m[1][3] = p.y;
    m.m[2][3] = p.z;
    car.carState.position = p;
    car.carState.speed = speed;
  };
  std::srand(77);
  _sRandom::initRandMT(78);
  float pa = 3.0f, pb = 1.0f;
  place(a, pa, 0.0f);
  place(b, pb, 0.0f);
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xFFu;
      h *= 1099511628211ull;
    }
  };
  {
    cSuperPlayCamera director;
    director.initialize(&course, &a, &b, "replay_cam", 0);
    for (int f = 0; f < 3000; ++f) {
      const int32_t state = f < 60 ? 0 : f < 120 ? 2 : f < 240 ? 3 : f < 2700 ? 4 : f < 2800 ? 5 : f < 2900 ? 6 : 7;
      race.slState = static_cast<cRace::RACE_STATE>(state);
      if (state >= 4 && state <= 6) {
        pa = std::fmod(pa + 0.2f, n);
        pb = std::fmod(pb + 0.19f, n);
      }
      place(a, pa, state >= 4 ? 86.0f : 0.0f);
      place(b, pb, state >= 4 ? 82.0f : 0.0f);
      director.update(false);
      const int32_t mode = director.getCurrentMode();
      if (f == 59) {
        EXPECT_EQ(mode, cSuperPlayCamera::kFIX);
      }
      if (f == 200) {
        EXPECT_EQ(mode, cSuperPlayCamera::kPATH_FRONT_00);
      }
      if (state == 4) raceModes.insert(mode);
      mix(mode);
      mix(static_cast<int64_t>(director.getModeSlot(mode)->getSubMode()));
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) mix(std::lround(director.mtxView.m[r][c] * 1000.0f));
    }
    EXPECT_EQ(director.getCurrentMode(), cSuperPlayCamera::kFIX);
  }
  cSuperPlayCamera::_pCourseDef = nullptr;
  cRenderer::_pInstance = nullptr;
  session.pRace = nullptr;
  return h;
}
}  // namespace

TEST_F(DataTreeDatabases, TheRaceDirectorFilmsTheCircuitWithItsReplaySet) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  const int32_t ring = courses->findCourse("Ringwood");
  ASSERT_EQ(ring, 6);
  kormelin::System::initializeSystem(0, nullptr);
  std::set<int32_t> modes;
  const uint64_t first = directorTraceOnTheCircuit(ring, modes);
  std::set<int32_t> again;
  EXPECT_EQ(directorTraceOnTheCircuit(ring, again), first);
  EXPECT_EQ(modes, (std::set<int32_t>{cSuperPlayCamera::kMANUAL}));
  EXPECT_EQ(first, 0xe92573d51c4730faull);
  while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
}

TEST_F(DataTreeDatabases, TheLapCircuitsFilesReadAndMakeACourse) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  std::unique_ptr<cCarDB_CSV> cars(cCarDB_CSV::create());
  const int32_t ring = courses->findCourse("Ringwood");
  ASSERT_EQ(ring, 6) << "the car's tables count on the course order";
  const cCourseData* record = courses->getCourse(ring);
  for (const char* file : {record->szCenterPath, record->szRecordPath, record->szSidePathL, record->szSidePathR}) {
    cPathUtil path;
    EXPECT_TRUE(path.load(file)) << file;
    EXPECT_EQ(path.getCount(), 160) << file;
  }
  cCornerSegment corners;
  EXPECT_TRUE(corners.load(record->szCornerSegment));
  EXPECT_EQ(corners.getCount(), 2);
  cCourseLight lights;
  ASSERT_TRUE(lights.deserialize(record->szLightSetting));
  EXPECT_EQ(lights.getLightNumber(), 10u);
  lights.destroy();
  for (int32_t index : {12, 13}) {
    std::vector<OtherCarPath> path(OtherCarPath::kRecords);
    const std::string file = std::string("./data/PATH/") + kReferencePathName[index] + ".dat";
    ASSERT_TRUE(loadOtherCarPath(file.c_str(), path.data(), OtherCarPath::kRecords)) << file;
    float length = 0.0f;
    const int32_t start = findOtherCarPathStart(path.data(), OtherCarPath::kRecords);
    EXPECT_EQ(start, 50) << file;
    EXPECT_EQ(findOtherCarPathEnd(path.data(), OtherCarPath::kRecords, start, length), 210) << file;
  }

  // The course's drawable model has no graphics here: the course is made without it.
  struct NoCourseModel {
    iCourseModel::Maker saved = iCourseModel::getMaker();
    NoCourseModel() { iCourseModel::install(nullptr); }
    ~NoCourseModel() { iCourseModel::install(saved); }
  } noModel;
  for (uint32_t dir : {0u, 1u}) {
    cCourse course;
    ::testing::internal::CaptureStderr();
    course.create(static_cast<uint32_t>(ring) | dir << 28, false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "every file is there";
    EXPECT_EQ(course.getPathLength(), 160);
    EXPECT_TRUE(course.getCollision()->hasSidePaths());
    EXPECT_EQ(course.getLight()->getLightNumber(), 10u);
    EXPECT_EQ(course.getLapCount(), 3);
    EXPECT_TRUE(course.waitCreateAsyncModel());
    for (long side : {0L, 1L}) {
      _sSerial::_sVector3d p, a;
      course.getStartPosition(side, p, a);
      cCrsColliResult r;
      ASSERT_TRUE(course.getCollision()->check(r, {p.x, p.y + 1.0f, p.z})) << side;
      EXPECT_NEAR(r.fHeight, 1.0f, 1e-3f);
      EXPECT_EQ(r.ulAttribute, 16u) << "the start stands on the road";
    }
    // Along the centre path: the road's codes, the joint (0x1B: low nibble 11, among the road's
    // codes, so that the cars drive over it) and the slope's heights.
    std::set<uint32_t> codes;
    cCrsColliResult r;
    const cPathUtil& centre = *course.getCenterPath();
    for (int32_t i = 0; i < centre.getCount(); ++i) {
      const _sSerial::_sVector3d c = centre.getPoint(i);
      ASSERT_TRUE(course.getCollision()->check(r, {c.x + 0.3f, c.y + 2.0f, c.z + 0.1f})) << i;
      EXPECT_NEAR(r.fHeight, 2.0f, 0.1f) << i;
      codes.insert(r.ulAttribute);
    }
    EXPECT_TRUE(codes.count(16) && codes.count(0x1B) && codes.size() <= 3) << codes.size();
    // Off the road sideways on the first curve (path point 40): the gutter, then the wall with
    // the guard rail's mark; on the first straight the wall without it.
    for (auto [point, marked] : {std::pair{40, true}, std::pair{5, false}}) {
      const _sSerial::_sVector3d c = centre.getPoint(point);
      const _sSerial::_sVector3d n = centre.getPoint(point + 1);
      const float dx = n.x - c.x, dz = n.z - c.z, len = std::sqrt(dx * dx + dz * dz);
      const float lx = dz / len, lz = -dx / len;  // left of the running direction
      cCrsColliResult w;
      ASSERT_TRUE(course.getCollision()->check(w, {c.x + 4.5f * lx, c.y + 1.0f, c.z + 4.5f * lz}));
      EXPECT_EQ(w.ulAttribute, marked ? 45u : 2u) << point;
      ASSERT_TRUE(course.getCollision()->checkWall(w, {c.x + 5.5f * lx, c.y + 1.0f, c.z + 5.5f * lz},
                                                   {c.x + 3.5f * lx, c.y + 1.0f, c.z + 3.5f * lz}));
      EXPECT_NE(w.ulAttribute & 0x8000u, 0u) << point;
      EXPECT_EQ(w.bSideMark, marked) << point;
      EXPECT_NEAR(w.fHeight, 0.5f, 0.02f) << "half a metre beyond the wall line";
    }
    // Three laps from the start place as the race counts them.
    cCourseProgress progress;
    progress.lapShot.initialize(&course);
    _sSerial::_sVector3d p, a;
    float x = static_cast<float>(course.getStartPosition(0, p, a));
    progress.lapShot.start(x);
    int goals = 0;
    for (int frame = 0; frame < 400 && goals == 0; ++frame) {
      if (course.isCheckPointPassed(&progress) && course.isGoalPassed(&progress)) ++goals;
      x = std::fmod(x + (dir == 0 ? 1.7f : -1.7f) + 160.0f, 160.0f);
      progress.fPrevPathIndex = progress.fPathIndex;
      progress.fPathIndex = x;
      progress.lapShot.tick(x);
    }
    EXPECT_EQ(goals, 1);
    EXPECT_EQ(progress.slLap, 3);

    // The player car on the first car of the table.
    cCarState state;
    cCarState* slot = &state;
    course.getStartPosition(0, state.position, state.rotation);
    cCarSpec spec{};
    spec.nCarID = cars->find("CLD_FLINT");
    cKelmCar car(kCAR_DRIVE_MODE_PLAYER, nullptr);
    car.ppCarState = &slot;
    car.pCourse = &course;
    car.pCarSpec = &spec;
    car.init(0);
    EXPECT_EQ(car.slPathFile, dir == 0 ? 13 : 12);
    // The settling steps track the path from its start record to the one nearest the car.
    EXPECT_EQ(car.fPathEnd, 210.0f);
    const auto distanceSq = [&](size_t i) {
      const float dx = car.pPath[i].x - state.position.x, dz = car.pPath[i].z - state.position.z;
      return dx * dx + dz * dz;
    };
    float nearestSq = INFINITY;
    for (size_t i = 0; i <= 210; ++i) nearestSq = std::min(nearestSq, distanceSq(i));
    ASSERT_GE(car.fPathIndex, 0.0f);
    ASSERT_LE(car.fPathIndex, 210.0f);
    EXPECT_NEAR(distanceSq(static_cast<size_t>(car.fPathIndex)), nearestSq, 1e-3f);
    EXPECT_GT(car.softOwn[0], 0.5f) << "the car table's record";
    EXPECT_GT(state.strokeFactor[0][0], 0.0f);
    EXPECT_GT(car.pWork->fSizeFactor, 0.5f);
    EXPECT_EQ(car.pWork->v3Pos.x, state.position.x);
  }
}

// The event name tables: the Shift-JIS table with either UTF-8 table composes the same key into
// a title, and gives a subtitle and a regulation note from each file. The expected Shift-JIS
// bytes are the code page's codes of the Japanese title.
// The rivals' teams: each rival of the rival table is of one of the four teams whose stickers
// the start presentation knows (the sticker number its team gives, 1 to 4, as the story race
// asks for it), and the start presentation's sticker sheet draws each of those stickers (and
// the imitators') from the data tree's descriptions and fonts: a sticker of its own, not clear,
// and none for number 0. Before, every rival was of one team without a sticker.
TEST_F(DataTreeDatabases, EveryRivalIsOfATeamWhoseStickerTheStartShows) {
  std::unique_ptr<cRivalDB_Dynamic> rivals(cRivalDB_Dynamic::create());
  ASSERT_GT(rivals->getRivalCount(), 0);
  std::set<int32_t> stickers;
  for (int32_t r = 0; r < rivals->getRivalCount(); ++r) {
    const cRivalData* d = rivals->getRival(r);
    const int32_t sticker = cVostObject::getVODIRivalStickerID(d->szTeam, d->szRivalName);
    EXPECT_GE(sticker, 1) << d->szRivalName << " of the team \"" << d->szTeam << "\"";
    EXPECT_LE(sticker, rival_teams::kTeamCount) << d->szRivalName;
    EXPECT_STRNE(d->szLocalTeam, "") << d->szRivalName;
    stickers.insert(sticker);
  }
  EXPECT_EQ(stickers.size(), static_cast<size_t>(rival_teams::kTeamCount)) << "each team has a rival";
  const auto opaque = [](const std::vector<uint32_t>& texels) {
    return std::count_if(texels.begin(), texels.end(), [](uint32_t t) { return (t >> 24) == 0xFF; });
  };
  EXPECT_EQ(opaque(mkvelostra::rivalStickerTexels(0, "./data")), 0) << "pattern 0: no sticker";
  std::set<std::vector<uint32_t>> drawn;
  for (int32_t n = 1; n <= rival_teams::kTeamCount + 1; ++n) {
    const std::vector<uint32_t> texels = mkvelostra::rivalStickerTexels(n, "./data");
    EXPECT_GT(opaque(texels), static_cast<long>(texels.size() / 2)) << "sticker " << n;
    drawn.insert(texels);
  }
  EXPECT_EQ(drawn.size(), static_cast<size_t>(rival_teams::kTeamCount + 1)) << "every sticker its own";
}

// The developer camera test races course 3 on that course's own road: its paths, corners and
// road read, a course made of its record reports nothing missing, and its environments hold
// their scenery and tree models.
TEST_F(DataTreeDatabases, TheCameraTestsCourseRunsOnItsOwnRoad) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  const cCourseData* record = courses->getCourse(3);
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->szIdentifier, "Sable");
  const std::optional<coursewriter::Circuit> road = coursewriter::courseRoad("Sable");
  ASSERT_TRUE(road.has_value());
  const int32_t points = static_cast<int32_t>(road->center.size());
  for (const char* file : {record->szCenterPath, record->szRecordPath, record->szSidePathL, record->szSidePathR}) {
    cPathUtil path;
    EXPECT_TRUE(path.load(file)) << file;
    EXPECT_EQ(path.getCount(), points) << file;
  }
  cCornerSegment corners;
  EXPECT_TRUE(corners.load(record->szCornerSegment));
  EXPECT_EQ(corners.getCount(), static_cast<int32_t>(road->corners.size()));
  struct NoCourseModel {
    iCourseModel::Maker saved = iCourseModel::getMaker();
    NoCourseModel() { iCourseModel::install(nullptr); }
    ~NoCourseModel() { iCourseModel::install(saved); }
  } noModel;
  cCourse course;
  ::testing::internal::CaptureStderr();
  course.create(static_cast<uint32_t>(courses->getCourseType(3)) << 16 | 3u, true);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "every file is there";
  EXPECT_EQ(course.getPathLength(), points);
  EXPECT_TRUE(course.getCollision()->hasSidePaths());
  for (const char* env : {"Day_Dry", "Day_Rain", "Night_Dry", "Night_Rain"}) {
    for (const char* model : {"model.zfo", "tree.zfo"}) {
      const std::string file = std::string("./data/COURSE/Sable/") + env + "/" + model;
      EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
  }
}

// Every course the selection screens offer is drivable on a road of its own: its paths hold
// the writer's road, its corners and lights read, a course made of its record reports nothing
// missing in both directions, the start stands on the road and every centre point lies on it,
// a run from the start reaches the goal, and its scenery, trees, galleries, sky and mini-map
// models load in each of its environments.
TEST_F(DataTreeDatabases, EveryOfferedCourseHasItsOwnRoadAndScenery) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  struct NoCourseModel {
    iCourseModel::Maker saved = iCourseModel::getMaker();
    NoCourseModel() { iCourseModel::install(nullptr); }
    ~NoCourseModel() { iCourseModel::install(saved); }
  } noModel;
  std::set<size_t> lengths;
  for (int32_t position = 0; position < 7; ++position) {
    const int32_t index = courses->getDisplayOrder(position);
    const cCourseData* record = courses->getCourse(index);
    ASSERT_NE(record, nullptr) << position;
    const std::string id = record->szIdentifier;
    SCOPED_TRACE(id);
    const std::optional<coursewriter::Circuit> road = coursewriter::courseRoad(id);
    ASSERT_TRUE(road.has_value()) << "an offered course has a road";
    const int32_t points = static_cast<int32_t>(road->center.size());
    lengths.insert(road->center.size());
    for (const char* file : {record->szCenterPath, record->szRecordPath, record->szSidePathL, record->szSidePathR}) {
      cPathUtil path;
      EXPECT_TRUE(path.load(file)) << file;
      EXPECT_EQ(path.getCount(), points) << file;
    }
    cCornerSegment corners;
    EXPECT_TRUE(corners.load(record->szCornerSegment));
    EXPECT_EQ(corners.getCount(), static_cast<int32_t>(road->corners.size()));
    EXPECT_GT(corners.getCount(), 0) << "every road bends somewhere";
    cCourseLight lights;
    ASSERT_TRUE(lights.deserialize(record->szLightSetting));
    EXPECT_EQ(lights.getLightNumber(), road->lights.size());
    lights.destroy();
    for (const char* end : {"_B.dat", "_F.dat"}) {
      std::vector<OtherCarPath> path(OtherCarPath::kRecords);
      const std::string file = "./data/PATH/" + id + end;
      ASSERT_TRUE(loadOtherCarPath(file.c_str(), path.data(), OtherCarPath::kRecords)) << file;
      float length = 0.0f;
      const int32_t start = findOtherCarPathStart(path.data(), OtherCarPath::kRecords);
      EXPECT_EQ(start, coursewriter::kCircuitPadding) << file;
      EXPECT_EQ(findOtherCarPathEnd(path.data(), OtherCarPath::kRecords, start, length), start + points) << file;
    }
    for (bool reverse : {false, true}) {
      for (const std::string& use : repcamwriter::useNames()) {
        const std::string file = "./data/" + repcamwriter::setFile(id, record->szCenterPath, reverse, use);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
      }
    }

    for (uint32_t dir : {0u, 1u}) {
      cCourse course;
      ::testing::internal::CaptureStderr();
      course.create(static_cast<uint32_t>(courses->getCourseType(index)) << 16 | static_cast<uint32_t>(index) | dir << 28,
                    false);
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "every file is there";
      ASSERT_EQ(course.getPathLength(), points);
      EXPECT_TRUE(course.getCollision()->hasSidePaths());
      for (long side : {0L, 1L}) {
        _sSerial::_sVector3d p, a;
        course.getStartPosition(side, p, a);
        cCrsColliResult r;
        ASSERT_TRUE(course.getCollision()->check(r, {p.x, p.y + 1.0f, p.z})) << side;
        EXPECT_NEAR(r.fHeight, 1.0f, 1e-3f);
        EXPECT_EQ(r.ulAttribute, 16u) << "the start stands on the road";
      }
      const cPathUtil& centre = *course.getCenterPath();
      for (int32_t i = 0; i < centre.getCount(); ++i) {
        const _sSerial::_sVector3d c = centre.getPoint(i);
        cCrsColliResult r;
        ASSERT_TRUE(course.getCollision()->check(r, {c.x + 0.3f, c.y + 2.0f, c.z + 0.1f})) << i;
        EXPECT_NEAR(r.fHeight, 2.0f, 0.1f) << i;
        EXPECT_GE(r.ulAttribute, 16u) << i;
      }
      // From the start place to the goal as the race counts it: laps on the circuit, once
      // from start to goal on the others.
      cCourseProgress progress;
      progress.lapShot.initialize(&course);
      _sSerial::_sVector3d p, a;
      float x = static_cast<float>(course.getStartPosition(0, p, a));
      progress.lapShot.start(x);
      const float n = static_cast<float>(points);
      int goals = 0, frames = 0;
      for (; frames < 20 * points && goals == 0; ++frames) {
        if (course.isCheckPointPassed(&progress) && course.isGoalPassed(&progress)) ++goals;
        x = std::fmod(x + (dir == 0 ? 1.7f : -1.7f) + n, n);
        progress.fPrevPathIndex = progress.fPathIndex;
        progress.fPathIndex = x;
        progress.lapShot.tick(x);
      }
      EXPECT_EQ(goals, 1) << dir;
      if (!course.isLapCourse()) {
        EXPECT_GT(static_cast<float>(frames) * 1.7f, 0.9f * n) << "the route runs round most of the road";
      }
    }

    int environments = 0;
    for (const char* env : {"Day_Dry", "Day_Rain", "Night_Dry", "Night_Rain"}) {
      const std::string dir = "./data/COURSE/" + id + "/" + env + "/";
      if (!std::filesystem::exists(dir + "tone.peo")) continue;
      ++environments;
      for (const char* model : {"model.zfo", "lowest.zfo", "tree.zfo", "gallery.zfo"}) {
        const std::string file = dir + model;
        _sSerial::_sSceneDatabase* db = _sSerial::_sSceneDatabase::createFromFile(file.c_str(), 0, 0);
        EXPECT_NE(db, nullptr) << file;
        if (db != nullptr) db->destroy();
      }
    }
    EXPECT_GE(environments, 3);
    for (const char* model : {"navi.zfo", "sky.zfo", "mountain.zfo", "diffuse.zfo"}) {
      const std::string file = "./data/COURSE/" + id + "/" + model;
      _sSerial::_sSceneDatabase* db = _sSerial::_sSceneDatabase::createFromFile(file.c_str(), 0, 0);
      EXPECT_NE(db, nullptr) << file;
      if (db != nullptr) db->destroy();
    }
  }
  EXPECT_EQ(lengths.size(), 7u) << "each course a length of its own";
}

TEST_F(DataTreeDatabases, EventNameTablesComposeOneTitleFromEachFile) {
  sNetEventName key;
  key.ucData[0] = 1;     // "%A %S" and a cup
  key.ucData[1] = 0x23;  // the second area, the third season
  struct Case {
    bool chinese;
    const char* title;
    const char* subTitle;
  };
  const Case cases[] = {{false, "東北 秋カップ", "最速を目指せ"}, {true, "东北 秋季杯", "挑战最快纪录"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chinese ? "Chinese edition" : "Japanese edition");
    cEventNameComposer names;
    names.createTable(cEventNameComposer::kFileSJIS, cEventNameComposer::utf8FileName(c.chinese));
    char text[128];
    ASSERT_TRUE(names.extractTitle(key, text, sizeof text));
    EXPECT_STREQ(text, "\x93\x8C\x96\x6B \x8F\x48\x83\x4A\x83\x62\x83\x76");
    ASSERT_TRUE(names.extractTitleUTF8(key, text, sizeof text));
    EXPECT_STREQ(text, c.title);
    ASSERT_TRUE(names.copySubTitleUTF8(1, text, sizeof text));
    EXPECT_STREQ(text, c.subTitle);
    EXPECT_TRUE(names.copySubTitle(1, text, sizeof text));
    EXPECT_TRUE(names.copyRegulatonNote(3, text, sizeof text));
    EXPECT_TRUE(names.copyRegulatonNoteUTF8(3, text, sizeof text));
    EXPECT_EQ(names.keywordTables.size(), 2u);
    EXPECT_EQ(names.keywordTablesUTF8.size(), 2u);
  }
}

// Every car code of the tree's car table is a row of the event regulation table, so every car
// of the tree can be regulated.
TEST_F(DataTreeDatabases, EveryCarCodeIsARegulationRow) {
  std::unique_ptr<cCarDB_CSV> cars(cCarDB_CSV::create());
  ASSERT_GT(cars->nMakerCount, 0);
  for (int32_t m = 0; m < cars->nMakerCount; ++m) {
    for (int32_t i = 0; i < cars->carCounts[m]; ++i) {
      const char* code = cars->carLists[m][i].pszCode.get();
      ASSERT_NE(code, nullptr);
      bool listed = false;
      for (const sEventRegulationRow& row : evRegTable) listed = listed || std::strcmp(row.code, code) == 0;
      EXPECT_TRUE(listed) << code;
    }
  }
}

// The run folder's renderer settings hold every family's category (spaced, so the reader applies
// it) with all five keys and both switches, and read back as the defaults.
TEST_F(DataTreeDatabases, RendererSettingsFileHoldsEveryKeyAtItsDefault) {
  cSettingFile file;
  ASSERT_TRUE(file.load(cRendererConfig::kDefaultFileName));
  cRendererConfig defaults;
  defaults.setIntialParam();
  for (int32_t id = 0; id < cRendererConfig::kFRAME_BUFFER_ID_COUNT; ++id) {
    const char* category = defaults.getFrameBufferName(static_cast<cRendererConfig::FRAME_BUFFER_ID>(id));
    for (const char* key : {"Width", "Height", "ColorFormat", "DepthBits", "StencilBits"}) {
      EXPECT_NE(file.getValue(category, key), nullptr) << category << " " << key;
    }
  }
  EXPECT_STREQ(file.getValue("SHADER_CONFIG", "ENABLE_CUBE_SPECULAR"), "0");
  EXPECT_STREQ(file.getValue("SHADER_CONFIG", "ENABLE_VOLATILE_TEXTURE"), "1");
  EXPECT_STREQ(file.getValue("FRAME_BUFFER_MAIN", "Width"), "1360");
  EXPECT_STREQ(file.getValue("FRAME_BUFFER_GLARE", "ColorFormat"), "RGBA8");

  cRendererConfig config;
  ASSERT_TRUE(config.initialize(cRendererConfig::kDefaultFileName));
  for (int32_t id = 0; id < cRendererConfig::kFRAME_BUFFER_ID_COUNT; ++id) {
    const auto family = static_cast<cRendererConfig::FRAME_BUFFER_ID>(id);
    const auto& got = config.getFrameBufferConfig(family);
    const auto& want = defaults.getFrameBufferConfig(family);
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << id;
  }
  EXPECT_TRUE(config.isEnable(cRendererConfig::ENABLE_VOLATILE_TEXTURE));
  EXPECT_FALSE(config.isEnable(cRendererConfig::ENABLE_CUBE_SPECULAR));
}

// The run folder's settings file gives the hooks the cabinet's 1360 x 768 window paced at
// interval 1, and the game setting table reads with the tree's course table: every course
// variant has its category, the recover chain is whole.
TEST_F(DataTreeDatabases, SettingsFileAndGameSettingTableLoad) {
  cSettingFile cabinet;
  ASSERT_TRUE(cabinet.load("vantor.ini"));
  const sStartupSettings startup = readStartupSettings(&cabinet);
  EXPECT_EQ(startup.width, 1360u);
  EXPECT_EQ(startup.height, 768u);
  EXPECT_EQ(startup.frameInterval, 1);
  EXPECT_TRUE(startup.fullScreen);

  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  cGameDB_Dynamic table;
  table.prepare();
  ASSERT_NE(table.pSetting, nullptr);
  const cGameSetting& s = *table.pSetting;
  EXPECT_EQ(s.StoryBattlePoint, 100u);
  EXPECT_EQ(s.TARecordBonus, 0x40u);
  EXPECT_EQ(s.RecoverPerPlayCount, 10);
  EXPECT_EQ(s.WanDisconnectCounterRecover, 1u);
  EXPECT_EQ(s.WinnerAddition[4][0], 30);
  EXPECT_EQ(s.EventMode.VSEventWinBonus[15], 16);
  cSettingFile file;
  ASSERT_TRUE(file.load(cGameDB::kFileName));
  const char* variants[] = {"Dry_Forward", "Rain_Forward", "Dry_Backward", "Rain_Backward"};
  for (int32_t c = 0; c < courses->getCourseCount(); ++c) {
    for (int v = 0; v < 4; ++v) {
      const std::string category = std::string(courses->getCourseName(c)) + "_" + variants[v];
      EXPECT_TRUE(file.searchCategory(category.c_str())) << category;
      const uint32_t key = static_cast<uint32_t>(c) | (static_cast<uint32_t>(v & 1) << 24) |
                           (static_cast<uint32_t>(v >> 1) << 28);
      const cCourseTimeSetting* entry = table.getCourseTimeSetting(key);
      ASSERT_NE(entry, nullptr) << category;
      EXPECT_NE(entry->TimeTable[0], 90) << category << " comes from the file";
    }
  }
}

// Every sound bank loads into an audio sheet (or, for the music sheet, an ADX sheet) and plays
// its first cue; the application's sheets give the handles it reserves at start-up.
TEST_F(DataTreeTest, SoundBanksLoadAndPlay) {
  caManager manager(52, 37748736, 35651584, 3, 2, nullptr, true);
  ASSERT_TRUE(manager.isOwner());
  int banks = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp_->file("data/SOUND/kvz"))) {
    if (entry.path().extension() != ".kbo") continue;
    caCueSheetAudio sheet(&manager);
    ASSERT_EQ(sheet.load(entry.path().c_str(), 2), 2) << entry.path();
    ASSERT_NE(sheet.getSheet(), nullptr);
    ASSERT_GT(sheet.getSheet()->_cuelist.getSize(), 0) << entry.path();
    criAu_ExecuteMain();
    EXPECT_EQ(sheet.getLoadStatus(), CRIAU_LOAD_COMPLETE) << entry.path();
    caPlayAudio* voice = sheet.play(sheet.getSheet()->_cuelist[0].name.getText());
    ASSERT_NE(voice, nullptr);
    criAu_ExecuteMain();
    EXPECT_EQ(criAuPly_GetStatus(voice->player), CRIAUPLY_STATUS_PLAYING) << entry.path();
    ++banks;
  }
  EXPECT_EQ(banks, 1 + 14 * 4 + 5);
  for (const char* cue : {"start_signal_3_2_1", "start_signal_go", "check_point", "time_extend_counter", "time_aleat",
                          "miss", "laptime_newrecord", "credit_cell_sound_1", "credit_cell_sound_2"}) {
    caCueSheetAudio se(&manager);
    ASSERT_EQ(se.load(temp_->file("data/SOUND/kvz/se.kbo").c_str(), 1), 1);
    EXPECT_GE(se.getSheet()->getCueID(cue), 0) << cue;
  }
}

// The car cue sheet holds every cue the player car plays: its road, wall and car cues and
// loops, and the blow-off and rev-alert cue of each car family. Loops sound until stopped, the
// other cues end by themselves.
TEST_F(DataTreeTest, TheCarCueSheetHoldsThePlayerCarsCues) {
  caManager manager(52, 37748736, 35651584, 3, 2, nullptr, true);
  caCueSheetAudio se(&manager);
  ASSERT_EQ(se.load(temp_->file("data/SOUND/kvz/se.kbo").c_str(), 24), 24);
  criAu_ExecuteMain();
  ASSERT_EQ(se.getLoadStatus(), CRIAU_LOAD_COMPLETE);
  std::vector<std::pair<std::string, bool>> cues;
  for (const KelmCueName& cue : KelmCarCue) cues.emplace_back(cue.name, cue.bLoop);
  int blowOffs = 0, alerts = 0;
  for (const CarFamilyCues& family : CarFamilyCueTbl) {
    if (family.blowOff != nullptr) cues.emplace_back(family.blowOff, false);
    if (family.revAlert != nullptr) cues.emplace_back(family.revAlert, true);
  }
  for (int32_t id = 0; id < 0x800; ++id) {
    blowOffs += getBlowOffCue(id) != nullptr;
    alerts += getRevAlertCue(id) != nullptr;
  }
  EXPECT_EQ(blowOffs, 16) << "the car ids of the nine blow-off cues";
  EXPECT_EQ(alerts, 5) << "the car ids of the four alert cues";
  EXPECT_EQ(cues.size(), 40u + 9u + 5u);
  for (const auto& [name, loop] : cues) {
    ASSERT_GE(se.getSheet()->getCueID(name.c_str()), 0) << name;
    caPlayAudio* voice = se.play(name.c_str());
    ASSERT_NE(voice, nullptr) << name;
    for (int step = 0; step < 200; ++step) criAu_ExecuteMain();  // 3.2 s of the kit's clock
    EXPECT_EQ(criAuPly_GetStatus(voice->player) == CRIAUPLY_STATUS_PLAYING, loop) << name;
    se.stop(voice);
  }
}

TEST_F(DataTreeTest, ApplicationSoundSetUpReservesItsHandles) {
  caManager manager(52, 37748736, 35651584, 3, 2, nullptr, true);
  caUtil curve;
  curve.setGlobalAttenuationCurve(false, 1.0f, 0.02f, 0.001f);
  caCueSheetAudio se(&manager);
  ASSERT_EQ(se.load(temp_->file("data/SOUND/kvz/se.kbo").c_str(), 24), 24);
  caPlayAudio* groupA[1];
  caPlayAudio* groupB[1];
  caPlayAudio* groupC[2];
  caPlayAudio* groupD[20];
  EXPECT_EQ(se.reserveHandles(1, groupA), 1);
  EXPECT_EQ(se.reserveHandles(1, groupB), 1);
  EXPECT_EQ(se.reserveHandles(2, groupC), 2);
  EXPECT_EQ(se.reserveHandles(20, groupD), 20);
  EXPECT_EQ(se.getFreeHandle(), nullptr);
  caCueSheetADX music(&manager);
  ASSERT_EQ(music.load(temp_->file("data/SOUND/vynt5.kbo").c_str(), 3, 2), 5);
  caPlayADX* songs[2];
  caPlayADX* jingle[1];
  caPlayAHX* voices[2];
  EXPECT_EQ(music.reserveHandles(2, songs), 2);
  EXPECT_EQ(music.reserveHandles(1, jingle), 1);
  EXPECT_EQ(music.reserveHandles(2, voices), 2);
  EXPECT_EQ(music.play(songs[0], "SONG:SELECT01", true), songs[0]);
  caPlaySFD movie(&music);
  ASSERT_EQ(movie.create(1360, 768), 0);
  for (const char* name : {"data/ADVERTISE/movie50_c.sfd", "data/ADVERTISE/movie50_j.sfd"}) {
    std::string path = temp_->file(name);
    EXPECT_EQ(movie.playfile(path.data()), 0) << name;
    MwsfdYccPlane planes;
    EXPECT_EQ(movie.getFrameYUV(planes), 0) << name;
  }
  movie.destroy();
}

// Every race song the course and rival tables may name is a cue of the streamed-sound sheet,
// and every index they hold is one of the song list's.
TEST_F(DataTreeDatabases, RaceSongsOfTheTablesAreCuesOfTheMusicSheet) {
  caManager manager(52, 37748736, 35651584, 3, 2, nullptr, true);
  caCueSheetADX music(&manager);
  ASSERT_EQ(music.load("data/SOUND/vynt5.kbo", 3, 2), 5);
  ASSERT_NE(music.getSheet(), nullptr);
  for (const char* cue : course_song_list) EXPECT_GE(music.getSheet()->getCueID(cue), 0) << cue;
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  for (int32_t c = 0; c < courses->getCourseCount(); ++c) {
    EXPECT_LT(courses->getCourse(c)->ulSongForDay, static_cast<uint32_t>(kCourseSongCount)) << c;
    EXPECT_LT(courses->getCourse(c)->ulSongForNight, static_cast<uint32_t>(kCourseSongCount)) << c;
  }
  std::unique_ptr<cRivalDB_Dynamic> rivals(cRivalDB_Dynamic::create());
  for (int32_t r = 0; r < rivals->getRivalCount(); ++r) {
    EXPECT_GE(rivals->getRaceSongIndex(r), 0) << r;
    EXPECT_LT(rivals->getRaceSongIndex(r), kCourseSongCount) << r;
  }
}

TEST_F(DataTreeTest, CardStockerHoldsTwentyUnissuedCards) {
  const std::string dir = temp_->file("cabinet-state/cardunit/stocker");
  int cards = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    arcade::cardunit::CardFile card;
    std::string error;
    ASSERT_TRUE(card.load(entry.path().string(), &error)) << entry.path() << ": " << error;
    EXPECT_EQ(card.state, arcade::cardunit::kCARD_NEW);
    EXPECT_EQ(entry.path().filename().string(), arcade::cardunit::CardFile::fileName(card.uid));
    ++cards;
  }
  EXPECT_EQ(cards, 20);
}

namespace {

TEST_F(DataTreeTest, GameServerKeyFileIsOwnerOnlyWithTenWorkingSets) {
  const std::string path = temp_->file("cabinet-state/gameserver.keys");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  sRSAKeyTable table;
  std::string reason;
  ASSERT_TRUE(loadRSAKeyTable(path.c_str(), &table, &reason)) << reason;
  std::set<std::string> moduli;
  for (const sRSAKeySet& set : table.set) {
    moduli.insert(set.modulus);
    // What the public half encrypts, the set's private exponent decrypts.
    VLONG n, e, m, c;
    ASSERT_TRUE(n.setFromCharDEC(set.modulus));
    EXPECT_EQ(n.getLeftFlag(), 511);
    ASSERT_TRUE(e.setFromCharDEC(set.publicExponent));
    uint8_t block[64] = {};
    for (int i = 0; i < 63; ++i) block[i] = static_cast<uint8_t>(i * 11 + 5);
    m.setFromByteData(block, 64);
    ASSERT_TRUE(c.getExpMod(m, e, n, false));
    uint8_t cipher[64];
    c.setIntoByteDataN(cipher, 64);
    RSA512 rsa;
    rsa.setPause(false);
    rsa.setPub_Key(set.modulus);
    rsa.setLoc_Key(set.exponent);
    rsa.setIn_Data(cipher);
    ASSERT_TRUE(rsa.exec());
    uint8_t back[64];
    rsa.putOut_Data(back);
    EXPECT_EQ(std::memcmp(back, block, 64), 0);
  }
  EXPECT_EQ(moduli.size(), 10u);
  // A second run keeps the file (its keys are the cabinet's).
  const std::string before = formatRSAKeyTable(table);
  const std::string command = "VANTOR_CABINET_DIR=" + temp_->file("cabinet-state") + " " + std::string(VANTOR_MKDATA) +
                              " " + VANTOR_BUILD_DIR + " " + temp_->file("data");
  ASSERT_EQ(std::system(command.c_str()), 0);
  sRSAKeyTable again;
  ASSERT_TRUE(loadRSAKeyTable(path.c_str(), &again, &reason)) << reason;
  EXPECT_EQ(formatRSAKeyTable(again), before);
}

// The sample player cards of the stand-in's card folder, each read through the player data
// manager: the entry check picks each card's flow, the current cards pass their CRC check and
// decode into the player, the older ones convert.
TEST_F(DataTreeDatabases, SamplePlayerCardsReadThroughTheManager) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  std::unique_ptr<cCarDB_CSV> cars(cCarDB_CSV::create());
  playerdata_fakes::FakeCardIF cardIF;
  cCardIF::publish(&cardIF);
  struct Expect {
    uint32_t uid;
    int cardState;
    int32_t check;
    uint32_t size;
  } expects[] = {
      {0x5A000001, cCardIF::kCARD_DATA, cPlayerDataManager::kCHECK_ONLINE, 1334},
      {0x5A000002, cCardIF::kCARD_DATA, cPlayerDataManager::kCHECK_OFFLINE, 1334},
      {0x5A000003, cCardIF::kCARD_DATA, cPlayerDataManager::kCHECK_PREVIOUS_VERSION, 1334},
      {0x5A000004, cCardIF::kCARD_DATA, cPlayerDataManager::kCHECK_NOT_OURS, 1808},
      {0x5A000005, cCardIF::kCARD_REISSUED, cPlayerDataManager::kCHECK_INTERIM, 1334},
      {0x5A000006, cCardIF::kCARD_USED_UP, cPlayerDataManager::kCHECK_USED_UP, 1334},
  };
  const std::string dir = temp_->file("cabinet-state/cardunit/cards");
  for (const Expect& e : expects) {
    SCOPED_TRACE(arcade::cardunit::CardFile::fileName(e.uid));
    arcade::cardunit::CardFile file;
    std::string error;
    ASSERT_TRUE(file.load(dir + "/" + arcade::cardunit::CardFile::fileName(e.uid), &error)) << error;
    ASSERT_EQ(file.data.size(), e.size);
    cardIF.insert(e.cardState, static_cast<int32_t>(file.uid), 40);
    cardIF.putRecord(file.data);
    cPlayerData player;
    cPlayerDataManager manager;
    manager.player = &player;
    manager.initialize();
    cJobDesc job;
    manager.readBasicCardData(&job, false);
    ASSERT_EQ(manager.checkCardData(), e.check);
    manager.readProgressExtraCardData(&job);
    if (e.size == 1334) {
      EXPECT_EQ(manager.checkCRC(), 0);
    }
    switch (e.check) {
      case cPlayerDataManager::kCHECK_ONLINE:
      case cPlayerDataManager::kCHECK_OFFLINE:
        manager.applyCardData(nullptr);
        manager.applyCardDataEx(nullptr);
        EXPECT_EQ(player.garage.count, 2);
        EXPECT_EQ(player.garage.current, 1);
        EXPECT_EQ(player.taRecords[0].sect[1], 0x11170u);
        EXPECT_EQ(player.storeBattle.wins, 11u);
        EXPECT_STREQ(player.driverName, "SAMPLE");
        EXPECT_EQ(player.userID, e.check == cPlayerDataManager::kCHECK_ONLINE ? 1001 : -1);
        break;
      case cPlayerDataManager::kCHECK_PREVIOUS_VERSION:
        ASSERT_TRUE(manager.updateCardVersion());
        manager.applyCardData(nullptr);
        EXPECT_EQ(player.storeBattle.games, 0u);
        EXPECT_EQ(player.garage.cars[0].uBtlCount, 0);
        EXPECT_EQ(manager.checkCardData(), cPlayerDataManager::kCHECK_ONLINE);
        break;
      case cPlayerDataManager::kCHECK_NOT_OURS: {
        // The inheritance: the predecessor's whole record, then a new card takes it over.
        manager.copyBasicCardDataToPlevo();
        manager.readProgressExtraCardDataPlevo(&job);
        cardIF.insert(cCardIF::kCARD_NEW, 0x5B000001, 50);
        cardIF.putRecord({});
        manager.readBasicCardData(&job, false);
        ASSERT_EQ(manager.checkIssuedCard(), 1);
        manager.copyBasicCardDataFromPlevo();
        ASSERT_TRUE(manager.updateCardVersion());
        manager.applyPrevCardID(nullptr);
        manager.applyCardDataSucceed();
        EXPECT_EQ(player.prevCardID, static_cast<int32_t>(e.uid));
        EXPECT_EQ(player.garage.count, 2);
        EXPECT_EQ(player.driverClass.classIndex, 16);
        EXPECT_EQ(player.driverClass.points, 5);
        EXPECT_EQ(player.avatar.ownedCount, 10);
        break;
      }
      default:
        break;
    }
  }
  cCardIF::publish(nullptr);
}

}  // namespace

// The circuit's mini-map top view, every course's course-select model named by the course
// table, and the mini-map's icon sheet of the car data, are in the tree and load as scene
// databases; each select model holds the scrolling, "_lake_" and transparent materials the select screen reads.
TEST_F(DataTreeDatabases, TheCourseModelsExtraFilesLoad) {
  std::ifstream table("data/COURSE/COURSE_DATA.ini");
  const std::string text((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Navimap = ./data/COURSE/Ringwood/navi.zfo"), std::string::npos);
  EXPECT_NE(text.find("SelectModel = ./data/COURSE/Ringwood/select.zfo"), std::string::npos);
  std::vector<std::string> files = {"./data/COURSE/Ringwood/navi.zfo", "./data/CAR/NaviIcon.zfo"};
  // Every course's select model the table names: the condition and rival selects show it.
  constexpr char kSelectKey[] = "\nSelectModel = ";
  for (size_t at = text.find(kSelectKey); at != std::string::npos; at = text.find(kSelectKey, at + 1)) {
    const size_t from = at + std::strlen(kSelectKey);
    files.push_back(text.substr(from, text.find_first_of("\r\n", from) - from));
  }
  EXPECT_GE(files.size(), 2u + 7u) << "the seven courses of the selects each name a select model";
  for (const std::string& name : files) {
    const char* file = name.c_str();
    _sSerial::_sSceneDatabase* db = _sSerial::_sSceneDatabase::createFromFile(file, 0, 0);
    ASSERT_NE(db, nullptr) << file;
    EXPECT_GT(db->getShapeHeaderNumber() + db->getTextureNumber(), 0) << file;
    if (std::strstr(file, "select") != nullptr) {
      int scroll = 0, lake = 0, transparent = 0;
      for (int32_t i = 0; i < db->getStateNumber(); ++i) {
        const _sSerial::_sState* state = db->getState(i);
        scroll += std::strcmp(state->shaderName.getText(), "scroll") == 0 && state->userParameter._size > 0;
        lake += std::strstr(state->getName(), "_lake_") != nullptr;
        transparent += state->fillType == 2 && std::strstr(state->getName(), "_lake_") == nullptr;
      }
      EXPECT_EQ(scroll, 1);
      EXPECT_EQ(lake, 1);
      EXPECT_EQ(transparent, 1);
    }
    if (std::strstr(file, "NaviIcon") != nullptr) {
      EXPECT_EQ(db->getTextureNumber(), 1);
    }
    db->destroy();
  }
}

// Every environment of the circuit names its sky, reflection and mountain models and its
// diffuse map, each a scene database of the tree (the diffuse map one texture) whose material
// is the one its kind is drawn with; the record draws its back mirror simplified.
TEST_F(DataTreeDatabases, TheCircuitsEnvironmentsNameTheirCourseModels) {
  std::ifstream table("data/COURSE/COURSE_DATA.ini");
  const std::string text((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
  const size_t record = text.find("[ Ringwood ]");
  ASSERT_NE(record, std::string::npos);
  const size_t end = text.find("\n[ ", record + 1);
  EXPECT_NE(text.substr(record, end - record).find("SimplifyBM = 1\n"), std::string::npos);
  // The skies in the course's sky material, which writes no depth (the sun's test sees past
  // them), the others in the vertex-coloured background.
  const struct {
    const char* key;
    const char* file;
    const char* shader;
  } models[] = {{"DetailedSkyModelData", "sky", "bgSky"},          {"SpecularModelData", "specular", "bgV"},
                {"SpecularSkyModelData", "specular_sky", "bgSky"}, {"MirroredModelData", "mirrored", "bgV"},
                {"MirroredSkyModelData", "mirrored_sky", "bgSky"}, {"MountainModelData", "mountain", "bgV"},
                {"DiffuseMap", "diffuse", ""}};
  int environments = 0;
  for (const char* env : {"Day_Dry", "Day_Rain", "Night_Dry", "Night_Rain"}) {
    const size_t at = text.find("[ Ringwood_" + std::string(env) + " ]");
    if (at == std::string::npos) continue;
    ++environments;
    const std::string section = text.substr(at, text.find("\n[ ", at + 1) - at);
    for (const auto& m : models) {
      const std::string file = std::string("./data/COURSE/Ringwood/") + m.file + ".zfo";
      EXPECT_NE(section.find(std::string(m.key) + " = " + file + "\n"), std::string::npos) << env << " " << m.key;
    }
  }
  EXPECT_GE(environments, 3);
  for (const auto& m : models) {
    const std::string file = std::string("./data/COURSE/Ringwood/") + m.file + ".zfo";
    _sSerial::_sSceneDatabase* db = _sSerial::_sSceneDatabase::createFromFile(file.c_str(), 0, 0);
    ASSERT_NE(db, nullptr) << file;
    if (std::string(m.key) == "DiffuseMap") {
      EXPECT_EQ(db->getTextureNumber(), 1) << file;
    } else {
      EXPECT_EQ(db->getSkeletonNumber(), 1) << file;
      ASSERT_EQ(db->getStateNumber(), 1) << file;
      EXPECT_STREQ(db->getState(0)->shaderName.getText(), m.shader) << file;
      // A colour map of its own (white), so the vertex colour shows.
      ASSERT_EQ(db->getState(0)->texture._size, 1) << file;
      EXPECT_NE(db->getState(0)->texture[0], nullptr) << file;
    }
    db->destroy();
  }
}

// The circuit's course model as the course starts it from the tree: its databases named inside
// the course archive, its tone and shader sets read from their files as the record names them,
// its model blocks, tree paths and mini-map there; the night record's set is its own.
TEST_F(DataTreeDatabases, TheCircuitsCourseModelStartsFromTheTree) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  const int32_t ring = courses->findCourse("Ringwood");
  ASSERT_GE(ring, 0);
  const cCourseData* record = courses->getCourse(ring);
  cPathUtil centre;
  ASSERT_TRUE(centre.load(record->szCenterPath));
  for (uint32_t time : {0u, 1u}) {
    cCourseModel model;
    model.initialize(record, &centre, static_cast<uint32_t>(ring) | time << 20, 0, true, nullptr);
    const std::vector<std::string>& names = model._pResourceStorage->_vResourceName;
    EXPECT_EQ(names.size(), 10u) << "model, lowest, trees, gallery and the six shared models";
    for (const std::string& name : names) EXPECT_EQ(name.rfind("COURSE:COURSE/Ringwood/", 0), 0u) << name;
    EXPECT_NE(std::find(names.begin(), names.end(),
                        std::string("COURSE:COURSE/Ringwood/") + (time != 0 ? "Night_Dry" : "Day_Dry") + "/model.zfo"),
              names.end());
    EXPECT_TRUE(model.deserializeToneAdjuster()) << "the tone file is read under its own name";
    EXPECT_TRUE(model.deserializeShaderConfigBlender());
    ASSERT_NE(model._pIndexer, nullptr);
    EXPECT_FALSE(model._pIndexer->vpBlock.empty());
    EXPECT_EQ(model._vpTreePath.size(), 2u);
    EXPECT_EQ(model._vpCullTreePath.size(), 1u);
    EXPECT_NE(model._pNavimap, nullptr);
    EXPECT_EQ(model._mShaderConfig.at(512), time);
  }
}

// The course viewer's test scene with the course table's archive mounted: the course model
// the viewer makes for it (every part but the course body, which its course object reads from
// the folder) looks its scene databases and its diffuse map up inside the archive, and the
// archive holds each of them, the bytes of the file of the folder; their load completes with
// every database read.
TEST_F(DataTreeDatabases, TheCourseViewerFindsItsTestSceneInTheCourseArchive) {
  tavlo::ThreadPool pool;
  ASSERT_TRUE(pool.initialize(1, 0));
  ASSERT_NE(gorlan::FileManager::create(&pool, 0, nullptr), nullptr);
  {
    std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
    ASSERT_STREQ(courses->getVolumeName(), "COURSE") << "the course archive is mounted";
    const std::string prefix = "COURSE:TEST/VIEWER/COURSE/";
    cCourseData scene;
    scene.init();
    cSimpleCourseViewer::getDefaultCourseData(&scene);
    // The folder's file of an archive name, and whether the archive holds it whole.
    auto held = [&](const std::string& name) {
      SCOPED_TRACE(name);
      EXPECT_EQ(name.rfind(prefix, 0), 0u);
      const std::string inner = name.substr(name.find(':') + 1);
      gorlan::File::ATTR_INFO info{};
      if (!courses->volume.getFileAttribute(inner.c_str(), &info)) return false;
      std::error_code ec;
      const auto size = std::filesystem::file_size("./data/" + inner, ec);
      EXPECT_FALSE(ec) << "in the folder too";
      EXPECT_EQ(info.nRealSize, size);
      return true;
    };
    int models = 0;
    for (uint32_t time : {0u, 1u}) {
      for (uint32_t weather : {0u, 1u}) {
        SCOPED_TRACE(std::to_string(time) + " " + std::to_string(weather));
        cCourseData own = scene;
        for (auto& block : own.szEnvironment) block[cCourseModel::kFILE_MODEL][0] = '\0';
        cCourseModel model;
        model.initialize(&own, nullptr,
                         cSimpleCourseViewer::courseCode(cSimpleCourseViewer::kTestSceneIndex, 0,
                                                         static_cast<COURSE_TIME>(time),
                                                         static_cast<COURSE_WEATHER>(weather),
                                                         kCOURSE_DIRECTION_INDEX_FORWARD),
                         0, false, nullptr);
        ASSERT_NE(model._pResourceStorage, nullptr);
        const std::vector<std::string>& names = model._pResourceStorage->_vResourceName;
        EXPECT_EQ(names.size(), 5u) << "sky, both reflection models and their skies";
        for (const std::string& name : names) EXPECT_TRUE(held(name)) << name << " in the archive";
        const char* diffuse = coursecondition::environmentFile(&scene, static_cast<COURSE_TIME>(time),
                                                                static_cast<COURSE_WEATHER>(weather),
                                                                cCourseModel::kFILE_DIFFUSE_MAP);
        EXPECT_TRUE(held(coursecondition::resourceName(diffuse))) << diffuse;
        model._pResourceStorage->load(true);
        EXPECT_TRUE(model._pResourceStorage->isCompletedLoad());
        EXPECT_EQ(model._pResourceStorage->getSceneDatabaseNumber(), names.size()) << "every database read";
        models += static_cast<int>(names.size());
      }
    }
    EXPECT_EQ(models, 20);
  }
  gorlan::FileManager::destroy();
  pool.terminate();
}

// Every environment of a course with a road has its baked road luminance beside its model, one
// colour per vertex of that course's road: the course model takes the file as it finishes
// loading and starts no bake (no baker, the first build step's update done at once).
TEST_F(DataTreeDatabases, EveryRoadEnvironmentShipsItsLuminance) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  ASSERT_NE(courses, nullptr);
  int files = 0;
  std::set<std::string> roads;
  for (int32_t c = 0; c < courses->getCourseCount(); ++c) {
    const cCourseData* record = courses->getCourse(c);
    std::ifstream in(record->szCollision, std::ios::binary);
    if (!in) continue;  // no road: the course model makes no luminance mesh
    const std::vector<char> road((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(cSetCurrentRoad(road.data(), road.size()), 1) << record->szCollision;
    const uint32_t vertices = cGetCurrentRoad()->count(_cRoadCollision::kTABLE_VERTEX);
    ASSERT_GT(vertices, 0u) << record->szCollision;
    roads.insert(record->szIdentifier);
    for (COURSE_TIME time : {kCOURSE_TIME_DAY, kCOURSE_TIME_NIGHT}) {
      for (COURSE_WEATHER weather : {kCOURSE_WEATHER_DRY, kCOURSE_WEATHER_RAIN}) {
        const std::string model = coursecondition::environmentFile(record, time, weather, 0);
        struct stat st {};
        if (model.empty() || ::stat(model.c_str(), &st) != 0) continue;  // an environment the table does not give
        cLuminanceMesh mesh;
        mesh.initialize(time, weather, record, cGetCurrentRoad());
        const std::string name = mesh.getFileName();
        std::ifstream file(name, std::ios::binary);
        ASSERT_TRUE(file.good()) << name;
        uint8_t count[4] = {};
        file.read(reinterpret_cast<char*>(count), 4);
        EXPECT_EQ(uint32_t(count[0]) | uint32_t(count[1]) << 8 | uint32_t(count[2]) << 16 | uint32_t(count[3]) << 24,
                  vertices)
            << name;
        EXPECT_TRUE(mesh.deserialize(static_cast<const char*>(nullptr))) << name;
        EXPECT_EQ(mesh.getColorNumber(), vertices) << name;
        EXPECT_FALSE(mesh.isBaking()) << name;
        EXPECT_TRUE(mesh.updateBake()) << name;
        ++files;
      }
    }
    cClearCurrentRoad();
  }
  EXPECT_EQ(roads.count("Ringwood"), 1u);
  EXPECT_GE(files, 4) << "the circuit's four environments at least";
}

// The data tree's list holds every regular file of the tree (its links and the writers'
// temporary names left out) at its size and CRC, and every member of its archives: those of
// the 2D screens' archive are the screens' folder files they were packed from, so a screen
// read from the archive is checked as the one read from the folder.
TEST_F(DataTreeDatabases, TheDataTreesListHoldsEveryFileAsItLies) {
  const std::string text = [] {
    std::ifstream in("data/MANIFEST.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  gorlan::Manifest list;
  std::string why;
  ASSERT_TRUE(list.parse(reinterpret_cast<const unsigned char*>(text.data()), text.size(), &why)) << why;
  const auto crcOf = [](const std::string& bytes) {
    return kormelin::calc_crc(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
  };
  const auto read = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  size_t files = 0;
  for (auto it = std::filesystem::recursive_directory_iterator("data"); it != std::filesystem::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (name[0] == '.') {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink() || !it->is_regular_file() || name == "MANIFEST.txt") continue;
    const std::string path = it->path().lexically_relative("data").generic_string();
    const gorlan::Manifest::Entry* e = list.find(path);
    ASSERT_NE(e, nullptr) << path << " is not on the list";
    const std::string bytes = read(it->path());
    EXPECT_EQ(e->size, bytes.size()) << path;
    EXPECT_EQ(e->crc, crcOf(bytes)) << path;
    ++files;
  }
  size_t screens = 0, members = 0;
  for (const auto& [path, e] : list.entries()) {
    const size_t colon = path.find(':');
    if (colon == std::string::npos) continue;
    ++members;
    EXPECT_NE(list.find(path.substr(0, colon)), nullptr) << path << ": a member of an archive not listed";
    if (path.rfind("VELOSTRA.xaf:VELOSTRA/", 0) != 0) continue;
    const gorlan::Manifest::Entry* loose = list.find(path.substr(colon + 1));
    ASSERT_NE(loose, nullptr) << path << " has no folder file";
    EXPECT_EQ(loose->size, e.size) << path;
    EXPECT_EQ(loose->crc, e.crc) << path;
    ++screens;
  }
  EXPECT_EQ(list.count(), files + members) << "every entry a file of the tree or a member of its archives";
  EXPECT_GT(screens, 100u);
  EXPECT_NE(list.find("VELOSTRA.xaf:VELOSTRA/JP/M010_mode_base_m_R8A.velx"), nullptr);
  EXPECT_NE(list.find("COURSE.xaf:COURSE/Ringwood/collision.bin"), nullptr);
  EXPECT_EQ(list.find("FONT/FiT_FONT/ipag.ttf"), nullptr) << "a link to an installed font";
}

// Every course's road, garbled at its own size as a bad disc or copy leaves it (64 random bytes
// in its middle, in its surface table; 40 vertices moved anywhere within a kilometre), is
// refused by its reader whatever the list says, and by the data tree's list.
TEST_F(DataTreeDatabases, EveryCoursesRoadGarbledAtItsSizeIsRefused) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  ASSERT_NE(courses, nullptr);
  ASSERT_TRUE(gorlan::Manifest::load("./data"));
  std::mt19937 random(20240917u);
  std::set<std::string> roads;
  for (int32_t c = 0; c < courses->getCourseCount(); ++c) {
    const cCourseData* record = courses->getCourse(c);
    std::ifstream in(record->szCollision, std::ios::binary);
    if (!in || roads.count(record->szCollision) != 0) continue;
    roads.insert(record->szCollision);
    const std::vector<uint8_t> road((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(cSetCurrentRoad(road.data(), road.size()), 1) << record->szCollision;
    const uint32_t surfaces = le::get32(road.data() + 12 + 8 * 5), triangles = le::get32(road.data() + 8 + 8 * 2);
    const uint32_t vertexCount = le::get32(road.data() + 8 + 8 * 1), vertexTable = le::get32(road.data() + 12 + 8 * 1);
    std::vector<uint8_t> middle = road;
    for (size_t i = middle.size() / 2 - 32; i < middle.size() / 2 + 32; ++i) middle[i] = static_cast<uint8_t>(random());
    ASSERT_GE(middle.size() / 2 - 32, surfaces) << record->szCollision << ": the middle lies in the surface table";
    ASSERT_LE(middle.size() / 2 + 32, size_t{surfaces} + size_t{triangles} * 128) << record->szCollision;
    std::vector<uint8_t> moved = road;
    std::uniform_real_distribution<float> anywhere(-500.0f, 500.0f);
    for (int n = 0; n < 40; ++n) {
      uint8_t* v = moved.data() + vertexTable + size_t{random() % vertexCount} * 32;
      for (int k = 0; k < 3; ++k) le::putFloat(v + 4 * k, anywhere(random));
    }
    for (const auto* garbled : {&middle, &moved}) {
      std::string why;
      EXPECT_EQ(cSetCurrentRoad(garbled->data(), garbled->size(), &why), 0) << record->szCollision;
      EXPECT_EQ(why.rfind("a surface record ", 0), 0u) << record->szCollision << ": " << why;
      EXPECT_FALSE(gorlan::Manifest::check(record->szCollision, garbled->data(), garbled->size(), &why)) << record->szCollision;
      EXPECT_EQ(why.rfind("its check value does not match the data tree's list", 0), 0u) << why;
    }
    EXPECT_TRUE(gorlan::Manifest::check(record->szCollision, road.data(), road.size(), nullptr)) << record->szCollision;
  }
  gorlan::Manifest::install(nullptr, nullptr);
  cClearCurrentRoad();
  EXPECT_EQ(roads.size(), 7u) << "every course with a road";
}

// The circuit's scenery: both level-of-detail pieces stand beside every environment the course
// table names for it, and build into one object set of the six ring objects and the road's
// segments, each skeleton the same object in both slots, its materials ranked by texture size
// and the road shadow never drawn.
TEST_F(DataTreeDatabases, TheCircuitsSceneryPiecesBuildOneObjectSet) {
  std::ifstream table("data/COURSE/COURSE_DATA.ini");
  const std::string text((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
  int environments = 0;
  for (const char* env : {"Day_Dry", "Day_Rain", "Night_Dry", "Night_Rain"}) {
    const std::string dir = std::string("./data/COURSE/Ringwood/") + env + "/";
    if (text.find("[ Ringwood_" + std::string(env) + " ]") == std::string::npos) continue;
    ++environments;
    EXPECT_NE(text.find("LowestModelData = " + dir + "lowest.zfo"), std::string::npos) << env;
    for (const char* file : {"model.zfo", "lowest.zfo"}) {
      struct stat st {};
      EXPECT_EQ(::stat((dir + file).c_str(), &st), 0) << dir << file;
    }
  }
  EXPECT_GE(environments, 3);

  _sSerial::_sSceneDatabase* model = _sSerial::_sSceneDatabase::createFromFile("./data/COURSE/Ringwood/Day_Dry/model.zfo", 0, 0);
  _sSerial::_sSceneDatabase* lowest = _sSerial::_sSceneDatabase::createFromFile("./data/COURSE/Ringwood/Day_Dry/lowest.zfo", 0, 0);
  ASSERT_NE(model, nullptr);
  ASSERT_NE(lowest, nullptr);
  EXPECT_STREQ(model->getName(), mkscenedb::coursePieceName(0));
  EXPECT_STREQ(lowest->getName(), mkscenedb::coursePieceName(1));
  {
    cCourseObjectEx set(cRenderer::kSCENE_MANAGER_ID_MAIN);
    set.strName = "course normal";
    set.vPendingArgs.push_back({model, 2048, 0});
    set.vPendingArgs.push_back({lowest, 2448, 1});
    set.ulMaxLOD = 1;
    int polls = 0;
    while (!set.createPolling() && polls < 100) ++polls;
    ASSERT_TRUE(set.bCreated);
    // Two databases and the ring's and the road's skeletons in each, one poll apiece, and the
    // completing poll.
    constexpr int kObjects = mkscenedb::kCourseObjectCount + mkscenedb::kCourseRoadSegmentCount;
    EXPECT_EQ(polls, 2 + 2 * kObjects);
    ASSERT_EQ(set.mapObject.size(), static_cast<size_t>(kObjects));
    // Each road segment shows asphalt, shoulder, lines and walls, and a gutter where its rows
    // hold a curve's.
    const coursewriter::Circuit circuit = coursewriter::makeCircuit();
    const size_t perRow = 2 * (coursewriter::kCircuitColumns.size() - 1);
    std::vector<size_t> roadShapes(mkscenedb::kCourseRoadSegmentCount, 4);
    std::vector<bool> gutter(mkscenedb::kCourseRoadSegmentCount, false);
    for (size_t t = 0; t < circuit.mesh.triangles.size(); ++t) {
      if (circuit.mesh.triangles[t].attribute == coursewriter::kCircuitGutter) {
        gutter[t / perRow / mkscenedb::kCourseRoadRows] = true;
      }
    }
    size_t allRoadShapes = 0;
    for (int r = 0; r < mkscenedb::kCourseRoadSegmentCount; ++r) {
      roadShapes[static_cast<size_t>(r)] += gutter[static_cast<size_t>(r)] ? 1 : 0;
      allRoadShapes += roadShapes[static_cast<size_t>(r)];
    }
    EXPECT_GT(allRoadShapes, 4u * mkscenedb::kCourseRoadSegmentCount) << "the curves have gutters";
    EXPECT_EQ(set.shapeHeaderArray[0].size(), 5u * mkscenedb::kCourseObjectCount + allRoadShapes);
    EXPECT_EQ(set.shapeHeaderArray[1].size(), 2u * mkscenedb::kCourseObjectCount + allRoadShapes);
    EXPECT_TRUE(set.bDrawLOD[0] && set.bDrawLOD[1] && !set.bDrawLOD[2]);
    for (const auto& entry : set.mapObject) {
      SCOPED_TRACE(entry.first);
      const cCourseObjectEx::sObject& o = entry.second;
      if (entry.first >= static_cast<unsigned long>(mkscenedb::kCourseObjectCount)) {
        // A road segment: its box holds its rows' centre points, and the walls' tops.
        const size_t segment = entry.first - mkscenedb::kCourseObjectCount;
        EXPECT_EQ(o.vModel[0].size(), roadShapes[segment]);
        EXPECT_EQ(o.vModel[1].size(), roadShapes[segment]);
        for (size_t row = segment * mkscenedb::kCourseRoadRows; row < (segment + 1) * mkscenedb::kCourseRoadRows; ++row) {
          const coursewriter::PathPoint& p = circuit.center[row];
          EXPECT_LE(std::fabs(p.x - o.vCenter.x), o.vSize.x / 2 + 1e-3f) << row;
          EXPECT_LE(std::fabs(p.z - o.vCenter.z), o.vSize.z / 2 + 1e-3f) << row;
          EXPECT_LE(std::fabs(p.y + mkscenedb::kCourseWallHeight - o.vCenter.y), o.vSize.y / 2 + 1e-3f) << row;
        }
        EXPECT_LT(o.vSize.x, 40.0f) << "a segment is a short run of the road";
        EXPECT_LT(o.vSize.z, 40.0f);
        continue;
      }
      EXPECT_EQ(o.vModel[0].size(), 5u);
      EXPECT_EQ(o.vModel[1].size(), 2u);
      // The object's box: the ground patch and the block round its place, the sign 4 out.
      const float turn = 6.2831853f * static_cast<float>(entry.first) / mkscenedb::kCourseObjectCount;
      EXPECT_NEAR(o.vCenter.x, mkscenedb::kCourseRingRadius * std::cos(turn), 1e-3f);
      EXPECT_NEAR(o.vCenter.z, mkscenedb::kCourseRingRadius * std::sin(turn) + 0.525f, 1e-3f);
      EXPECT_NEAR(o.vSize.x, 6.0f, 1e-3f);
      EXPECT_NEAR(o.vSize.y, 4.0f, 1e-3f);
      EXPECT_NEAR(o.vSize.z, 7.05f, 1e-3f);
    }
    // Ranks by texture size, then name: the shadow and the road's materials (4 x 4), the
    // hill-climb arrow (8 x 4), the downhill arrow (8 x 8), the wall (16 x 16), the maker sign
    // (32 x 16).
    const std::map<std::string, int> rank = {
        {"course_shadow", 0}, {"road_asphalt", 1},    {"road_gutter", 2},    {"road_line", 3},   {"road_shoulder", 4},
        {"road_wall", 5},     {"hillclimb_arrow", 6}, {"downhill_arrow", 7}, {"course_wall", 8}, {"makersign_board", 9}};
    EXPECT_EQ(set.shapeHeaderArray[0].setSortState.size(), rank.size());
    for (const _sSerial::_sShapeHeader* h : set.shapeHeaderArray[0]) {
      const std::string name = h->getShape(0)->state->getName();
      ASSERT_EQ(rank.count(name), 1u) << name;
      EXPECT_EQ(h->sortGroup, 2048 + rank.at(name)) << name;
    }
    // The lowest slot: the road's materials, then the wall below the sign.
    const std::map<std::string, int> lowestRank = {{"road_asphalt", 0}, {"road_gutter", 1},  {"road_line", 2},
                                                   {"road_shoulder", 3}, {"road_wall", 4},   {"course_wall", 5},
                                                   {"makersign_board", 6}};
    for (const _sSerial::_sShapeHeader* h : set.shapeHeaderArray[1]) {
      const std::string name = h->getShape(0)->state->getName();
      ASSERT_EQ(lowestRank.count(name), 1u) << name;
      EXPECT_EQ(h->sortGroup, 2448 + lowestRank.at(name)) << name;
    }
    // Every prefix the draw modes remove names one of the pieces' materials, and the road
    // shadow is kept from every driver.
    for (cCourseObjectEx::DRAW_MODE mode : {cCourseObjectEx::kDEMO, cCourseObjectEx::kHILL_CLIMB, cCourseObjectEx::kDOWNHILL}) {
      for (const std::string& prefix : set.getRemoveStateNames(mode)) {
        int found = 0;
        for (int32_t i = 0; i < model->getStateNumber(); ++i) {
          found += std::strncmp(model->getState(i)->getName(), prefix.c_str(), prefix.size()) == 0;
        }
        EXPECT_EQ(found, 1) << prefix;
      }
    }
    EXPECT_EQ(set.pSceneDatabase[0]._setSkipShaderName.count("roadShadow"), 1u);
    int shaded = 0;
    for (int32_t i = 0; i < model->getStateNumber(); ++i) shaded += std::string(model->getState(i)->shaderName.getText()) == "bgV";
    EXPECT_EQ(shaded, 4 + 5) << "the ring's four materials and the road's five";
  }
  model->destroy();
  lowest->destroy();
}

// The circuit's roadside scenery: the course table names the tree and gallery databases, their
// vertex paths, the model-index file and real tree detail biases; the indexer covers the whole
// centre path in three blocks, the tree object built from the files completes with templates
// of both types and billboard batches, and the gallery stands spectators of the day's path.
TEST_F(DataTreeDatabases, TheCircuitsTreesGalleriesAndModelBlocksBuild) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  const cCourseData* ring = courses->getCourse(courses->findCourse("Ringwood"));
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->fTreeLODBias[0], 40.0f);
  EXPECT_EQ(ring->fTreeLODBias[1], 120.0f);
  EXPECT_EQ(ring->fTreeLODBias[2], 400.0f);
  ASSERT_EQ(ring->galleryPaths.size(), 3u);
  EXPECT_FALSE(ring->strCullTreePath.empty());

  cPathUtil centre;
  ASSERT_TRUE(centre.load(ring->szCenterPath));
  const uint32_t n = static_cast<uint32_t>(centre.getCount());
  for (const char* file : {"model_index.txt", "model_index_reverse.txt"}) {
    SCOPED_TRACE(file);
    cPathIndexer indexer;
    const std::string path = std::string(file) == "model_index.txt" ? std::string(ring->szModelIndexData)
                                                                    : "./data/COURSE/Ringwood/model_index_reverse.txt";
    indexer.initialize(path.c_str(), n, ring->slCourseType == 3);
    ASSERT_EQ(indexer.vpBlock.size(), 3u);
    EXPECT_EQ(indexer.bReversed, std::string(file) != "model_index.txt");
    // Every point of the centre path lies in a block, fractions rising (falling when reversed).
    for (uint32_t i = 0; i < n; ++i) {
      bool inside = false;
      for (const cPathIndexer::sBlock* b : indexer.vpBlock) {
        inside = inside || (static_cast<int32_t>(i) >= b->slFirst && static_cast<int32_t>(i) <= b->slLast);
      }
      EXPECT_TRUE(inside) << i;
    }
    uint32_t model = 9;
    float a = 0, b = 0;
    indexer.getModelIndex(static_cast<int32_t>(n / 3 + 1), model, a);
    indexer.getModelIndex(static_cast<int32_t>(n / 3 + 2), model, b);
    EXPECT_EQ(model, indexer.bReversed ? 0u : 1u);
    EXPECT_EQ(b > a, !indexer.bReversed);
  }

  _sSerial::_sSceneDatabase* trees =
      _sSerial::_sSceneDatabase::createFromFile(ring->szEnvironment[cCourseData::kDAY_DRY][9], 0, 0);
  _sSerial::_sSceneDatabase* gallery =
      _sSerial::_sSceneDatabase::createFromFile(ring->szEnvironment[cCourseData::kDAY_DRY][10], 0, 0);
  ASSERT_NE(trees, nullptr);
  ASSERT_NE(gallery, nullptr);
  {
    cPathUtil p0, p1;
    ASSERT_TRUE(p0.load(ring->szTreePath[0]));
    ASSERT_TRUE(p1.load(ring->szTreePath[1]));
    cPathTreeObjectEx object(cRenderer::kSCENE_MANAGER_ID_MAIN);
    object.strName = "course tree";
    object.initialize(trees, {&p0, &p1}, nullptr, 2248);
    object.fLODBias[2] = ring->fTreeLODBias[2];
    int polls = 0;
    while (!object.createPolling() && polls < 10000) ++polls;
    ASSERT_TRUE(object.bCreated);
    EXPECT_EQ(polls, 1 + p0.getCount() + p1.getCount() + 1);
    ASSERT_EQ(object.mapTemplate.size(), 2u);
    EXPECT_EQ(object.mapTemplate.at(1).models.models[2].size(), 1u);
    EXPECT_EQ(object.farDistance(), 800.0f);
    // The billboard's texture rectangle: one texel in from every side of the 64 x 32 texture.
    ASSERT_EQ(object.quardsPack[0].mapShapeAttr.size(), 1u);
    const ShapeAttr& attr = object.quardsPack[0].mapShapeAttr.begin()->second;
    EXPECT_FLOAT_EQ(attr.fLeftU, 1.0f / mkscenedb::kTreeBillboardWidth);
    EXPECT_FLOAT_EQ(attr.fBottomV, 1.0f - 1.0f / mkscenedb::kTreeBillboardHeight);
    EXPECT_EQ(object.quardsPack[0].mapQuards.size(), 1u);
  }
  {
    cPathGalleryObject object(cRenderer::kSCENE_MANAGER_ID_MAIN);
    object.strName = "course gallery";
    object.initialize(gallery, ring->galleryPaths, nullptr, 2148);
    EXPECT_EQ(object.mapPrototype.size(), 2u);
    EXPECT_FALSE(object.vInstance.empty());
    for (const auto& instance : object.vInstance) EXPECT_EQ(instance.models.models[0].size(), 1u);
  }
  trees->destroy();
  gallery->destroy();
}

// The first two cars' folders: every part of the car tables that has a model (object parts,
// tyres with their right-hand model, calipers) has its file, which reads back as a scene
// database of that name (the body once the car's texture database is there, which it
// imports from); the lamp anchors' settings files hold their categories; the second car is
// the reference car made larger; the light models every car shares read too, and the car
// archive holds all of it.
TEST_F(DataTreeDatabases, TheFirstCarsHoldAModelForEveryTabledPart) {
  std::unique_ptr<cCarDB_CSV> cars(cCarDB_CSV::create());
  ASSERT_TRUE(cars->isXafOpen());
  auto read = [](const std::string& path, uint32_t expected) -> _sSerial::_sSceneDatabase* {
    auto* serializer = new kormelin::Serializer;
    _sSerial::_sSceneDatabase* db = nullptr;
    const uint32_t code = _sSerial::_sSceneDatabase::deserializeFromFile(&db, serializer, path.c_str(), 0, 0);
    EXPECT_EQ(code, expected) << path;
    if (code != 0 && code != 3) delete serializer;
    return code == 0 || code == 3 ? db : nullptr;
  };
  std::map<std::string, float> bodyLength;
  for (const char* code : {"ARV_KITE", "BRN_HOUND"}) {
    SCOPED_TRACE(code);
    const uint16_t id = cars->find(code);
    const cCarData* car = cars->getCarByID(id);
    ASSERT_NE(car, nullptr);
    const std::string dir = std::string("data/CAR/") + code + "/";
    EXPECT_TRUE(cars->isAvailable((std::string("CAR:CAR/") + code + "/texture.zfo").c_str()));
    _sSerial::_sSceneDatabase* textures = _sSerial::_sSceneDatabase::createFromFile((dir + "texture.zfo").c_str(), 0, 0);
    ASSERT_NE(textures, nullptr);
    int models = 0;
    for (const auto& part : car->parts) {
      const uint16_t partId = part->getPartID();
      std::vector<std::string> files;
      if (partId < 0x4000) {
        files.push_back(std::string(part->szName) + "_FL.zfo");
        if ((part->ulAttribute & 0x100u) != 0) files.push_back(std::string(part->szName) + "_FR.zfo");
      } else if (cCarBuilder::isObjectParts(*part) || (partId >> 8) == 0x94) {
        files.push_back(std::string(part->szName) + ".zfo");
      }
      for (const std::string& file : files) {
        SCOPED_TRACE(file);
        ++models;
        EXPECT_TRUE(cars->isAvailable((std::string("CAR:CAR/") + code + "/" + file).c_str())) << "in the archive";
        bool imports = false;
        for (const mkscenedb::CarPart& written : mkscenedb::carParts()) {
          imports = imports || (written.name == part->szName && written.importsSpecular);
        }
        // Read alone, an importing model keeps its import open; the car's texture database
        // (loaded into bank 0) completes it.
        _sSerial::_sSceneDatabase* db = read(dir + file, imports ? 3 : 0);
        ASSERT_NE(db, nullptr);
        if (imports) {
          EXPECT_EQ(_sSerial::_sSceneDatabase::resolveReference(db, 0), 0u);
          EXPECT_TRUE(db->isDependencyComplete());
        }
        EXPECT_STREQ(db->getName(), part->szName);
        EXPECT_GT(db->getShapeHeaderNumber(), 0);
        if ((part->ulAttribute & cCarBuilder::kFLAG_HAS_LOCATOR) != 0) {
          cCarBuilder builder;
          std::vector<_sSerial::_sBone*> locators;
          EXPECT_GE(builder.enumLocator(db, locators), 2) << "its locators";
        }
        if (partId == 0x4101) bodyLength[code] = db->getShapeHeaderByName("body")->BBoxSize.z;
        // The aero set: a header per piece, named by the footer the car model shows it by.
        if (partId == 0x8880) {
          for (const char* piece : {"teamST_Fr_Shape", "teamST_Si_Shape", "teamST_Rr_Shape"}) {
            EXPECT_NE(db->getShapeHeaderByName(piece), nullptr) << piece;
          }
        }
        // The event stickers: four slots, each its own header and sticker material.
        if (partId == 0x9B01) {
          for (int k = 0; k < 4; ++k) {
            const std::string header = "event_0" + std::to_string(k) + "_Shape";
            const std::string material = std::string("cmn_eventST_") + static_cast<char>('A' + k);
            EXPECT_NE(db->getShapeHeaderByName(header.c_str()), nullptr) << header;
            EXPECT_NE(db->getStateByName(material.c_str()), nullptr) << material;
          }
        }
        db->kill();
      }
    }
    // 12 of the parts' own models, and the shop's wheel and mirror on the tyre's and the glass'.
    EXPECT_EQ(models, 15);
    cSettingFile pod;
    ASSERT_TRUE(pod.load((dir + "lamp_pod.ini").c_str()));
    EXPECT_STREQ(pod.getValue("irradiate_effect_Locator_HeadL_R", "color_type"), "1");
    EXPECT_STREQ(pod.getValue("glare_effect_Locator_HeadL_L", "color_type"), "1");
    EXPECT_STREQ(pod.getValue("glare_effect_Locator_HeadL_R", "color_type"), "0x2");
    cSettingFile body;
    ASSERT_TRUE(body.load((dir + "body.ini").c_str()));
    EXPECT_STREQ(body.getValue("tail_lamp_effect_Locator_TailL", "thickness_type"), "2");
    textures->kill();
  }
  EXPECT_NEAR(bodyLength["BRN_HOUND"], bodyLength["ARV_KITE"] * mkscenedb::kSecondCarScale, 1e-4f);
  for (const std::string& file : mkscenedb::lightModelFiles()) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(cars->isAvailable(("CAR:CAR/" + file).c_str()));
    _sSerial::_sSceneDatabase* db = read("data/CAR/" + file, 0);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->getGeometry(0)->vertexDesc, 0x2Bu) << "position, normal, colour and UV";
    db->kill();
  }
}

// The plate's and the sticker's sheets read back through cTGAImage at the sizes their cell
// tables need, 32-bit and bottom row first; every glyph cell of every table holds ink (the
// font's glyph) and the two blank kana cells none; the plate model's texture is the plate's size.
TEST_F(DataTreeDatabases, ThePlateAndStickerSheetsHoldAGlyphInEveryCell) {
  std::unique_ptr<cCarDB_CSV> cars(cCarDB_CSV::create());
  ASSERT_TRUE(cars->isXafOpen());
  struct Table {
    partsdraw::StorageInfo layout;
    int cells;
  };
  struct Sheet {
    const char* file;
    uint32_t minWidth, minHeight;
    std::vector<Table> tables;
  };
  const partsdraw::StorageInfo stickers = {0, 0, 0, 0, platedraw::kStickerSize, platedraw::kStickerSize, 4, 1};
  const Sheet sheets[] = {
      {"NUMBER_PLATE/lp_numeric_k.tga", 300, 230,
       {{platedraw::kLargeNumber, 10}, {platedraw::kSmallNumber2, 10}, {platedraw::kSmallNumber3, 10}, {platedraw::kHyphen, 1}}},
      {"NUMBER_PLATE/lp_homecity_k.tga", 864, 512, {{platedraw::kKana, platedraw::kKanaCells}, {platedraw::kPlace, 107}}},
      {"MOT/mot_all_k.tga", 256, 256, {{stickers, 16}}},
  };
  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE(sheet.file);
    EXPECT_TRUE(cars->isAvailable((std::string("CAR:CAR/") + sheet.file).c_str())) << "in the archive";
    std::ifstream in(std::string("data/CAR/") + sheet.file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    cTGAImage image;
    image.initialize(bytes.data(), bytes.size());
    const cTGAImage::TGA_HEADER& h = image.getFileHeader();
    EXPECT_EQ(h.ubPixelDepth, 32);
    EXPECT_EQ(h.ubImageType, 2);
    EXPECT_EQ(h.ubImageDescriptor & 0x20, 0) << "bottom row first";
    EXPECT_GE(h.usWidth, sheet.minWidth);
    EXPECT_GE(h.usHeight, sheet.minHeight);
    const partsdraw::sSheet pixels = partsdraw::sheetOf(&image);
    ASSERT_NE(pixels.pixels, nullptr);
    for (const Table& table : sheet.tables) {
      for (int n = 0; n < table.cells; ++n) {
        int64_t x = 0, y = 0;
        ASSERT_TRUE(partsdraw::getCellOrigin(table.layout, n, x, y)) << n;
        const uint32_t w = table.layout.ulCellWidth, ht = table.layout.ulCellHeight;
        std::vector<uint8_t> cell(static_cast<size_t>(w) * ht * 4, 0);
        partsdraw::copyToTexture(cell.data(), w, ht, 0, 0, pixels, x, y, w, ht);
        size_t ink = 0;
        for (size_t i = 0; i < cell.size(); i += 4) ink += cell[i] < 0x80 && cell[i + 3] == 0xFF ? 1 : 0;
        const bool blank = &table == &sheet.tables[0] && std::string(sheet.file).find("homecity") != std::string::npos &&
                           (n == 46 || n == 47);
        if (blank) {
          EXPECT_EQ(ink, 0u) << "blank kana cell " << n;
        } else {
          EXPECT_GT(ink, static_cast<size_t>(w) * ht / 40) << "cell " << n;
        }
      }
    }
  }
  for (const char* model : {"NUMBER_PLATE/LicensePlate.zfo", "MOT/MOT.zfo"}) {
    SCOPED_TRACE(model);
    _sSerial::_sSceneDatabase* db = _sSerial::_sSceneDatabase::createFromFile((std::string("data/CAR/") + model).c_str(), 0, 0);
    ASSERT_NE(db, nullptr);
    ASSERT_GT(db->getTextureNumber(), 0);
    const bool plate = std::string(model).find("License") != std::string::npos;
    const _sSerial::_sTexture* texture = plate ? db->getTextureByName("Tx_plate_dummy") : db->getTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, plate ? 256 : 64);
    EXPECT_EQ(texture->height, plate ? 128 : 64);
    db->kill();
  }
}

// Every file the car model lists for the two built cars, with every colour, both sticker
// shades, the record's and the default parts and the shared models, is in the car folder and
// in the car archive; the stickers and the colours read as scene databases with a texture 0.
TEST_F(DataTreeDatabases, TheCarModelFindsEveryFileItListsForTheBuiltCars) {
  std::unique_ptr<cCarDB_CSV> cars(cCarDB_CSV::create());
  ASSERT_TRUE(cars->isXafOpen());
  cars->publish();
  const std::string archiveRoot = cars->getRoot();
  int stickers = 0;
  int colours = 0;
  for (const char* code : {"ARV_KITE", "BRN_HOUND"}) {
    SCOPED_TRACE(code);
    const cCarData* car = cars->getCarByID(cars->find(code));
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->nColorCount, 3);
    cCarSpec spec = *car->pDefaultSpec;
    spec.OptionFlags = 0x00F7;
    spec.EvStickerID[0] = 100;
    spec.EvStickerID[1] = 101;
    cResourceList list;
    cCarModel::createResourceList(&spec, true, true, true, true, true, &list);
    ASSERT_GT(list.getResourceNumber(), 20u);
    for (unsigned long i = 0; i < list.getResourceNumber(); ++i) {
      const std::string name = list.getResourceName(i);
      SCOPED_TRACE(name);
      EXPECT_TRUE(cars->isAvailable(name.c_str())) << "in the archive";
      ASSERT_EQ(name.rfind(archiveRoot, 0), 0u);
      const std::string plain = std::string(cCarDB::kPlainRoot) + name.substr(archiveRoot.size());
      EXPECT_TRUE(std::filesystem::exists(plain)) << "in the folder";
      const bool sticker = name.find("/EVENT_STICKER/") != std::string::npos;
      const bool colour = name.find("/COLOR/") != std::string::npos;
      stickers += sticker ? 1 : 0;
      colours += colour ? 1 : 0;
      if (!sticker && !colour && name.find("/LIGHT/LightMap") == std::string::npos) continue;
      _sSerial::_sSceneDatabase* db = _sSerial::_sSceneDatabase::createFromFile(plain.c_str(), 0, 0);
      ASSERT_NE(db, nullptr);
      EXPECT_GT(db->texture._size, 0) << "a texture 0";
      if (colour) {
        // The paint program reads the colour from "zuvoSA_color" times the colour map.
        _sSerial::_sState* paint = db->getStateByName("body_paint");
        ASSERT_NE(paint, nullptr) << "the body's paint";
        bool colourParameter = false;
        for (int32_t p = 0; p < paint->userParameter.getSize(); ++p) {
          colourParameter = colourParameter || std::string(paint->userParameter[p].getName()) == "zuvoSA_color";
        }
        EXPECT_TRUE(colourParameter);
        ASSERT_GE(paint->texture._size, 1);
        EXPECT_NE(paint->texture[0], nullptr) << "its colour map";
      }
      db->kill();
    }
  }
  EXPECT_EQ(stickers, 8) << "two stickers in both shades, per car";
  EXPECT_EQ(colours, 6);
  EXPECT_TRUE(cars->isAvailable("CAR:CAR/BoringCube.zfo"));
  _sSerial::_sSceneDatabase* cube = _sSerial::_sSceneDatabase::createFromFile("data/CAR/BoringCube.zfo", 0, 0);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->getGeometry(0)->vertexDesc, 0x0001u) << "position-only vertices";
  cube->kill();
  cars->unpublish();
}

// The developer tools' cars of maker 3 (0x0300 for the camera test, 0x0301 for the race and
// shader tests) have their records with default settings and parts sets, and their
// models in the car folder; the model viewer's two primitive models load with one lit mesh each.
TEST_F(DataTreeDatabases, TheDeveloperToolsCarsAndPrimitiveModelsLoad) {
  std::unique_ptr<cCarDB_CSV> cars(cCarDB_CSV::create());
  cars->publish();
  for (const auto& [id, code] : {std::pair<uint16_t, const char*>{0x0300, "DRM_ASH"}, {0x0301, "DRM_BIRCH"}}) {
    SCOPED_TRACE(code);
    const cCarData* car = cars->getCarByID(id);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(cars->find(code), id);
    ASSERT_NE(car->pDefaultSpec, nullptr);
    EXPECT_EQ(car->pDefaultSpec->nCarID, id);
    EXPECT_GT(car->nPartsSetCount, 0) << "a default parts set";
    const std::string body = std::string("data/CAR/") + code + "/body.zfo";
    _sSerial::_sSceneDatabase* db = _sSerial::_sSceneDatabase::createFromFile(body.c_str(), 0, 0);
    ASSERT_NE(db, nullptr) << body;
    EXPECT_GT(db->geometry._size, 0) << "geometry";
    db->kill();
  }
  cars->unpublish();
  for (const char* name : {"teapot", "torus"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string("./data/primitive/") + name + ".zfo";
    _sSerial::_sSceneDatabase* db = _sSerial::_sSceneDatabase::createFromFile(path.c_str(), 0, 0);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->geometry._size, 1);
    EXPECT_EQ(db->getGeometry(0)->vertexDesc, 0x23u) << "positions, normals and UVs";
    EXPECT_EQ(db->shapeHeader._size, 1);
    EXPECT_EQ(db->getState(0)->shaderDesc, 0x10102u) << "lit";
    db->kill();
  }
}

// The particle configuration files of the race effects and of the photo captor read through
// the object framework as whole configurations with the built-in defaults.
TEST_F(DataTreeDatabases, TheParticleConfigurationFilesHoldTheDefaults) {
  kormelin::System::initializeSystem(0, nullptr);
  auto bytesOf = [](kormelin::Object* root) {
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    kormelin::Serializer writer;
    EXPECT_TRUE(writer.serialize(root, "config.kbo", "ParticleConfig", &sink));
    return std::vector<uint8_t>(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
  };
  LibParticle::cConfig::registerClass();
  auto* defaults = static_cast<LibParticle::cConfig*>(LibParticle::cConfig::getClassObject()->_create());
  defaults->initialize();
  const std::vector<uint8_t> want = bytesOf(defaults);
  defaults->unlink();
  for (const char* path : {iEffectManager::s_szConfigFileName, "./data/EFFECT/ParticleConfigSS.kbo"}) {
    SCOPED_TRACE(path);
    kormelin::Serializer reader;
    kormelin::Object* root = reader.deserialize(path, nullptr);
    LibParticle::cConfig* config = LibParticle::cConfig::dynamicCast(root);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->_vpWayside._size, 8);
    EXPECT_EQ(config->_vpSpark._size, 4);
    EXPECT_EQ(config->getSpark(LibParticle::cConfig::SPARK_CAR_BASE_VS_ROAD)->pInitVelocity->v3Range.y, 0.014925f);
    EXPECT_EQ(config->getSmoke(LibParticle::cConfig::SMOKE_SPRAY_TIRE)->pInitDensityScale->fRef, 0.225664f);
    EXPECT_EQ(config->getAura(CAR_AURA_ID_7)->fSize, 0.75f);
    EXPECT_TRUE(config->isEnableEmitSmoke(LibParticle::cConfig::SMOKE_DIRT_CAR));
    EXPECT_EQ(bytesOf(config), want) << "every value the default";
    root->unlink();
  }
  kormelin::System::terminateSystem();
}

// The driver characters: one per rival of the rival table, in its order, each with a body
// whose face is a blend-shape mesh and an outline file, loose below CHARACTER/ and, at the
// same paths, in CHARACTER.xaf; the shared shadow and the outline transparency file beside.
TEST_F(DataTreeTest, TheCharactersAreOnePerRivalAndTimeAttackRivalLooseAndInTheirArchive) {
  auto values = [](cSettingFile& file, const char* section) {
    std::vector<std::string> out;
    if (SETTING_ENTRY* list = file.openList(section)) {
      for (const settingKeyData* e = list->first; e != list->end; ++e) out.emplace_back(e->value);
      delete list;
    }
    return out;
  };
  cSettingFile rivals, characters;
  ASSERT_TRUE(rivals.load(temp_->file("data/GAME/RIVAL_DATA.ini").c_str()));
  ASSERT_TRUE(characters.load(temp_->file("data/CHARACTER/CHARACTER_DATA.ini").c_str()));
  const std::vector<std::string> names = values(characters, "CharacterOrder");
  // The story rivals, then the time-attack rivals of the result's comment scenes of every
  // course of the course table.
  std::vector<std::string> expected = values(rivals, "RivalOrder");
  cSettingFile courseTable;
  ASSERT_TRUE(courseTable.load(temp_->file("data/COURSE/COURSE_DATA.ini").c_str()));
  const std::vector<std::string> tableCourses = values(courseTable, "CourseOrder");
  for (const ta_rivals::Course& course : ta_rivals::kCourse) {
    if (std::find(tableCourses.begin(), tableCourses.end(), course.name) == tableCourses.end()) continue;
    for (const auto& rival : course.key) {
      for (const char* key : rival) {
        if (key != nullptr) expected.emplace_back(key);
      }
    }
  }
  EXPECT_EQ(names, expected);
  ASSERT_FALSE(names.empty());
  gorlan::VolumeXAF archive;
  ASSERT_TRUE(archive.open(temp_->file("data/CHARACTER.xaf").c_str(), 2048));
  std::vector<std::string> paths = {characters.getValue("SHADOW", "Model")};
  for (const std::string& name : names) {
    for (const char* key : {"Entity", "Edge"}) {
      const char* path = characters.getValue(name.c_str(), key);
      ASSERT_NE(path, nullptr) << name << " " << key;
      paths.emplace_back(path);
    }
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ASSERT_EQ(path.rfind("./data/", 0), 0u);
    const std::string rest = path.substr(7);
    struct stat loose {};
    ASSERT_EQ(::stat(temp_->file("data/" + rest).c_str(), &loose), 0);
    gorlan::File::ATTR_INFO member{};
    ASSERT_TRUE(archive.getFileAttribute(rest.c_str(), &member));
    EXPECT_EQ(member.nRealSize, static_cast<uint32_t>(loose.st_size));
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto* serializer = new kormelin::Serializer;
    _sSerial::_sSceneDatabase* db = nullptr;
    ASSERT_EQ(_sSerial::_sSceneDatabase::deserializeFromFile(
                  &db, serializer, temp_->file("data/CHARACTER/" + name + "/" + name + ".zfo").c_str(), 0, 0),
              0u);
    const _sSerial::_sShapeHeader* face = db->getShapeHeaderByName("chr_face");
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face->flag & _sSerial::_sShapeHeader::kFLAG_BLEND_GEOMETRY, 0u);
    EXPECT_EQ(face->getShape(0)->displayList->blendGeometry._size, 6);
    EXPECT_NE(db->getBoneByName("Head"), nullptr);
    EXPECT_NE(db->getBoneByName("Shadow"), nullptr);
    db->kill();
  }
  std::ifstream transparency(temp_->file("data/CHARACTER/EdgeTransparency.dat"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(transparency)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 4), "ETMF");
}

// The kit's particle screen: its pack's four slots by their tags, and its trunk run on scene
// manager 3 (the pack camera's id): every particle module starts, none refuses its block, the
// tail follows the model's leaf, and the frame queues their particles.
TEST_F(DataTreeTest, KitParticlePackRunsEveryParticleModule) {
  const auto readAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::vector<uint8_t> trunk = readAll(temp_->file("data/TEST/VELOSTRA/velm_kit_particles.velq"));
  std::vector<uint8_t> pack = readAll(temp_->file("data/TEST/VELOSTRA/velm_kit_particles.velx"));
  ASSERT_FALSE(trunk.empty());
  ASSERT_FALSE(pack.empty());
  _sScene::initialize();
  _sPrimitive::initializeWorkBuffer(1u << 20, 1024);
  _sSceneManager main, three;
  main.initialize(10);
  three.initialize(3);
  three.createPacketList(1024);
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::initialize(1, &main, nullptr, 4096);
  kit->addSceneManager(&three, nullptr, false, 1);
  {
    VelkDataInst inst(QetChunkOf(trunk.data()), static_cast<uint32_t>(trunk.size()), false);
    ASSERT_EQ(inst.AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    const uint32_t tags[] = {kVelkResourceTexture, kVelkResourceModel, kVelkResourceMotion, kVelkResourceCamera};
    ASSERT_EQ(inst._resourceNum, 4u);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(inst.GetResourceType(i), tags[i]) << i;
    EXPECT_EQ(static_cast<XolTexture*>(inst.GetResourcePtr(0))->_pDatabase->getTextureNumber(), 1);
    VelkTrunk t(1.0f);
    t._sceneManagerId = 3;
    ASSERT_EQ(t.Start(&inst, 0, nullptr, nullptr, nullptr), 1);
    size_t particles = 0;
    for (int f = 0; f < 20; ++f) {
      _sScene::initializePacket();
      three.beginPacketList();
      if (XolEnv* env = XolEnv::get(3)) XolEnv::DrawAllPrimitive(env);
      _sPrimitive::reset();
      t.ServerExec(1.0f);
      t.ServerDraw();
      t.ServerPostExec();
      XolContainer::DeleteCheck();
    }
    for (uint32_t i = 0; i < three.getPacketNumber(); ++i) {
      if (three.getPacketList()[i]->ulType == scenePacket::kTYPE_PRIMITIVE) ++particles;
    }
    EXPECT_GE(particles, 6u) << "three emitters of module 100, one packet each of 101, 103 and 105";
    std::set<uint32_t> running;
    for (uint32_t b = 1; b < 3; ++b) {
      const _velkBranch* branch = t._ppBranch[b];
      ASSERT_NE(branch, nullptr);
      for (uint32_t l = 0; l < branch->status.leafControlNum; ++l) {
        const _velkLeaf* leaf = branch->status.ppLeafList[l];
        ASSERT_NE(leaf, nullptr);
        const _velkMomBase* m = leaf->status.pMomentum;
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->_flags & kVelkFlagError, 0u) << m->_pMomRecord.momId();
        running.insert(m->_pMomRecord.momId());
      }
    }
    EXPECT_EQ(running, (std::set<uint32_t>{100, 101, 103, 105}));
    EXPECT_EQ(t._ppBranch[2]->status.pTopObject, t._ppBranch[0]->status.ppLeafList[0]->status.pObject)
        << "the tail's branch follows the model's leaf";
  }
  delete kit;
  ZuvoVelostraSystem::_pInstance = nullptr;
  main.terminate();
  three.terminate();
  _sPrimitive::terminateWorkBuffer();
  _sPrimitive::resetCurrentState();
  _sScene::terminate();
}


// The game draw modules' screen: its pack's five slots by their tags and names, and each of its
// five trunks run three frames with the game's draw modules, queuing what its modules draw.
TEST_F(DataTreeTest, VelmDrawBasicRunsItsFiveTrunks) {
  const auto readAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::vector<uint8_t> trunk = readAll(temp_->file("data/TEST/VELOSTRA/velm_draw_basic.velq"));
  std::vector<uint8_t> pack = readAll(temp_->file("data/TEST/VELOSTRA/velm_draw_basic.velx"));
  ASSERT_FALSE(trunk.empty());
  ASSERT_FALSE(pack.empty());
  _sScene::initialize();
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  _sSceneManager main;
  main.initialize(10);
  main.createPacketList(2048);
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::initialize(1, &main, nullptr, 4096);
  vosttest::RecordingGlobalSpace space;
  iVostGlobalSpace::install(&space);
  VelkMomServer server;
  ASSERT_EQ(vostAttachModules(&server), kVostModuleRows);
  {
    VelkDataInst inst(QetChunkOf(trunk.data()), static_cast<uint32_t>(trunk.size()), false);
    ASSERT_EQ(inst.GetTrunkDataNum(), 5u);
    ASSERT_EQ(inst.AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    const char* names[] = {"velm_cells", "velm_shapes", "velm_red", "velm_green", "velm_blue"};
    for (uint32_t i = 0; i < 5; ++i) {
      ASSERT_EQ(inst.GetResourceType(i), i == 1 ? kVelkResourceModel : kVelkResourceTexture) << i;
      ASSERT_NE(inst.GetResourcePtr(i), nullptr);
      const _sSerial::_sSceneDatabase* db = i == 1 ? static_cast<XolModel*>(inst.GetResourcePtr(i))->_pDatabase
                                                   : static_cast<XolTexture*>(inst.GetResourcePtr(i))->_pDatabase;
      EXPECT_STREQ(db->getName(), names[i]);
    }
    EXPECT_EQ(static_cast<XolTexture*>(inst.GetResourcePtr(0))->_pDatabase->getTexture(0)->width, 256);
    EXPECT_EQ(static_cast<XolModel*>(inst.GetResourcePtr(1))->_pDatabase->getShapeHeaderNumber(), 3);
    // Per trunk: the quads its modules queue in a frame.
    const uint32_t quads[] = {2, 4, 0, 1, 1};
    for (uint32_t n = 0; n < 5; ++n) {
      SCOPED_TRACE("trunk " + std::to_string(n));
      VelkTrunk t(1.0f);
      ASSERT_EQ(t.Start(&inst, n, nullptr, &server, nullptr), 1);
      uint32_t primitives = 0;
      uint32_t models = 0;
      for (int f = 0; f < 3; ++f) {
        main.beginPacketList();
        _sPrimitive::reset();
        t.ServerExec(1.0f);
        t.ServerDraw();
        t.ServerPostExec();
        kit->postTrunkDraw();
        primitives = models = 0;
        for (uint32_t i = 0; i < main.getPacketNumber(); ++i) {
          const scenePacket* p = main.getPacketList()[i];
          primitives += p->ulType == scenePacket::kTYPE_PRIMITIVE ? 1 : 0;
          models += p->ulType == scenePacket::kTYPE_MODEL ? 1 : 0;
          if (n == 4 && p->ulType == scenePacket::kTYPE_PRIMITIVE) {
            EXPECT_EQ(p->pAttribute->usSortGroup, 7) << "the draw parameter's group";
          }
        }
      }
      EXPECT_EQ(primitives, quads[n]);
      if (n == 2) {
        EXPECT_GE(models, 4u) << "the blended shape and the model module's three";
      }
    }
    EXPECT_TRUE(space.entries.empty());
  }
  XolContainer::DeleteAll();
  EXPECT_EQ(space.drawObjects, 0);
  iVostGlobalSpace::install(nullptr);
  delete kit;
  ZuvoVelostraSystem::_pInstance = nullptr;
  main.terminate();
  _sPrimitive::terminateWorkBuffer();
  _sScene::terminate();
}

// The story's celebration of a conquered course, for the course the tree drives: the screen the
// area-conquered step loads, in both languages, its one trunk read and its pack attached.
TEST_F(DataTreeTest, TheConqueredCircuitsCelebrationScreenLoadsInBothLanguages) {
  const auto readAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string name = seqAreaConquered::kEffectNames[6];  // the lap circuit's
  _sScene::initialize();
  // The kit holds the list its released pictures wait on until they are freed.
  _sSceneManager main;
  main.initialize(10);
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::initialize(1, &main, nullptr, 4096);
  for (const std::string& stem : {"data/VELOSTRA/JP/" + name, "data/VELOSTRA/CH/C_" + name}) {
    SCOPED_TRACE(stem);
    std::vector<uint8_t> trunk = readAll(temp_->file(stem + ".velq"));
    std::vector<uint8_t> pack = readAll(temp_->file(stem + ".velx"));
    ASSERT_FALSE(trunk.empty());
    ASSERT_FALSE(pack.empty());
    VelkDataInst inst(QetChunkOf(trunk.data()), static_cast<uint32_t>(trunk.size()), false);
    EXPECT_EQ(inst.GetTrunkDataNum(), 1u);
    EXPECT_GT(inst.AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 0u);
  }
  XolContainer::DeleteAll();
  delete kit;
  ZuvoVelostraSystem::_pInstance = nullptr;
  main.terminate();
  _sScene::terminate();
}

// The kit's effect screen: its pack's four slots by their tags, and its trunk run on scene
// manager 3 (the pack camera's id) with the tree's test font on the environment's font
// manager: every effect module starts, none refuses its block, the trail branch follows the
// model's leaf, the frame queues their strips and the text modules put their characters.
TEST_F(DataTreeTest, KitEffectPackRunsEveryEffectModule) {
  const auto readAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::vector<uint8_t> trunk = readAll(temp_->file("data/TEST/VELOSTRA/velm_kit_effects.velq"));
  std::vector<uint8_t> pack = readAll(temp_->file("data/TEST/VELOSTRA/velm_kit_effects.velx"));
  ASSERT_FALSE(trunk.empty());
  ASSERT_FALSE(pack.empty());
  _sScene::initialize();
  _sPrimitive::initializeWorkBuffer(1u << 20, 1024);
  _sSceneManager main, three;
  main.initialize(10);
  three.initialize(3);
  three.createPacketList(1024);
  _sCamera camera;
  camera.vPosition = {0.0f, 60.0f, 300.0f};
  camera.vInterest = {0.0f, 0.0f, 0.0f};
  camera.vUp = {0.0f, 1.0f, 0.0f};
  camera.setLookAt();
  three.attachCamera(&camera);
  // The test font's glyphs without its GL pages: the text modules queue characters only.
  _sFontDatabase font;
  font.pDatabase = dastel::Database::createFromFile(temp_->file("data/TEST/vyntFont_dummy.dfo").c_str());
  ASSERT_NE(font.pDatabase, nullptr);
  _sFontManager fonts;
  fonts.initialize(1, 256);
  fonts.setDatabase(0, &font, &three);
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::initialize(1, &main, nullptr, 4096);
  kit->addSceneManager(&three, &fonts, false, 1);
  {
    VelkDataInst inst(QetChunkOf(trunk.data()), static_cast<uint32_t>(trunk.size()), false);
    ASSERT_EQ(inst.AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    const uint32_t tags[] = {kVelkResourceTexture, kVelkResourceModel, kVelkResourceFont, kVelkResourceCamera};
    ASSERT_EQ(inst._resourceNum, 4u);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(inst.GetResourceType(i), tags[i]) << i;
    VelkTrunk t(1.0f);
    t._sceneManagerId = 3;
    ASSERT_EQ(t.Start(&inst, 0, nullptr, nullptr, nullptr), 1);
    size_t strips = 0;
    for (int f = 0; f < 20; ++f) {
      _sScene::initializePacket();
      three.beginPacketList();
      if (XolEnv* env = XolEnv::get(3)) XolEnv::DrawAllPrimitive(env);
      _sPrimitive::reset();
      t.ServerExec(1.0f);
      t.ServerDraw();
      t.ServerPostExec();
      XolContainer::DeleteCheck();
    }
    for (uint32_t i = 0; i < three.getPacketNumber(); ++i) {
      if (three.getPacketList()[i]->ulType == scenePacket::kTYPE_PRIMITIVE) ++strips;
    }
    EXPECT_GE(strips, 7u) << "the tail, the belts, three bolt strips, the lines and the screen";
    EXPECT_GT(fonts.ulCharacterNumber, 0u) << "the texts' characters";
    std::set<uint32_t> running;
    for (uint32_t b = 1; b < 4; ++b) {
      const _velkBranch* branch = t._ppBranch[b];
      ASSERT_NE(branch, nullptr);
      for (uint32_t l = 0; l < branch->status.leafControlNum; ++l) {
        const _velkLeaf* leaf = branch->status.ppLeafList[l];
        ASSERT_NE(leaf, nullptr);
        const _velkMomBase* m = leaf->status.pMomentum;
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->_flags & kVelkFlagError, 0u) << m->_pMomRecord.momId();
        running.insert(m->_pMomRecord.momId());
      }
    }
    EXPECT_EQ(running, (std::set<uint32_t>{102, 120, 121, 122, 600, 611, 1000, 1001, 1002}));
    EXPECT_EQ(t._ppBranch[1]->status.pTopObject, t._ppBranch[0]->status.ppLeafList[0]->status.pObject)
        << "the trail branch follows the model's leaf";
  }
  delete kit;
  ZuvoVelostraSystem::_pInstance = nullptr;
  fonts.terminate();
  font.pDatabase->destroy();
  font.pDatabase = nullptr;
  main.terminate();
  three.terminate();
  _sPrimitive::terminateWorkBuffer();
  _sPrimitive::resetCurrentState();
  _sScene::terminate();
}

// The 2D kit's demo screen: its trunk data and its pack attached to a data instance at once and
// in the background (on a one-worker pool), filling its five slots by their tags; the demo's
// three leaf controls find their texture.
TEST_F(DataTreeTest, KitDemoPackAttachesBothWays) {
  const auto readAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::vector<uint8_t> trunk = readAll(temp_->file("data/TEST/VELOSTRA/kit_demo.velq"));
  const std::vector<uint8_t> stored = readAll(temp_->file("data/TEST/VELOSTRA/kit_demo.velx"));
  ASSERT_FALSE(trunk.empty());
  ASSERT_FALSE(stored.empty());
  _sScene::initialize();
  _sSceneManager main, three;
  main.initialize(10);
  three.initialize(3);
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::initialize(1, &main, nullptr, 64);
  kit->addSceneManager(&three, nullptr, false, 1);
  _sSystem::pThreadPool = sWorkerPool_create(1);
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "in the background" : "at once");
    std::vector<uint8_t> data = trunk;
    std::vector<uint8_t> pack = stored;
    auto* inst = new VelkDataInst(QetChunkOf(data.data()), static_cast<uint32_t>(data.size()), background);
    ASSERT_EQ(inst->GetTrunkDataNum(), 1u);
    ASSERT_EQ(inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    while (!inst->_loadObj.isFinished()) usleep(1000);
    inst->registResources();
    const uint32_t tags[] = {kVelkResourceTexture, kVelkResourceModel, kVelkResourceMotion, kVelkResourceFont,
                             kVelkResourceCamera};
    ASSERT_EQ(inst->_resourceNum, 5u);
    for (uint32_t i = 0; i < 5; ++i) {
      EXPECT_EQ(inst->GetResourceType(i), tags[i]) << i;
      EXPECT_EQ(inst->_pVirtualId[i], static_cast<int32_t>(i + 1)) << i;
    }
    EXPECT_STREQ(static_cast<XolTexture*>(inst->GetResourcePtr(0))->_pDatabase->getName(), "kit_demo_tex");
    EXPECT_EQ(static_cast<XolMotion*>(inst->GetResourcePtr(2))->GetMaxMotionFrame(), 60.0f);
    ASSERT_EQ(inst->SetCurrentBranchData(0), 1);
    ASSERT_EQ(inst->_pBranchData.leafControlNum(), 4u);
    // The swinging, pulsing and rising squares, each placed first, with their colour, cells,
    // sender and scroll, and the turning ring that fades in.
    const std::vector<std::vector<uint32_t>> modules = {
        {62, 26, 201, 606}, {62, 46, 254, 703, 303}, {62, 8, 301}, {21, 60, 204}};
    for (uint32_t l = 0; l < 4; ++l) {
      ASSERT_EQ(inst->SetCurrentLeafData(l), 1);
      EXPECT_EQ(inst->_pLeafControl.resourceType(), 8u);
      EXPECT_EQ(inst->CheckVirtualResourceAttached(inst->_pLeafControl), 1) << l;
      EXPECT_EQ(inst->_pLeafControl.momListNum(), 1u);
      ASSERT_EQ(inst->GetMomNum(0), modules[l].size()) << l;
      for (uint32_t m = 0; m < modules[l].size(); ++m) {
        ASSERT_EQ(inst->SetCurrentMomData(0, m), 1);
        EXPECT_EQ(inst->_pMomData.momId(), modules[l][m]) << l << ", " << m;
      }
    }
    delete inst;
  }
  _sSystem::pThreadPool->waitIdle(-1);
  sWorkerPool_destroy(_sSystem::pThreadPool);
  _sSystem::pThreadPool = nullptr;
  delete kit;
  ZuvoVelostraSystem::_pInstance = nullptr;
  main.terminate();
  three.terminate();
  _sScene::terminate();
}

// The camera id of the motion screen's camera resource.
constexpr unsigned long kMotionCameraIdForTest = 1;

// The game motion modules' screen: its pack (the draw pack, the kit's sheet, a camera) and each
// of its nine trunks run with the game's modules: the quads they queue, the UV track's
// rectangle, and a matrix saved by trunk 5 and loaded by trunk 6.
TEST_F(DataTreeTest, VelmMotionRunsItsNineTrunks) {
  const auto readAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::vector<uint8_t> trunk = readAll(temp_->file("data/TEST/VELOSTRA/velm_motion.velq"));
  std::vector<uint8_t> pack = readAll(temp_->file("data/TEST/VELOSTRA/velm_motion.velx"));
  ASSERT_FALSE(trunk.empty());
  ASSERT_FALSE(pack.empty());
  _sScene::initialize();
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  _sSceneManager main;
  main.initialize(10);
  main.createPacketList(2048);
  _sSceneManager three;  // the scene of the camera's id
  three.initialize(3);
  three.createPacketList(2048);
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::initialize(1, &main, nullptr, 4096);
  kit->addSceneManager(&three, nullptr, false, kMotionCameraIdForTest);
  vosttest::RecordingGlobalSpace space;
  iVostGlobalSpace::install(&space);
  _velmSaveMatrix::resetSlots();
  VelkMomServer server;
  ASSERT_EQ(vostAttachModules(&server), kVostModuleRows);
  {
    VelkDataInst inst(QetChunkOf(trunk.data()), static_cast<uint32_t>(trunk.size()), false);
    ASSERT_EQ(inst.GetTrunkDataNum(), 9u);
    ASSERT_EQ(inst.AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    ASSERT_EQ(inst.GetResourceType(5), kVelkResourceTexture);
    EXPECT_EQ(static_cast<XolTexture*>(inst.GetResourcePtr(5))->_pDatabase->getTexture(0)->width, 64);
    ASSERT_NE(inst.GetResourcePtr(6), nullptr) << "the camera";
    const uint32_t quads[] = {2, 2, 3, 1, 2, 1, 1, 2, 3};
    for (uint32_t n = 0; n < 9; ++n) {
      SCOPED_TRACE("trunk " + std::to_string(n));
      VelkTrunk t(1.0f);
      ASSERT_EQ(t.Start(&inst, n, nullptr, &server, nullptr), 1);
      uint32_t primitives = 0;
      for (int f = 0; f < 20; ++f) {
        main.beginPacketList();
        three.beginPacketList();
        _sPrimitive::reset();
        t.ServerExec(1.0f);
        t.ServerDraw();
        t.ServerPostExec();
        kit->postTrunkDraw();
        primitives = 0;
        for (const _sSceneManager* m : {&main, &three}) {
          for (uint32_t i = 0; i < m->getPacketNumber(); ++i) {
            primitives += m->getPacketList()[i]->ulType == scenePacket::kTYPE_PRIMITIVE ? 1 : 0;
          }
        }
      }
      EXPECT_EQ(primitives, quads[n]);
      EXPECT_FALSE(space.entries.empty()) << "its modules are filed under their keys";
      const _velkLeaf* leaf = t._ppBranch[0]->status.ppLeafList[0];
      if (n == 3) {
        // Frame 20 of the track: a third of the way from the red rectangle to the green one.
        EXPECT_NEAR(leaf->status.uvLeft, (32.0f * 5.0f / 15.0f) / 64.0f, 1e-5f);
        EXPECT_NEAR(leaf->status.uvRight, (32.0f + 32.0f * 5.0f / 15.0f) / 64.0f, 1e-5f);
      }
      if (n == 6) {
        EXPECT_FLOAT_EQ(leaf->matrix.m[3], 150.0f) << "slot 1 from trunk 5";
        EXPECT_FLOAT_EQ(leaf->matrix.m[7], 80.0f);
        EXPECT_FLOAT_EQ(leaf->matrix.m[0], 1.0f) << "its own rotation";
      }
    }
    EXPECT_TRUE(space.entries.empty());
  }
  XolContainer::DeleteAll();
  EXPECT_EQ(space.drawObjects, 0);
  _velmSaveMatrix::resetSlots();
  iVostGlobalSpace::install(nullptr);
  delete kit;
  ZuvoVelostraSystem::_pInstance = nullptr;
  main.terminate();
  three.terminate();
  _sPrimitive::terminateWorkBuffer();
  _sScene::terminate();
}

// The game material modules' screen: its pack (the motion pack, a white texture, a streak, a
// cell sheet) and its three trunks run with the game's modules: the quads of the material
// leaves, and under the camera the colour by direction, the drops' one primitive and the
// ripples' two (the leaf names a second texture).
TEST_F(DataTreeTest, VelmMaterialRunsItsThreeTrunks) {
  const auto readAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::vector<uint8_t> trunk = readAll(temp_->file("data/TEST/VELOSTRA/velm_material.velq"));
  std::vector<uint8_t> pack = readAll(temp_->file("data/TEST/VELOSTRA/velm_material.velx"));
  ASSERT_FALSE(trunk.empty());
  ASSERT_FALSE(pack.empty());
  _sScene::initialize();
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  _sSceneManager main;
  main.initialize(10);
  main.createPacketList(2048);
  _sSceneManager three;  // the scene of the camera's id
  three.initialize(3);
  three.createPacketList(2048);
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::initialize(1, &main, nullptr, 4096);
  kit->addSceneManager(&three, nullptr, false, kMotionCameraIdForTest);
  vosttest::RecordingGlobalSpace space;
  iVostGlobalSpace::install(&space);
  VelkMomServer server;
  ASSERT_EQ(vostAttachModules(&server), kVostModuleRows);
  {
    VelkDataInst inst(QetChunkOf(trunk.data()), static_cast<uint32_t>(trunk.size()), false);
    ASSERT_EQ(inst.GetTrunkDataNum(), 3u);
    ASSERT_EQ(inst.AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    for (unsigned long slot : {7ul, 8ul, 9ul}) ASSERT_EQ(inst.GetResourceType(slot), kVelkResourceTexture) << slot;
    EXPECT_EQ(static_cast<XolTexture*>(inst.GetResourcePtr(9))->_pDatabase->getTexture(0)->width, 64);
    const uint32_t primitives[] = {6, 4, 4};
    for (uint32_t n = 0; n < 3; ++n) {
      SCOPED_TRACE("trunk " + std::to_string(n));
      VelkTrunk t(1.0f);
      ASSERT_EQ(t.Start(&inst, n, nullptr, &server, nullptr), 1);
      uint32_t queued = 0;
      for (int f = 0; f < 20; ++f) {
        main.beginPacketList();
        three.beginPacketList();
        _sPrimitive::reset();
        t.ServerExec(1.0f);
        t.ServerDraw();
        t.ServerPostExec();
        kit->postTrunkDraw();
        queued = 0;
        for (const _sSceneManager* m : {&main, &three}) {
          for (uint32_t i = 0; i < m->getPacketNumber(); ++i) {
            queued += m->getPacketList()[i]->ulType == scenePacket::kTYPE_PRIMITIVE ? 1 : 0;
          }
        }
      }
      EXPECT_EQ(queued, primitives[n]);
      EXPECT_FALSE(space.entries.empty()) << "the keyed modules are filed";
      if (n == 0) {
        // The fixed brightness 0.5 on the white quad.
        const _velkLeaf* leaf = t._ppBranch[0]->status.ppLeafList[0];
        EXPECT_FLOAT_EQ(leaf->status.color.g, 0.5f);
      }
    }
    EXPECT_TRUE(space.entries.empty());
  }
  XolContainer::DeleteAll();
  EXPECT_EQ(space.drawObjects, 0);
  iVostGlobalSpace::install(nullptr);
  delete kit;
  ZuvoVelostraSystem::_pInstance = nullptr;
  main.terminate();
  three.terminate();
  _sPrimitive::terminateWorkBuffer();
  _sScene::terminate();
}

// The particle emitters' screen: its one trunk under the camera draws four quad batches
// (sparks, confetti, the trail, the glitter) and the model emitter's model.
TEST_F(DataTreeTest, VelmParticlesEmitFromTheirFiveLeaves) {
  const auto readAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::vector<uint8_t> trunk = readAll(temp_->file("data/TEST/VELOSTRA/velm_particles.velq"));
  std::vector<uint8_t> pack = readAll(temp_->file("data/TEST/VELOSTRA/velm_particles.velx"));
  ASSERT_FALSE(trunk.empty());
  ASSERT_FALSE(pack.empty());
  _sScene::initialize();
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  _sSceneManager main;
  main.initialize(10);
  main.createPacketList(2048);
  _sSceneManager three;
  three.initialize(3);
  three.createPacketList(2048);
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::initialize(1, &main, nullptr, 4096);
  kit->addSceneManager(&three, nullptr, false, kMotionCameraIdForTest);
  vosttest::RecordingGlobalSpace space;
  iVostGlobalSpace::install(&space);
  VelkMomServer server;
  ASSERT_EQ(vostAttachModules(&server), kVostModuleRows);
  {
    VelkDataInst inst(QetChunkOf(trunk.data()), static_cast<uint32_t>(trunk.size()), false);
    ASSERT_EQ(inst.GetTrunkDataNum(), 1u);
    ASSERT_EQ(inst.AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    VelkTrunk t(1.0f);
    ASSERT_EQ(t.Start(&inst, 0, nullptr, &server, nullptr), 1);
    uint32_t primitives = 0, models = 0;
    for (int f = 0; f < 60; ++f) {
      main.beginPacketList();
      three.beginPacketList();
      _sPrimitive::reset();
      t.ServerExec(1.0f);
      t.ServerDraw();
      t.ServerPostExec();
      kit->postTrunkDraw();
      primitives = models = 0;
      for (const _sSceneManager* m : {&main, &three}) {
        for (uint32_t i = 0; i < m->getPacketNumber(); ++i) {
          primitives += m->getPacketList()[i]->ulType == scenePacket::kTYPE_PRIMITIVE ? 1 : 0;
          models += m->getPacketList()[i]->ulType == scenePacket::kTYPE_MODEL ? 1 : 0;
        }
      }
    }
    EXPECT_EQ(primitives, 4u);
    EXPECT_GT(models, 0u);
    EXPECT_EQ(space.entries.size(), 5u) << "the five emitters are filed";
  }
  XolContainer::DeleteAll();
  EXPECT_EQ(space.drawObjects, 0);
  iVostGlobalSpace::install(nullptr);
  delete kit;
  ZuvoVelostraSystem::_pInstance = nullptr;
  main.terminate();
  three.terminate();
  _sPrimitive::terminateWorkBuffer();
  _sScene::terminate();
}

// The race lighter's configuration file is read, not replaced by its fallback: its root is the
// configuration class with every default, and the lighter keeps the object read.
TEST_F(DataTreeDatabases, TheRaceLightFileHoldsTheDefaults) {
  kormelin::System::initializeSystem(0, nullptr);
  LibRaceLighter::sConfig::registerClass();
  {
    kormelin::Serializer reader;
    kormelin::Object* root = reader.deserialize(cRaceLighter::kConfigFile, nullptr);
    const LibRaceLighter::sConfig* config = LibRaceLighter::sConfig::dynamicCast(root);
    ASSERT_NE(config, nullptr);
    const float want[] = {15, 500, 30, 1000, 0.5f, 15, 500, 30, 1000, 0.5f};
    const float got[] = {config->fCamAngleIn,  config->fCamLengthIn, config->fCamAngleEx, config->fCamLengthEx,
                         config->fCamLuminance, config->fCarAngleIn, config->fCarLengthIn, config->fCarAngleEx,
                         config->fCarLengthEx, config->fCarLuminance};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], want[i]) << i;
    root->unlink();
  }
  kormelin::System::terminateSystem();
}

// The effect databases the shared effect resources, the course rain, the birds, the trail store
// and the countdown and notice effects load: each under its file name with the textures, shapes
// and states its users ask for.
TEST_F(DataTreeTest, TheRaceEffectDatabasesHoldTheirTexturesAndShapes) {
  struct Want {
    const char* file;
    int textures;
    int headers;
    uint32_t width, height;  // of texture 0
  };
  const Want wants[] = {
      {"EFFECT/Particle.zfo", 3, 0, 512, 256},     {"EFFECT/Wayside.zfo", 1, 0, 32, 160},
      {"DEMO/char_rain_drop_m.zfo", 1, 1, 8, 32},  {"EFFECT/LightGlare.zfo", 1, 0, 512, 512},
      {"EFFECT/crow.zfo", 1, 7, 8, 8},             {"EFFECT/kite.zfo", 1, 19, 8, 8},
      {"DEMO/eff_raindrop_ripple_m.zfo", 1, 1, 8, 8}, {"TEST/SoftEffect/Tx_eff_road_slipmark_m.zfo", 1, 0, 32, 32},
      {"EFFECT/RAC020_start_countdown_lm.zfo", 1, 0, 256, 256},
      {"EFFECT/RAC000_notice_time_extended_m.zfo", 1, 0, 512, 64},
      {"TEST/TailLampLine.zfo", 1, 0, 64, 4},
      {"../SmokeSeparated.zfo", 5, 0, 128, 128},
  };
  ASSERT_EQ(mkscenedb::effectDatabases().size(), std::size(wants));
  for (size_t i = 0; i < std::size(wants); ++i) EXPECT_STREQ(mkscenedb::effectDatabases()[i].file, wants[i].file);
  // The shared resources' six files are the first six, in their order.
  for (uint32_t i = 0; i < cEffectResource::SCENE_DB_MAX; ++i) {
    EXPECT_EQ(std::string("./data/") + wants[i].file, cEffectResource::s_aszSceneDatabaseFile[i]) << i;
  }
  for (const Want& w : wants) {
    SCOPED_TRACE(w.file);
    const std::string path = temp_->file(std::string("data/") + w.file);
    auto* serializer = new kormelin::Serializer;
    _sSerial::_sSceneDatabase* db = nullptr;
    ASSERT_EQ(_sSerial::_sSceneDatabase::deserializeFromFile(&db, serializer, path.c_str(), 0, 0), 0u);
    ASSERT_EQ(db->getTextureNumber(), w.textures);
    EXPECT_EQ(db->getTexture(0)->width, w.width);
    EXPECT_EQ(db->getTexture(0)->height, w.height);
    EXPECT_EQ(db->getShapeHeaderNumber(), w.headers);
    for (int32_t s = 0; s < db->getStateNumber(); ++s) {
      const char* shader = db->getState(s)->shaderName.getText();
      ASSERT_NE(shader, nullptr);
      EXPECT_TRUE(std::strcmp(shader, "efA") == 0 || std::strcmp(shader, "bgV") == 0) << shader;
    }
    db->kill();
  }
  // The particle database's three textures by the names the effects look up.
  auto* serializer = new kormelin::Serializer;
  _sSerial::_sSceneDatabase* db = nullptr;
  ASSERT_EQ(_sSerial::_sSceneDatabase::deserializeFromFile(&db, serializer, temp_->file("data/EFFECT/Particle.zfo").c_str(), 0, 0), 0u);
  for (const char* name : {"Particle", "LensFlare", "TireMark"}) EXPECT_NE(db->getTextureByName(name), nullptr) << name;
  EXPECT_EQ(db->getTextureByName("Particle"), db->getTexture(0));
  db->kill();
}

// The screenshot caption overlays: 32-bit uncompressed images of the photo sizes, read the way
// the photo compressor reads them, transparent over most of the picture and opaque in places.
TEST_F(DataTreeTest, TheScreenshotOverlaysCoverThePhotoSizes) {
  const struct {
    const char* file;
    uint32_t w, h;
  } files[] = {{"data/SCREENSHOT/ScreenShotText_V04.tga", 240, 320}, {"data/SCREENSHOT/ScreenShotText_H04.tga", 320, 240}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    cTGAImage image;
    ASSERT_TRUE(image.initialize(temp_->file(f.file).c_str()));
    EXPECT_EQ(image.getFileHeader().ubImageType, 2);
    EXPECT_EQ(image.getFileHeader().ubPixelDepth, 32);
    EXPECT_EQ(image.getFileHeader().usWidth, f.w);
    EXPECT_EQ(image.getFileHeader().usHeight, f.h);
    ASSERT_EQ(image.getImageDataBufferBytes(), f.w * f.h * 4);
    uint32_t clear = 0, opaque = 0;
    for (uint32_t k = 0; k < f.w * f.h; ++k) {
      const uint8_t a = image.getImageDataBuffer()[k * 4 + 3];
      clear += a == 0 ? 1 : 0;
      opaque += a >= 160 ? 1 : 0;
    }
    EXPECT_GT(clear, f.w * f.h / 2);
    EXPECT_GT(opaque, f.w * 20);
  }
}

// The circuit's bird path: one crow point and one kite point, each with its extents in red and
// green and its bird count in blue.
TEST_F(DataTreeDatabases, TheCircuitsBirdPathHoldsACrowAndAKitePoint) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  const cCourseData* ring = courses->getCourse(courses->findCourse("Ringwood"));
  ASSERT_NE(ring, nullptr);
  ASSERT_FALSE(ring->strBirdPath.empty());
  cPathUtil path;
  ASSERT_TRUE(path.load(ring->strBirdPath.c_str()));
  ASSERT_EQ(path.getCount(), 2);
  const PATH_VERTEX c = path.getVertex(0);
  const PATH_VERTEX k = path.getVertex(1);
  EXPECT_EQ(static_cast<int>(c.scale), 1) << "alpha 1: crows";
  EXPECT_EQ(static_cast<int>(k.scale), 2) << "alpha 2: kites";
  EXPECT_GT(c.rx, 0.0f);
  EXPECT_GT(c.ry, 0.0f);
  EXPECT_GT(static_cast<int>(c.rz), 0);
  EXPECT_LE(static_cast<int>(c.rz), 32);
  EXPECT_GT(static_cast<int>(k.rz), 0);
  EXPECT_GT(c.y, 10.0f) << "above the road";
}

// The circuit's particle side paths: one road-edge point per centre point, 5 to the left and to
// the right of the road's middle, in the particle layout the effect manager finds by the side
// path's name.
TEST_F(DataTreeDatabases, TheCircuitsParticleSidePathsAreItsRoadEdges) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  const cCourseData* ring = courses->getCourse(courses->findCourse("Ringwood"));
  ASSERT_NE(ring, nullptr);
  cPathUtil center;
  ASSERT_TRUE(center.load(ring->szCenterPath));
  ASSERT_GT(center.getCount(), 8);
  for (unsigned long side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    char name[cCourseData::kPathSize + 16];
    ASSERT_TRUE(cEffectManager::getSidePathFileName(ring, side, name, sizeof name));
    std::string bytes;
    if (FILE* f = cFileUtil::fopen(name, "rb")) {
      char chunk[4096];
      for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
      std::fclose(f);
    }
    ASSERT_GE(bytes.size(), 32u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("PathP\0\1\1", 8));
    EXPECT_EQ(bytes.substr(16, 12), std::string("ForParticle\0", 12));
    cPathUtil path;
    ASSERT_TRUE(path.load(name));
    ASSERT_EQ(path.getCount(), center.getCount());
    EXPECT_TRUE(path.isClosed());
    for (int32_t i = 0; i < path.getCount(); ++i) {
      const _sSerial::_sVector3d p = path.getPoint(i), c = center.getPoint(i);
      const _sSerial::_sVector3d d = {p.x - c.x, p.y - c.y, p.z - c.z};
      ASSERT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 5.0f, 1e-3f) << i;
      ASSERT_FLOAT_EQ(d.y, 0.0f) << i;
      // Left of the road's run for side 0, right for side 1 (+x is left, +z forward).
      const _sSerial::_sVector3d n = center.getPoint((i + 1) % center.getCount());
      const float cross = (n.x - c.x) * d.z - (n.z - c.z) * d.x;
      ASSERT_TRUE(side == 0 ? cross < 0.0f : cross > 0.0f) << i;
      ASSERT_FLOAT_EQ(path.getVertex(i).u, 0.0f) << i;
    }
  }
}

// The circuit's lamps by night: a glare path in the night environments only, its lamps beside
// the road and above it, each with a glare colour and size.
TEST_F(DataTreeDatabases, TheCircuitsNightEnvironmentsHaveARoadsideLampPath) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  const cCourseData* ring = courses->getCourse(courses->findCourse("Ringwood"));
  ASSERT_NE(ring, nullptr);
  const int32_t slot = cCourseData::kEnvironmentFiles - 1;
  ASSERT_STREQ(cCourseData::kEnvironmentKey[slot], "EffectPath");
  EXPECT_STREQ(ring->szEnvironment[cCourseData::kDAY_DRY][slot], "");
  EXPECT_STREQ(ring->szEnvironment[cCourseData::kDAY_RAIN][slot], "");
  cPathUtil center;
  ASSERT_TRUE(center.load(ring->szCenterPath));
  for (int32_t env : {cCourseData::kNIGHT_DRY, cCourseData::kNIGHT_RAIN}) {
    SCOPED_TRACE(env);
    const char* name = ring->szEnvironment[env][slot];
    ASSERT_STRNE(name, "");
    cPathUtil lamps;
    ASSERT_TRUE(lamps.load(name));
    ASSERT_GE(lamps.getCount(), 4);
    for (int32_t i = 0; i < lamps.getCount(); ++i) {
      const PATH_VERTEX v = lamps.getVertex(i);
      const _sSerial::_sVector3d c = center.getPointEx(center.searchPointEx({v.x, v.y, v.z}, 0));
      const float across = std::sqrt((v.x - c.x) * (v.x - c.x) + (v.z - c.z) * (v.z - c.z));
      EXPECT_GT(across, 5.0f) << "beside the road, lamp " << i;
      EXPECT_LT(across, 8.0f) << i;
      EXPECT_GT(v.y - c.y, 3.0f) << "above it, lamp " << i;
      for (float channel : {v.rx, v.ry, v.rz}) {
        EXPECT_GE(channel, 0.0f) << i;
        EXPECT_LE(channel, 1.0f) << i;
      }
      EXPECT_GT(v.rx + v.ry + v.rz, 1.0f) << "a bright colour, lamp " << i;
      EXPECT_GE(v.scale, 1.5f) << "the glare's size, lamp " << i;
    }
  }
}

// The counter and text modules' screen: its digit sheet and text table, its counters' quads
// (the sign, blank leading zeros, shadows and a fixed cell as authored) and its text modules
// filed under their keys with their table texts (no font slots here, so nothing is put).
TEST_F(DataTreeTest, VelmDrawTextRunsItsCountersAndTexts) {
  const auto readAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::vector<uint8_t> trunk = readAll(temp_->file("data/TEST/VELOSTRA/velm_draw_text.velq"));
  std::vector<uint8_t> pack = readAll(temp_->file("data/TEST/VELOSTRA/velm_draw_text.velx"));
  ASSERT_FALSE(trunk.empty());
  ASSERT_FALSE(pack.empty());
  _sScene::initialize();
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  _sSceneManager main;
  main.initialize(10);
  main.createPacketList(2048);
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::initialize(1, &main, nullptr, 4096);
  vosttest::RecordingGlobalSpace space;
  iVostGlobalSpace::install(&space);
  VelkMomServer server;
  ASSERT_EQ(vostAttachModules(&server), static_cast<int>(std::size(kVostModuleTable)) - 1);
  {
    VelkDataInst inst(QetChunkOf(trunk.data()), static_cast<uint32_t>(trunk.size()), false);
    ASSERT_EQ(inst.GetTrunkDataNum(), 2u);
    ASSERT_EQ(inst.AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    ASSERT_EQ(inst.GetResourceType(0), kVelkResourceTexture);
    ASSERT_EQ(inst.GetResourceType(1), kVelkResourceFont);
    const auto* table = static_cast<XolDastelFont*>(inst.GetResourcePtr(1))->_pTextTable;
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->_vecText.getSize(), 5);
    EXPECT_STREQ(table->_vecText._pData[1].strText.getText(), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    // Trunk 0: 2067 (+1234 and five shadows: 10), 2025 (-5 with shadows: 4), 2049 (9), the
    // masked 2067 without a mask shader (3).
    for (uint32_t n = 0; n < 2; ++n) {
      SCOPED_TRACE("trunk " + std::to_string(n));
      VelkTrunk t(1.0f);
      ASSERT_EQ(t.Start(&inst, n, nullptr, &server, nullptr), 1);
      uint32_t primitives = 0;
      for (int f = 0; f < 3; ++f) {
        main.beginPacketList();
        _sPrimitive::reset();
        t.ServerExec(1.0f);
        t.ServerDraw();
        t.ServerPostExec();
        kit->postTrunkDraw();
        primitives = 0;
        for (uint32_t i = 0; i < main.getPacketNumber(); ++i) {
          primitives += main.getPacketList()[i]->ulType == scenePacket::kTYPE_PRIMITIVE ? 1 : 0;
        }
      }
      EXPECT_EQ(primitives, n == 0 ? 26u : 0u);
      const std::vector<int32_t> keys = n == 0 ? std::vector<int32_t>{50, 51, 52, 53}
                                               : std::vector<int32_t>{60, 61, 62, 63, 64, 65, 66};
      for (int32_t key : keys) EXPECT_NE(space.find(&t._status, key), nullptr) << key;
      if (n == 1) {
        auto* chinese = dynamic_cast<_velmFiTDraw2*>(space.find(&t._status, 62));
        ASSERT_NE(chinese, nullptr);
        EXPECT_EQ(chinese->line.usText[0], 0x4E2D);
        EXPECT_EQ(chinese->_flags & kVelkFlagError, 0u);
      }
    }
    EXPECT_TRUE(space.entries.empty());
  }
  XolContainer::DeleteAll();
  EXPECT_EQ(space.drawObjects, 0);
  iVostGlobalSpace::install(nullptr);
  delete kit;
  ZuvoVelostraSystem::_pInstance = nullptr;
  main.terminate();
  _sPrimitive::terminateWorkBuffer();
  _sScene::terminate();
}

// The 2D layer's screens: every resource of its tables loads through the layer's database
// from the folders and, with the 2D archive mounted, from the archive, with the same trunk
// data both ways; the layer's outline fonts stand where its slots read them.
TEST_F(DataTreeTest, VostScreensLoadFromFoldersAndFromTheArchive) {
  _sScene::initialize();
  // The kit's binding: the instances' objects go through its deletion list.
  _sSceneManager main;
  main.initialize(10);
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::initialize(1, &main, nullptr, 4096);
  tavlo::ThreadPool pool;
  ASSERT_TRUE(pool.initialize(1, 0));
  ASSERT_NE(gorlan::FileManager::create(&pool, 0, nullptr), nullptr);
  gorlan::VolumeXAF xaf;
  ASSERT_TRUE(xaf.open(temp_->file("data/VELOSTRA.xaf").c_str(), 2048));
  ASSERT_TRUE(gorlan::FileManager::_pInstance->registerVolume(&xaf, "VELOSTRA"));
  int loaded = 0;
  for (const mkvelostra::ScreenTable& table : mkvelostra::vostScreenTables()) {
    for (const char* language : {"JP", "CH"}) {
      const std::string stem = mkvelostra::screenFileStem(table, language);
      SCOPED_TRACE(stem);
      cVostData plain;
      plain.initialize(temp_->file("data/" + stem).c_str());
      cVostData archived;
      archived.initialize(("VELOSTRA:" + stem).c_str());
      ASSERT_NE(plain.getDataInst(), nullptr);
      ASSERT_NE(archived.getDataInst(), nullptr);
      EXPECT_EQ(plain.getTrunkCount(), static_cast<int32_t>(table.trunks.size()));
      EXPECT_EQ(archived.getTrunkCount(), plain.getTrunkCount());
      EXPECT_EQ(plain.getDataInst()->_resourceNum,
                4u + mkvelostra::resultOwnSlots(table.name).size() + table.extraPack.size())
          << "panel, black, camera, texts, and the resource's own slots or entries";
      const int32_t bytes = plain.pLoad->getDataBinary()->getBufferBytes();
      ASSERT_EQ(archived.pLoad->getDataBinary()->getBufferBytes(), bytes);
      EXPECT_EQ(std::memcmp(plain.getNativeData(), archived.getNativeData(), static_cast<size_t>(bytes)), 0);
      ++loaded;
    }
  }
  EXPECT_EQ(loaded, 2 * static_cast<int>(mkvelostra::vostScreenTables().size()));
  for (const char* font : {"data/FONT/FiT_FONT/ipagp.ttf", "data/FONT/FiT_FONT/ipag.ttf",
                           "data/FONT/DroidSansFallbackFull.ttf"}) {
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(temp_->file(font), ec), 1000000u) << font;
  }
  gorlan::FileManager::_pInstance->unregisterVolume("VELOSTRA");
  xaf.close();
  gorlan::FileManager::destroy();
  pool.terminate();
  delete kit;
  ZuvoVelostraSystem::_pInstance = nullptr;
  main.terminate();
  _sScene::terminate();
}

// The list, copy and layer modules' screen: its pack's two slots, and each of its three trunks
// run three frames with the game's draw modules, queuing what its modules draw.
TEST_F(DataTreeTest, VelmDrawLayerRunsItsThreeTrunks) {
  const auto readAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::vector<uint8_t> trunk = readAll(temp_->file("data/TEST/VELOSTRA/velm_draw_layer.velq"));
  std::vector<uint8_t> pack = readAll(temp_->file("data/TEST/VELOSTRA/velm_draw_layer.velx"));
  ASSERT_FALSE(trunk.empty());
  ASSERT_FALSE(pack.empty());
  _sScene::initialize();
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  _sSceneManager main;
  main.initialize(10);
  main.createPacketList(2048);
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::initialize(1, &main, nullptr, 4096);
  vosttest::RecordingGlobalSpace space;
  iVostGlobalSpace::install(&space);
  VelkMomServer server;
  ASSERT_EQ(vostAttachModules(&server), static_cast<int>(std::size(kVostModuleTable)) - 1);
  {
    VelkDataInst inst(QetChunkOf(trunk.data()), static_cast<uint32_t>(trunk.size()), false);
    ASSERT_EQ(inst.GetTrunkDataNum(), 3u);
    ASSERT_EQ(inst.AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    const char* names[] = {"velm_layer_cells", "velm_layer_solids"};
    for (uint32_t i = 0; i < 2; ++i) {
      ASSERT_EQ(inst.GetResourceType(i), kVelkResourceTexture) << i;
      const _sSerial::_sSceneDatabase* db = static_cast<XolTexture*>(inst.GetResourcePtr(i))->_pDatabase;
      ASSERT_NE(db, nullptr);
      EXPECT_STREQ(db->getName(), names[i]);
    }
    const _sSerial::_sSceneDatabase* cells = static_cast<XolTexture*>(inst.GetResourcePtr(0))->_pDatabase;
    EXPECT_EQ(cells->getTexture(0)->width, 256);
    EXPECT_EQ(cells->getTexture(0)->height, 64);
    EXPECT_EQ(static_cast<XolTexture*>(inst.GetResourcePtr(1))->_pDatabase->getTextureNumber(), 4);
    // Per trunk: the quads its modules queue in a frame (lists with their shadows; a batch of
    // copies with its shadow batch and three divided copies; two stacks of layers).
    const uint32_t quads[] = {13, 5, 5};
    for (uint32_t n = 0; n < 3; ++n) {
      SCOPED_TRACE("trunk " + std::to_string(n));
      VelkTrunk t(1.0f);
      ASSERT_EQ(t.Start(&inst, n, nullptr, &server, nullptr), 1);
      uint32_t primitives = 0;
      for (int f = 0; f < 3; ++f) {
        main.beginPacketList();
        _sPrimitive::reset();
        t.ServerExec(1.0f);
        t.ServerDraw();
        t.ServerPostExec();
        kit->postTrunkDraw();
        primitives = 0;
        for (uint32_t i = 0; i < main.getPacketNumber(); ++i) {
          primitives += main.getPacketList()[i]->ulType == scenePacket::kTYPE_PRIMITIVE ? 1 : 0;
        }
      }
      EXPECT_EQ(primitives, quads[n]);
    }
    EXPECT_TRUE(space.entries.empty());
  }
  XolContainer::DeleteAll();
  EXPECT_EQ(space.drawObjects, 0);
  iVostGlobalSpace::install(nullptr);
  delete kit;
  ZuvoVelostraSystem::_pInstance = nullptr;
  main.terminate();
  _sPrimitive::terminateWorkBuffer();
  _sScene::terminate();
}

// The cut-scene extras: every cut's balloon file of every story rival decodes, its characters
// are in the balloon font, it fades out at its end unless its scene follows a race, and the
// rival's words follow the scene: after a won race and after a
// lost one they are not the greeting before it, nor each other's; the extra model has the part
// its node moves and the part it does not; the balloon pictures go by name; every story rival
// has its four versus panels and their Chinese twins.
TEST_F(DataTreeTest, CutSceneBalloonsExtraModelAndVersusPanels) {
  const std::string demo = temp_->file("data/DEMO/");
  dastel::Database* font = dastel::Database::createFromFile((demo + "COMMON/balloon_font.dfo").c_str());
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font->getGlyphByUNICODE(0x30FB), nullptr) << "the emphasis dot";
  // The words of a cut's balloon, its columns run together.
  const auto words = [&](const std::string& pack, const std::string& cut) {
    std::ifstream in(demo + pack + "/" + pack + "_" + cut + ".bln", std::ios::binary);
    const std::vector<uint8_t> bln((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DEMO::HEADER balloons;
    std::u16string text;
    EXPECT_TRUE(balloons.parse(bln.data(), bln.size())) << pack << " " << cut;
    if (balloons.balloons.size() != 1u) {
      ADD_FAILURE() << pack << " " << cut << ": " << balloons.balloons.size() << " balloons";
      return text;
    }
    EXPECT_EQ(balloons.screenShakes.size(), 1u);
    // A cut fades out after its balloon, but the scenes after a race (won, lost) end on their
    // picture: the story's continue shows it.
    const bool afterRace = cut.size() > 1 && (cut[1] == 'W' || cut[1] == 'L');
    EXPECT_EQ(balloons.fades.size(), afterRace ? 0u : 1u) << pack << " " << cut;
    if (!balloons.fades.empty()) {
      EXPECT_EQ(balloons.fades[0].ulFlags, DEMO::FADE::kFLAG_OUT);
    }
    for (const DEMO::CHAR& c : balloons.balloons[0].chars) {
      if (c.usCode == DEMO::CHAR::kNEWLINE) continue;
      EXPECT_NE(font->getGlyphByUNICODE(c.usCode), nullptr) << pack << " " << cut << ": " << std::hex << c.usCode;
      text += static_cast<char16_t>(c.usCode);
    }
    EXPECT_FALSE(text.empty()) << pack << " " << cut;
    return text;
  };
  for (int r = 0; r < demo_rows::kRivalCount; ++r) {
    const std::string pack = demo_rows::kRival[r].pack;
    for (const char* box : {"1B_001_001", "1B_001_002", "1B_002_003", "1N_001_001", "2B_001_001", "3B_001_001",
                            "2L_001_001", "3W_001_001", "3L_001_001"}) {
      words(pack, box);
    }
    const std::u16string before = words(pack, "1B_001_001"), won = words(pack, "1W_001_001"),
                         lost = words(pack, "1L_001_001");
    EXPECT_NE(won, before) << pack << ": the words after a won race are the greeting";
    EXPECT_NE(lost, before) << pack << ": the words after a lost race are the greeting";
    EXPECT_NE(won, lost) << pack;
    EXPECT_NE(words(pack, "3L_001_001"), words(pack, "3B_001_001")) << pack;
  }
  font->destroy();

  _sSerial::_sSceneDatabase* prop = _sSerial::_sSceneDatabase::createFromFile((demo + "EXTRA/prop.zfo").c_str(), 0, 0);
  ASSERT_NE(prop, nullptr);
  ASSERT_EQ(prop->getShapeHeaderNumber(), 2);
  EXPECT_STREQ(prop->getShapeHeader(0)->getName(), "prop_Shape");
  EXPECT_STREQ(prop->getShapeHeader(1)->getName(), "prop");
  EXPECT_STREQ(prop->getState(0)->getName(), "prop_mat");
  prop->destroy();
  _sSerial::_sSceneDatabase* pictures =
      _sSerial::_sSceneDatabase::createFromFile((demo + "COMMON/balloon.zfo").c_str(), 0, 0);
  ASSERT_NE(pictures, nullptr);
  EXPECT_NE(pictures->getTextureByName("balloon_a.dds"), nullptr);
  pictures->destroy();

  const std::string k100 = temp_->file("data/VELOSTRA/Resource/K100/");
  for (const char* twin : {"", "C_"}) {
    for (int r = 0; r < demo_rows::kRivalCount; ++r) {
      const demo_rows::Rival& rival = demo_rows::kRival[r];
      for (const std::string& name :
           {std::string("K100_rivalname_") + rival.character + ".zfo",
            std::string("K100_crsname_m_R8_") + demo_rows::kCourse[rival.course] + ".zfo",
            "K100_battlenum_m_R8_" + std::to_string(r % 2 + 1) + ".zfo", std::string("K100_buttonhelp_n_R8.zfo")}) {
        _sSerial::_sSceneDatabase* db = _sSerial::_sSceneDatabase::createFromFile((k100 + twin + name).c_str(), 0, 0);
        ASSERT_NE(db, nullptr) << twin << name;
        EXPECT_EQ(db->getTextureNumber(), 1);
        db->destroy();
      }
    }
  }
}

// The loose-file cut scene: the profile's two scene sections, the sequence of the two in their
// written order, and the contents and balloon files each scene names.
TEST_F(DataTreeTest, LooseCutSceneTablesNameTheirFiles) {
  const std::string profile = temp_->file("data/DEMO/DEMO_DATA.ini");
  const std::string sequences = temp_->file("data/DEMO/DEMO_SEQ.ini");
  cDemoDatabase::demoProfileName = profile.c_str();
  cDemoDatabase::demoSequenceName = sequences.c_str();
  cDemoDatabase::loadProfile(profile.c_str());
  cDemoDatabase::loadSequence();
  ASSERT_EQ(cDemoDatabase::nbScnInfo, 2);
  const long talk = cDemoDatabase::getSequenceInfoHandle("LOOSE_TALK");
  ASSERT_GE(talk, 0);
  const cDemoDatabase::SEQINFO& seq = cDemoDatabase::pSeqInfoTbl[talk];
  ASSERT_EQ(seq.nbScene, 2);
  EXPECT_STREQ(cDemoDatabase::pScnInfoTbl[seq.pScene[0]].name, "LOOSE_A");
  EXPECT_STREQ(cDemoDatabase::pScnInfoTbl[seq.pScene[1]].name, "LOOSE_B");
  std::snprintf(cDemoDatabase::demoPath, sizeof cDemoDatabase::demoPath, "%s", temp_->file("data/DEMO").c_str());
  for (int32_t s = 0; s < 2; ++s) {
    for (const char* path : {cDemoDatabase::createSceneContentsFileName(s), cDemoDatabase::createSceneBalloonFileName(s)}) {
      ASSERT_NE(path, nullptr);
      EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
  }
  cDemoDatabase::unloadSequence();
  cDemoDatabase::unloadProfile();
  cDemoDatabase::demoPath[0] = '\0';
  cDemoDatabase::demoProfileName = "./data/DEMO/DEMO_DATA.ini";
  cDemoDatabase::demoSequenceName = "./data/DEMO/DEMO_SEQ.ini";
}

// The entry screens' pictures of the resource root: the rival screens' course rows of both
// editions (K020), the challengers (R005) and the mode screen's event pictures (M010), each a
// scene database of one texture named after its file.
TEST_F(DataTreeTest, TheEntryScreensPicturesReadAsOneTextureEach) {
  std::vector<std::string> files;
  for (const auto* rows : {vostrival::kCourseRowsJP, vostrival::kCourseRowsCH}) {
    for (int32_t r = 0; r < vostrival::kCourseRows; ++r) {
      for (const char* file : rows[r].apszPicture) files.push_back(std::string("K020/") + file);
    }
  }
  for (const sVostChallenger& c : vostrival::kChallengerTable) files.push_back(std::string("R005/") + c.pszPicture);
  for (int32_t i = 0; i < vostmode::kEventPictures; ++i) files.push_back("M010/" + vostmode::eventPictureFile(i));
  EXPECT_EQ(files.size(), 80u + 9u + 20u);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string path = temp_->file("data/VELOSTRA/Resource/" + file);
    auto* serializer = new kormelin::Serializer;
    _sSerial::_sSceneDatabase* db = nullptr;
    ASSERT_EQ(_sSerial::_sSceneDatabase::deserializeFromFile(&db, serializer, path.c_str(), 0, 0), 0u);
    EXPECT_EQ(std::string(db->getName()), std::filesystem::path(file).stem().string());
    ASSERT_EQ(db->getTextureNumber(), 1);
    EXPECT_GT(db->getTexture(0)->width, 0);
    db->kill();
  }
}

// The demo clips: the clip list's two clips on the circuit in name order, each script read with
// every timed block but the last holding entities, the cars' and the camera's clips there.
TEST_F(DataTreeDatabases, TheDemoClipListAndItsScriptsParse) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  const int32_t ring = courses->findCourse("Ringwood");
  ASSERT_GE(ring, 0);
  seqAdvClipPlayer::cClipList list;
  ASSERT_TRUE(list.initialize(seqAdvClipPlayer::kListPath));
  ASSERT_EQ(list.getCount(), 2);
  EXPECT_EQ(list.getClip(0).strName, "circuit_day");
  EXPECT_EQ(list.getClip(1).strName, "circuit_night");
  EXPECT_EQ(list.getClip(0).ulCourseCode, static_cast<uint32_t>(ring) | 0xF0000u);
  EXPECT_EQ(list.getClip(1).ulCourseCode, static_cast<uint32_t>(ring) | 0xF0000u | 0x100000u);
  std::unique_ptr<cRivalDB_Dynamic> rivals(cRivalDB_Dynamic::create());
  for (int32_t i = 0; i < list.getCount(); ++i) {
    const seqAdvClipPlayer::cClipList::sClip& clip = list.getClip(i);
    SCOPED_TRACE(clip.strName);
    EXPECT_FALSE(clip.mapCarKey.empty());
    for (const auto& [slot, key] : clip.mapCarKey) EXPECT_GE(rivals->findRival(key.c_str()), 0) << key;
    cAdvMixer mixer;
    ASSERT_TRUE(mixer.parseMixFile(clip.strPath.c_str()));
    int32_t blocks = 0;
    for (const cAdvEntity* b = mixer.anchor.next; b != nullptr; b = b->next, ++blocks) {
      if (b->next != nullptr) {
        EXPECT_NE(b->child, nullptr) << "block " << blocks;
      }
      for (const cAdvEntity* e = b->child; e != nullptr; e = e->next) {
        if (const auto* car = dynamic_cast<const cAdvCar*>(e)) {
          EXPECT_TRUE(std::filesystem::exists(car->szPath)) << car->szPath;
        }
        if (const auto* cam = dynamic_cast<const cAdvCamera*>(e); cam != nullptr && cam->szPath[0] != '\0') {
          EXPECT_TRUE(std::filesystem::exists(cam->szPath)) << cam->szPath;
        }
        if (const auto* poly = dynamic_cast<const cAdvPoly2d*>(e); poly != nullptr && poly->szTexture[0] != '\0') {
          EXPECT_TRUE(std::filesystem::exists(poly->szTexture)) << poly->szTexture;
        }
      }
    }
    EXPECT_GE(blocks, 4);
  }
  EXPECT_GE(rivals->findRival(seqOutOfKontrol::kSpecialRivalKey), 0);
  EXPECT_TRUE(std::filesystem::exists(seqOutOfKontrol::sceneDef[0].script));
}

// The replay-camera editor's ghost: the older header form (0x20100) that its ghost panel lists,
// forward, its course word the circuit's record number, read whole by the ghost reader.
TEST_F(DataTreeDatabases, TheReplayEditorsGhostIsAnOlderFormOfTheCircuit) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  const cCourseData* ring = courses->getCourse(courses->findCourse("Ringwood"));
  ASSERT_NE(ring, nullptr);
  std::ifstream in("data/GHOST/ReplayEdit_Ringwood_F.gst", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 2000u);
  EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, 0x20100);
  uint32_t word = 0;
  ASSERT_TRUE(seqReplayCameraEdit::cResourceSelector::readCourseWord(bytes.data(), bytes.size(), word));
  EXPECT_TRUE(seqReplayCameraEdit::cResourceSelector::matchesCourse(word, ring->slNumber, false));
  EXPECT_FALSE(seqReplayCameraEdit::cResourceSelector::matchesCourse(word, ring->slNumber, true));
  cGhostResource ghost;
  ASSERT_TRUE(ghost.loadFromMemory(bytes.data(), bytes.size()));
  EXPECT_GT(ghost.getFrameCount(), 600);
}

// The eight default replay ghosts are each driven on the course their name says: the course
// word's low byte that course's index, its direction, weather and time bits those of the name's
// letters, every car position on that course's road (within its half width of the centre path),
// the race (the racing bit) starting at the course's start and ending (the leading car) at its
// goal, a backward run from the goal to the start.
TEST_F(DataTreeDatabases, EveryDefaultGhostIsDrivenOnItsOwnCoursesRoad) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  const auto read32 = [](const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
  };
  const auto readF = [&](const std::vector<uint8_t>& b, size_t at) {
    const uint32_t bits = read32(b, at);
    float f = 0.0f;
    std::memcpy(&f, &bits, 4);
    return f;
  };
  for (const char* file : {"Harrow_FDD", "Lindmoor_BDN", "Cobalt_FWD", "Sable_FDN", "Tallow_BWN", "Vesper_FDD",
                           "Ringwood_FDN", "Harrow_BWD"}) {
    SCOPED_TRACE(file);
    const std::string name = file;
    const std::string id = name.substr(0, name.find('_'));
    const char dir = name[id.size() + 1], weather = name[id.size() + 2], light = name[id.size() + 3];
    std::ifstream in("data/GHOST/" + name + ".gst", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 2000u);
    const uint32_t word = read32(bytes, 8);
    const cCourseData* record = courses->getCourse(static_cast<int32_t>(word & 0xFFu));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::string(record->szIdentifier), id) << "the course word names the file's course";
    EXPECT_EQ((word >> 28) & 1u, dir == 'B' ? 1u : 0u);
    EXPECT_EQ((word >> 24) & 1u, weather == 'W' ? 1u : 0u);
    EXPECT_EQ((word >> 20) & 1u, light == 'N' ? 1u : 0u);
    const std::optional<coursewriter::Circuit> road = coursewriter::courseRoad(id);
    ASSERT_TRUE(road.has_value());
    const std::vector<coursewriter::PathPoint>& centre = road->center;
    const size_t n = centre.size();
    // The distance of a point from the closed centre path and the index of its nearest point.
    const auto nearest = [&](float x, float z, size_t& index) {
      float best = 1e30f;
      for (size_t k = 0; k < n; ++k) {
        const coursewriter::PathPoint& a = centre[k];
        const coursewriter::PathPoint& b = centre[(k + 1) % n];
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float len2 = dx * dx + dz * dz;
        const float t = len2 > 0.0f ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = std::hypot(x - (a.x + t * dx), z - (a.z + t * dz));
        if (d < best) {
          best = d;
          index = k;
        }
      }
      return best;
    };
    const float halfWidth = std::hypot(road->sideL[0].x - centre[0].x, road->sideL[0].z - centre[0].z);
    const uint32_t frames = read32(bytes, 24);
    const uint32_t cars = read32(bytes, 28);
    ASSERT_GE(cars, 1u);
    ASSERT_EQ(bytes.size(), 2000u + static_cast<size_t>(frames) * cars * 44u);
    // The start and the goal: the lap circuit's grid a few metres past its first point (its goal
    // the same line after the laps); a road course 6 points in from either end, a backward run
    // starting at the forward run's goal.
    const bool circuit = record->szIdentifier == std::string("Ringwood");
    const size_t start = circuit ? 3 : (dir == 'B' ? n - 6 : 6);
    const size_t goal = circuit ? 3 : (dir == 'B' ? 6 : n - 6);
    const auto pointGap = [&](size_t a, size_t b) { return std::min((a + n - b) % n, (b + n - a) % n); };
    for (uint32_t c = 0; c < cars; ++c) {
      SCOPED_TRACE(c);
      int64_t first = -1, last = -1;
      size_t firstIndex = 0, lastIndex = 0;
      float worst = 0.0f;
      for (uint32_t f = 0; f < frames; ++f) {
        const size_t o = 2000u + (static_cast<size_t>(f) * cars + c) * 44u;
        size_t index = 0;
        worst = std::max(worst, nearest(readF(bytes, o + 4), readF(bytes, o + 12), index));
        if ((read32(bytes, o + 40) & 0x100u) == 0) continue;
        if (first < 0) {
          first = f;
          firstIndex = index;
        }
        last = f;
        lastIndex = index;
      }
      EXPECT_LT(worst, halfWidth) << "every position lies on the road";
      ASSERT_GE(first, 0) << "the ghost races";
      EXPECT_LE(pointGap(firstIndex, start), 3u) << "the race starts at the start, point " << firstIndex;
      // The race ends as the leading car (car 0) crosses the goal; the other runs a little behind.
      if (c == 0) {
        EXPECT_LE(pointGap(lastIndex, goal), 3u) << "the race ends at the goal, point " << lastIndex;
      }
      EXPECT_GT(last - first, 600) << "the race runs the whole course";
    }
  }
}

// The time-attack result's comment scenes of every course of the course table (the circuit
// and the six others): every file the result's tables name for its six scenes is in the demo
// folder, and each voice track plays a clip per voice line.
TEST_F(DataTreeTest, EveryCoursesTimeAttackCommentScenesHaveTheirFiles) {
  char name[160];
  const auto exists = [&](const char* path) {
    return std::filesystem::exists(temp_->file(std::string("data/") + (path + std::strlen("./data/"))));
  };
  int courses = 0;
  for (const ta_rivals::Course& course : ta_rivals::kCourse) {
    if (course.name == std::string("Kestrel")) continue;  // a course the tree does not have
    SCOPED_TRACE(course.name);
    ++courses;
    for (int32_t t = 0; t < 2; ++t) {
      for (int32_t s = 1; s <= ta_rivals::kScenesPerRival; ++s) {
        ta_rivals::voiceFile(course, t, s, name, sizeof name);
        EXPECT_TRUE(exists(name)) << name;
        for (const char* key : course.key[t]) {
          if (key == nullptr) continue;
          for (int32_t part = 1; part <= 2; ++part) {
            ta_rivals::animFile(course, t, s, part, key, name, sizeof name);
            EXPECT_TRUE(exists(name)) << name;
            ta_rivals::faceFile(course, t, s, part, key, name, sizeof name);
            EXPECT_TRUE(exists(name)) << name;
          }
        }
      }
    }
  }
  EXPECT_EQ(courses, 7);
}

// The character viewer's test motion of the first character: read by the "plu" handler under
// the viewer's file name, its "Head" nodding down by 0.2 radians at frame 15; and the car
// viewer's team sticker beside the data folder, a description with a layout.
TEST_F(DataTreeTest, CharacterViewerMotionAndCarViewerSticker) {
  const std::string path = temp_->file("data/TEST/RIVAL_SCENE_Rookie.plu");
  const pelu::AnimDatabase* db = pelu::AnimDatabase::createFromFile(path.c_str(), 0);
  ASSERT_NE(db, nullptr);
  EXPECT_STREQ(db->getAnimationName(), "RIVAL_SCENE_Rookie");
  EXPECT_EQ(db->getFrameNumber(), 60);
  ASSERT_EQ(db->_sceneNodePrimitiveVector._size, 2);
  EXPECT_STREQ(db->_sceneNodePrimitiveVector[1]._name.getText(), "Head");
  _sSerial::_sQuaternion q{};
  db->_sceneNodePrimitiveVector[1].calcQuaternion(q, 15.0f, false);
  EXPECT_NEAR(2.0f * std::atan2(q.x, q.w), 0.2f, 2e-3f);
  pelu::AnimDatabase::terminate();
  std::ifstream characters(temp_->file("data/CHARACTER/CHARACTER_DATA.ini"));
  const std::string table((std::istreambuf_iterator<char>(characters)), std::istreambuf_iterator<char>());
  EXPECT_NE(table.find("Rookie"), std::string::npos) << "the motion's character is in the character table";
  cUserTeamStickerData sticker;
  EXPECT_TRUE(sticker.read(temp_->file("sticker.txt").c_str()));
  EXPECT_TRUE(sticker.hasSticker());
}

// Every course record's number is its index in the table (course codes carry the number, the
// race and the cameras index the table with it); picking the circuit in the developer course
// picker loads the circuit, its camera files and lists the replay editor's ghost.
TEST_F(DataTreeDatabases, ThePickedCircuitLoadsTheCircuitAndListsItsGhost) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  const int32_t index = courses->findCourse("Ringwood");
  const cCourseData* ring = courses->getCourse(index);
  ASSERT_NE(ring, nullptr);
  for (int32_t i = 0; i < courses->getCourseCount(); ++i) {
    ASSERT_NE(courses->getCourse(i), nullptr);
    EXPECT_EQ(courses->getCourse(i)->slNumber, i) << courses->getCourse(i)->szIdentifier;
  }
  EXPECT_EQ(courses->indexOf(ring), index);
  const uint32_t word = seqSimpleCourseSelect::courseCode(courses->indexOf(ring), *ring, 0, 0, 0);
  const cCourseData* loaded = courses->getCourse(static_cast<int32_t>(word & 0xFFu));
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->szIdentifier, "Ringwood");
  char name[LibRepCam::cExecutor::kPathSize];
  LibRepCam::cExecutor::createFileName(word, "select_cam", name, sizeof name);
  EXPECT_NE(std::string(name).find("ringwood_select_cam_f.kbo"), std::string::npos) << name;
  std::ifstream in("data/GHOST/ReplayEdit_Ringwood_F.gst", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint32_t ghostWord = 0;
  ASSERT_TRUE(seqReplayCameraEdit::cResourceSelector::readCourseWord(bytes.data(), bytes.size(), ghostWord));
  EXPECT_TRUE(seqReplayCameraEdit::cResourceSelector::matchesCourse(ghostWord, loaded->slNumber, false));
}

// The demo archive's cut files stand under "SCENE_FINISH/<pack>/", as the packs are read, so the
// demo viewer's cut list names each of them by its 16 characters.
TEST_F(DataTreeDatabases, TheDemoArchiveListsItsCutsForTheDemoViewer) {
  gorlan::VolumeXAF xaf;
  ASSERT_TRUE(xaf.open("data/DEMO/DEMO.xaf", 2048));
  gorlan::VolumeXAF* saved = cDemoDatabase::pXafVolume;
  cDemoDatabase::pXafVolume = &xaf;
  {
    cDemoViewerController list;
    EXPECT_GT(list.getNameCount(), 0u);
    char name[cDemoViewerController::kNameSize];
    list.getCutName(name, sizeof name);
    EXPECT_EQ(std::strlen(name), cDemoViewerController::kCutNameLength) << name;
    EXPECT_EQ(name[5], '_') << name;
  }
  cDemoDatabase::pXafVolume = saved;
  ASSERT_TRUE(xaf.createFileList());
  bool header = false;
  for (uint32_t i = 0; i < xaf.headerFileCount(); ++i) {
    const std::string path = xaf.getFileList()[i];
    EXPECT_EQ(path.rfind("SCENE_FINISH/", 0), 0u) << path;
    header = header || (path.size() > 4 && path.substr(path.size() - 4) == ".dph");
  }
  EXPECT_TRUE(header) << "a pack header";
  xaf.destroyFileList();
}

namespace {

// A story step that hands its parent a fixed result and ends.
class HandOver : public cSequence {
public:
  explicit HandOver(int32_t result) : result_(result) {}
  void onTick(void*) override {
    slResult = result_;
    kill();
  }

private:
  int32_t result_;
};

int32_t g_selectedKey = -1;
std::vector<int32_t> g_loadedKeys;

}  // namespace

// The rival the story's rival select offers first on the data tree's courses (the rivals'
// numbers are their listing keys, numbered from 1) is the one the story root builds a race for,
// and every rival the select lists resolves from its key to its own record.
TEST_F(DataTreeDatabases, TheRivalSelectsRivalIsTheOneTheStoryRootLoads) {
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  std::unique_ptr<cRivalDB_Dynamic> rivals(cRivalDB_Dynamic::create());
  ASSERT_GT(rivals->getRivalCount(), 0);
  seqRivalSelect select(false);
  select.buildCourseList();
  ASSERT_NE(select.pCourseSelector, nullptr);
  const cCourseData* course = select.pCourseSelector->getCurrentData();
  ASSERT_NE(course, nullptr) << "a course is offered";
  ASSERT_TRUE(select.buildRivalList(course->slNumber)) << course->szName;
  const cRivalData* chosen = select.pRivalSelector->getCurrentData();
  ASSERT_NE(chosen, nullptr);
  int32_t listed = 0;
  for (const auto& [c, list] : select.rivalsByCourse) {
    for (const cRivalData* r : list) {
      EXPECT_EQ(story::rivalOfKey(static_cast<int32_t>(r->ulRivalID)), r) << r->szRivalName;
      ++listed;
    }
  }
  EXPECT_EQ(listed, rivals->getRivalCount()) << "every rival of the table is a story rival of its course";

  g_selectedKey = static_cast<int32_t>(chosen->ulRivalID);
  g_loadedKeys.clear();
  seqStoryMode::sChildMakers makers{};
  makers.rivalSelect = [](bool) -> cSequence* { return new HandOver(g_selectedKey); };
  makers.loadResource = [](int32_t key) -> cSequence* {
    g_loadedKeys.push_back(key);
    return new HandOver(-1);
  };
  seqStoryMode::setChildMakers(&makers);
  cSequenceManager seqs;
  cSequenceManager::_pInstance = &seqs;
  const int32_t slot = seqs.regist(new seqStoryMode(0), -1, true);
  for (int i = 0; i < 20 && seqs.getSequence(slot) != nullptr; ++i) seqs.routine(false);
  EXPECT_EQ(seqs.getSequence(slot), nullptr);
  cSequenceManager::_pInstance = nullptr;
  seqStoryMode::setChildMakers(nullptr);
  ASSERT_EQ(g_loadedKeys.size(), 1u) << "the story goes on past the rival select into the loading";
  EXPECT_EQ(g_loadedKeys[0], g_selectedKey);
  EXPECT_EQ(story::rivalOfKey(g_loadedKeys[0]), chosen) << chosen->szRivalName;
}
