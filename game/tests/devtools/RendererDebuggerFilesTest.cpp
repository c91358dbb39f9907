// What the renderer debugger writes and replaces: the resource report "res.txt" (one byte sum
// per image), the texture output file with its name reduced to a plain file name, the course
// table read anew while a course still holds records of the old one; and the output box's
// clear button, the network-icon switch and the outline fonts' pages without a font manager.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/font/fit/zirn_fit_font_cache.h"
#include "engine/font/fit/zirn_fit_font_manager.h"
#include "engine/tests/OutlineTextSupport.h"
#include "files/FileManager.h"
#include "game/devtools/DeveloperFile.h"
#include "game/devtools/TextureSelectorUI.h"
#include "game/devtools/TextureUI.h"
#include "game/app/seam/NetIconDisplay.h"
#include "game/playerdata/CourseDB.h"
#include "game/tests/devtools/DebuggerFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UITextBox.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"
#include "tools/xafwriter/XafWriter.h"

namespace {

using devtools_test::DebuggerFrames;
using D = cRendererDebugger;

// The debugger's frames inside a private working directory.
class RendererDebuggerFiles : public DebuggerFrames {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    cwd_ = here;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    DebuggerFrames::SetUp();
  }
  void TearDown() override {
    for (uint32_t slot : slots_) _sSerial::_sSceneDatabase::eraseSceneDatabase(slot);
    DebuggerFrames::TearDown();
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
  }
  _sSerial::_sTexture* texture(_sSerial::_sSceneDatabase* db, const char* name, uint16_t w, uint16_t h,
                               _sSerial::_sTextureImage* image) {
    auto* t = schema_test::make<_sSerial::_sTexture>();
    t->setName(name);
    t->width = w;
    t->height = h;
    t->format = _sScene::kTEXTUREFORMAT_RGBA8;
    t->setTextureImage(image);
    scenedb_test::add(db, t);
    return t;
  }
  _sSerial::_sSceneDatabase* database(uint32_t slot, const char* name) {
    _sSerial::_sSceneDatabase* db = make<_sSerial::_sSceneDatabase>(name);
    _sSerial::_sSceneDatabase::entrySceneDatabase(slot, db);
    slots_.push_back(slot);
    return db;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string hex(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%8p", p);
    return text;
  }

  vantortest::TempDir dir_{"vantor-devtools-"};
  std::string cwd_;
  std::vector<uint32_t> slots_;
};

TEST_F(RendererDebuggerFiles, TheResourceReportCountsAnImageSharedByTwoTexturesOnce) {
  _sSerial::_sSceneDatabase* first = database(3, "first");
  auto* shared = schema_test::make<_sSerial::_sTextureImage>();
  shared->setName("shared.dds");
  scenedb_test::add(first, shared);
  auto* lonely = schema_test::make<_sSerial::_sTextureImage>();
  lonely->setName("lonely.dds");
  scenedb_test::add(first, lonely);
  _sSerial::_sTexture* a = texture(first, "a", 16, 16, shared);
  _sSerial::_sTexture* b = texture(first, "b", 16, 16, shared);
  _sSerial::_sTexture* target = texture(first, "target", 8, 8, nullptr);
  _sSerial::_sSceneDatabase* second = database(40, "second");
  auto* small = schema_test::make<_sSerial::_sTextureImage>();
  small->setName("small.dds");
  scenedb_test::add(second, small);
  texture(second, "small", 4, 4, small);
  // Button 8 of the misc page writes "res.txt" into the working directory.
  openPage(5);
  clickOn(debugger->getButton(D::kBUTTON_ID_OUTPUT_RESOURCE));
  const std::string report = read("res.txt");
  const std::string expected =
      "name: first\n"
      "\ttexture number: 3\n"
      "\t\tname: a, ptr: " + hex(a) + ", imgptr: " + hex(shared) + ", size: 16 * 16, format: RGBA8, bytes:1024\n"
      "\t\tname: b, ptr: " + hex(b) + ", imgptr: " + hex(shared) + ", size: 16 * 16, format: RGBA8, bytes:1024\n"
      "\t\tname: target, ptr: " + hex(target) + ", imgptr: " + hex(nullptr) + ", size: 8 * 8, format: RGBA8, bytes:256\n"
      "\ttexture image number: 2\n"
      "\t\tname: shared.dds, ptr: " + hex(shared) + ", format: RGBA8\n"
      "\t\tname: lonely.dds, ptr: " + hex(lonely) + ", format: unknown...\n"
      "\tbytes: 1280\n"
      "name: second\n"
      "\ttexture number: 1\n"
      "\t\tname: small, ptr: " + hex(second->getTexture(0)) + ", imgptr: " + hex(small) +
      ", size: 4 * 4, format: RGBA8, bytes:64\n"
      "\ttexture image number: 1\n"
      "\t\tname: small.dds, ptr: " + hex(small) + ", format: RGBA8\n"
      "\tbytes: 64\n"
      "total bytes: 1344 (0 MB)\n";
  EXPECT_EQ(report, expected);
  // Totals add up in 64 bits: 17 textures of 16384 x 16384 RGBA8 pass 4 GiB.
  _sSerial::_sSceneDatabase* huge = database(100, "huge");
  for (int i = 0; i < 17; ++i) {
    auto* image = schema_test::make<_sSerial::_sTextureImage>();
    scenedb_test::add(huge, image);
    texture(huge, "big", 16384, 16384, image);
  }
  std::FILE* file = std::fopen("huge.txt", "w");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(D::writeResourceReport(file));
  std::fclose(file);
  EXPECT_NE(read("huge.txt").find("total bytes: 18253612352 (17408 MB)\n"), std::string::npos);
}

TEST_F(RendererDebuggerFiles, DeveloperFilesArePlainFilesOfOurOwnInTheWorkingDirectory) {
  struct Case {
    const char* texture;
    const char* file;  // "" for none
  };
  const Case cases[] = {
      {"wall", "wall.dds"},           {"wall.dds", "wall.dds"},       {"x.dds.bak", "x.dds.bak"},
      {"../../etc/evil", "evil.dds"}, {"C:\\tex\\win.tga", "win.tga.dds"}, {"dir/", ""},
      {"..", ""},                     {".", ""},                      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(devfile::textureFileName(c.texture), c.file) << c.texture;
  // Only a plain name opens, and only as a regular file of our own; a link is not followed.
  EXPECT_EQ(devfile::open("../outside.txt"), nullptr);
  EXPECT_EQ(devfile::open(""), nullptr);
  {
    std::ofstream("victim.txt") << "keep";
  }
  ASSERT_EQ(::symlink("victim.txt", "link.dds"), 0);
  EXPECT_EQ(devfile::open("link.dds"), nullptr);
  EXPECT_EQ(read("victim.txt"), "keep");
  ASSERT_EQ(::mkfifo("pipe.dds", 0600), 0);
  EXPECT_EQ(devfile::open("pipe.dds"), nullptr);
  {
    std::ofstream("old.dds") << "old contents";
  }
  std::FILE* file = devfile::open("old.dds");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(read("old.dds"), "");
  // Button 9 makes the selected texture's empty file, named from its last path component.
  ASSERT_EQ(::mkdir("sub", 0700), 0);
  auto* t = make<_sSerial::_sTexture>("sub/../../escaped");
  debugger->addTexture(t);
  openPage(0);
  frame();
  ASSERT_EQ(debugger->getSelectedTexture(), t);
  clickOn(debugger->getButton(D::kBUTTON_ID_OUTPUT_TEXTURE));
  struct stat st {};
  ASSERT_EQ(::stat("escaped.dds", &st), 0);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_NE(::stat("../escaped.dds", &st), 0);
}

TEST_F(RendererDebuggerFiles, ReloadingTheCourseTableKeepsTheReplacedOneReadable) {
  const std::string table = "[ CourseOrder ]\n1 = Ridge\n";
  ASSERT_FALSE(dir_.write("data/COURSE/COURSE_DATA.ini", std::vector<unsigned char>(table.begin(), table.end())).empty());
  xafwriter::XafWriter xaf;
  xaf.file(xaf.directory(-1, "COURSE"), "a.zfo", {'a'});
  ASSERT_TRUE(xaf.writeFile("data/COURSE.xaf"));
  tavlo::ThreadPool pool;
  ASSERT_NE(gorlan::FileManager::create(&pool, 0, nullptr), nullptr);
  cCourseDB* original = cCourseDB_Dynamic::create();
  ASSERT_EQ(cCourseDB::_pInstance, original);
  ASSERT_STREQ(original->getVolumeName(), "COURSE");
  const cCourseData* held = original->getCourse(0);  // a course keeps its record
  ASSERT_NE(held, nullptr);
  openPage(5);
  clickOn(debugger->getButton(D::kBUTTON_ID_RELOAD_COURSE_DATA));
  cCourseDB* fresh = cCourseDB::_pInstance;
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, original);
  EXPECT_EQ(iCourseTable::get(), fresh);
  EXPECT_EQ(debugger->getRetiredCourseTableNumber(), 1u);
  // The old record is still there to read; the archive's name is the new table's now.
  EXPECT_STREQ(held->szIdentifier, "Ridge");
  EXPECT_STREQ(fresh->getCourse(0)->szIdentifier, "Ridge");
  EXPECT_STREQ(fresh->getVolumeName(), "COURSE");
  EXPECT_STREQ(original->getVolumeName(), "");
  ASSERT_NE(gorlan::FileManager::_pInstance->searchVolume("COURSE"), nullptr);
  EXPECT_EQ(fresh->xafPath("./data/COURSE/a.zfo"), "COURSE:COURSE/a.zfo");
  // The debugger going takes the old table with it, and leaves the new one's archive alone.
  renderer->pRendererDebugger = nullptr;
  delete debugger;
  debugger = new cRendererDebugger;
  renderer->pRendererDebugger = debugger;
  debugger->initialize();
  EXPECT_NE(gorlan::FileManager::_pInstance->searchVolume("COURSE"), nullptr);
  delete fresh;
  EXPECT_EQ(cCourseDB::_pInstance, nullptr);
  EXPECT_EQ(gorlan::FileManager::_pInstance->searchVolume("COURSE"), nullptr);
  gorlan::FileManager::destroy();
}

// The network icons as the 2D layer shows them.
struct RecordingIcons : iNetIconDisplay {
  void setDisplayFlag(bool display) override { flags.push_back(display); }
  std::vector<bool> flags;
};

TEST_F(RendererDebuggerFiles, ClearNetIconsAndFontPagesOnTheirPages) {
  // The output page's clear button empties the own box.
  for (int i = 0; i < 5; ++i) debugger->printf("line %d", i);
  openPage(2);
  clickOn(debugger->getButton(D::kBUTTON_ID_CLEAR_OUTPUT));
  EXPECT_EQ(debugger->getOutputBox()->getLineNumber(), 0u);
  // The icon switch tells the 2D layer the opposite of the box in the frame it is clicked.
  RecordingIcons icons;
  iNetIconDisplay::install(&icons);
  cCheckBoxUI* hide = debugger->getCheckBox(D::kCHECK_BOX_ID_HIDE_ALL_NET_ICON);
  openPage(5);
  clickOn(hide);
  EXPECT_TRUE(icons.flags.empty()) << "the box is built not to react";
  hide->setEnableReactUser(true);
  clickOn(hide);
  clickOn(hide);
  EXPECT_EQ(icons.flags, (std::vector<bool>{false, true}));
  iNetIconDisplay::install(nullptr);
  clickOn(hide);
  // Without an outline-font manager the font-page lists stay empty and no name changes.
  auto* listed = make<_sSerial::_sTexture>("mine");
  debugger->addTexture(listed);
  openPage(0);
  frame();
  EXPECT_TRUE(debugger->getCurrentFiTTextures().empty());
  EXPECT_TRUE(debugger->getListedFiTTextures().empty());
  EXPECT_STREQ(listed->getName(), "mine");
  EXPECT_EQ(debugger->getTextureSelector()->getTextureNumber(), 1u);
}

TEST_F(RendererDebuggerFiles, TheOutlineFontsPagesAreNamedListedAndDroppedWithTheirCache) {
  // A manager of two slots; slot 1 set up, its glyph cache given a second page (the cache
  // owns its pages).
  _sFiTFontManager fonts(nullptr, 2);
  ASSERT_TRUE(fonts.setupSlotFromFile(1, 8, outline_test::kDejaVuSans, nullptr, nullptr, nullptr, 8));
  _sFiTFontCache* cache = fonts.getCache(1);
  ASSERT_EQ(cache->textureItemList.size(), 1u);
  cache->textureItemList.emplace_back();
  cache->textureItemList[1].pTexture = schema_test::make<_sSerial::_sTexture>();
  _sSerial::_sTexture* first = cache->textureItemList[0].pTexture;
  _sSerial::_sTexture* second = cache->textureItemList[1].pTexture;
  _sFiTFontManager* const before = _sFiTFontManager::_pInstance;
  _sFiTFontManager::_pInstance = &fonts;
  // Only while the tab is open.
  frame();
  EXPECT_TRUE(debugger->getCurrentFiTTextures().empty());
  openPage(0);
  frame();
  EXPECT_STREQ(first->getName(), "FiT_SLOT1_TEX0");
  EXPECT_STREQ(second->getName(), "FiT_SLOT1_TEX1");
  const std::vector<_sSerial::_sTexture*> both = {first, second};
  EXPECT_EQ(debugger->getCurrentFiTTextures(), both);
  EXPECT_EQ(debugger->getListedFiTTextures(), both);
  const cTextureSelectorUI* selector = debugger->getTextureSelector();
  ASSERT_EQ(selector->getTextureNumber(), 2u);
  frame();
  EXPECT_EQ(selector->getTextureNumber(), 2u) << "listed once";
  // A page the cache no longer holds leaves the selector and the view.
  second->link();
  debugger->getTextureView()->setTexture(second);
  cache->textureItemList.pop_back();
  frame();
  EXPECT_EQ(debugger->getListedFiTTextures(), std::vector<_sSerial::_sTexture*>{first});
  EXPECT_FALSE(selector->hasTexture(second));
  EXPECT_TRUE(selector->hasTexture(first));
  EXPECT_EQ(debugger->getTextureView()->getTexture(), nullptr);
  second->unlink();
  second->unlink();
  _sFiTFontManager::_pInstance = before;
}

}  // namespace
