// The print jobs against the card-unit stand-in: the areas and parameters each request prints,
// failures that go on and those that stop, the progress, the printed face read back from the
// stand-in's picture, the licence number text and the endless test cycle's stop.
#include "game/tests/playerdata/CardUnitFixture.h"

#include "cabinet/CardUnitMailbox.h"
#include "game/playerdata/BrisaLib.h"
#include "game/util/Utility.h"
#include "tools/mkfon/FonWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

namespace card_test {
namespace {

namespace cu = arcade::cardunit;
namespace fs = std::filesystem;

struct PrintCase {
  const char* name;
  std::function<void(cRealCardIF&, cJobDesc&)> request;
  std::vector<std::array<uint8_t, 3>> script;  // {command, ret, retsub}
  uint32_t result;
  int status;
  bool printError;
  std::vector<uint8_t> commands;
  std::vector<uint32_t> parameters;
};
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

const std::vector<uint8_t> k22x9(9, 22);
const std::vector<uint8_t> k22x10(10, 22);

// clang-format off
const PrintCase kPrintCases[] = {
    {"Flags0NineAreas", [](cRealCardIF& c, cJobDesc& j) { c.reqPrint(&j, 0); }, {}, 0, 1, false,
     k22x9, {1, 0, 0, 0, 0, 0, 0, 0, 2}},
    {"Flags0x400TenAreas", [](cRealCardIF& c, cJobDesc& j) { c.reqPrint(&j, 0x400); }, {}, 0, 1, false,
     k22x10, {1, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
    {"Flags0x801OnlyTheLast", [](cRealCardIF& c, cJobDesc& j) { c.reqPrint(&j, 0x801); }, {}, 0, 1, false,
     {22}, {2}},
    {"MaskOfNameAndAvatar", [](cRealCardIF& c, cJobDesc& j) { c.reqPrint(&j, 0x803); }, {}, 0, 1, false,
     {22, 22}, {1, 2}},
    {"MaskWithoutBit11", [](cRealCardIF& c, cJobDesc& j) { c.reqPrint(&j, 0x207); }, {}, 0, 1, false,
     {22, 22, 22}, {0, 0, 2}},
    {"FailedAreaGoesOn", [](cRealCardIF& c, cJobDesc& j) { c.reqPrint(&j, 0); }, {{22, 0x90, 0}}, 0x7FFE0005, 2,
     true, k22x9, {1, 0, 0, 0, 0, 0, 0, 0, 2}},
    {"Area129", [](cRealCardIF& c, cJobDesc& j) { c.reqPrint(&j, 0); }, {{22, 129, 0}}, 0x7FFF0002, 2, true,
     k22x9, {1, 0, 0, 0, 0, 0, 0, 0, 2}},
    {"Answer149Stops", [](cRealCardIF& c, cJobDesc& j) { c.reqPrint(&j, 0); }, {{22, 149, 0}}, 1, 2, true,
     {22}, {1}},
    {"WholeFace", [](cRealCardIF& c, cJobDesc& j) { c.reqSendBuffer(&j); }, {}, 0, 1, false,
     k22x10, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"WholeFaceStripFailed", [](cRealCardIF& c, cJobDesc& j) { c.reqSendBuffer(&j); }, {{22, 0x90, 0}}, 0x7FFE0005,
     2, true, k22x10, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"Interim", [](cRealCardIF& c, cJobDesc& j) { c.reqPrintInterim(&j); }, {}, 0, 1, false, {22}, {3}},
    {"InterimShutter", [](cRealCardIF& c, cJobDesc& j) { c.reqPrintInterim(&j); }, {{22, 131, 0}}, 0x7FFF0001, 2,
     false, {22}, {3}},
    {"VoidStamp", [](cRealCardIF& c, cJobDesc& j) { c.reqVoidStamp(&j); }, {}, 0, 1, false, {20, 22, 20},
     {1, 3, 0}},
    {"VoidStampModeFails", [](cRealCardIF& c, cJobDesc& j) { c.reqVoidStamp(&j); }, {{20, 0x90, 0}}, 0x7FFE0005,
     2, false, {20}, {1}},
    {"VoidStampPrintFailsModeBack", [](cRealCardIF& c, cJobDesc& j) { c.reqVoidStamp(&j); }, {{22, 0x90, 0}},
     0x7FFE0005, 2, false, {20, 22, 20}, {1, 3, 0}},
};
// clang-format on

class CardPrintTable : public CardUnitFixture, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(CardPrintTable, AreasParametersAndResult) {
  const PrintCase& c = GetParam();
  startUnit();
  startCardIF();
  insertAndLoad(makeCard(cu::kCARD_DATA, makeRecord(1)));
  for (const auto& s : c.script) service_->scriptAnswer(s[1], s[2], s[0]);
  job_.reset();
  c.request(*card_, job_);
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(static_cast<uint32_t>(job_.slResult), c.result);
  EXPECT_EQ(card_->_status, c.status);
  EXPECT_EQ(card_->_print_error, c.printError);
  EXPECT_FALSE(card_->_busy);
  EXPECT_EQ(commandsSeen(), c.commands);
  EXPECT_EQ(parametersSeen(), c.parameters);
}

INSTANTIATE_TEST_SUITE_P(Print, CardPrintTable, ::testing::ValuesIn(kPrintCases),
                         [](const ::testing::TestParamInfo<PrintCase>& i) { return std::string(i.param.name); });

TEST_F(CardUnitFixture, PrintRequestsRefused) {
  startUnit();
  startCardIF();
  const struct {
    const char* name;
    std::function<void()> request;
    int status;  // _status before
    int errorCode;
    uint32_t result;
  } cases[] = {
      {"print without card", [&] { card_->reqPrint(&job_, 0); }, 1, 421, 0x7FFF0000},
      {"whole face without card", [&] { card_->reqSendBuffer(&job_); }, 1, 421, 0x7FFF0000},
      {"void stamp while busy", [&] { card_->reqVoidStamp(&job_); }, 5, 0, 0x7FFF0002},
      {"interim without card", [&] { card_->reqPrintInterim(&job_); }, 1, 421, 0x7FFF0000},
  };
  for (const auto& c : cases) {
    job_.reset();
    card_->_status = c.status;
    card_->_error_code = 0;
    cCardIF::_printer_progress = 500;
    c.request();
    EXPECT_EQ(job_.getState(), cJobDesc::kSTATE_IDLE) << c.name;
    EXPECT_EQ(card_->_status, 2) << c.name;
    EXPECT_EQ(card_->_error_code, c.errorCode) << c.name;
    EXPECT_EQ(static_cast<uint32_t>(job_.slResult), c.result) << c.name;
  }
  EXPECT_TRUE(commandsSeen().empty());
}

TEST_F(CardUnitFixture, PrintProgressNeverFalls) {
  startUnit();
  startCardIF();
  insertAndLoad(makeCard(cu::kCARD_DATA, makeRecord(1)));
  job_.reset();
  card_->reqPrint(&job_, 0x400);
  int last = 0, samples = 0;
  bool fell = false;
  while (job_.getState() != cJobDesc::kSTATE_DONE) {
    const int p = cCardIF::_printer_progress;
    fell = fell || p < last;
    last = p;
    ++samples;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_FALSE(fell);
  EXPECT_EQ(cCardIF::_printer_progress, 1000);
  EXPECT_GT(samples, 0);
}

class CardFacePrint : public CardUnitFixture {
protected:
  void SetUp() override {
    CardUnitFixture::SetUp();
    fonts_ = temp_.file("fonts");
    fs::create_directories(fonts_);
    // Glyph i: (i % 5) + 2 columns, solid, 22 (or 38) dots high.
    for (int h : {22, 38}) {
      std::vector<mkfon::Glyph> g(mkfon::kGlyphCount);
      for (int i = 0; i < mkfon::kGlyphCount; ++i) {
        g[i].width = static_cast<uint8_t>(i % 5 + 2);
        g[i].dots.assign(static_cast<size_t>(g[i].width) * h, static_cast<uint8_t>((i + 1) % 3 != 0));
      }
      const std::vector<uint8_t> bytes = mkfon::encodeFon(g, static_cast<uint16_t>(h));
      FILE* f = std::fopen((fonts_ + "/TORVGOTHIC." + std::to_string(h) + ".FON").c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    cPrintImage::setFontFolder((fonts_ + "/").c_str());
  }
  void TearDown() override {
    cPrintImage::setFontFolder(nullptr);
    CardUnitFixture::TearDown();
  }
  // The stand-in's picture of the card's face: 400 rows of 70 bytes, dot x at bit 7 - x % 8.
  std::vector<uint8_t> readFace(uint32_t uid) {
    char name[32];
    std::snprintf(name, sizeof name, "/prints/%08x.pbm", uid);
    std::vector<uint8_t> pbm;
    if (FILE* f = std::fopen((unitDir_ + name).c_str(), "rb")) {
      pbm.resize(11 + 70 * 400 + 1);
      pbm.resize(std::fread(pbm.data(), 1, pbm.size(), f));
      std::fclose(f);
    }
    if (pbm.size() != 11 + 70 * 400 || std::memcmp(pbm.data(), "P4\n556 400\n", 11) != 0) return {};
    return std::vector<uint8_t>(pbm.begin() + 11, pbm.end());
  }
  std::string fonts_;
};

TEST_F(CardFacePrint, PrintedDotsReadBackAtTheCanvasPositions) {
  startUnit();
  startCardIF();
  const uint32_t uid = makeCard(cu::kCARD_DATA, makeRecord(1));
  insertAndLoad(uid);
  card_->setUserName(const_cast<char*>("ABCDEF"));
  card_->setCharaID(1234);
  card_->setClass(9);
  card_->setAroundCounts(150);  // drawn as 99
  std::vector<uint8_t> avatar(256 * 256);
  for (size_t i = 0; i < avatar.size(); ++i) avatar[i] = static_cast<uint8_t>(i * 7);
  card_->setAvatar(avatar.data());
  card_->_image.canvas().DrawLineW(0, 390, 556);  // outside every area: never printed
  job_.reset();
  card_->reqPrint(&job_, 0);
  ASSERT_TRUE(waitDone(job_));
  ASSERT_EQ(job_.slResult, 0);
  std::vector<uint8_t> face = readFace(uid);
  ASSERT_EQ(face.size(), 70u * 400);
  std::unique_ptr<uint8_t[]> bits(card_->_image.exportImage());
  auto inArea = [](int x, int y) {
    for (int i = 0; i <= 8; ++i) {
      const sPrintArea& a = cPrintImage::_active_area[i];
      if (x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height) return true;
    }
    return false;
  };
  int inked = 0, wrong = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 556; ++x) {
      const bool printed = (face[static_cast<size_t>(70 * y + x / 8)] & (0x80 >> (x % 8))) != 0;
      const bool drawn = (bits[static_cast<size_t>(70 * y + x / 8)] & (1 << (x % 8))) != 0;
      const bool expect = drawn && inArea(x, y);
      wrong += printed != expect;
      inked += printed;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(inked, 1000);
}

TEST_F(CardFacePrint, CharaIdTexts) {
  startUnit();
  startCardIF();
  const struct {
    int id;
    std::string text;
  } cases[] = {
      {-1, "-----------"},
      {0, [] {
         char t[16];
         std::snprintf(t, sizeof t, "5%010d", shuffle7(0));
         return std::string(t);
       }()},
      {0x123456, [] {
         char t[16];
         std::snprintf(t, sizeof t, "5%010d", shuffle7(0x123456));
         return std::string(t);
       }()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text.size(), 11u);
    card_->clearBmp();
    card_->setCharaID(c.id);
    cPrintImage expected;
    expected.setLicenseID(c.text.c_str());
    EXPECT_EQ(std::memcmp(card_->_image.canvas().getPixels(), expected.canvas().getPixels(), 556 * 400), 0) << c.id;
  }
  // Stamps and the interim mark clear the face first.
  card_->setUserName(const_cast<char*>("AAAA"));
  card_->setVoidStamp();
  EXPECT_EQ(card_->_image.canvas().pixel(94, 17), 0);
  EXPECT_NE(card_->_image.canvas().pixel(44, 138), 0);
  card_->setInterimCard();
  EXPECT_EQ(card_->_image.canvas().pixel(44, 138 + 87), 0);
  EXPECT_NE(card_->_image.canvas().pixel(90, 16), 0);
}

TEST_F(CardFacePrint, TestCycleRunsUntilStopped) {
  startUnit();
  startCardIF();
  ASSERT_TRUE(service_->insertCard(makeCard(cu::kCARD_DATA, makeRecord(2))));
  job_.reset();
  card_->reqTestCard(&job_);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto cycles = [&] {
    const std::vector<uint8_t> seen = commandsSeen();
    return std::count(seen.begin(), seen.end(), uint8_t{133});
  };
  while (cycles() < 2 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_GE(cycles(), 2);
  EXPECT_TRUE(card_->_busy);
  const std::vector<uint8_t> seen = commandsSeen();
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(std::vector<uint8_t>(seen.begin(), seen.begin() + 5), (std::vector<uint8_t>{128, 21, 130, 132, 133}));
  EXPECT_EQ(card_->_image.canvas().pixel(0, 12), 255);  // the test pattern
  card_->terminate();
  EXPECT_FALSE(card_->_busy);
  ASSERT_TRUE(waitDone(job_));
}

}  // namespace
}  // namespace card_test
