// The photo compressor without graphics, on photo textures whose pixel buffers the cases fill
// and on tiny caption overlays written into a scratch ./data: the portrait blend pixel by pixel,
// the quarter turn of landscape and square photos, overlays missing, cut short or of another
// depth, a photo without pixels; the job on a pool of its own with its GIF decoded back by
// giflib, begin twice, and destroy of a finished and of a still queued job. Then the course time
// records over a player's 48-slot table.
#include <gtest/gtest.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/app/RecordData.h"
#include "game/effect/SSCompressor.h"
#include "game/effect/TimeRecord.h"
#include "game/playerdata/Garage.h"
#include "game/playerdata/PlayerData.h"
#include "game/util/GIFImage.h"
#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A TGA of w x h pixels of depth bits, its pixels from texel(k) (B, G, R, A), cut to bytes
// bytes of pixels when given.
Bytes tga(uint32_t w, uint32_t h, const std::function<std::array<uint8_t, 4>(uint32_t)>& texel, uint8_t depth = 32,
          size_t cut = SIZE_MAX) {
  // The header is 18 zeroed bytes with the uncompressed true-colour type, the little-endian size,
  // the depth and 8 alpha bits set. The descriptor's origin bits stay clear, so rows run from the
  // bottom up.
  Bytes b(18, 0);
  b[2] = 2;
  b[12] = static_cast<uint8_t>(w);
  b[13] = static_cast<uint8_t>(w >> 8);
  b[14] = static_cast<uint8_t>(h);
  b[15] = static_cast<uint8_t>(h >> 8);
  b[16] = depth;
  b[17] = 8;
  for (uint32_t k = 0; k < w * h; ++k) {
    const std::array<uint8_t, 4> t = texel(k);
    // A depth of 32 writes all four bytes of a texel; 24 writes B, G and R and drops the opacity.
    for (uint32_t c = 0; c < depth / 8u; ++c) b.push_back(t[c]);
  }
  // The cut shortens the pixels only: the header still announces the full w x h, as in a file that
  // broke off while being written. SIZE_MAX stands for no cut and has to be tested first, since 18
  // + SIZE_MAX would wrap round.
  if (cut != SIZE_MAX) b.resize(18 + cut);
  return b;
}

// Each case runs in a folder of its own, so the relative overlay paths name only files that this
// case wrote. The fixture owns the pixel bytes of every photo it makes, and pixels_.back() is the
// latest one, which the cases use as the expected picture.
class PhotoCompressor : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    cwd_ = here;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    std::filesystem::create_directories("data/SCREENSHOT");
    kormelin::System::initializeSystem(0, nullptr);
  }
  // The textures are unlinked while the object framework is still up, and the old working
  // directory is restored before dir_ goes with the fixture.
  void TearDown() override {
    for (auto& t : textures_) t->unlink();
    kormelin::System::terminateSystem();
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
  }
  static void writeOverlay(const char* path, const Bytes& bytes) {
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
  }
  // A photo texture of w x h whose pixel k is (B, G, R) = (k, 2k + 1, 255 - k), alpha 255.
  _sSerial::_sTexture* photo(uint32_t w, uint32_t h) {
    auto* t = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
    t->width = static_cast<unsigned short>(w);
    t->height = static_cast<unsigned short>(h);
    // Growing pixels_ moves the inner vectors but leaves their heap blocks in place, so the
    // pointers given to earlier textures stay valid. Resizing one of those inner vectors would
    // break that.
    pixels_.emplace_back(static_cast<size_t>(w) * h * 4);
    Bytes& p = pixels_.back();
    for (uint32_t k = 0; k < w * h; ++k) {
      // Byte 0 steps by ten: pixel 5 is (50, 11, 250, 255). The largest photo here has 12 pixels,
      // ending at (110, 23, 244, 255), so no channel wraps and every pixel is distinct.
      p[k * 4 + 0] = static_cast<uint8_t>(k * 10);
      p[k * 4 + 1] = static_cast<uint8_t>(2 * k + 1);
      p[k * 4 + 2] = static_cast<uint8_t>(255 - k);
      p[k * 4 + 3] = 255;
    }
    t->setLockBuffer(p.data());
    textures_.push_back(t);
    return t;
  }
  static const uint8_t* gifPixel(const cSSCompressor& c, uint32_t x, uint32_t y) {
    const cGIFImage* g = c.getImage();
    // Rows are packed without padding, three bytes a pixel: in a picture 3 wide, pixel (1, 2)
    // starts at byte (2 * 3 + 1) * 3 = 21.
    return g->getPixelBuffer() + (static_cast<size_t>(y) * g->getWidth() + x) * 3;
  }
  // Takes the first three bytes of either a 3-byte picture pixel or a 4-byte photo pixel, leaving
  // out the opacity. As ints they print as numbers when a comparison fails.
  static std::array<int, 3> bytes3(const uint8_t* p) { return {p[0], p[1], p[2]}; }

  vantortest::TempDir dir_{"vantor-photos-"};
  std::string cwd_;
  std::vector<Bytes> pixels_;
  std::vector<_sSerial::_sTexture*> textures_;
};

TEST_F(PhotoCompressor, APortraitPhotoIsBlendedPixelByPixelWithItsBytesCrossed) {
  // Opacity 0 at pixel 0, 255 at pixel 1, 100 elsewhere; the overlay's B, G, R = (10, 20, 30).
  writeOverlay(cSSCompressor::kPortraitOverlay, tga(3, 4, [](uint32_t k) {
                 return std::array<uint8_t, 4>{10, 20, 30, static_cast<uint8_t>(k == 0 ? 0 : k == 1 ? 255 : 100)};
               }));
  cSSCompressor c;
  _sSerial::_sTexture* t = photo(3, 4);
  c.initialize(t);
  ASSERT_NE(c.getImage(), nullptr);
  EXPECT_TRUE(c.isOverlaid());
  EXPECT_EQ(c.getState(), cSSCompressor::kSTATE_IDLE);
  EXPECT_EQ(c.getImage()->getWidth(), 3u);
  EXPECT_EQ(c.getImage()->getHeight(), 4u);
  const uint8_t* p = pixels_.back().data();
  EXPECT_EQ(bytes3(gifPixel(c, 0, 0)), bytes3(p)) << "opacity 0 keeps the photo";
  EXPECT_EQ(bytes3(gifPixel(c, 1, 0)), (std::array<int, 3>{30, 20, 10})) << "opacity 255: the overlay, bytes 0 and 2 crossed";
  // The weights are opacity and 255 - opacity, and the division truncates. Pixel 2 of the photo is
  // (20, 5, 253), so the overlay at 100 gives (6100, 2775, 40215) / 255 = (23, 10, 157). Rounding
  // to nearest would give 24, 11 and 158 and fail.
  for (uint32_t k = 2; k < 12; ++k) {
    const uint8_t* q = p + k * 4;
    const std::array<int, 3> want = {(30 * 100 + q[0] * 155) / 255, (20 * 100 + q[1] * 155) / 255,
                                     (10 * 100 + q[2] * 155) / 255};
    EXPECT_EQ(bytes3(gifPixel(c, k % 3, k / 3)), want) << k;
  }
  EXPECT_EQ(c.getGIF(), nullptr) << "no GIF before the compression";
}

TEST_F(PhotoCompressor, LandscapeAndSquarePhotosAreTurnedAQuarterUnderTheLandscapeOverlay) {
  // The square size pins the boundary: equal sides count as landscape and are turned, so only a
  // photo taller than wide is kept as it is.
  const struct {
    uint32_t w, h;
  } sizes[] = {{4, 3}, {2, 2}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
    // Transparent but for photo pixel 1, where the overlay is opaque white.
    writeOverlay(cSSCompressor::kLandscapeOverlay, tga(s.w, s.h, [](uint32_t k) {
                   // The transparent texels still carry a colour, so an overlay copied without
                   // regard to its opacity would show up as 9, 9, 9.
                   return k == 1 ? std::array<uint8_t, 4>{255, 255, 255, 255} : std::array<uint8_t, 4>{9, 9, 9, 0};
                 }));
    // With no portrait overlay on disk, a caption can only have come from the landscape file.
    std::remove(cSSCompressor::kPortraitOverlay);
    cSSCompressor c;
    c.initialize(photo(s.w, s.h));
    ASSERT_NE(c.getImage(), nullptr);
    EXPECT_TRUE(c.isOverlaid());
    EXPECT_EQ(c.getImage()->getWidth(), s.h);
    EXPECT_EQ(c.getImage()->getHeight(), s.w);
    const uint8_t* p = pixels_.back().data();
    for (uint32_t r = 0; r < s.h; ++r) {
      for (uint32_t col = 0; col < s.w; ++col) {
        // The overlay is matched to the photo before the turn, so k indexes both in the photo's
        // own layout. Photo pixel (col, r) then lands at (r, w - 1 - col): in the 4 x 3 photo,
        // pixel 1 at (1, 0) goes to (0, 2).
        const uint32_t k = r * s.w + col;
        const std::array<int, 3> want = k == 1 ? std::array<int, 3>{255, 255, 255} : bytes3(p + k * 4);
        EXPECT_EQ(bytes3(gifPixel(c, r, s.w - 1 - col)), want) << "photo pixel " << col << ", " << r;
      }
    }
  }
}

TEST_F(PhotoCompressor, MissingShortOrOtherOverlaysLeaveThePhotoWithoutCaption) {
  // Fully opaque, so even one blended texel would replace a photo pixel with values the comparison
  // below notices.
  auto opaque = [](uint32_t) { return std::array<uint8_t, 4>{1, 2, 3, 255}; };
  const struct {
    const char* what;
    // An empty byte list means that no file is written. The short one holds 44 of its 48 pixel
    // bytes, and the too small one is a row lower than the photo.
    Bytes overlay;
  } cases[] = {{"missing", {}},
               {"short", tga(3, 4, opaque, 32, 11 * 4)},
               {"too small", tga(3, 3, opaque)},
               {"24-bit", tga(3, 4, opaque, 24)}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // The file of the previous round would otherwise still be there.
    std::remove(cSSCompressor::kPortraitOverlay);
    if (!k.overlay.empty()) writeOverlay(cSSCompressor::kPortraitOverlay, k.overlay);
    cSSCompressor c;
    ::testing::internal::CaptureStderr();
    c.initialize(photo(3, 4));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("without caption"), std::string::npos) << said;
    ASSERT_NE(c.getImage(), nullptr);
    EXPECT_FALSE(c.isOverlaid());
    const uint8_t* p = pixels_.back().data();
    for (uint32_t k2 = 0; k2 < 12; ++k2) EXPECT_EQ(bytes3(gifPixel(c, k2 % 3, k2 / 3)), bytes3(p + k2 * 4)) << k2;
  }
  // A photo without pixels builds nothing, and begin refuses.
  _sSerial::_sTexture* empty = photo(3, 4);
  // The size stays 3 x 4 and only the pixel pointer is taken away, so the refusal has to come from
  // the pointer.
  empty->setLockBuffer(nullptr);
  cSSCompressor c;
  ::testing::internal::CaptureStderr();
  c.initialize(empty);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(c.getImage(), nullptr);
  EXPECT_FALSE(c.begin());
  EXPECT_EQ(c.getState(), cSSCompressor::kSTATE_IDLE);
}

// giflib's memory reader.
struct Reader {
  const uint8_t* bytes;
  size_t size;
  size_t at;
};
// Gives giflib the next bytes and returns how many there were. Near the end that is fewer than
// asked, and 0 once all are used, which giflib takes as a read error. It keeps at no greater than
// size, without which the subtraction would wrap.
int readBytes(GifFileType* file, GifByteType* out, int length) {
  auto* r = static_cast<Reader*>(file->UserData);
  const size_t n = std::min(static_cast<size_t>(length), r->size - r->at);
  std::memcpy(out, r->bytes + r->at, n);
  r->at += n;
  return static_cast<int>(n);
}

class PhotoCompressorJob : public PhotoCompressor {
protected:
  void SetUp() override {
    PhotoCompressor::SetUp();
    // workers() is asked here and not in a constructor, so a derived fixture's override takes
    // effect.
    pool_.initialize(workers());
    // begin queues its job in the pool installed here, which is why the instance must be set
    // before a case calls it.
    cJobThread::_pInstance = &pool_;
  }
  void TearDown() override {
    cJobThread::_pInstance = nullptr;
    PhotoCompressor::TearDown();
  }
  virtual int32_t workers() const { return 1; }
  static void waitFor(const cSSCompressor& c) {
    // The wait is bounded: a job that does not finish lets the loop run out, and the case then
    // fails on isCompleted instead of hanging.
    for (int i = 0; i < 200000 && !c.isCompleted(); ++i) std::this_thread::yield();
  }
  cJobThread pool_;
};

TEST_F(PhotoCompressorJob, TheJobMakesAGIFThatDecodesBackToThePicture) {
  // At opacity 0 the blend returns the photo's bytes unchanged, so the decoded colours can be
  // compared with the photo itself.
  writeOverlay(cSSCompressor::kPortraitOverlay, tga(3, 4, [](uint32_t) { return std::array<uint8_t, 4>{0, 0, 0, 0}; }));
  cSSCompressor c;
  c.initialize(photo(3, 4));
  ASSERT_TRUE(c.begin());
  EXPECT_FALSE(c.begin()) << "one job only";
  waitFor(c);
  ASSERT_TRUE(c.isCompleted());
  const cGIFImage* gif = c.getGIF();
  ASSERT_NE(gif, nullptr);
  // The reader points into the GIF's own output, so the compressor may only be destroyed after the
  // file is closed.
  Reader reader{gif->getOutput(), gif->getOutputBytes(), 0};
  int error = 0;
  GifFileType* file = DGifOpen(&reader, readBytes, &error);
  ASSERT_NE(file, nullptr) << error;
  ASSERT_EQ(DGifSlurp(file), GIF_OK);
  EXPECT_EQ(file->SWidth, 3);
  EXPECT_EQ(file->SHeight, 4);
  ASSERT_NE(file->SColorMap, nullptr);
  const SavedImage& image = file->SavedImages[0];
  const uint8_t* p = pixels_.back().data();
  // Each pixel decodes to the reduced colour the picture holds after the compression (rows from
  // the top), near the photo's own.
  for (uint32_t y = 0; y < 4; ++y) {
    for (uint32_t x = 0; x < 3; ++x) {
      // The raster holds palette indices, row by row from the top, which the colour map turns into
      // colours.
      const GifColorType& colour = file->SColorMap->Colors[image.RasterBits[y * 3 + x]];
      const std::array<int, 3> got{colour.Blue, colour.Green, colour.Red};
      EXPECT_EQ(got, bytes3(gifPixel(c, x, 3 - y))) << x << ", " << y;
      // The photo's rows run the other way: decoded (1, 0) is photo pixel 3 * 3 + 1 = 10. The
      // tolerance of 40 leaves room for the palette's reduction.
      const uint8_t* q = p + ((3 - y) * 3 + x) * 4;
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], q[k], 40) << x << ", " << y << " byte " << k;
    }
  }
  DGifCloseFile(file, &error);
  // Done: destroy does not wait, and frees the picture.
  c.destroy();
  EXPECT_EQ(c.getJob(), nullptr);
  EXPECT_EQ(c.getImage(), nullptr);
  EXPECT_EQ(c.getGIF(), nullptr);
}

// A pool without workers: the job stays queued and destroy cancels it.
class PhotoCompressorQueued : public PhotoCompressorJob {
protected:
  int32_t workers() const override { return 0; }
};

TEST_F(PhotoCompressorQueued, DestroyCancelsAJobStillQueued) {
  writeOverlay(cSSCompressor::kPortraitOverlay, tga(3, 4, [](uint32_t) { return std::array<uint8_t, 4>{0, 0, 0, 0}; }));
  cSSCompressor c;
  c.initialize(photo(3, 4));
  ASSERT_TRUE(c.begin());
  // The state changes when the job is queued, not when a worker takes it up; here none ever does.
  EXPECT_EQ(c.getState(), cSSCompressor::kSTATE_COMPRESSING);
  EXPECT_EQ(pool_.getQueuedCount(), 1);
  c.destroy();
  EXPECT_EQ(pool_.getQueuedCount(), 0);
  EXPECT_EQ(c.getJob(), nullptr);
  // A cancelled job does not count as completed.
  EXPECT_FALSE(c.isCompleted());
}

// The course time records.
class TimeRecord : public ::testing::Test {
protected:
  static cRecordData result(uint32_t time, int16_t car = 0x0102) {
    cRecordData r;
    r.ssCarID = car;
    r.ucFlags = 3;
    r.ulTotalTime = time;
    r.ulSectionTime[0] = 11;
    r.ulSectionTime[1] = 22;
    r.ulSectionTime[2] = 33;
    r.usOnlineRank = 7;
    r.usStoreRank = 8;
    return r;
  }
  static constexpr uint32_t code(uint32_t course, uint32_t direction, uint32_t weather) {
    // The course fills the low bits, weather starts at bit 24 and direction at bit 28: code(2, 1,
    // 1) is 0x11000002.
    return course | weather << 24 | direction << 28;
  }
  sTimeAttackRecord table_[cPlayerData::kRecordCount];
  // records_ works directly on table_, so the cases read its effects there.
  cTimeRecord records_{table_, cPlayerData::kRecordCount};
};

TEST_F(TimeRecord, EmptyAndTimelessSlotsTakeAnyRecordAndEqualTimesAreRefused) {
  const cRecordData first = result(60000);
  EXPECT_TRUE(records_.isRecordUpdated(code(2, 1, 1), &first));
  EXPECT_EQ(table_[11].carID, 0xFFFF) << "the test stores nothing";
  EXPECT_TRUE(records_.updateRecord(code(2, 1, 1), &first));
  // Course 2, direction 1, weather 1 is slot 11: all 24 bytes' fields copied.
  EXPECT_EQ(table_[11].carID, 0x0102);
  EXPECT_EQ(table_[11].flags, 3);
  EXPECT_EQ(table_[11].time, 60000u);
  EXPECT_EQ(table_[11].sect[2], 33u);
  EXPECT_EQ(table_[11].extra[0], 7);
  EXPECT_EQ(table_[11].extra[1], 8);
  for (uint32_t s = 0; s < cPlayerData::kRecordCount; ++s) {
    if (s != 11) {
      EXPECT_EQ(table_[s].carID, 0xFFFF) << s;
    }
  }
  const struct {
    uint32_t time;
    bool taken;
  } next[] = {{60000, false}, {60001, false}, {59999, true}, {59999, false}, {1, true}};
  for (const auto& n : next) {
    const cRecordData r = result(n.time, 0x0203);
    // The question comes before the update: once a time is stored, the same time is no longer an
    // improvement. The rows build on each other, so 59999 is taken once and then refused.
    EXPECT_EQ(records_.isRecordUpdated(code(2, 1, 1), &r), n.taken) << n.time;
    EXPECT_EQ(records_.updateRecord(code(2, 1, 1), &r), n.taken) << n.time;
  }
  EXPECT_EQ(table_[11].time, 1u);
  // A slot holding a car but a time of 0 takes any record.
  table_[4].carID = 0x0101;
  // Without a special case for 0, no time could be below it and the slot could not be filled
  // again.
  table_[4].time = 0;
  const cRecordData slow = result(999999);
  EXPECT_TRUE(records_.updateRecord(code(1, 0, 0), &slow));
  EXPECT_EQ(table_[4].time, 999999u);
  cRecordData back;
  cTimeRecord::toRecordData(table_[4], back);
  EXPECT_EQ(back.ssCarID, 0x0102);
  EXPECT_EQ(back.ulTotalTime, 999999u);
}

TEST_F(TimeRecord, CodesOutsideTheTableAreRefused) {
  const cRecordData r = result(50000);
  // Each course has four slots, so course 12 would start at 48, one past the end. A direction or
  // weather of 2 on course 3 would still fall inside the table, on another combination's slot, so
  // each field needs its own limit.
  const uint32_t refused[] = {code(12, 0, 0), code(255, 1, 1), code(3, 2, 0), code(3, 0, 2), code(3, 15, 15)};
  for (uint32_t c : refused) {
    EXPECT_FALSE(records_.isRecordUpdated(c, &r)) << std::hex << c;
    EXPECT_FALSE(records_.updateRecord(c, &r)) << std::hex << c;
  }
  for (const sTimeAttackRecord& s : table_) EXPECT_EQ(s.carID, 0xFFFF);
  // The highest slot is still taken.
  EXPECT_TRUE(records_.updateRecord(code(11, 1, 1), &r));
  EXPECT_EQ(table_[47].time, 50000u);
  // The code is valid here, so the refusal is due to the null record alone.
  EXPECT_FALSE(records_.updateRecord(code(2, 0, 0), nullptr));
}

}  // namespace
