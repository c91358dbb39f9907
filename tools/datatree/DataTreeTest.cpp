// The default data tree: tools/mkdata.sh writes it, and every file reads back through the
// reader the program uses for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "game/util/NGWordChecker.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "text/Database.h"
#include "text/Glyph.h"

namespace {

class DataTreeTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    temp_ = std::make_unique<vantortest::TempDir>("vantor-datatree-");
    ASSERT_TRUE(temp_->made());
    const std::string command = std::string(VANTOR_MKDATA) + " " + VANTOR_BUILD_DIR + " " + temp_->file("data");
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() { temp_.reset(); }
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  void TearDown() override { kormelin::System::terminateSystem(); }

  // One tree for the whole suite: making it is the slow part.
  static std::unique_ptr<vantortest::TempDir> temp_;
};

std::unique_ptr<vantortest::TempDir> DataTreeTest::temp_;

}  // namespace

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
  font->destroy();
}

TEST_F(DataTreeTest, TestFontHoldsPrintableAscii) {
  const std::string path = temp_->file("data/TEST/vyntFont_dummy.dfo");
  dastel::Database* font = dastel::Database::createFromFile(path.c_str());
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->getGlyphCount(), 0x7E - 0x20 + 1);
  EXPECT_NE(font->getGlyphByUNICODE(0x7E), nullptr);
  EXPECT_EQ(font->getGlyphByUNICODE(0x3042), nullptr);
  font->destroy();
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
