// cTGAImage: where the parts of a file lie, what the header announces against what is there,
// and writing back what was read.
#include "game/util/TGAImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/tests/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Header {
  uint8_t idLength = 0;
  uint8_t colorMapType = 0;
  uint8_t imageType = 2;
  int16_t firstEntry = 0;
  uint16_t mapLength = 0;
  uint8_t entryBits = 0;
  int16_t x = 0;
  int16_t y = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t depth = 32;
  uint8_t descriptor = 0x28;
};

// A file: the header, then the given number of bytes of each part, counting up from a start
// of its own (identification 0x10.., map 0x40.., pixels 0x80..).
Bytes tga(const Header& h, size_t idBytes, size_t mapBytes, size_t pixelBytes) {
  Bytes b = {h.idLength, h.colorMapType, h.imageType};
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
  };
  u16(static_cast<uint16_t>(h.firstEntry));
  u16(h.mapLength);
  b.push_back(h.entryBits);
  u16(static_cast<uint16_t>(h.x));
  u16(static_cast<uint16_t>(h.y));
  u16(h.width);
  u16(h.height);
  b.push_back(h.depth);
  b.push_back(h.descriptor);
  for (size_t i = 0; i < idBytes; ++i) b.push_back(static_cast<unsigned char>(0x10 + i));
  for (size_t i = 0; i < mapBytes; ++i) b.push_back(static_cast<unsigned char>(0x40 + i));
  for (size_t i = 0; i < pixelBytes; ++i) b.push_back(static_cast<unsigned char>(0x80 + i));
  return b;
}

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GameUtilTGA : public ::testing::Test {
protected:
  bool loadFile(const Bytes& bytes) {
    const std::string file = dir.write("image.tga", bytes);
    EXPECT_FALSE(file.empty());
    return image.initialize(file.c_str());
  }
  Bytes written() {
    const std::string out = dir.file("out.tga");
    FILE* f = std::fopen(out.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(image.write(f));
    std::fclose(f);
    return readFile(out);
  }
  void expectEmpty() {
    EXPECT_EQ(image.getImageDataBuffer(), nullptr);
    EXPECT_EQ(image.getImageDataBufferBytes(), 0u);
    EXPECT_EQ(image.getImageIDBuffer(), nullptr);
    EXPECT_EQ(image.getColorMapDataBuffer(), nullptr);
    EXPECT_EQ(image.getColorMapDataBufferBytes(), 0u);
  }

  vantortest::TempDir dir{"game-tga-"};
  cTGAImage image;
};

TEST_F(GameUtilTGA, PixelsFollowTheHeader) {
  Header h;
  h.width = 2;
  h.height = 2;
  const Bytes file = tga(h, 0, 0, 16);
  ASSERT_TRUE(loadFile(file));
  ASSERT_EQ(image.getImageDataBufferBytes(), 16u);
  EXPECT_EQ(Bytes(image.getImageDataBuffer(), image.getImageDataBuffer() + 16), Bytes(file.begin() + 18, file.end()));
  EXPECT_EQ(image.getImageIDBuffer(), nullptr);
  EXPECT_EQ(image.getColorMapDataBuffer(), nullptr);
  EXPECT_EQ(image.getFileHeader().usWidth, 2);
  EXPECT_EQ(image.getFileHeader().ubImageDescriptor, 0x28);
  EXPECT_EQ(written(), file);
}

TEST_F(GameUtilTGA, FewerThanEightBitsGiveNoPixels) {
  Header h;
  h.width = 1;
  h.height = 1;
  h.depth = 4;
  ASSERT_TRUE(loadFile(tga(h, 0, 0, 0)));
  EXPECT_EQ(image.getImageDataBuffer(), nullptr);
  EXPECT_EQ(image.getImageDataBufferBytes(), 0u);
}

TEST_F(GameUtilTGA, IdentificationAndColorMapComeBeforeThePixels) {
  Header h;
  h.idLength = 5;
  h.colorMapType = 1;
  h.imageType = 1;
  h.firstEntry = -2;
  h.mapLength = 256;
  h.entryBits = 24;
  h.x = -7;
  h.y = 300;
  h.width = 3;
  h.height = 2;
  h.depth = 8;
  const Bytes file = tga(h, 5, 768, 6);
  ASSERT_TRUE(loadFile(file));
  ASSERT_EQ(image.getColorMapDataBufferBytes(), 768u);
  EXPECT_EQ(image.getImageIDBuffer()[0], 0x10);
  EXPECT_EQ(image.getImageIDBuffer()[4], 0x14);
  EXPECT_EQ(image.getColorMapDataBuffer()[0], 0x40);
  ASSERT_EQ(image.getImageDataBufferBytes(), 6u);
  EXPECT_EQ(Bytes(image.getImageDataBuffer(), image.getImageDataBuffer() + 6),
            Bytes(file.begin() + 18 + 5 + 768, file.end()));
  EXPECT_EQ(image.getFileHeader().ssColorMapFirstEntry, -2);
  EXPECT_EQ(image.getFileHeader().ssXOrigin, -7);
  EXPECT_EQ(written(), file);
}

TEST_F(GameUtilTGA, ColorMapTypeZeroSkipsTheMap) {
  Header h;
  h.colorMapType = 0;
  h.mapLength = 256;
  h.entryBits = 24;
  h.width = 2;
  h.height = 1;
  h.depth = 24;
  const Bytes file = tga(h, 0, 0, 6);
  ASSERT_TRUE(loadFile(file));
  EXPECT_EQ(image.getColorMapDataBuffer(), nullptr);
  EXPECT_EQ(image.getColorMapDataBufferBytes(), 0u);
  EXPECT_EQ(image.getImageDataBuffer()[0], 0x80);
  EXPECT_EQ(written(), file);
}

TEST_F(GameUtilTGA, ShortDataLeavesTheImageEmpty) {
  Header h;
  h.idLength = 3;
  h.colorMapType = 1;
  h.mapLength = 4;
  h.entryBits = 32;
  h.width = 4;
  h.height = 4;
  const Bytes whole = tga(h, 3, 16, 64);
  // A good image first, so that a refused one shows it is emptied.
  for (size_t size : {whole.size() - 1, size_t{18} + 3 + 15, size_t{18}, size_t{17}, size_t{5}, size_t{0}}) {
    image.initialize(whole.data(), static_cast<unsigned long>(whole.size()));
    ASSERT_EQ(image.getImageDataBufferBytes(), 64u);
    // Only size bytes are handed over: a copy, so that reading past them would show.
    const Bytes part(whole.begin(), whole.begin() + static_cast<long>(size));
    image.initialize(part.empty() ? nullptr : part.data(), static_cast<unsigned long>(part.size()));
    expectEmpty();
    ASSERT_TRUE(loadFile(whole));
    EXPECT_FALSE(loadFile(part)) << size;
    expectEmpty();
  }
  EXPECT_FALSE(image.initialize(dir.file("missing.tga").c_str()));
  // The largest picture: 65535 x 65535 x 255 bits is far above 2^32 - 1 bytes.
  Header huge;
  huge.width = 65535;
  huge.height = 65535;
  huge.depth = 255;
  const Bytes hugeFile = tga(huge, 0, 0, 100);
  image.initialize(hugeFile.data(), static_cast<unsigned long>(hugeFile.size()));
  expectEmpty();
}

}  // namespace
