// The parts textures on the tests' Mesa with the renderer set up whole and the loading service
// running: the plate and sticker files the tool writes for the car tree are loaded into a
// storage, the plate and the sticker are drawn into their textures, and the textures are read
// back with glGetTexImage: texel for texel the CPU drawing of the same sheets. Without a sheet
// or the model's placeholder no texture is made.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/math/zirn_color.h"
#include "game/carmodel/MOTTexture.h"
#include "game/carmodel/NumberPlate.h"
#include "game/carmodel/NumberPlateTexture.h"
#include "game/carmodel/PlateDrawing.h"
#include "game/renderer/ResourceStorage.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/TGAImage.h"
#include "tools/mkscenedb/PlateDatabase.h"
#include "tools/mkscenedb/PlateTexts.h"

namespace {

class PartsTextureGLTest : public renderer_test::RendererFixture {
protected:
  int windowWidth() const override { return 160; }
  int windowHeight() const override { return 120; }

  void SetUp() override {
    RendererFixture::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // tested here before anything relies on the renderer.
    if (IsSkipped() || HasFatalFailure()) return;
    dir_ = temp_.file("CARTREE");
    ASSERT_TRUE(mkscenedb::writePlateFiles(dir_, mkscenedb::plateTexts()));
    // The services must be running before load(), which expects its files to be complete as soon
    // as the storage's load call returns.
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
  }
  // The textures go first, then the storage they were initialized from, and the base last, while
  // the renderer is still up for them. googletest also calls this after a skipped or failed SetUp,
  // so the calls here can meet objects that were never initialized.
  void TearDown() override {
    plate_.destroy();
    sticker_.destroy();
    storage_.destroy();
    services_.stop();
    RendererFixture::TearDown();
  }
  void load(bool withSheets) {
    if (withSheets) {
      cNumberPlateTexture::addResource(&list_, dir_.c_str());
      cMOTTexture::addResource(&list_, dir_.c_str());
    } else {
      // Only the model files are listed, so the placeholders can be found and the sheets are the
      // one thing lacking.
      list_.addFile((dir_ + cNumberPlateTexture::s_szModelFileName).c_str(), cResourceList::kTYPE_UNKNOWN);
      list_.addFile((dir_ + cMOTTexture::s_szModelFileName).c_str(), cResourceList::kTYPE_UNKNOWN);
    }
    // The list has to be filled before this point, since the storage is set up from it.
    storage_.initialize(&list_);
    storage_.load(true);
    ASSERT_TRUE(storage_.isCompletedLoad());
  }
  static std::vector<uint8_t> read(const _sSerial::_sTexture* t) {
    std::vector<uint8_t> out(static_cast<size_t>(t->width) * t->height * 4);
    // Reads level 0 as B, G, R, A with tightly packed rows, the layout of the CPU buffers, so the
    // two can be compared byte for byte. The texture pointer must not be null.
    glBindTexture(GL_TEXTURE_2D, t->glTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, out.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // GL keeps an error until it is asked for, so one raised by earlier drawing or uploading is
    // also reported here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return out;
  }
  // The caller supplies the image, so it stays alive while the returned view is drawn from.
  partsdraw::sSheet sheet(cTGAImage& image, const char* file) {
    EXPECT_TRUE(image.initialize((dir_ + file).c_str())) << file;
    return partsdraw::sheetOf(&image);
  }
  static uint32_t texel(const std::vector<uint8_t>& bytes, uint32_t width, uint32_t x, uint32_t y) {
    uint32_t v;
    // On a little-endian machine the four bytes B, G, R, A read as 0xAARRGGBB, the form of the
    // background constants.
    std::memcpy(&v, &bytes[(static_cast<size_t>(y) * width + x) * 4], 4);
    return v;
  }

  std::string dir_;
  renderer_test::LoadingServices services_;
  cResourceList list_;
  cResourceStorage storage_;
  cNumberPlateTexture plate_;
  cMOTTexture sticker_;
};

TEST_F(PartsTextureGLTest, PlateTextureHoldsThePlateDrawnFromItsSheets) {
  load(true);
  cNumberPlate plate;
  plate.nLrgNumber = 12345;
  plate.nSmlNumber = 99;
  plate.idKana = 46;
  plate.idArea = 30;
  cTGAImage homeCity, numeric;
  const partsdraw::sSheet homeSheet = sheet(homeCity, cNumberPlateTexture::s_szHomeCityFileName);
  const partsdraw::sSheet numericSheet = sheet(numeric, cNumberPlateTexture::s_szNumericFileName);
  struct Case {
    uint32_t flags;
    // The cases differ in bit 0x8000 alone, which changes the expected background.
    uint32_t background;
  } const cases[] = {{0x4000, platedraw::kNormalBG}, {0xC000, platedraw::kKeiBG}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // The first case creates the texture and the second redraws it, so the second also proves that
    // nothing of the first background is left behind.
    if (!plate_.hasTexture()) {
      plate_.initialize(&storage_, dir_.c_str(), &plate, c.flags);
    } else {
      plate_.reinitialize(&plate, c.flags);
    }
    ASSERT_TRUE(plate_.hasTexture());
    const _sSerial::_sTexture* t = plate_.getTexture();
    EXPECT_EQ(t->width, 256);
    EXPECT_EQ(t->height, 128);
    EXPECT_STREQ(t->getName(), "Tx_plate_dummy");
    EXPECT_TRUE(plate_.isReplacedTexture(t));
    std::vector<uint8_t> expected(256u * 128u * 4u);
    platedraw::drawNumberPlate(expected.data(), 256, 128, homeSheet, numericSheet, plate, c.flags);
    const std::vector<uint8_t> got = read(t);
    ASSERT_EQ(got.size(), expected.size());
    // Compared as a plain truth value so that a mismatch does not print 131072 bytes.
    EXPECT_TRUE(got == expected) << "the texture holds the CPU drawing";
    // Equality alone would also hold if both drawings were blank or wrong alike, so the bottom
    // right corner and the first digit's area are checked against fixed expectations.
    EXPECT_EQ(texel(got, 256, 255, 127), c.background);
    // The serial's first digit (1) is drawn: its cell holds glyph ink.
    size_t ink = 0;
    // The window is 38 x 70, or 2660 texels. Requiring more than 50 off the background shows a
    // glyph without depending on its shape.
    for (uint32_t y = 47; y < 47 + 70; ++y) {
      for (uint32_t x = 41; x < 41 + 38; ++x) ink += texel(got, 256, x, y) != c.background ? 1 : 0;
    }
    EXPECT_GT(ink, 50u);
  }
}

TEST_F(PartsTextureGLTest, StickerTextureIsTheCellOfFlagsAndClass) {
  load(true);
  cNumberPlate plate;
  plate.nSmlNumber = 2;
  // The flags choose the column and the plate's class number the row of the sheet.
  sticker_.initialize(&storage_, dir_.c_str(), &plate, 0x3000);
  ASSERT_TRUE(sticker_.hasTexture());
  const _sSerial::_sTexture* t = sticker_.getTexture();
  EXPECT_EQ(t->width, 64);
  // The model's placeholder is the texture on the image "mot_all_k".
  const _sSerial::_sTexture* placeholder =
      sticker_.getReplacedTexture(storage_.getSceneDatabase((dir_ + cMOTTexture::s_szModelFileName).c_str()));
  ASSERT_NE(placeholder, nullptr);
  EXPECT_STREQ(placeholder->textureImage->getName(), "mot_all_k");
  cTGAImage sheetImage;
  const partsdraw::sSheet s = sheet(sheetImage, cMOTTexture::s_szSheetFileName);
  // Flags 0x3000 and class 2: cell (0, 1), copied untinted.
  std::vector<uint8_t> expected(64u * 64u * 4u);
  // With cells 64 texels square, cell (0, 1) starts at (0, 64). The untinted copy keeps the
  // sheet's own alpha if it has one, so alpha is compared as well.
  partsdraw::copyToTexture(expected.data(), 64, 64, 0, 0, s, 0, 64, 64, 64);
  EXPECT_TRUE(read(t) == expected);
}

TEST_F(PartsTextureGLTest, WithoutSheetsNoTextureIsMade) {
  load(false);
  cNumberPlate plate;
  // A failed initialize has to leave the object empty, with getTexture returning null, and not
  // half made.
  plate_.initialize(&storage_, dir_.c_str(), &plate, 0);
  sticker_.initialize(&storage_, dir_.c_str(), &plate, 0);
  EXPECT_FALSE(plate_.hasTexture());
  EXPECT_EQ(plate_.getTexture(), nullptr);
  EXPECT_FALSE(sticker_.hasTexture());
  // Redrawing after that failure must neither crash nor create the texture late.
  plate_.reinitialize(&plate, 0);  // nothing to draw into
  EXPECT_FALSE(plate_.hasTexture());
}

TEST_F(PartsTextureGLTest, DeveloperPlateIsOneTexelOfTheColour) {
  // This form takes only a colour, so the test runs without load() and with the storage never
  // initialized.
  plate_.initialize(_sSerial::_sColor8::fromARGB(0xFF, 0x20, 0x40, 0x60));
  ASSERT_TRUE(plate_.hasTexture());
  const _sSerial::_sTexture* t = plate_.getTexture();
  EXPECT_EQ(t->width, 1);
  EXPECT_EQ(t->wrapU, 2);
  EXPECT_EQ(t->minFilter, 0);
  EXPECT_EQ(t->textureType, 1);
  EXPECT_TRUE(plate_.isReplacedTexture(t));
  // Red 0x20, green 0x40 and blue 0x60 are held as bytes 60 40 20 FF, which read back as
  // 0xFF204060; swapped red and blue would give 0xFF604020.
  EXPECT_EQ(texel(read(t), 1, 0, 0), 0xFF204060u);
}

}  // namespace
