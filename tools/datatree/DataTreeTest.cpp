// The default data tree: tools/mkdata.sh writes it, and every file reads back through the
// reader the program uses for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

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
