// Avatars: the order of the item ids, frames, blending, the textures and the black-and-white
// image, the checks against broken files, and the item catalogue's pools, lottery and names.
#include "game/playerdata/Avatar.h"
#include "game/playerdata/AvatarItem.h"
#include "game/tests/fakes/RendererFakes.h"
#include "tools/mkavatar/AvatarWriter.h"

#include "engine/math/zirn_random_core.h"
#include "kormelin/System.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using mkavatar::Chunk;
using mkavatar::Item;

Chunk solid(int plane, int x, int y, int w, int h, uint32_t colour) {
  Chunk c;
  c.plane = static_cast<uint8_t>(plane);
  c.x = static_cast<uint16_t>(x);
  c.y = static_cast<uint16_t>(y);
  c.width = static_cast<uint16_t>(w);
  c.height = static_cast<uint16_t>(h);
  c.pixels.assign(static_cast<size_t>(w) * h, colour);
  return c;
}

Item item(int id, int layer, int variant, std::vector<Chunk> chunks) {
  Item i;
  i.id = id;
  i.layer = layer;
  i.variant = variant;
  i.chunks = std::move(chunks);
  i.placement[3] = static_cast<uint8_t>(id);
  return i;
}

class AvatarFiles : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("avatar_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "AVATAR");
    fs::create_directories(dir_ / "MYFRAME");
    setAvatarDataRoot((dir_.string() + "/").c_str());
  }
  void TearDown() override {
    setAvatarDataRoot(nullptr);
    fs::remove_all(dir_);
  }
  void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen((dir_ / name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  void writeAvatar(const std::vector<uint8_t>& bytes, int body = 0) {
    write(body == 0 ? "AVATAR/man_256_fix_bis_full.avt" : "AVATAR/wmn_256_fix_bis_full.avt", bytes);
  }
  // Items 5 (layer 2), 12 (layer 3), 300 (layer 4), each a solid square on its layer's plane;
  // a default body; colour records for layer 3.
  std::vector<uint8_t> standard() {
    std::vector<Item> items = {item(5, 2, 1, {solid(2, 0, 0, 10, 10, 0xFF0000FF)}),
                               item(12, 3, 0, {solid(3, 5, 5, 10, 10, 0x00FF00FF)}),
                               item(300, 4, 2, {solid(4, 8, 8, 4, 4, 0x0000FF80)})};
    Item body = item(0, 1, 4, {solid(15, 100, 100, 20, 20, 0x808080FF)});
    std::vector<mkavatar::ColourRecord> colours(1);
    colours[0].layer = 3;
    colours[0].variant = 0;
    colours[0].data[0] = 0xAB;
    return mkavatar::encodeAvatarFile(true, &body, items, colours);
  }
  std::vector<uint8_t> frames() {
    mkavatar::Frame f0;
    f0.id = 0;
    f0.back.assign(65536, 0x204060FF);
    f0.front.assign(65536, 0);
    f0.front[255 * 256 + 255] = 0xFFFFFFFF;
    mkavatar::Frame f7;
    f7.id = 7;
    f7.back.assign(65536, 0x102030FF);
    return mkavatar::encodeFrameFile({f0, f7});
  }
  fs::path dir_;
};

using Picture = std::unique_ptr<uint32_t[]>;

TEST_F(AvatarFiles, ItemsSortedAndResolved) {
  writeAvatar(standard());
  write("MYFRAME/myfout.dat", frames());
  const int32_t ids[7] = {0, 300, 0, 12, 0, 0, 5};
  AVATAR_CATALOGUE cat{};
  Picture p(buildAvatar(0, ids, &cat, -1));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::vector<int32_t>(cat.items, cat.items + 7), (std::vector<int32_t>{5, 12, 300, 0, 0, 0, 0}));
  EXPECT_EQ(cat.resolved[0].layer, 2);
  EXPECT_EQ(cat.resolved[0].variant, 1);
  EXPECT_EQ(cat.resolved[1].layer, 3);
  EXPECT_EQ(cat.resolved[1].color[0], 0xAB);  // the colour record of layer 3, variant 0
  EXPECT_EQ(cat.resolved[0].color[0], 0);
  EXPECT_EQ(cat.resolved[2].placement[3], 300 & 0xFF);
  for (int i = 3; i < 7; ++i) EXPECT_EQ(cat.resolved[i].offset, -1) << i;  // mannequin off: no body
  // Planes in order: 2 under 3 under 4; the body was not used.
  EXPECT_EQ(p[0], 0xFF0000FFu);
  EXPECT_EQ(p[6 * 256 + 6], 0x00FF00FFu);
  const uint32_t mixed = blendAvatarPixel(0x00FF00FF, 0x0000FF80);
  EXPECT_EQ(p[9 * 256 + 9], mixed);
  EXPECT_EQ(p[110 * 256 + 110], 0xFFFFFF00u);  // the fill, transparent
  EXPECT_EQ(p[255 * 256 + 255], 0xFFFFFF00u);
}

TEST_F(AvatarFiles, Frames) {
  writeAvatar(standard());
  write("MYFRAME/myfout.dat", frames());
  const int32_t ids[7] = {5, 0, 0, 0, 0, 0, 0};
  const struct {
    int frame;
    uint32_t background;  // an empty place
    uint32_t corner;
  } cases[] = {{255, 0x204060FF, 0xFFFFFFFF}, {0, 0x204060FF, 0xFFFFFFFF}, {7, 0x102030FF, 0x102030FF},
               {-1, 0xFFFFFF00, 0xFFFFFF00}, {9, 0xFFFFFF00, 0xFFFFFF00}};
  for (const auto& c : cases) {
    Picture p(buildAvatar(0, ids, nullptr, c.frame));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[128 * 256 + 128], c.background) << c.frame;
    EXPECT_EQ(p[255 * 256 + 255], c.corner) << c.frame;
    EXPECT_EQ(p[0], 0xFF0000FFu) << c.frame;  // the item over the frame's back
  }
  uint8_t header[24];
  ASSERT_TRUE(getMyFrameDataHeader(1, header));
  EXPECT_EQ(header[0], 7);
  EXPECT_FALSE(getMyFrameDataHeader(2, header));
  FILE* f = std::fopen((dir_ / "MYFRAME/myfout.dat").c_str(), "rb");
  EXPECT_EQ(getMyFrameNum(f), 2);
  MYFRAME_ENTRY e;
  EXPECT_EQ(getMyFrame(f, &e, 7), 1);
  EXPECT_EQ(e.hasBack, 1);
  EXPECT_EQ(e.hasFront, 0);
  EXPECT_EQ(getMyFrame(f, &e, 3), -1);
  EXPECT_EQ(e.id, -1);
  EXPECT_EQ(e.backOffset, 0u);
  std::fclose(f);
}

TEST_F(AvatarFiles, MannequinTakesTheDefaultBody) {
  writeAvatar(standard());
  Picture p(buildMannequin(0, 0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[110 * 256 + 110], 0x808080FFu);
  // A layer-1 item switches the default body off.
  std::vector<Item> items = {item(9, 1, 0, {solid(1, 0, 0, 2, 2, 0x112233FF)})};
  Item body = item(0, 1, 4, {solid(15, 100, 100, 20, 20, 0x808080FF)});
  writeAvatar(mkavatar::encodeAvatarFile(true, &body, items, {}));
  p.reset(buildMannequin(0, 9));
  EXPECT_EQ(p[0], 0x112233FFu);
  EXPECT_EQ(p[110 * 256 + 110], 0xFFFFFF00u);
}

TEST(AvatarPixels, Blend) {
  EXPECT_EQ(blendAvatarPixel(0x10203040, 0xAABBCC00), 0x10203040u);  // transparent source
  EXPECT_EQ(blendAvatarPixel(0x10203000, 0xAABBCC11), 0xAABBCC11u);  // transparent destination
  const uint32_t d = 0x204080FF, s = 0xF0E0D080;
  const uint32_t r = (0x20 * 127 + 0xF0 * 128) / 255, g = (0x40 * 127 + 0xE0 * 128) / 255, b = (0x80 * 127 + 0xD0 * 128) / 255;
  EXPECT_EQ(blendAvatarPixel(d, s), r << 24 | g << 16 | b << 8 | 0xFF);
  EXPECT_EQ(blendAvatarPixel(0x00000001, 0xFFFFFFFF), 0xFFFFFFFFu);
  const uint8_t le[4] = {0x78, 0x56, 0x34, 0x82};
  EXPECT_EQ(aslongtype(le), static_cast<int32_t>(0x82345678u));
}

TEST(AvatarPixels, BlackAndWhite) {
  std::vector<uint32_t> picture(65536, 0);
  picture[0] = 0x102030FF;
  picture[1] = 0xFF80C000;
  picture[2] = 0xFFFFFFFF;
  std::unique_ptr<uint8_t[]> bw(convert2bwAvatar(picture.data()));
  EXPECT_EQ(bw[0], 0x10);
  EXPECT_EQ(bw[1], 0x80);
  EXPECT_EQ(bw[2], 0xFF);
  EXPECT_EQ(bw[3], 0);
  EXPECT_EQ(convert2bwAvatar(nullptr), nullptr);
}

// Broken files: each gives a picture (or none) without reading outside the file.
TEST_F(AvatarFiles, BrokenFiles) {
  const int32_t ids[7] = {5, 12, 300, 0, 0, 0, 0};
  auto patch32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  const struct {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> hurt;
    bool picture;
    uint32_t at0;  // pixel 0
  } cases[] = {
      {"sound", [](std::vector<uint8_t>&) {}, true, 0xFF0000FF},
      {"no end record", [](std::vector<uint8_t>& b) { b.resize(32 + 32 * 5); }, true, 0xFFFFFF00},
      {"image offset past the file", [&](std::vector<uint8_t>& b) { patch32(b, 64 + 4, 0x7FFFFFF0); }, true, 0xFFFFFF00},
      {"negative image offset", [&](std::vector<uint8_t>& b) { patch32(b, 64 + 4, 0xFFFFFF00u); }, true, 0xFFFFFF00},
      {"base past the file", [&](std::vector<uint8_t>& b) { patch32(b, 4, 0x7FFFFFF0); }, true, 0xFFFFFF00},
      {"cut in the last chunk", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }, true, 0xFF0000FF},
      {"short header", [](std::vector<uint8_t>& b) { b.resize(20); }, false, 0},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> b = standard();
    c.hurt(b);
    writeAvatar(b);
    Picture p(buildAvatar(0, ids, nullptr, -1));
    EXPECT_EQ(p != nullptr, c.picture) << c.name;
    if (p != nullptr) {
      EXPECT_EQ(p[0], c.at0) << c.name;
    }
  }
  // A missing file.
  fs::remove(dir_ / "AVATAR/man_256_fix_bis_full.avt");
  EXPECT_EQ(buildAvatar(0, ids, nullptr, -1), nullptr);
}

TEST_F(AvatarFiles, ChunksClippedAndSmallFiles) {
  // A chunk reaching past the plane's right and bottom edges.
  std::vector<Item> items = {item(5, 2, 0, {solid(2, 250, 250, 20, 20, 0x123456FF)})};
  writeAvatar(mkavatar::encodeAvatarFile(true, nullptr, items, {}));
  const int32_t ids[7] = {5, 0, 0, 0, 0, 0, 0};
  Picture p(buildAvatar(0, ids, nullptr, -1));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[255 * 256 + 255], 0x123456FFu);
  EXPECT_EQ(p[250 * 256 + 249], 0xFFFFFF00u);
  // A 128 x 128 file fills only the top-left quarter.
  items = {item(5, 2, 0, {solid(2, 100, 100, 100, 100, 0x654321FF)})};
  writeAvatar(mkavatar::encodeAvatarFile(false, nullptr, items, {}));
  p.reset(buildAvatar(0, ids, nullptr, -1));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[127 * 256 + 127], 0x654321FFu);
  EXPECT_EQ(p[128 * 256 + 127], 0xFFFFFF00u);
  EXPECT_EQ(p[127 * 256 + 128], 0xFFFFFF00u);
  // A frame table claiming more entries than the file holds, and an image past its end.
  std::vector<uint8_t> f = frames();
  std::vector<uint8_t> table(f.begin(), f.begin() + 4 + 56 * 2 + 30);
  table[0] = 200;
  write("MYFRAME/myfout.dat", table);
  FILE* file = std::fopen((dir_ / "MYFRAME/myfout.dat").c_str(), "rb");
  EXPECT_EQ(getMyFrameNum(file), 2);
  std::fclose(file);
  f.resize(f.size() - 100);
  write("MYFRAME/myfout.dat", f);
  p.reset(buildAvatar(0, ids, nullptr, 7));  // frame 7's back is the cut one
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[250 * 256 + 250], 0xFFFFFF00u);
}

class AvatarTextures : public AvatarFiles {
protected:
  void SetUp() override {
    AvatarFiles::SetUp();
    kormelin::System::initializeSystem(0, nullptr);
  }
  void TearDown() override {
    kormelin::System::terminateSystem();
    AvatarFiles::TearDown();
  }
  renderer_fake::TextureRenderer renderer_;
};

TEST_F(AvatarTextures, SetupBuildsBothTexturesAndThePrintImage) {
  writeAvatar(standard());
  write("MYFRAME/myfout.dat", frames());
  cAvatarData avatar;
  const int32_t ids[7] = {0, 300, 0, 12, 0, 0, 5};
  EXPECT_EQ(avatar.setup(0, ids, 7, 7), 1);
  EXPECT_EQ(renderer_.created, 2);
  EXPECT_EQ(renderer_.lastFormat, 1);
  ASSERT_NE(avatar.pTexture, nullptr);
  ASSERT_NE(avatar.pFramedTexture, nullptr);
  EXPECT_EQ(avatar.built, 1);
  EXPECT_EQ(avatar.framedBuilt, 1);
  EXPECT_EQ(avatar.pTexture->minFilter, 1);
  EXPECT_EQ(avatar.pTexture->mipFilter, 3);
  // Alpha moved to the top byte: 0xFF0000FF becomes 0xFFFF0000.
  EXPECT_EQ(renderer_fake::texels(avatar.pTexture)[0], 0xFFFF0000u);
  EXPECT_EQ(renderer_fake::texels(avatar.pTexture)[128 * 256 + 128], 0x00FFFFFFu);
  EXPECT_EQ(renderer_fake::texels(avatar.pFramedTexture)[128 * 256 + 128], 0xFF102030u);
  ASSERT_NE(avatar.pPrintImage, nullptr);
  EXPECT_EQ(avatar.pPrintImage[0], 0);     // red: its smallest colour byte
  EXPECT_EQ(avatar.pPrintImage[128 * 256 + 128], 0xFF);
  EXPECT_TRUE(avatar.havePartsID(300));
  EXPECT_FALSE(avatar.havePartsID(301));
  // Again from its own ids: the textures are kept.
  EXPECT_EQ(avatar.setup(), 1);
  EXPECT_EQ(renderer_.created, 2);
  avatar.destroy();
  EXPECT_EQ(renderer_.destroyed, 2);
  EXPECT_EQ(avatar.pTexture, nullptr);
  EXPECT_EQ(avatar.pPrintImage, nullptr);
  // Without the avatar file: textures, but nothing built into the framed one.
  fs::remove(dir_ / "AVATAR/man_256_fix_bis_full.avt");
  cAvatarData none;
  EXPECT_EQ(none.setup(0, ids, 0, 7), 1);
  EXPECT_EQ(none.framedBuilt, 0);
  EXPECT_EQ(none.pPrintImage, nullptr);
  std::unique_ptr<_sSerial::_sTexture, void (*)(_sSerial::_sTexture*)> t(createAvatar(0, ids, 0), [](_sSerial::_sTexture* x) {
    _sSerial::_sTexture* y = x;
    iAppRenderer::get()->destroyTexture(y);
    y->unlink();
  });
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(renderer_fake::texels(t.get())[0], 0u);  // an empty texture
}

// The catalogue -------------------------------------------------------------------------------

TEST(AvatarCatalogue, TablesAndQueries) {
  for (int body = 0; body < 2; ++body) {
    const int n = cAvatarItem::count(body);
    EXPECT_EQ(n, body == 0 ? 391 : 389);
    cAvatarItem::set(body, true, 4, 0xFFFFFFFF);
    EXPECT_EQ(cAvatarItem::getidxpartno(0), -1);
    EXPECT_EQ(cAvatarItem::getidxpartno(n), -1);
    EXPECT_EQ(cAvatarItem::getidxcatno(-3), -1);
    EXPECT_EQ(cAvatarItem::getIndexRare(n + 5), -1);
    EXPECT_EQ(cAvatarItem::getidxpartno(1), 1);
    EXPECT_EQ(cAvatarItem::getidxpartno(n - 1), 7);
    for (int i = 1; i < n; ++i) {
      const sAvatarItemEntry& e = cAvatarItem::table(body, false)[i];
      ASSERT_EQ(e.index, i);
      ASSERT_GE(e.part->layer, 1);
      ASSERT_LE(e.part->layer, 7);
      ASSERT_EQ(cAvatarItem::table(body, true)[i].part->layer, e.part->layer);
    }
    // Everything is active with every right.
    EXPECT_EQ(cAvatarItem::getActiveCount(), n - 1);
  }
}

TEST(AvatarCatalogue, PoolsByPaidPatchAndEvent) {
  const struct {
    bool paid;
    int patch;
    uint32_t event;
  } cases[] = {{false, 0, 0}, {true, 0, 0}, {true, 2, 0}, {false, 9, 1}, {true, -4, 6}};
  for (const auto& c : cases) {
    cAvatarItem::set(0, c.paid, c.patch, c.event);
    const int level = std::clamp(c.patch, 0, 4);
    EXPECT_EQ(cAvatarItem::_patch, level);
    int expected = 0, pools[3] = {};
    for (int i = 1; i < cAvatarItem::count(0); ++i) {
      const sAvatarItemEntry& e = cAvatarItem::table(0, false)[i];
      if (e.paid && !c.paid) continue;
      if (e.patch >= 0 ? e.patch > level : (e.eventMask & c.event) == 0) continue;
      ASSERT_EQ(cAvatarItem::getActiveItem(expected), i);
      ++expected;
      ++pools[std::clamp(e.rarity, 0, 2)];
    }
    EXPECT_EQ(cAvatarItem::getActiveCount(), expected);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(cAvatarItem::getPoolCount(r), pools[r]);
  }
  // Fewer with fewer rights; event items only by mask.
  cAvatarItem::set(0, false, 0, 0);
  const int least = cAvatarItem::getActiveCount();
  cAvatarItem::set(0, true, 4, 0);
  const int noEvents = cAvatarItem::getActiveCount();
  cAvatarItem::set(0, true, 4, 7);
  EXPECT_LT(least, noEvents);
  EXPECT_LT(noEvents, cAvatarItem::getActiveCount());
  // The five-argument form leaves the listed ids out.
  const long exclude[7] = {1, 2, 3, 0, 0, 0, 0};
  cAvatarItem::set(0, true, 4, 7, exclude);
  EXPECT_EQ(cAvatarItem::getActiveItem(0), 4);
  EXPECT_EQ(cAvatarItem::getActiveCount(), 390 - 3);
}

TEST(AvatarCatalogue, WearerItemsLeftOut) {
  cAvatarData wearer;
  wearer.catalogue.items[0] = 2;
  wearer.catalogue.items[1] = 3;
  cAvatarItem::setWearer(&wearer);
  cAvatarItem::set(0, true, 4, 7);
  EXPECT_EQ(cAvatarItem::getActiveItem(0), 1);
  EXPECT_EQ(cAvatarItem::getActiveItem(1), 4);
  cAvatarItem::setWearer(nullptr);
}

// The hand-run lottery: the same draws from a generator of the same seed.
std::vector<int> handLottery(uint32_t seed, std::vector<int> pools[3]) {
  MtRandom mt(seed);
  auto shuffle = [&](std::vector<int>& v) {
    for (size_t i = 1; i <= v.size(); ++i) std::swap(v[i - 1], v[mt.Rand() % i]);
  };
  for (int r = 0; r < 3; ++r) shuffle(pools[r]);
  std::vector<int> c(25);
  for (int p = 0; p < 25; ++p) {
    const int r = p < 3 ? 2 : p < 10 ? 1 : 0;
    c[p] = p < static_cast<int>(pools[r].size()) ? pools[r][p] : 0;
  }
  shuffle(c);
  return std::vector<int>(c.begin(), c.begin() + 10);
}

std::vector<int> slots() {
  std::vector<int> s;
  for (int k = 0; k < 10; ++k) s.push_back(cAvatarItem::getSlotItem(k));
  return s;
}

TEST(AvatarCatalogue, SeededLotteryMatchesAHandRunShuffle) {
  for (uint32_t seed : {1u, 37u, 20261217u}) {
    cAvatarItem::set(1, true, 4, 7);
    std::vector<int> pools[3];
    for (int r = 0; r < 3; ++r)
      for (int i = 0; i < cAvatarItem::getPoolCount(r); ++i) pools[r].push_back(cAvatarItem::getPoolItem(r, i));
    _sRandom::initRandMT(seed);
    cAvatarItem::setLottery();
    EXPECT_EQ(slots(), handLottery(seed, pools)) << seed;
    for (int k = 0; k < 10; ++k) EXPECT_NE(cAvatarItem::getSlotItem(k), 0);
  }
}

TEST(AvatarCatalogue, TwoRareItemsGiveAThirdCandidateOfNone) {
  cAvatarItem::set(0, true, 4, 7);
  cAvatarItem::_poolCount[2] = 2;  // only two rare items
  std::vector<int> pools[3];
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < cAvatarItem::getPoolCount(r); ++i) pools[r].push_back(cAvatarItem::getPoolItem(r, i));
  // A seed whose shuffle brings the empty candidate into the slots.
  uint32_t seed = 1;
  std::vector<int> hand;
  for (; seed < 200; ++seed) {
    std::vector<int> copy[3] = {pools[0], pools[1], pools[2]};
    hand = handLottery(seed, copy);
    if (std::count(hand.begin(), hand.end(), 0) == 1) break;
  }
  ASSERT_LT(seed, 200u);
  _sRandom::initRandMT(seed);
  cAvatarItem::setLottery();
  EXPECT_EQ(slots(), hand);
  EXPECT_EQ(std::count(hand.begin(), hand.end(), 0), 1);
}

TEST(AvatarCatalogue, BingoSlotsRunCyclically) {
  cAvatarItem::set(0, false, 0, 0);
  const int n = cAvatarItem::getActiveCount();
  cAvatarItem::setBingoItem(n - 3);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(cAvatarItem::getSlotItem(k), cAvatarItem::getActiveItem((n - 3 + k) % n)) << k;
}

TEST(AvatarCatalogue, NameFormats) {
  cAvatarItem::set(0, true, 4, 7);
  char joined[cAvatarItem::kNameSize], part[cAvatarItem::kNameSize], variant[cAvatarItem::kNameSize];
  // Item 1: skin A, red; in Shift-JIS 肌 is 0x94 0xA7, 赤 0x90 0xD4.
  EXPECT_EQ(cAvatarItem::getidxname(joined, 1), 1);
  EXPECT_STREQ(joined, "\x94\xA7" "A\x81\x40(\x90\xD4)");
  EXPECT_EQ(cAvatarItem::getidxname(part, variant, 1), 1);
  EXPECT_STREQ(part, "\x94\xA7" "A");
  EXPECT_STREQ(variant, "\x81\x40(\x90\xD4)");
  EXPECT_EQ(cAvatarItem::getidxnameUTF8(joined, 1), 1);
  EXPECT_STREQ(joined, "肌A ( 赤)");
  EXPECT_EQ(cAvatarItem::getidxnameUTF8(part, variant, 390), 7);
  EXPECT_STREQ(part, "アクセサリーI");
  EXPECT_STREQ(variant, " ( 金)");
  EXPECT_EQ(cAvatarItem::getidxname(joined, 0), -1);
  EXPECT_STREQ(joined, "");
}

}  // namespace
