// The event name table: titles composed from title keys, the sections read from the name files
// (names without regard to case, keyword tables only with a "Format" entry, exact number
// keys), the Shift-JIS file as the condition for the UTF-8 one, and the copy functions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/app/EventNameComposer.h"
#include "game/util/System.h"
#include "platform/tests/TempDir.h"

namespace {

// Byte 0 is the number of the format to use; the bytes after it hold the choices as nibbles, high
// nibble first. key(1, 0x21) asks for format 1 with choice 2 for the first placeholder and 1 for
// the second. Bytes left out stay 0, and choice 0 has no keyword.
sNetEventName key(uint8_t format, uint8_t b1, uint8_t b2 = 0, uint8_t b3 = 0) {
  sNetEventName n;
  n.ucData[0] = format;
  n.ucData[1] = b1;
  n.ucData[2] = b2;
  n.ucData[3] = b3;
  return n;
}

// Fills one Shift-JIS keyword table and appends a copy of it; the UTF-8 tables are a separate list
// that this helper leaves alone. Choices not named in words keep the empty text a new table starts
// with.
void addTable(cEventNameComposer& c, char letter, std::vector<std::pair<int, std::string>> words) {
  cEventNameComposer::EventKeywordTable t;
  t.cLetter = letter;
  t.strSection = std::string("Words") + letter;
  for (auto& [choice, word] : words) t.strKeyword[choice] = word;
  c.keywordTables.push_back(t);
}

struct ComposeCase {
  const char* what;
  std::string format;
  bool tableA;
  bool tableB;
  sNetEventName name;
  // The capacity handed to extractTitle, its NUL included: 8 leaves room for seven characters.
  unsigned len;
  // Compared on failure too, since a failed call may leave text: without a table for A the title
  // is still "%A Cup".
  std::string title;
  bool result;
};

class EventNameCompose : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(EventNameCompose, Title) {
  const ComposeCase& c = GetParam();
  cEventNameComposer composer;
  // The format under test is stored as number 1, so key(0, ...) reaches entry 0, which stays empty
  // here.
  composer.strFormat[1] = c.format;
  if (c.tableA) addTable(composer, 'A', {{1, "Dawn"}, {2, "Dusk"}, {3, "Spring"}});
  if (c.tableB) addTable(composer, 'B', {{1, "Sprint"}, {2, "Hillclimb"}});
  // The buffer is one byte longer than the length passed on, and starts full of '#', so a byte the
  // call never wrote can be told from one it did.
  std::vector<char> dst(c.len + 1, '#');
  EXPECT_EQ(composer.extractTitle(c.name, dst.data(), c.len), c.result);
  // The string is read up to the first NUL, so the call has to end its text even when it returns
  // false; an expected "" means dst[0] was set to NUL.
  EXPECT_EQ(std::string(dst.data()), c.title);
  EXPECT_EQ(dst[c.len], '#') << "nothing written past the capacity";
}

// Three rows need a second look. For "%X %A" the unknown X stays as text and takes no nibble, so A
// still gets choice 3 from 0x30, yet the result is false. For "Go %A!" with capacity 8, "Go "
// fills three of seven places and "Spring" would need six more, so the keyword is left out whole
// while the "!" after it still fits, and the result is true. With "%A/%B/%A" and bytes 0x12, 0x30
// the choices are 1, 2 and 3, so the same table can serve twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventNameCompose,
    ::testing::Values(
        ComposeCase{"keyword of choice 3", "%A Cup", true, false, key(1, 0x30), 64, "Spring Cup", true},
        ComposeCase{"choice 0 gives nothing", "%A Cup", true, false, key(1, 0x00), 64, "", false},
        ComposeCase{"no table of the letter", "%A Cup", false, false, key(1, 0x30), 64, "%A Cup", false},
        ComposeCase{"two placeholders take the two nibbles", "%A %B", true, true, key(1, 0x21), 64, "Dusk Sprint",
                    true},
        ComposeCase{"the third takes byte 2's high nibble", "%A/%B/%A", true, true, key(1, 0x12, 0x30), 64,
                    "Dawn/Hillclimb/Spring", true},
        ComposeCase{"unmatched letter uses no choice", "%X %A", true, false, key(1, 0x30), 64, "%X Spring", false},
        ComposeCase{"format number 0", "%A Cup", true, false, key(0, 0x30), 64, "", false},
        ComposeCase{"empty format", "", true, false, key(1, 0x30), 64, "", false},
        ComposeCase{"trailing percent is text", "Cup %", true, false, key(1, 0x30), 64, "Cup %", true},
        ComposeCase{"cut to len - 1", "Grand Touring Cup", false, false, key(1, 0), 8, "Grand T", true},
        ComposeCase{"a keyword past the bound is dropped whole", "Go %A!", true, false, key(1, 0x30), 8, "Go !",
                    true},
        ComposeCase{"capacity 1 leaves nothing", "Cup", false, false, key(1, 0), 1, "", false}),
    [](const ::testing::TestParamInfo<ComposeCase>& info) {
      // GoogleTest takes only letters, digits and underscores in a parameter's name, and the names
      // must differ. "cut to len - 1" becomes "cuttolen1", so two descriptions that differ only in
      // spaces or punctuation would clash.
      std::string name;
      for (const char* p = info.param.what; *p != '\0'; ++p) {
        // The cast matters because isalnum is undefined for a negative char other than EOF.
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

// Format 7 and choice 2 exist in the UTF-8 tables alone, so the same key succeeds there and fails
// in the Shift-JIS ones. The keyword is found by its letter K and put before the rest of the
// format.
TEST(EventNameTable, ComposesFromTheUTF8TablesAlike) {
  cEventNameComposer composer;
  composer.strFormatUTF8[7] = "%K杯";
  cEventNameComposer::EventKeywordTableUTF8 t;
  t.cLetter = 'K';
  t.strKeyword[2] = "春";
  composer.keywordTablesUTF8.push_back(t);
  char dst[32];
  EXPECT_TRUE(composer.extractTitleUTF8(key(7, 0x20), dst, sizeof dst));
  EXPECT_STREQ(dst, "春杯");
  // dst still holds the title from the call above, so the empty string afterwards shows that a
  // failed composition clears the buffer.
  EXPECT_FALSE(composer.extractTitle(key(7, 0x20), dst, sizeof dst)) << "the Shift-JIS tables are empty";
  EXPECT_STREQ(dst, "");
}

TEST(EventNameTable, CopiesEntriesWithinTheDestination) {
  cEventNameComposer composer;
  composer.strSubTitle[3] = "Race the ridge";
  composer.strNote[4] = "Any car";
  composer.strSubTitleUTF8[3] = "峠";
  composer.strNoteUTF8[4] = "全車";
  // Eight bytes hold seven and the NUL: "Race the ridge" is cut to "Race th" and still counts as a
  // success, while "Any car" fits exactly.
  char dst[8];
  // A marker for the refused copies: unlike extractTitle, they must leave the destination as it
  // was.
  std::strcpy(dst, "keep");
  EXPECT_FALSE(composer.copySubTitle(5, dst, sizeof dst)) << "an empty entry";
  EXPECT_STREQ(dst, "keep");
  // 256 and -1 lie just outside the entries 0 to 255 and have to be refused before the array is
  // indexed.
  EXPECT_FALSE(composer.copySubTitle(256, dst, sizeof dst));
  EXPECT_FALSE(composer.copySubTitle(-1, dst, sizeof dst));
  EXPECT_STREQ(dst, "keep");
  EXPECT_TRUE(composer.copySubTitle(3, dst, sizeof dst));
  EXPECT_STREQ(dst, "Race th");
  EXPECT_TRUE(composer.copyRegulatonNote(4, dst, sizeof dst));
  EXPECT_STREQ(dst, "Any car");
  // Entry 3 is filled among the subtitles but not among the notes, so a copy that read the wrong
  // array would succeed here.
  EXPECT_FALSE(composer.copyRegulatonNote(3, dst, sizeof dst));
  // Sizes count bytes, not characters: this text takes three in UTF-8 and the note below six, so
  // both fit uncut.
  EXPECT_TRUE(composer.copySubTitleUTF8(3, dst, sizeof dst));
  EXPECT_STREQ(dst, "峠");
  EXPECT_TRUE(composer.copyRegulatonNoteUTF8(4, dst, sizeof dst));
  EXPECT_STREQ(dst, "全車");
}

// GoogleTest builds a new fixture object for each test, so each one works with a dir_ of its own.
class EventNameFiles : public ::testing::Test {
protected:
  // The text goes to the file byte for byte, which keeps UTF-8 names intact. The result serves as
  // the path for createTable, and an empty one is taken as a failed write.
  std::string write(const std::string& name, const std::string& text) {
    return dir_.write(name, std::vector<unsigned char>(text.begin(), text.end()));
  }
  vantortest::TempDir dir_{"event-names-"};
};

TEST_F(EventNameFiles, SectionsOfTheFile) {
  const std::string sjis = write("names.ini",
                                 "[ EventNameFormat ]\n"
                                 "001 = %S %C Cup\n"
                                 "002 = \n"
                                 "1 = not a three-digit key\n"
                                 "[ eventsubtitle ]\n"
                                 "001 = Race the ridge\n"
                                 "[ REGULATIONNOTE ]\n"
                                 "255 = Last entry\n"
                                 "[ Season ]\n"
                                 "Format = Spring letters\n"
                                 "01 = Spring\n"
                                 "15 = Winter\n"
                                 "16 = out of range\n"
                                 "[ Course ]\n"
                                 "Format = C\n"
                                 "02 = Harrow\n"
                                 "[ Loose ]\n"
                                 "01 = no format, no table\n");
  ASSERT_FALSE(sjis.empty());
  cEventNameComposer composer;
  // The second file does not exist. The Shift-JIS tables must be filled all the same and the UTF-8
  // ones stay empty.
  composer.createTable(sjis.c_str(), dir_.file("missing.ini").c_str());
  // The later key "1" would be the same number, but it lacks the three digits and so must not
  // replace this entry.
  EXPECT_EQ(composer.strFormat[1], "%S %C Cup");
  EXPECT_EQ(composer.strFormat[2], "");
  EXPECT_EQ(composer.strSubTitle[1], "Race the ridge") << "section names without regard to case";
  EXPECT_EQ(composer.strNote[255], "Last entry");
  // An assertion that stops the test, because the lines below index into the vector.
  ASSERT_EQ(composer.keywordTables.size(), 2u) << "a section without Format adds no table";
  // Sections are visited in the settings file's order: sorted by name.
  EXPECT_EQ(composer.keywordTables[0].strSection, "Course");
  // The letter is the first character of the Format value "Spring letters"; the rest of that value
  // is ignored.
  EXPECT_EQ(composer.keywordTables[1].cLetter, 'S');
  // A choice is one nibble, so 15 is the highest keyword a name can ask for and the file's entry
  // 16 has no place to go.
  EXPECT_EQ(composer.keywordTables[1].strKeyword[15], "Winter");
  EXPECT_EQ(composer.keywordTables[1].strKeyword[0], "");
  char title[64];
  // 0xF2 splits into 15 for %S and 2 for %C. Tables are found by letter, not position: Course
  // comes first in the vector although its placeholder is second.
  EXPECT_TRUE(composer.extractTitle(key(1, 0xF2), title, sizeof title));
  EXPECT_STREQ(title, "Winter Harrow Cup");
  EXPECT_TRUE(composer.keywordTablesUTF8.empty());
}

// Of several entries with one key only the first is looked at, even when its value is empty;
// keys 000 and 00 fill nothing.
TEST_F(EventNameFiles, OnlyTheFirstEntryOfAKeyCounts) {
  const std::string sjis = write("dup.ini",
                                 "[ EventNameFormat ]\n"
                                 "000 = Zero\n"
                                 "001 = First\n"
                                 "001 = Second\n"
                                 "002 =\n"
                                 "002 = Later\n"
                                 "[ Season ]\n"
                                 "Format = S\n"
                                 "Format = T\n"
                                 "00 = None\n"
                                 "03 = Autumn\n"
                                 "03 = Fall\n");
  cEventNameComposer composer;
  // A null name for the UTF-8 file is allowed and the Shift-JIS file is read as usual.
  composer.createTable(sjis.c_str(), nullptr);
  EXPECT_EQ(composer.strFormat[0], "") << "number 0 is no title";
  EXPECT_EQ(composer.strFormat[1], "First");
  EXPECT_EQ(composer.strFormat[2], "") << "an empty first entry keeps the entry empty";
  ASSERT_EQ(composer.keywordTables.size(), 1u);
  EXPECT_EQ(composer.keywordTables[0].cLetter, 'S');
  EXPECT_EQ(composer.keywordTables[0].strKeyword[3], "Autumn");
  EXPECT_EQ(composer.keywordTables[0].strKeyword[0], "") << "choice 0 chooses nothing";
}

TEST_F(EventNameFiles, UTF8TablesNeedTheShiftJISFile) {
  const std::string utf8 = write("utf8.ini", "[ EventNameFormat ]\n001 = 春杯\n");
  cEventNameComposer composer;
  // The UTF-8 file does exist here, so its entry staying empty comes from the missing first file
  // alone.
  composer.createTable(dir_.file("missing.ini").c_str(), utf8.c_str());
  EXPECT_EQ(composer.strFormatUTF8[1], "") << "without the Shift-JIS file nothing is read";
  const std::string sjis = write("sjis.ini", "[ EventNameFormat ]\n001 = Cup\n");
  // The same composer is filled by a second call, so the earlier attempt must not keep it from
  // reading.
  composer.createTable(sjis.c_str(), utf8.c_str());
  EXPECT_EQ(composer.strFormat[1], "Cup");
  EXPECT_EQ(composer.strFormatUTF8[1], "春杯");
}

TEST_F(EventNameFiles, TheEditionPicksTheUTF8File) {
  EXPECT_STREQ(cEventNameComposer::utf8FileName(false), "./data/GAME/utf8_jp_EVENT_NAME_TABLE.ini");
  EXPECT_STREQ(cEventNameComposer::utf8FileName(true), "./data/GAME/utf8_cn_EVENT_NAME_TABLE.ini");
  // The paths are relative to the working directory, so the tree is built under dir_ and the test
  // moves there before createTable looks for it. The three texts differ, which tells which file
  // was read.
  write("data/GAME/EVENT_NAME_TABLE.ini", "[ EventNameFormat ]\n001 = Cup\n");
  write("data/GAME/utf8_jp_EVENT_NAME_TABLE.ini", "[ EventNameFormat ]\n001 = 杯\n");
  write("data/GAME/utf8_cn_EVENT_NAME_TABLE.ini", "[ EventNameFormat ]\n001 = 赛\n");
  char here[4096];
  // The working directory belongs to the whole process, so the old one is kept to go back to;
  // later tests would otherwise run inside this test's folder.
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  // createTable without arguments takes the edition from the global system object, so one has to
  // be in place first.
  auto system = std::make_unique<cSystem>();
  cSystem::_pInstance = system.get();
  cEventNameComposer composer;
  composer.createTable();
  // Copied out because the next createTable overwrites entry 1. The comparisons wait until the
  // directory and the global pointer are restored.
  const std::string japanese = composer.strFormatUTF8[1];
  system->Config.bChinese = true;
  composer.createTable();
  const std::string chinese = composer.strFormatUTF8[1];
  // Cleared before the object is deleted, so the global never points at a dead system.
  cSystem::_pInstance = nullptr;
  system.reset();
  ASSERT_EQ(chdir(here), 0);
  EXPECT_EQ(japanese, "杯");
  EXPECT_EQ(chinese, "赛");
  EXPECT_EQ(composer.strFormat[1], "Cup");
}

}  // namespace
