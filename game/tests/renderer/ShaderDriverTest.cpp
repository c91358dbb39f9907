// The shader driver base, its manager and the shader utility without a display: compiled file
// names from include files, the car's shared vertex programs, the define parser, the
// manager's drivers and material container, the staleness rule, compiled-file reading, the
// sampler alignment and the enumeration names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/database/zirn_parameter.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderPreset.h"
#include "game/renderer/ShaderUtility.h"
#include "game/tests/renderer/TestDrivers.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies byte for byte, so a zero inside the string is written to the file too; the compiled-file
// cases rely on that for their trailing '\0'.
Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A driver that only names: optionally with letters for three defines.
class NamingDriver : public renderer_test::PlainDriver {
public:
  explicit NamingDriver(bool letters) : PlainDriver("naming"), letters_(letters) {}
  // The letter goes in front of the define's value in the compiled name. CV_BLEND 26 gives 'b' and
  // hexadecimal 1a, so "b1a"; CV_ENABLE_FOG with value 1 gives just "F", and CV_ENABLE_ERROR with
  // value 0 gives nothing.
  char getDefinePrefix(const char* name) const override {
    if (!letters_) return iShaderDriver::getDefinePrefix(name);  // the base's: none
    if (std::strcmp(name, "CV_ENABLE_FOG") == 0) return 'F';
    if (std::strcmp(name, "CV_ENABLE_ERROR") == 0) return 'e';
    if (std::strcmp(name, "CV_BLEND") == 0) return 'b';
    // Zero means no letter, and the value then stands alone: OTHER 7 after the fog define adds
    // "7", as in "p_0_b3F7.asm_kvn".
    return 0;
  }

private:
  bool letters_;
};

// The expected name is the program, the profile in hexadecimal, then one piece per define in the
// order read, then the extension. Both underscores stay even when no define adds anything, which
// gives "p_0_.asm_kvn".
TEST(ShaderDriverNaming, CompiledFileNames) {
  vantortest::TempDir dir("shader-naming-");
  ASSERT_TRUE(dir.made());
  struct Case {
    const char* name;
    const char* include;  // null: no include file
    bool letters;
    const char* program;
    CGprofile profile;
    // An entry either names an include file, which adds nothing to the name, or is itself a define
    // line with its line ending, which adds a piece like one from the include file.
    std::vector<const char*> extra;
    const char* expected;
  };
  // The first line has 161 characters. The first read takes "#define " and 119 of the N's, a
  // define without a value, which counts as 1. The rest, 31 N's and " 5", does not start with
  // "#define ". Then B adds 2, so the name ends in "12".
  const std::string longLine = "#define " + std::string(150, 'N') + " 5\n#define B 2\n";
  // Values worth working out: CG_PROFILE_VP40 is 7001, hexadecimal 1b59, and CG_PROFILE_FP30 is
  // 6149, hexadecimal 1805. 16777217 is 2^24 + 1, so its low 24 bits leave 1. A define counts only
  // when the line begins with exactly "#define " and a space; a tab in that place or leading
  // blanks make it other text.
  const Case cases[] = {
      {"letters: F for 1, nothing for 0",
       "#define CV_ENABLE_FOG\n#define CV_ENABLE_ERROR 0\n",
       true,
       "pcar",
       static_cast<CGprofile>(0),
       {},
       "pcar_0_F.asm_kvn"},
      {"no letters: 1 and 0",
       "#define CV_ENABLE_FOG\n#define CV_ENABLE_ERROR 0\n",
       false,
       "pcar",
       static_cast<CGprofile>(0),
       {},
       "pcar_0_10.asm_kvn"},
      {"b2", "#define CV_BLEND 2\n", true, "vcar", static_cast<CGprofile>(0), {}, "vcar_0_b2.asm_kvn"},
      {"b1a", "#define CV_BLEND 26\r\n", true, "vcar", static_cast<CGprofile>(0), {}, "vcar_0_b1a.asm_kvn"},
      {"no include file", nullptr, true, "pshadowMap", static_cast<CGprofile>(0), {}, "pshadowMap_0_.asm_kvn"},
      {"VP40 in hexadecimal", "", false, "vcar", CG_PROFILE_VP40, {}, "vcar_1b59_.asm_kvn"},
      {"FP30 in hexadecimal", "", false, "pcar", CG_PROFILE_FP30, {}, "pcar_1805_.asm_kvn"},
      {"comment lines and other text add nothing",
       "// note\n#define\tTAB 3\n#undef X\n  #define Y 2\n",
       false,
       "p",
       static_cast<CGprofile>(0),
       {},
       "p_0_.asm_kvn"},
      {"the include list names files, not defines",
       "#define CV_BLEND 3\n",
       true,
       "p",
       static_cast<CGprofile>(0),
       {"carDSC1_inc.fx"},
       "p_0_b3.asm_kvn"},
      {"extra defines follow the include's",
       "#define CV_BLEND 3\n",
       true,
       "p",
       static_cast<CGprofile>(0),
       {"#define CV_ENABLE_FOG\r\n", "#define OTHER 7\r\n"},
       "p_0_b3F7.asm_kvn"},
      {"the value keeps its low 24 bits",
       "#define A 16777217\n",
       false,
       "p",
       static_cast<CGprofile>(0),
       {},
       "p_0_1.asm_kvn"},
      // Lines are read 127 characters at a time: the head of a long one is a define without a
      // value, its tail no define at all, and the next line is read as usual.
      {"a line over 127 characters", longLine.c_str(), false, "p", static_cast<CGprofile>(0), {}, "p_0_12.asm_kvn"},
  };
  // Gives each include file its own name, so no case reads the text of an earlier one.
  int n = 0;
  for (const Case& c : cases) {
    // A case without an include still passes a path, but to a file that does not exist; the null
    // path is tried after the loop.
    std::string includePath = dir.file("missing_inc.fx");
    if (c.include != nullptr) {
      includePath = dir.write("inc" + std::to_string(n++) + "_inc.fx", bytesOf(c.include));
      // An empty path would run the case without its defines and give a misleading mismatch in the
      // name, so the test stops here.
      ASSERT_FALSE(includePath.empty());
    }
    std::vector<const char*> extra = c.extra;
    // The driver finds the end of the list by a null entry. After this push the local vector is no
    // longer empty, which is why the call below asks c.extra whether to pass a list at all.
    extra.push_back(nullptr);
    NamingDriver driver(c.letters);
    EXPECT_EQ(
        driver.getCompiledFileName(c.program, includePath.c_str(), c.extra.empty() ? nullptr : extra.data(), c.profile),
        c.expected)
        << c.name;
  }
  // A name far beyond 260 characters is kept whole.
  const std::string longName(400, 'v');
  NamingDriver driver(false);
  // Null for both the include path and the extra list is accepted and simply adds no pieces.
  EXPECT_EQ(driver.getCompiledFileName(longName.c_str(), nullptr, nullptr, static_cast<CGprofile>(0)),
            longName + "_0_.asm_kvn");
}

// Forty-eight names, 24 dry and 24 wet, come down to two programs. The last dry name and its wet
// twin map to themselves, because they are the shared programs.
TEST(ShaderDriverNaming, TheCarTypesShareTwoVertexPrograms) {
  // The car's dry programs, then their wet twins, in the order the material types list them.
  const char* const dry[] = {"vcarAddVT",    "vcarAddV",      "vglassSpecular", "vglass",     "vcarSF",
                             "vlamp",        "vlampSpecular", "vconstant",      "vconstantV", "vconstantC1",
                             "vconstantC1A", "vinterior",     "vcarDC1",        "vcarDSC1G",  "vcarDF",
                             "vcarDSF",      "vcarDSGF",      "vcarDC1F",       "vcarDC1FA",  "vcarDC1GF",
                             "vcarDSC1A",    "vcarDSC1F",     "vcarDSC1GF",     "vcarDSC1GFA"};
  for (const char* name : dry) {
    EXPECT_STREQ(iShaderDriver::getSharedVertexShaderName(name), "vcarDSC1GFA") << name;
    // Each wet name is its dry name with one W added, so the lookup has to tell the two apart by
    // that last letter; choosing the dry program for a wet name would fail here.
    const std::string wet = std::string(name) + "W";
    EXPECT_STREQ(iShaderDriver::getSharedVertexShaderName(wet.c_str()), "vcarDSC1GFAW") << wet;
  }
  // Names outside the lists draw with themselves; the comparison is exact and case-sensitive.
  for (const char* name : {"vcarDSC1", "vcardsc1g", "VCARDSC1G", "vcarDSC1G ", " vcarDSC1G", "vcarDSC1GWW",
                           "vcarDSC1GFAWW", "vshadowMap", ""}) {
    // A listed name as a prefix is not enough, nor is a name with one W too many: "vcarDSC1" and
    // "vcarDSC1GWW" both come back as given.
    EXPECT_STREQ(iShaderDriver::getSharedVertexShaderName(name), name) << "[" << name << "]";
  }
  // Null is handed back as null. It is compared as a pointer, while the checks above compare text.
  EXPECT_EQ(iShaderDriver::getSharedVertexShaderName(nullptr), nullptr);
}

TEST(ShaderDriverNaming, ParseDefine) {
  struct Case {
    const char* line;
    bool ok;
    const char* name;
    uint32_t value;
  };
  // Here the line is given whole, so the value behind the 200-letter name is still found although
  // the name is cut. That differs from reading an include file, where the cut falls on the line
  // itself and the value is lost.
  const std::string longLine = "#define " + std::string(200, 'N') + " 5";
  // The name starts right after "#define " and its one space, so a second space becomes part of
  // it, as in " Y". It ends at the first byte that cannot belong to it, such as \xC3. The value is
  // the first number before the line end: "(3)" gives 3, while "abc\r 5" has none before the \r
  // and gives the default 1. 4294967297 is 2^32 + 1 and wraps to 1 in 32 bits.
  const Case cases[] = {
      {"#define CV_ENABLE_FOG", true, "CV_ENABLE_FOG", 1},
      {"#define CV_ENABLE_FOG 0", true, "CV_ENABLE_FOG", 0},
      {"#define CV_ENABLE_FOG 12", true, "CV_ENABLE_FOG", 12},
      {"#define X\t(3)\r\n", true, "X", 3},
      {"#define X\r\n", true, "X", 1},
      {"#define X abc\r 5\n", true, "X", 1},
      {"#define X 4294967297", true, "X", 1},
      {"#define ", true, "", 1},
      {"#define  Y 2", true, " Y", 2},
      {"#define X\xC3\xA9 8", true, "X", 8},
      {"#define", false, "", 0},
      {"#DEFINE X 1", false, "", 0},
      {" #define X 1", false, "", 0},
      {longLine.c_str(), true, nullptr, 5},
  };
  NamingDriver driver(false);
  for (const Case& c : cases) {
    // Has to hold the longest name kept, 127 characters, and its terminating zero.
    char name[iShaderDriver::kDefineNameSize];
    // No case expects 99, so a parser that reports success without setting the value is noticed.
    uint32_t value = 99;
    EXPECT_EQ(driver.parseDefine(c.line, name, value), c.ok) << c.line;
    // For a line that is no define only the result is checked; the name buffer has no initial
    // content, so it must not be read here.
    if (!c.ok) continue;
    EXPECT_EQ(value, c.value) << c.line;
    // A null name marks the overlong line, whose cut name is compared separately.
    if (c.name != nullptr) {
      EXPECT_STREQ(name, c.name) << c.line;
    } else {
      EXPECT_EQ(std::string(name), std::string(127, 'N')) << "cut to 127 characters";
    }
  }
}

// Sets a file's modification time to t seconds.
void touch(const std::string& path, time_t t) {
  // The first field is the access time and the second the modification time; both get t, in whole
  // seconds.
  struct utimbuf times {
    t, t
  };
  // A fatal assertion returns only from this helper. The calling test records the failure and goes
  // on.
  ASSERT_EQ(utime(path.c_str(), &times), 0) << path;
}

// A compiled file counts as current only if it is strictly newer than the source and the includes.
// An equal second already makes it stale, as file times in whole seconds cannot show which of the
// two was written first. A missing source does not make it stale, while a missing include does.
TEST(ShaderUtilityCache, Staleness) {
  vantortest::TempDir dir("shader-stale-");
  ASSERT_TRUE(dir.made());
  const std::string source = dir.write("car_v.fx", bytesOf("!!ARBvp1.0\nEND\n"));
  const std::string include = dir.write("car_inc.fx", bytesOf("#define A 1\n"));
  const std::string compiled = dir.write("vcar_0_1.asm_kvn", bytesOf(std::string("!!ARBvp1.0\nEND\n") + '\0'));
  // The include lists hold bare file names, so the folder is passed with its trailing slash.
  const std::string folder = dir.path() + "/";
  const char* includes[] = {"car_inc.fx", nullptr};
  // The first include exists and is old, so this list is stale only if the check goes on to the
  // second entry.
  const char* missingInclude[] = {"car_inc.fx", "gone_inc.fx", nullptr};
  // A fixed time keeps the cases independent of the clock and of how fast the files were written.
  const time_t t0 = 1000000000;
  struct Case {
    const char* name;
    // Added to the compiled file's time, so a positive number means newer: 5 puts the source at t0
    // + 5, five seconds after the compiled file.
    long sourceAge;   // seconds relative to the compiled file; -1000: no source
    long includeAge;  // likewise for the include
    bool missingCompiled;
    bool unreadableInclude;
    bool stale;
  };
  const Case cases[] = {
      {"compiled newer than both", -10, -10, false, false, false},
      {"missing compiled file", -10, -10, true, false, true},
      {"source newer", 5, -10, false, false, true},
      {"include newer", -10, 5, false, false, true},
      {"source in the same second", 0, -10, false, false, true},
      {"include in the same second", -10, 0, false, false, true},
      {"an include that cannot be examined", -10, -10, false, true, true},
      {"a source that cannot be examined", -1000, -10, false, false, false},
  };
  for (const Case& c : cases) {
    // The cases share the same files, so the times are set again for each one; otherwise a case
    // would see those left by the case before it.
    touch(compiled, t0);
    touch(include, t0 + c.includeAge);
    std::string sourcePath = source;
    // Here -1000 is a marker and not an age: the path is switched to a file that was never
    // written, and the existing source is left alone.
    if (c.sourceAge == -1000) {
      sourcePath = dir.file("no_source.fx");
    } else {
      touch(source, t0 + c.sourceAge);
    }
    const std::string compiledPath = c.missingCompiled ? dir.file("none.asm_kvn") : compiled;
    EXPECT_EQ(cShaderUtility::isExistNewerSource(compiledPath.c_str(), sourcePath.c_str(), folder.c_str(),
                                                 c.unreadableInclude ? missingInclude : includes),
              c.stale)
        << c.name;
  }
  // The function answers whether its first file is at least as new as its second. With the source
  // one second ahead the answer is true, with the arguments swapped it is false, and with equal
  // times it is true again.
  touch(source, t0 + 1);
  touch(compiled, t0);
  EXPECT_TRUE(cShaderUtility::isUpdatedSourceFile(source.c_str(), compiled.c_str()));
  EXPECT_FALSE(cShaderUtility::isUpdatedSourceFile(compiled.c_str(), source.c_str()));
  touch(compiled, t0 + 1);
  EXPECT_TRUE(cShaderUtility::isUpdatedSourceFile(compiled.c_str(), source.c_str())) << "same second counts";
  // A first file that cannot be examined does not count as updated.
  EXPECT_FALSE(cShaderUtility::isUpdatedSourceFile(dir.file("none").c_str(), source.c_str()));
}

// The length handed back is the size of the file, including the byte that is dropped from the
// text. The program of 15 characters and its zero therefore give length 16, and "ABCD" gives the
// text "ABC" with length 4.
TEST(ShaderUtilityCache, CompiledFilesAreReadWithoutTheirLastByte) {
  vantortest::TempDir dir("shader-read-");
  ASSERT_TRUE(dir.made());
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    std::string text;
    uint32_t length;
  };
  const Case cases[] = {
      {"program and its zero", std::string("!!ARBfp1.0\nEND\n") + '\0', true, "!!ARBfp1.0\nEND\n", 16},
      {"the last byte is dropped whatever it is", "ABCD", true, "ABC", 4},
      {"an empty file gives an empty text", "", true, "", 0},
      {"one byte", "x", true, "", 1},
  };
  for (const Case& c : cases) {
    const std::string path = dir.write("f.asm_kvn", bytesOf(c.bytes));
    // Starts as a bad pointer that is not null, so that a function leaving it untouched cannot
    // pass for one that set it.
    char* text = reinterpret_cast<char*>(1);
    uint32_t length = 99;
    EXPECT_EQ(cShaderUtility::deserializeShaderCode(path.c_str(), &text, &length), c.ok) << c.name;
    // Building a std::string from a null pointer is undefined, so the test must stop here rather
    // than go on. Even the empty file has to give a real, empty text.
    ASSERT_NE(text, nullptr) << c.name;
    EXPECT_EQ(std::string(text), c.text) << c.name;
    EXPECT_EQ(length, c.length) << c.name;
    // The text belongs to the caller and is released with free, not delete; this holds for the
    // empty text as well.
    std::free(text);
  }
  char* text = reinterpret_cast<char*>(1);
  // On failure the text pointer is set to null, so the caller has nothing to free. The length
  // pointer may be null when the size is not wanted.
  EXPECT_FALSE(cShaderUtility::deserializeShaderCode(dir.file("missing").c_str(), &text, nullptr));
  EXPECT_EQ(text, nullptr);
  // Above 4 MiB: refused, nothing allocated for it.
  const std::string big = dir.write("big.asm_kvn", Bytes(cShaderUtility::kMaxCompiledFileSize + 1, 'a'));
  EXPECT_FALSE(cShaderUtility::deserializeShaderCode(big.c_str(), &text, nullptr));
  EXPECT_EQ(text, nullptr);
  // A file of exactly the maximum size is still read; one byte more is refused.
  const std::string limit = dir.write("limit.asm_kvn", Bytes(cShaderUtility::kMaxCompiledFileSize, 'a'));
  EXPECT_TRUE(cShaderUtility::deserializeShaderCode(limit.c_str(), &text, nullptr));
  std::free(text);
  // Writing is not done here.
  EXPECT_TRUE(cShaderUtility::serializeShaderCode(dir.file("w.asm_kvn").c_str(), "x", 1));
  struct stat st {};
  // stat fails for a path that does not exist, so the success reported above came without a file
  // being made.
  EXPECT_NE(stat(dir.file("w.asm_kvn").c_str(), &st), 0);
}

// Builds a declaration in the form the aligner looks for. The cases use units of one digit, so a
// changed unit leaves the length of the text the same.
std::string samplerLine(const char* name, int unit) {
  return std::string("#var sampler2D ") + name + " :  : texunit " + std::to_string(unit) + " : -1 : 1\n";
}

// The aligner edits the buffer in place, so the text is copied first. The length passed includes
// the terminating zero, and the result is read up to that zero.
std::string align(std::string text, const cShaderUtility::SamplerTable& table) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  cShaderUtility::alignSampler(buffer.data(), static_cast<uint32_t>(buffer.size()), table);
  return std::string(buffer.data());
}

// A sampler named in the table moves to the unit the table gives it, and one outside the table
// gets a unit beyond those, 4 for the car. The texture[n] references must then follow the same
// change, or the program would sample the wrong texture.
TEST(ShaderUtilityAlign, Samplers) {
  const auto& car = cShaderUtility::getCarSamplerTable();
  const auto& course = cShaderUtility::getCourseSamplerTable();
  struct Case {
    const char* name;
    std::string text;
    const cShaderUtility::SamplerTable* table;
    std::string expected;
  };
  // The car table has s2ColorMap on 0 and sSpecular on 2, so this text must come back unchanged.
  const std::string onTable = "!!ARBfp1.0\n" + samplerLine("s2ColorMap", 0) + samplerLine("sSpecular", 2) +
                              "TEX R0, fragment.texcoord[0], texture[0], 2D;\nTEX R1, R0, texture[2], 2D;\nEND\n";
  // In the car example the units change as 0 to 2, 1 to 4 and 2 to 0. Each reference has to be
  // looked up by its original number: replacing all 0s by 2 and then all 2s by 0 would merge two
  // samplers. The cases ending in a bare marker check that no digit is expected past the end of
  // the text.
  const Case cases[] = {
      {"samplers already on their units stay", onTable, &car, onTable},
      {"the only sampler outside the table, on 5, goes to 4",
       samplerLine("sOther", 5) + "TEX R0, R0, texture[5], 2D;\n", &car,
       samplerLine("sOther", 4) + "TEX R0, R0, texture[4], 2D;\n"},
      {"the car example",
       samplerLine("sSpecular", 0) + samplerLine("sOther", 1) + samplerLine("s2ColorMap", 2) +
           "TEX a, b, texture[0], 2D;\nTEX a, b, texture[1], 2D;\nTEX a, b, texture[2], 2D;\n",
       &car,
       samplerLine("sSpecular", 2) + samplerLine("sOther", 4) + samplerLine("s2ColorMap", 0) +
           "TEX a, b, texture[2], 2D;\nTEX a, b, texture[4], 2D;\nTEX a, b, texture[0], 2D;\n"},
      {"the course table", samplerLine("s2Shadow1", 0) + samplerLine("s2StageShadowMap", 3), &course,
       samplerLine("s2Shadow1", 3) + samplerLine("s2StageShadowMap", 1)},
      {"a unit without a sampler becomes 0", "TEX a, b, texture[6], 2D;\n", &car, "TEX a, b, texture[0], 2D;\n"},
      {"other characters stay", "TEX a, b, texture[x], 2D;\n#var sampler2D s :  : texunit 9 : -1 : 1\n", &car,
       "TEX a, b, texture[x], 2D;\n#var sampler2D s :  : texunit 9 : -1 : 1\n"},
      {"markers at the end of the text", "x texunit ", &car, "x texunit "},
      {"texture[ at the end", "x texture[", &car, "x texture["},
      {"a name over 64 characters is cut, not overrun",
       samplerLine(std::string(100, 'n').c_str(), 6) + "TEX a, b, texture[6], 2D;\n", &car,
       samplerLine(std::string(100, 'n').c_str(), 4) + "TEX a, b, texture[4], 2D;\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(align(c.text, *c.table), c.expected) << c.name;

  // A text without its zero within the length is read no further than the length.
  std::string raw = samplerLine("sOther", 5);
  // Without the added zero the buffer ends right after the newline, so the length is the only
  // limit. The unit is still changed from 5 to 4.
  std::vector<char> exact(raw.begin(), raw.end());
  cShaderUtility::alignSampler(exact.data(), static_cast<uint32_t>(exact.size()), car);
  // Built from the iterators, because the buffer has no terminating zero to stop at.
  EXPECT_EQ(std::string(exact.begin(), exact.end()), samplerLine("sOther", 4));

  // Which table a pixel source gets.
  EXPECT_EQ(cShaderUtility::getSamplerTableFor("./data/V5SHADER/course_p.fx"), &course);
  EXPECT_EQ(cShaderUtility::getSamplerTableFor("./data/V5SHADER/car_p.fx"), &car);
  // Null means there is no table for this source. The aligner takes its table by reference, so a
  // caller has to test for null before using the result.
  EXPECT_EQ(cShaderUtility::getSamplerTableFor("./data/V5SHADER/effect_p.fx"), nullptr);
  EXPECT_EQ(cShaderUtility::getSamplerTableFor(nullptr), nullptr);
}

TEST(ShaderUtilityText, EnumerationNames) {
  struct Case {
    // The functions with this signature share the table; those taking other values are called one
    // by one after the loop.
    const char* (*name)(uint8_t);
    uint8_t value;
    const char* text;
  };
  // For each list a last known value is paired with the first one past it, such as blend factors
  // 12 and 13, since that is where a wrong bound in the lookup shows.
  const Case cases[] = {
      {cShaderUtility::getBlendModeString, 0, "kBLENDMODE_ADD"},
      {cShaderUtility::getBlendModeString, 4, "kBLENDMODE_OPMAX"},
      {cShaderUtility::getBlendModeString, 5, "UNKNOWN"},
      {cShaderUtility::getBlendFactorString, 0, "kBLENDFACTOR_ZERO"},
      {cShaderUtility::getBlendFactorString, 10, "kBLENDFACTOR_SRCALPHASAT"},
      {cShaderUtility::getBlendFactorString, 12, "kBLENDFACTOR_INVBLENDFACTOR"},
      {cShaderUtility::getBlendFactorString, 13, "UNKNOWN"},
      {cShaderUtility::getFillTypeString, 1, "kFILL_PUNCHTHROUGH"},
      {cShaderUtility::getFillTypeString, 3, "UNKNOWN"},
      {cShaderUtility::getTextureTypeString, 6, "kTEXTURE_TYPE_TEXTURE_LIGHTING"},
      {cShaderUtility::getTextureTypeString, 14, "kTEXTURE_TYPE_EX7"},
      {cShaderUtility::getTextureTypeString, 15, "UNKNOWN"},
      {cShaderUtility::getTextureTypeString, 255, "UNKNOWN"},
  };
  // The value is cast to int because a uint8_t would be printed as a character.
  for (const Case& c : cases) EXPECT_STREQ(c.name(c.value), c.text) << c.text << " " << int(c.value);
  EXPECT_STREQ(cShaderUtility::getCullModeString(0), "kCULLMODE_CW");
  EXPECT_STREQ(cShaderUtility::getCullModeString(2), "kCULLMODE_NONE");
  // The cull mode can be negative, so the lookup needs a lower bound as well as an upper one.
  EXPECT_STREQ(cShaderUtility::getCullModeString(-1), "UNKNOWN");
  EXPECT_STREQ(cShaderUtility::getCullModeString(3), "UNKNOWN");
  // These are OpenGL's own constants and not positions in a list, so they lie far apart: 1 is
  // GL_ONE and 0x0303 is GL_ONE_MINUS_SRC_ALPHA.
  EXPECT_STREQ(cShaderUtility::getGLBlendFactorString(0x0303), "GL_ONE_MINUS_SRC_ALPHA");
  EXPECT_STREQ(cShaderUtility::getGLBlendFactorString(0x8002), "GL_ONE_MINUS_CONSTANT_COLOR");
  EXPECT_STREQ(cShaderUtility::getGLBlendFactorString(1), "GL_ONE");
  EXPECT_STREQ(cShaderUtility::getGLBlendFactorString(0x8003), "UNKNOWN");
  EXPECT_STREQ(cShaderUtility::getCompiledExtension(), "asm_kvn");
  // The last separator is kept, whether slash or backslash, so a file name can be appended
  // directly. A bare file name gives "./" for the same reason.
  EXPECT_EQ(cShaderUtility::getDirectory("./data/V5SHADER/sun_v.fx"), "./data/V5SHADER/");
  EXPECT_EQ(cShaderUtility::getDirectory("data\\sun_v.fx"), "data\\");
  EXPECT_EQ(cShaderUtility::getDirectory("sun_v.fx"), "./");
  const char* text = "a\nb";
  // The result points just behind the newline, at offset 2 here. The last line has no newline and
  // gives null, which ends a loop over the lines.
  EXPECT_EQ(cShaderUtility::getNextLine(text), text + 2);
  EXPECT_EQ(cShaderUtility::getNextLine(text + 2), nullptr);
}

using renderer_test::RecordingDriver;
using Log = std::vector<std::string>;

class ShaderDriverManagerTest : public ::testing::Test {
protected:
  // The system is started before the first engine object is created and ended after the last one
  // is released.
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  void TearDown() override {
    // Drops the reference the fixture has held since creation, while the system is still running.
    for (_sSerial::_sState* s : states_) s->unlink();
    kormelin::System::terminateSystem();
  }
  // The fixture keeps the creation reference, so a test uses the pointer without unlinking it; it
  // stays valid until TearDown.
  _sSerial::_sState* material() {
    states_.push_back(static_cast<_sSerial::_sState*>(_sSerial::_sState::getClassObject()->_create()));
    return states_.back();
  }
  std::vector<_sSerial::_sState*> states_;
};

TEST_F(ShaderDriverManagerTest, TheContainerKeepsACopyOfEachMaterialsOptions) {
  RecordingDriver driver("car", nullptr), other("course", nullptr);
  _sSerial::_sState* a = material();
  _sSerial::_sState* b = material();
  cShaderDriverManager::cMaterialContainer container;
  // Both maps hold key 259 with different values and only wet holds 256, so going from one to the
  // other has to change one entry and add another.
  const tShaderOptions dry = {{259u, 0u}}, wet = {{259u, 1u}, {256u, 4u}};
  using Entry = cShaderDriverManager::cMaterialContainer::Entry;
  // Returns an empty list when the container has none for the driver, so a size check fails
  // cleanly instead of following a null pointer.
  auto list = [&]() -> const std::vector<Entry>& {
    static const std::vector<Entry> none;
    const std::vector<Entry>* l = container.getList(&driver);
    return l != nullptr ? *l : none;
  };

  container.add(&driver, a, &dry);
  ASSERT_EQ(list().size(), 1u);
  const tShaderOptions* copy = list()[0].second;
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &dry) << "a copy, not the caller's map";
  EXPECT_EQ(*copy, dry);
  // The same material again: its copy takes the new values in place.
  container.add(&driver, a, &wet);
  ASSERT_EQ(list().size(), 1u);
  EXPECT_EQ(list()[0].second, copy);
  EXPECT_EQ(*copy, wet);
  // Given its own stored copy: nothing changes.
  container.add(&driver, a, copy);
  // Here the source and the target are the same map: clearing or freeing the stored one before
  // copying would have lost its values.
  EXPECT_EQ(list()[0].second, copy);
  EXPECT_EQ(*copy, wet);
  // No options: the copy goes; options again: a new one.
  container.add(&driver, a, nullptr);
  // The material stays registered, with null for its options. From here on the old pointer is not
  // used again; the checks go through the list.
  EXPECT_EQ(list()[0].second, nullptr);
  container.add(&driver, a, &dry);
  ASSERT_NE(list()[0].second, nullptr);
  EXPECT_EQ(*list()[0].second, dry);
  container.add(&driver, b, nullptr);
  ASSERT_EQ(list().size(), 2u);
  EXPECT_EQ(list()[1], (Entry{b, nullptr}));

  // Update: the driver prepares the material with the stored copy.
  EXPECT_TRUE(container.update(&driver, a));
  ASSERT_EQ(driver.updates.size(), 1u);
  EXPECT_EQ(driver.updates[0].state, a);
  EXPECT_EQ(driver.updates[0].options, list()[0].second);
  EXPECT_EQ(driver.updates[0].values, dry);
  // The material is created just for this call and was not added, so the container must answer
  // false without calling the driver.
  EXPECT_FALSE(container.update(&driver, material())) << "not registered";
  EXPECT_FALSE(container.update(&other, a)) << "registered for another driver";
  EXPECT_TRUE(other.updates.empty());
  // Without a material the driver's whole list is updated in the order of registration: one
  // recorded call before, two now, three in all.
  container.update(&driver);
  ASSERT_EQ(driver.updates.size(), 3u);
  EXPECT_EQ(driver.updates[1].state, a);
  EXPECT_EQ(driver.updates[2].state, b);
  // A material registered without options reaches the driver with null, not with an empty map.
  EXPECT_EQ(driver.updates[2].options, nullptr);

  // Remove keeps the order of the others; a material not in the list is no matter.
  container.add(&driver, material(), &wet);
  container.remove(&driver, a);
  ASSERT_EQ(list().size(), 2u);
  // The list was a, b and the new one; without a, the other two move up in the same order.
  EXPECT_EQ(list()[0].first, b);
  EXPECT_EQ(*list()[1].second, wet);
  // Removing a a second time, and b for a driver that has no list, must both leave this list as it
  // is.
  container.remove(&driver, a);
  container.remove(&other, b);
  EXPECT_EQ(list().size(), 2u);
  container.destroy();
  EXPECT_EQ(container.getList(&driver), nullptr);
  container.initialize();
}

TEST_F(ShaderDriverManagerTest, DriversAreResetAndDeletedInTheirOrder) {
  Log log;
  cShaderDriverManager manager;
  // The manager takes over the drivers and deletes them itself, so they are made with new and not
  // released here.
  manager.addShaderDriver(new RecordingDriver("car", &log));
  manager.addShaderDriver(new RecordingDriver("shadowmap", &log));
  manager.addShaderDriver(nullptr);
  // Adding null is ignored, which leaves two drivers.
  ASSERT_EQ(manager.getShaderDrivers().size(), 2u);
  EXPECT_STREQ(manager.getShaderDriverByName("shadowmap")->getName(), "shadowmap");
  manager.resetStatus();
  EXPECT_EQ(log, (Log{"reset car", "reset shadowmap"}));
  // The hooks of a container do nothing by themselves.
  manager.recompileShader("car");
  // Without a material container the refresh has nothing to work on and answers false.
  EXPECT_FALSE(manager.refreshMaterial(material()));
  // A container given to the manager goes with it, its copies freed first.
  auto* container = new cShaderDriverManager::cMaterialContainer;
  const tShaderOptions wet = {{259u, 1u}};
  container->add(manager.getShaderDrivers()[0], material(), &wet);
  // From here on the manager owns the container, so the test must not delete it.
  manager.setMaterialContainer(container);
  log.clear();
  manager.destroy();
  EXPECT_EQ(log, (Log{"deleted car", "deleted shadowmap"}));
  EXPECT_EQ(manager.getMaterialContainer(), nullptr);
  EXPECT_TRUE(manager.getShaderDrivers().empty());
  // initialize empties a used manager the same way; its switches stay.
  manager.setEnableWriteColor(false);
  manager.addShaderDriver(new RecordingDriver("edge", &log));
  log.clear();
  manager.initialize();
  EXPECT_EQ(log, (Log{"deleted edge"}));
  // The value false was set before initialize, so finding it again shows that only the contents
  // were emptied.
  EXPECT_FALSE(manager.getEnableWriteColor());
}

// The presets of a manager that is not there, or knows none of their types.
class ShaderPresetTest : public ShaderDriverManagerTest {};

TEST_F(ShaderPresetTest, WithoutADriverThePresetsAreKeptUnattachedAndStillReleased) {
  cShaderDriverManager empty;
  // The cast gives both elements the same type, without which the list of a null and a pointer
  // would not compile.
  for (cShaderDriverManager* manager : {static_cast<cShaderDriverManager*>(nullptr), &empty}) {
    cShaderPreset presets;
    presets.initialize(manager);
    ASSERT_EQ(presets.getPresetNumber(), 14u);
    for (int32_t id = 0; id < cShaderPreset::kSHADER_ID_COUNT; ++id) {
      const _sSerial::_sState* state = presets.getState(id);
      ASSERT_NE(state, nullptr) << id;
      EXPECT_STREQ(state->shaderName.getText(), cShaderPreset::getShaderName(id)) << id;
      // Both pointers stay null because no driver took the material, but its shader name is still
      // set.
      EXPECT_EQ(state->driverObject, nullptr) << id;
      EXPECT_EQ(state->callBack, nullptr) << id;
    }
    // A clone is a material of its own, unattached likewise, and freed when given back.
    _sSerial::_sState* clone = presets.createClonedState(cShaderPreset::kSHADER_ID_EF_GG);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, presets.getState(cShaderPreset::kSHADER_ID_EF_GG));
    EXPECT_STREQ(clone->shaderName.getText(), "efGg");
    // Takes a second reference so the count can be read after the clone is given back: 2 becomes
    // 1. Without it the clone would already be gone at that check.
    clone->link();
    presets.destroyClonedState(clone);
    EXPECT_EQ(clone->getRefCount(), 1);
    clone->unlink();
    // destroy lets go of every preset, attached or not.
    _sSerial::_sState* kept = presets.getState(cShaderPreset::kSHADER_ID_BORER);
    // The same trick for a preset: the reference taken here outlives destroy, and a count of 1
    // shows that the presets gave up theirs.
    kept->link();
    presets.destroy();
    EXPECT_EQ(presets.getPresetNumber(), 0u);
    EXPECT_EQ(kept->getRefCount(), 1) << "only the reference taken here";
    kept->unlink();
  }
}

// The shader utility's edits of a material's parameters and textures.
class ShaderUtilityMaterialTest : public ShaderDriverManagerTest {
protected:
  // The textures are released first, because the base's TearDown ends the system they were created
  // in.
  void TearDown() override {
    for (_sSerial::_sTexture* t : textures_) t->unlink();
    ShaderDriverManagerTest::TearDown();
  }
  _sSerial::_sTexture* texture() {
    textures_.push_back(static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create()));
    return textures_.back();
  }
  // The same number goes into all four components, so a later check of one component speaks for
  // the vector.
  static _sSerial::_sParameter parameter(const char* name, float x, unsigned long id) {
    _sSerial::_sParameter p;
    p.setName(name);
    p.setValue(_sSerial::_sVariant(_sSerial::_sVector4d{x, x, x, x}));
    p.setUserID(id);
    return p;
  }
  std::vector<_sSerial::_sTexture*> textures_;
};

TEST_F(ShaderUtilityMaterialTest, ParametersAreSetInPlaceOrAppended) {
  struct Row {
    const char* name;
    float x;
    unsigned long id;
  };
  struct Case {
    const char* what;
    std::vector<Row> before;
    // The two functions differ in the ID they leave: setShaderState sets it to 0 even on an
    // existing parameter, while setUserParameter stores the ID it was given.
    bool vector;  // setShaderState (ID 0) or setUserParameter (the parameter's ID)
    Row edit;
    std::vector<Row> after;
  };
  const Case cases[] = {
      {"a material without parameters gets one", {}, true, {"tint", 2, 0}, {{"tint", 2, 0}}},
      {"an existing name keeps the length and its ID goes to 0",
       {{"a", 1, 5}, {"tint", 1, 6}, {"b", 1, 7}},
       true,
       {"tint", 3, 0},
       {{"a", 1, 5}, {"tint", 3, 0}, {"b", 1, 7}}},
      {"a new name comes last, the others kept",
       {{"a", 1, 5}, {"b", 4, 7}},
       true,
       {"c", 9, 0},
       {{"a", 1, 5}, {"b", 4, 7}, {"c", 9, 0}}},
      {"the first of two equal names is the one set",
       {{"t", 1, 1}, {"t", 2, 2}},
       true,
       {"t", 8, 0},
       {{"t", 8, 0}, {"t", 2, 2}}},
      {"a whole parameter brings its ID", {{"a", 1, 5}}, false, {"a", 6, 44}, {{"a", 6, 44}}},
      {"and is appended with it", {{"a", 1, 5}}, false, {"g", 6, 45}, {{"a", 1, 5}, {"g", 6, 45}}},
  };
  for (const Case& c : cases) {
    // A new material for each case, so parameters from an earlier case cannot be found by name.
    _sSerial::_sState* state = material();
    state->userParameter.setArraySize(static_cast<int32_t>(c.before.size()));
    for (size_t i = 0; i < c.before.size(); ++i) {
      state->userParameter[static_cast<int32_t>(i)] = parameter(c.before[i].name, c.before[i].x, c.before[i].id);
    }
    if (c.vector) {
      cShaderUtility::setShaderState(state, c.edit.name, {c.edit.x, c.edit.x, c.edit.x, c.edit.x});
    } else {
      cShaderUtility::setUserParameter(state, parameter(c.edit.name, c.edit.x, c.edit.id));
    }
    // Fatal, because the loop below indexes by the expected size.
    ASSERT_EQ(state->userParameter.getSize(), static_cast<int32_t>(c.after.size())) << c.what;
    for (size_t i = 0; i < c.after.size(); ++i) {
      const _sSerial::_sParameter& p = state->userParameter[static_cast<int32_t>(i)];
      EXPECT_STREQ(p.getName(), c.after[i].name) << c.what << " " << i;
      // The value was stored from a four-component vector, and the variant reports that as a
      // color.
      EXPECT_EQ(p.getValue().getVariantType(), _sSerial::_sVariant::kVARIANT_TYPE_COLOR) << c.what << " " << i;
      EXPECT_EQ(p.getValue().getColor().y, c.after[i].x) << c.what << " " << i;
      EXPECT_EQ(p.getUserID(), c.after[i].id) << c.what << " " << i;
    }
  }
}

TEST_F(ShaderUtilityMaterialTest, ReplaceTextureInEveryMaterialOfTheShapes) {
  _sSerial::_sTexture* old = texture();
  _sSerial::_sTexture* other = texture();
  _sSerial::_sTexture* fresh = texture();
  // Shapes 0 and 2 share a material; shape 1 has its own; shape 3 none; shape 4 one whose 130
  // slots count as no textures (its 8-bit count is negative).
  _sSerial::_sState* shared = material();
  shared->texture.setArraySize(3);
  shared->texture.set(0, old);
  shared->texture.set(1, other);
  shared->texture.set(2, old);
  _sSerial::_sState* own = material();
  own->texture.setArraySize(1);
  own->texture.set(0, old);
  _sSerial::_sState* many = material();
  many->texture.setArraySize(130);
  many->texture.set(0, old);
  // As a signed 8-bit number 130 is 130 - 256 = -126, which is reported as 0 textures. The last
  // check on this material depends on that, so it is confirmed first.
  ASSERT_EQ(many->getTextureNumber(), 0);
  auto* header = static_cast<_sSerial::_sShapeHeader*>(_sSerial::_sShapeHeader::getClassObject()->_create());
  header->createShape(5);
  ASSERT_EQ(header->getShapeNumber(), 5);
  header->getShape(0)->state = shared;
  header->getShape(1)->state = own;
  header->getShape(2)->state = shared;
  header->getShape(4)->state = many;
  // The shared material is reached twice, through shapes 0 and 2; the second time it no longer
  // holds the old texture. Shape 3 has no material and has to be passed over.
  cShaderUtility::replaceTexture(header, old, fresh);
  EXPECT_EQ(shared->getTexture(0), fresh);
  EXPECT_EQ(shared->getTexture(1), other);
  EXPECT_EQ(shared->getTexture(2), fresh);
  EXPECT_EQ(own->getTexture(0), fresh);
  EXPECT_EQ(many->getTexture(0), old) << "outside the count";
  // A null header is accepted and does nothing.
  cShaderUtility::replaceTexture(nullptr, old, fresh);
  // The materials belong to the fixture, so they are taken out of the shapes before the header is
  // released.
  for (int i = 0; i < 5; ++i) header->getShape(i)->state = nullptr;
  header->unlink();
  // TearDown releases the textures before the materials, so the slots are emptied here and no
  // material still points to a released texture.
  for (_sSerial::_sState* s : {shared, own, many}) s->texture.setArraySize(0);
}

}  // namespace
