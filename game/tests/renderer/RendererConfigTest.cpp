// The renderer settings without a display: one table of settings files read through
// initialize (each against the defaults table with only its own changes), the format-name
// lookup, the names, the cabinet's strtoul, the "-renderer" option of the command line, and
// the data tree's writer read back.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "game/renderer/RendererConfig.h"
#include "game/util/SettingFile.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgamedata/GameSettings.h"

namespace {

using Config = cRendererConfig;
using Record = cRendererConfig::sFrameBufferConfig;

// The defaults table, written out independently of setIntialParam.
const Record kDefaults[Config::kFRAME_BUFFER_ID_COUNT] = {
    {1360, 768, 1, 24, 8}, {512, 512, 1, 24, 0}, {512, 256, 1, 24, 0}, {128, 128, 1, 24, 0},
    {64, 64, 1, 24, 0},    {400, 300, 1, 0, 0},  {340, 192, 1, 24, 0},
};

// Compares field by field without stopping at the first difference, so one run reports every wrong
// field; the id tells which record it was.
void expectRecord(const Record& got, const Record& want, int32_t id) {
  EXPECT_EQ(got.ulWidth, want.ulWidth) << "family " << id;
  EXPECT_EQ(got.ulHeight, want.ulHeight) << "family " << id;
  EXPECT_EQ(got.ulColorFormat, want.ulColorFormat) << "family " << id;
  EXPECT_EQ(got.ulDepthBits, want.ulDepthBits) << "family " << id;
  EXPECT_EQ(got.ulStencilBits, want.ulStencilBits) << "family " << id;
}

// One settings file and what reading it should give. The expectation is a change to the defaults,
// so a case also checks that the values it does not name stay put.
struct FileCase {
  const char* name;
  const char* text;  // null: no file at all
  // What initialize should return. It is true for a file that could be read, even when none of its
  // categories applies.
  bool read;
  // The records and switches expected: the defaults with these changes.
  void (*change)(Record* records, bool* cube, bool* volatileTexture);
};

// Switches are read as numbers: 2 turns one on, while "yes" has no digits, reads as 0 and turns it
// off, even when its default is on.
const FileCase kFiles[] = {
    {"none", nullptr, false, [](Record*, bool*, bool*) {}},
    {"main size in hex and decimal, reduced kept",
     "[ FRAME_BUFFER_MAIN ]\nWidth = 0x400\nHeight = 600\n", true,
     [](Record* r, bool*, bool*) {
       // 0x400 is 1024; the 600 below is plain decimal. Format, depth and stencil are not named in
       // the file and keep their defaults.
       r[Config::FRAME_BUFFER_MAIN].ulWidth = 1024;
       r[Config::FRAME_BUFFER_MAIN].ulHeight = 600;
     }},
    {"octal stencil", "[ FRAME_BUFFER_SHADOW ]\nStencilBits = 010\n", true,
     [](Record* r, bool*, bool*) { r[Config::FRAME_BUFFER_SHADOW].ulStencilBits = 8; }},
    {"format names", "[ FRAME_BUFFER_GLARE ]\nColorFormat = FRAMEBUFFER_F16\n[ FRAME_BUFFER_REDUCED ]\n"
                     "ColorFormat = rgba4\n[ FRAME_BUFFER_ROAD_SPECULAR ]\nColorFormat = FRAMEBUFFER_F32\n",
     true,
     [](Record* r, bool*, bool*) {
       // Names are matched by case: "rgba4" is not RGBA4, which would be 2, and falls back to 1.
       r[Config::FRAME_BUFFER_GLARE].ulColorFormat = 20;
       r[Config::FRAME_BUFFER_REDUCED].ulColorFormat = 1;
       r[Config::FRAME_BUFFER_ROAD_SPECULAR].ulColorFormat = 23;
     }},
    {"cube switch 2 on, volatile yes off", "[ SHADER_CONFIG ]\nENABLE_CUBE_SPECULAR = 2\nENABLE_VOLATILE_TEXTURE = yes\n",
     true, [](Record*, bool* cube, bool* vol) {
       *cube = true;
       *vol = false;
     }},
    {"cube switch yes stays off", "[ SHADER_CONFIG ]\nENABLE_CUBE_SPECULAR = yes\n", true, [](Record*, bool*, bool*) {}},
    {"no shader category", "[ FRAME_BUFFER_CAR_SPECULAR_CUBE ]\nWidth = 256\nDepthBits = 0\n", true,
     [](Record* r, bool*, bool*) {
       // Without a shader category the switches keep their defaults, cube specular off and
       // volatile textures on.
       r[Config::FRAME_BUFFER_CAR_SPECULAR_CUBE].ulWidth = 256;
       r[Config::FRAME_BUFFER_CAR_SPECULAR_CUBE].ulDepthBits = 0;
     }},
    // The file reader names this category "FRAME_BUFFER_MAIN]": it is not applied.
    {"unspaced bracket", "[FRAME_BUFFER_MAIN]\nWidth = 640\n", true, [](Record*, bool*, bool*) {}},
    {"past 32 bits saturates, minus wraps, no digits 0",
     "[ FRAME_BUFFER_CAR_SPECULAR ]\nWidth = 4294967296\nHeight = -1\nDepthBits = x24\nStencilBits =   +7z\n", true,
     [](Record* r, bool*, bool*) {
       // 4294967296 does not fit and stops at the highest value, -1 wraps round to the same one,
       // "x24" has no leading digit and gives 0, and "+7z" gives 7 after its blanks. The format,
       // not named, stays 1.
       r[Config::FRAME_BUFFER_CAR_SPECULAR] = {0xFFFFFFFFu, 0xFFFFFFFFu, 1, 0, 7};
     }},
    {"category names are case-sensitive", "[ frame_buffer_main ]\nWidth = 1\n[ FRAME_BUFFER_MAIN ]\nwidth = 2\n", true,
     [](Record*, bool*, bool*) {}},
};

// Found by GoogleTest through its name; a failure then shows the case's name instead of the bytes
// of the struct.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class RendererConfigFiles : public ::testing::TestWithParam<FileCase> {};

// Builds the expected records and switches from the defaults plus the case's change, reads the
// file, and compares the whole configuration.
TEST_P(RendererConfigFiles, ReadAgainstTheDefaults) {
  const FileCase& c = GetParam();
  vantortest::TempDir dir("vantor-renderer-config-");
  ASSERT_TRUE(dir.made());
  // For a case without text this path is passed on as it is, naming a file that was not written.
  std::string path = dir.file("renderer.ini");
  if (c.text != nullptr) {
    const std::string text = c.text;
    path = dir.write("renderer.ini", std::vector<unsigned char>(text.begin(), text.end()));
    ASSERT_FALSE(path.empty());
  }
  Record want[Config::kFRAME_BUFFER_ID_COUNT];
  for (int32_t i = 0; i < Config::kFRAME_BUFFER_ID_COUNT; ++i) want[i] = kDefaults[i];
  bool cube = false;
  bool vol = true;
  c.change(want, &cube, &vol);

  Config config;
  // Left over from an earlier read, so the defaults must be put in again.
  config.setEnable(Config::ENABLE_CUBE_SPECULAR, true);
  config.setEnable(Config::ENABLE_VOLATILE_TEXTURE, false);
  EXPECT_EQ(config.initialize(path.c_str()), c.read);
  for (int32_t i = 0; i < Config::kFRAME_BUFFER_ID_COUNT; ++i) {
    expectRecord(config.getFrameBufferConfig(static_cast<Config::FRAME_BUFFER_ID>(i)), want[i], i);
  }
  EXPECT_EQ(config.isEnable(Config::ENABLE_CUBE_SPECULAR), cube);
  EXPECT_EQ(config.isEnable(Config::ENABLE_VOLATILE_TEXTURE), vol);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "octal stencil"
// becomes "octal_stencil". The names must still differ from one another afterwards.
INSTANTIATE_TEST_SUITE_P(RendererConfig, RendererConfigFiles, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p != '\0'; ++p) {
                             // isalnum is undefined for negative values, which a plain char may
                             // hold.
                             n += (std::isalnum(static_cast<unsigned char>(*p)) != 0) ? *p : '_';
                           }
                           return n;
                         });

// The constructor leaves zeros and switches off; the defaults come in with initialize, and they do
// so even when it returns false for a null path.
TEST(RendererConfig, ConstructorZeroesAndNullPathGivesDefaults) {
  Config config;
  for (int32_t i = 0; i < Config::kFRAME_BUFFER_ID_COUNT; ++i) {
    expectRecord(config.getFrameBufferConfig(static_cast<Config::FRAME_BUFFER_ID>(i)), Record{0, 0, 0, 0, 0}, i);
  }
  EXPECT_FALSE(config.isEnable(Config::ENABLE_VOLATILE_TEXTURE));
  EXPECT_FALSE(config.initialize(nullptr));
  for (int32_t i = 0; i < Config::kFRAME_BUFFER_ID_COUNT; ++i) {
    expectRecord(config.getFrameBufferConfig(static_cast<Config::FRAME_BUFFER_ID>(i)), kDefaults[i], i);
  }
  EXPECT_TRUE(config.isEnable(Config::ENABLE_VOLATILE_TEXTURE));
  // The two switches are 0 and 1; an id past them reads as off.
  EXPECT_FALSE(config.isEnable(static_cast<Config::BOOL_ID>(2)));
}

// Exactly 8 stencil bits select the format with stencil; 0 and 16 both give D24X8. Whether there
// is depth at all follows the depth bits alone, so 0 depth bits with 8 of stencil is none.
TEST(RendererConfig, DepthFormatFollowsStencilBits) {
  EXPECT_EQ((Record{1, 1, 1, 24, 8}).getDepthFormat(), _sScene::kTEXTUREFORMAT_D24S8);
  EXPECT_EQ((Record{1, 1, 1, 24, 0}).getDepthFormat(), _sScene::kTEXTUREFORMAT_D24X8);
  EXPECT_EQ((Record{1, 1, 1, 24, 16}).getDepthFormat(), _sScene::kTEXTUREFORMAT_D24X8);
  EXPECT_FALSE((Record{1, 1, 1, 0, 8}).hasDepth());
  EXPECT_TRUE((Record{1, 1, 1, 16, 0}).hasDepth());
}

// Several names may share one number, as D32 and FRAMEBUFFER_D32 do with 15. A name in the wrong
// case, with a trailing blank, empty or null gives the fallback 1.
TEST(RendererConfig, FormatNamesAndAliases) {
  const Config config;
  const struct {
    const char* name;
    int32_t format;
  } cases[] = {{"RGB565", 0}, {"RGBA4", 2},  {"DXT5", 10},  {"D32", 15},  {"G16R16F", 19},
               {"G32R32F", 22}, {"D24X8", 24}, {"G16R16", 26}, {"FRAMEBUFFER_UI8", 1}, {"FRAMEBUFFER_F32", 23},
               {"FRAMEBUFFER_D32", 15}, {"A32B32G32R32F", 1}, {"rgb565", 1}, {"RGBA8 ", 1}, {"", 1}, {nullptr, 1}};
  for (const auto& c : cases) EXPECT_EQ(config.getTextureFormat(c.name), c.format) << (c.name ? c.name : "(null)");
  // Every name the writer picks reads back as its own format.
  for (uint32_t f = 0; f <= 26; ++f) {
    const char* name = Config::getTextureFormatName(f);
    ASSERT_NE(name, nullptr) << f;
    EXPECT_EQ(static_cast<uint32_t>(config.getTextureFormat(name)), f) << name;
  }
  EXPECT_STREQ(Config::getTextureFormatName(23), "FRAMEBUFFER_F32");
  EXPECT_EQ(Config::getTextureFormatName(27), nullptr);
}

TEST(RendererConfig, Names) {
  const Config config;
  const char* want[] = {"FRAME_BUFFER_MAIN",          "FRAME_BUFFER_SHADOW", "FRAME_BUFFER_CAR_SPECULAR",
                        "FRAME_BUFFER_CAR_SPECULAR_CUBE", "FRAME_BUFFER_ROAD_SPECULAR", "FRAME_BUFFER_GLARE",
                        "FRAME_BUFFER_REDUCED"};
  // The table stands in the order of the ids, 0 to 6. The ids just outside on both sides, 7 and
  // -1, give null.
  for (int32_t i = 0; i < 7; ++i) EXPECT_STREQ(config.getFrameBufferName(static_cast<Config::FRAME_BUFFER_ID>(i)), want[i]);
  EXPECT_EQ(config.getFrameBufferName(static_cast<Config::FRAME_BUFFER_ID>(7)), nullptr);
  EXPECT_EQ(config.getFrameBufferName(static_cast<Config::FRAME_BUFFER_ID>(-1)), nullptr);
  EXPECT_STREQ(Config::getBoolName(Config::ENABLE_CUBE_SPECULAR), "ENABLE_CUBE_SPECULAR");
  EXPECT_STREQ(Config::getBoolName(Config::ENABLE_VOLATILE_TEXTURE), "ENABLE_VOLATILE_TEXTURE");
}

// The base follows the prefix: 0x is hex, a leading 0 octal, so "09" stops before the 9 and gives
// 0. The limit is 32 bits even where unsigned long is wider. A minus sign negates modulo 2^32,
// which makes -4294967295 into 1.
TEST(RendererConfig, NumbersReadAsTheCabinetsStrtoul) {
  const struct {
    const char* text;
    uint32_t value;
  } cases[] = {{"0x400", 0x400},           {"010", 8},        {"09", 0},          {"  42abc", 42},
               {"4294967295", 0xFFFFFFFFu}, {"4294967296", 0xFFFFFFFFu}, {"99999999999999999999999", 0xFFFFFFFFu},
               {"-1", 0xFFFFFFFFu},         {"-4294967295", 1}, {"+12", 12},        {"yes", 0},
               {"", 0},                     {"0x", 0},         {nullptr, 0}};
  for (const auto& c : cases) EXPECT_EQ(Config::toNumber(c.text), c.value) << (c.text ? c.text : "(null)");
}

// The option counts as a whole word, so "-renderers" is not it, and without a name after it the
// default stays. The word that follows is taken as the name whatever it is, even a second
// "-renderer".
TEST(RendererConfig, CommandLineOption) {
  // The two lengths lie on either side of the limit: 259 characters are accepted and 260 are
  // refused. The refusal stands even though a valid "-renderer short.ini" comes later in the line.
  const std::string longName(260, 'n');
  const std::string justFits(259, 'm');
  const struct {
    std::string line;
    const char* want;  // null: refused
  } cases[] = {
      {"", "renderer.ini"},
      {"-window 1 ", "renderer.ini"},
      {"-renderer my.ini -hat ", "my.ini"},
      {"-x -renderer  spaced.ini ", "spaced.ini"},
      {"-renderer", "renderer.ini"},
      {"-renderer ", "renderer.ini"},
      {"-renderers a.ini ", "renderer.ini"},
      {"-renderer -renderer b.ini ", "-renderer"},
      {"-renderer " + justFits + " ", nullptr},  // checked below against the long name itself
      {"-renderer " + longName + " -renderer short.ini ", nullptr},
  };
  for (const auto& c : cases) {
    char name[Config::kFileNameSize];
    const char* got = Config::selectFileName(c.line.c_str(), name);
    // Asked first because this case also carries a null in want, though its name is accepted. The
    // long name consists of another letter, so it cannot match here.
    if (c.line.find(justFits) != std::string::npos) {
      ASSERT_EQ(got, name);
      EXPECT_EQ(std::string(got), justFits);
    } else if (c.want == nullptr) {
      EXPECT_EQ(got, nullptr) << c.line.substr(0, 40);
      // A refused name leaves an empty string in the caller's buffer, not the beginning of the
      // long name.
      EXPECT_EQ(name[0], '\0');
    } else {
      // The result points into the caller's buffer, also when it is the default name, so it is
      // good for as long as that buffer is.
      ASSERT_EQ(got, name) << c.line;
      EXPECT_STREQ(got, c.want) << c.line;
    }
  }
  char name[Config::kFileNameSize];
  EXPECT_STREQ(Config::selectFileName(nullptr, name), "renderer.ini");
}

// The data tree's writer: every key at its default, spaced categories; one value changed in
// the written file is the only change read back.
TEST(RendererConfig, DataTreeWriterReadsBack) {
  vantortest::TempDir dir("vantor-renderer-config-");
  ASSERT_TRUE(dir.made());
  // Filled by the writer, changed in two places, saved, and then read by a fresh Config, so writer
  // and reader are checked against each other.
  cSettingFile file;
  mkgamedata::fillRendererSettings(file);
  // Seven records of five fields and two switches make 37 entries.
  EXPECT_EQ(file.getEntryCount(), 7 * 5 + 2);
  // One more than the default 400, so a value that did not come from the file would be noticed.
  file.setValue("FRAME_BUFFER_GLARE", "Width", "401");
  file.setValue("SHADER_CONFIG", "ENABLE_CUBE_SPECULAR", "1");
  const std::string path = dir.file("renderer.ini");
  ASSERT_TRUE(file.save(path.c_str()));
  Config config;
  ASSERT_TRUE(config.initialize(path.c_str()));
  for (int32_t i = 0; i < Config::kFRAME_BUFFER_ID_COUNT; ++i) {
    Record want = kDefaults[i];
    // The other fields of this record, and the other records, must still equal the defaults.
    if (i == Config::FRAME_BUFFER_GLARE) want.ulWidth = 401;
    expectRecord(config.getFrameBufferConfig(static_cast<Config::FRAME_BUFFER_ID>(i)), want, i);
  }
  EXPECT_TRUE(config.isEnable(Config::ENABLE_CUBE_SPECULAR));
  // Not touched after the writer filled it in, so the default, on, has to come back from the file.
  EXPECT_TRUE(config.isEnable(Config::ENABLE_VOLATILE_TEXTURE));
}

}  // namespace
