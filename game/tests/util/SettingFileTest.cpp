// The settings file: both readers over the format's edge cases, the writer's exact bytes, the
// order invariant, the category walk and the bounds of the block reader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/util/SettingFile.h"
#include "platform/tests/TempDir.h"

namespace {

enum class Reader { kFile, kMemory };

class SettingFileTest : public ::testing::Test {
protected:
  // Loads text with the chosen reader.
  void read(cSettingFile& settings, const std::string& text, Reader reader) {
    if (reader == Reader::kMemory) {
      ASSERT_TRUE(settings.loadFromMemory(text.data(), text.size()));
      return;
    }
    const std::string path = dir_.write("in.ini", std::vector<unsigned char>(text.begin(), text.end()));
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(settings.load(path.c_str()));
  }

  std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  const vantortest::TempDir dir_{"game-settings-"};
};

// One line (or a few) read by one reader: the entry it gives, or none (value null).
struct LineCase {
  const char* name;
  std::string text;
  Reader reader;
  const char* category;
  const char* key;
  const char* value;
  int32_t entries;
};

const std::string k300(300, 'K');
const std::string k255(255, 'K');
const std::string w300(300, 'W');
const std::string v300(300, 'v');
const std::string v255(255, 'v');

const LineCase kLineCases[] = {
    {"before any category", "Width = 800\n", Reader::kFile, "Default", "Width", "800", 1},
    {"before any category", "Width = 800\n", Reader::kMemory, "Default", "Width", "800", 1},
    {"bracket on the name", "[Graphics]\nWidth = 1\n", Reader::kFile, "Graphics]", "Width", "1", 1},
    {"bracket on the name", "[Graphics]\nWidth = 1\n", Reader::kMemory, "Graphics", "Width", "1", 1},
    {"blanks around the name", "[ Network ]\nPort = 80\n", Reader::kFile, "Network", "Port", "80", 1},
    {"blanks around the name", "[ Network ]\nPort = 80\n", Reader::kMemory, "Network", "Port", "80", 1},
    {"name of two words", "[ Two Words ]\nA = 1\n", Reader::kFile, "Two", "A", "1", 1},
    {"name of two words", "[ Two Words ]\nA = 1\n", Reader::kMemory, "Two Words", "A", "1", 1},
    {"trailing blanks", "Title = Hello World  \n", Reader::kFile, "Default", "Title", "Hello World  ", 1},
    {"trailing blanks", "Title = Hello World  \n", Reader::kMemory, "Default", "Title", "Hello", 1},
    {"no blank before =", "Width=800\n", Reader::kFile, "Default", "Width=800", nullptr, 0},
    {"no blank before =", "Width=800\n", Reader::kMemory, "Default", "Width=800", nullptr, 0},
    {"no blank after =", "Width =800\n", Reader::kFile, "Default", "Width", "800", 1},
    {"no blank after =", "Width =800\n", Reader::kMemory, "Default", "Width", "800", 1},
    {"= on the key", "Width= 800\n", Reader::kFile, "Default", "Width=", nullptr, 0},
    {"= on the key", "Width= 800\n", Reader::kMemory, "Default", "Width=", nullptr, 0},
    {"empty value", "Key =\nNext = 1\n", Reader::kFile, "Default", "Key", "", 2},
    {"empty value", "Key =\nNext = 1\n", Reader::kMemory, "Default", "Key", nullptr, 1},
    {"blank value", "Key = \n", Reader::kFile, "Default", "Key", "", 1},
    {"blank value", "Key = \n", Reader::kMemory, "Default", "Key", nullptr, 0},
    {"value of several =", "A = 1 = 2\n", Reader::kFile, "Default", "A", "1 = 2", 1},
    {"value of several =", "A = 1 = 2\n", Reader::kMemory, "Default", "A", "1", 1},
    {"comment marks in a value", "Value = a;;b\n", Reader::kFile, "Default", "Value", "a;;b", 1},
    {"comment marks in a value", "Value = a;;b\n", Reader::kMemory, "Default", "Value", "a;;b", 1},
    {"comment", ";; Width = 800\n", Reader::kFile, "Default", "Width", nullptr, 0},
    {"comment", ";; Width = 800\n", Reader::kMemory, "Default", "Width", nullptr, 0},
    {"indented comment", "  ;; = x\n", Reader::kFile, "Default", ";;", nullptr, 0},
    {"indented comment", "  ;; = x\n", Reader::kMemory, "Default", ";;", "x", 1},
    {"CR LF", "Width = 800\r\n", Reader::kFile, "Default", "Width", "800", 1},
    {"CR LF", "Width = 800\r\n", Reader::kMemory, "Default", "Width", "800", 1},
    {"tabs", "\tKey\t=\tv\n", Reader::kFile, "Default", "Key", "v", 1},
    {"tabs", "\tKey\t=\tv\n", Reader::kMemory, "Default", "Key", "v", 1},
    {"tab before a key with =", "\tAB= 5\n", Reader::kFile, "Default", "AB=", nullptr, 0},
    {"tab before a key with =", "\tAB= 5\n", Reader::kMemory, "Default", "AB=", nullptr, 0},
    {"empty brackets", "[]\nA = 1\n", Reader::kFile, "]", "A", "1", 1},
    {"empty brackets", "[]\nA = 1\n", Reader::kMemory, "Default", "A", "1", 1},
    {"bracket alone", "[ Old ]\n[ \nA = 1\n", Reader::kFile, "Old", "A", "1", 1},
    {"bracket alone", "[ Old ]\n[ \nA = 1\n", Reader::kMemory, "Default", "A", "1", 1},
    {"one character", "x\n", Reader::kFile, "Default", "x", nullptr, 0},
    {"one character", "x\n", Reader::kMemory, "Default", "x", nullptr, 0},
    {"key of an = only", "=5\n", Reader::kFile, "Default", "=5", nullptr, 0},
    {"key of an = only", "=5\n", Reader::kMemory, "Default", "=5", nullptr, 0},
    {"long key cut", k300 + " = v\n", Reader::kFile, "Default", k255.c_str(), "v", 1},
    {"long key cut", k300 + " = v\n", Reader::kMemory, "Default", k255.c_str(), "v", 1},
    {"long key with =", w300 + "=800\n", Reader::kFile, "Default", w300.substr(0, 255).c_str(), nullptr, 0},
    {"long key with =", w300 + "=800\n", Reader::kMemory, "Default", w300.substr(0, 255).c_str(), nullptr, 0},
    {"long value cut", "V = " + v300 + "\n", Reader::kFile, "Default", "V", v255.c_str(), 1},
    {"long value cut", "V = " + v300 + "\n", Reader::kMemory, "Default", "V", v255.c_str(), 1},
    {"empty and blank lines", "\n\r\n   \n", Reader::kFile, "Default", "", nullptr, 0},
    {"empty and blank lines", "\n\r\n   \n", Reader::kMemory, "Default", "", nullptr, 0},
    {"no final line end", "Last = 1", Reader::kFile, "Default", "Last", "1", 1},
    {"no final line end", "Last = 1", Reader::kMemory, "Default", "Last", "1", 1},
};

TEST_F(SettingFileTest, LinesGiveTheirEntryOrNone) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(std::string(c.name) + (c.reader == Reader::kFile ? " (load)" : " (loadFromMemory)"));
    cSettingFile settings;
    read(settings, c.text, c.reader);
    EXPECT_EQ(settings.getEntryCount(), c.entries);
    const char* value = settings.getValue(c.category, c.key);
    if (c.value == nullptr) {
      EXPECT_EQ(value, nullptr) << value;
    } else {
      ASSERT_NE(value, nullptr);
      EXPECT_STREQ(value, c.value);
    }
  }
}

TEST_F(SettingFileTest, OnlyCommentsAndBlankLinesGiveNothing) {
  for (Reader reader : {Reader::kFile, Reader::kMemory}) {
    cSettingFile settings;
    read(settings, ";; one\n\n;; two\n   \n", reader);
    EXPECT_EQ(settings.getEntryCount(), 0);
    EXPECT_EQ(settings.nCategoryCount, 0);
    EXPECT_EQ(settings.openFirstCategory(), nullptr);
  }
}

TEST_F(SettingFileTest, ALineOf600CharactersIsReadAsTwo) {
  // The first 510 characters are one line, the other 90 another.
  const std::string first = "Key = " + std::string(504, 'v');
  const std::string rest = "Rest = 9" + std::string(82, 'z');
  ASSERT_EQ(first.size() + rest.size(), 600u);
  cSettingFile settings;
  read(settings, first + rest + "\nAfter = 1\n", Reader::kFile);
  EXPECT_EQ(settings.getEntryCount(), 3);
  ASSERT_NE(settings.getValue("Default", "Key"), nullptr);
  EXPECT_EQ(std::string(settings.getValue("Default", "Key")), std::string(255, 'v'));
  ASSERT_NE(settings.getValue("Default", "Rest"), nullptr);
  EXPECT_EQ(std::string(settings.getValue("Default", "Rest")), "9" + std::string(82, 'z'));
  EXPECT_STREQ(settings.getValue("Default", "After"), "1");
}

// A file of a few megabytes whose lines fall on every kind of place against the reader's
// blocks: short entries, lines cut into pieces of 510 characters whose second or third piece
// is an entry of its own, lines of exactly 510 characters before their line feed, long
// comments. Each line's pieces are known, so the entries are too.
TEST_F(SettingFileTest, LongFilesArePiecedAsLinesOf510Characters) {
  std::mt19937 random(11);
  std::string text;
  std::vector<std::pair<std::string, std::string>> expected;
  const std::string cut(255, 'v');
  for (int i = 0; i < 4000; ++i) {
    const std::string n = std::to_string(i);
    const std::string head = "K" + n + " = ";
    const std::string toPiece(510 - head.size(), 'v');  // the first piece ends here
    switch (random() % 5) {
      case 0:
        text += head + n + "\n";
        expected.emplace_back("K" + n, n);
        break;
      case 1:  // the second piece is an entry
        text += head + toPiece + "R" + n + " = " + n + "\n";
        expected.emplace_back("K" + n, cut);
        expected.emplace_back("R" + n, n);
        break;
      case 2:  // 510 characters, then the line feed alone, which is an empty line
        text += head + toPiece + "\n";
        expected.emplace_back("K" + n, cut);
        break;
      case 3:  // a middle piece without "=", then an entry
        text += head + toPiece + std::string(510, 'w') + "R" + n + " = " + n + "\r\n";
        expected.emplace_back("K" + n, cut);
        expected.emplace_back("R" + n, n);
        break;
      default:  // a comment whose second piece has no "="
        text += ";; " + std::string(400 + random() % 400, 'c') + "\n";
        break;
    }
  }
  // The last line has exactly 510 characters and no line feed.
  text += "Last = " + std::string(503, 'z');
  expected.emplace_back("Last", std::string(255, 'z'));
  ASSERT_GT(text.size(), 4u * 65536);

  cSettingFile settings;
  read(settings, text, Reader::kFile);
  EXPECT_EQ(settings.getEntryCount(), static_cast<int32_t>(expected.size()));
  for (const auto& [key, value] : expected) {
    const char* got = settings.getValue("Default", key.c_str());
    ASSERT_NE(got, nullptr) << key;
    EXPECT_EQ(std::string(got), value) << key;
  }
}

TEST_F(SettingFileTest, ANulEndsItsPieceAsItEndsAText) {
  // What stands behind the NUL up to the line feed is not read; the next line is.
  const std::string text("A = 1\0B = 2\nC = 3\n", 18);
  cSettingFile settings;
  read(settings, text, Reader::kFile);
  EXPECT_EQ(settings.getEntryCount(), 2);
  EXPECT_STREQ(settings.getValue("Default", "A"), "1");
  EXPECT_EQ(settings.getValue("Default", "B"), nullptr);
  EXPECT_STREQ(settings.getValue("Default", "C"), "3");
}

// Categories in repeated runs out of order, keys that byte order sorts against their numbers,
// keys that share their first eight characters or are cut to 255: both readers keep every
// entry and give the order of a plain sort of the texts.
TEST_F(SettingFileTest, LoadedEntriesFollowTheByteOrderOfCategoryAndKey) {
  const std::string k300a = std::string(300, 'p') + "a";
  const std::vector<std::string> keys = {"k10", "k9",         "K1",         "k1",       "prefix__", "prefix__b",
                                         "prefix__a", "prefix_", "prefix__ab", "prefix_a", "\x7F" "x", "\xE0" "y",
                                         k300a};
  std::string text;
  std::vector<std::pair<std::string, std::string>> want;
  int value = 0;
  for (const char* category : {"b", "B", "a", "b", "Zeta", "a", "alpha", "B"}) {
    text += std::string("[ ") + category + " ]\n";
    for (size_t i = 0; i < keys.size(); i += 2) {
      // Each visit of a category holds half of the keys, every other visit the other half.
      const size_t k = (value / 7 % 2 == 0) ? i : i + 1;
      if (k >= keys.size()) continue;
      text += keys[k] + " = " + std::to_string(value) + "\n";
      want.emplace_back(category, keys[k].substr(0, 255));
      ++value;
    }
  }
  std::sort(want.begin(), want.end());  // std::string compares as unsigned bytes
  for (Reader reader : {Reader::kFile, Reader::kMemory}) {
    SCOPED_TRACE(reader == Reader::kFile ? "load" : "loadFromMemory");
    cSettingFile settings;
    read(settings, text, reader);
    ASSERT_EQ(settings.getEntryCount(), static_cast<int32_t>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
      const settingKeyData& e = settings.begin()[i];
      EXPECT_EQ(e.category, want[i].first) << i;
      // Entries of equal category and key may come in either order; their texts are equal.
      EXPECT_EQ(e.key, want[i].second) << i;
    }
    EXPECT_EQ(settings.nCategoryCount, 5);
  }
}

TEST_F(SettingFileTest, SaveWritesHeaderHeadingsEntriesAndFooter) {
  cSettingFile settings;
  EXPECT_FALSE(settings.setValue("Sound", "Volume", "80"));
  EXPECT_FALSE(settings.setValue("Network", "Port", "5000"));
  EXPECT_FALSE(settings.setValue("Network", "Address", "192.168.0.1"));
  const std::string path = dir_.file("out.ini");
  ASSERT_TRUE(settings.save(path.c_str()));
  const std::string expected =
      ";;------------------------------------------\n"
      ";; This file was generated by cSettingFile.\n"
      ";;------------------------------------------\n"
      "\n[ Network ]\n"
      "Address = 192.168.0.1\n"
      "Port = 5000\n"
      "\n[ Sound ]\n"
      "Volume = 80\n"
      "\n\n;;--------------\n;;[End of File]\n;;--------------\n";
  EXPECT_EQ(slurp(path), expected);
}

TEST_F(SettingFileTest, EntriesSetInAnyOrderSaveSortedAndLoadBackEqual) {
  std::vector<std::pair<std::string, std::string>> names;
  for (const char* category : {"b", "B", "a", "Zeta", "alpha"}) {
    for (const char* key : {"k2", "K1", "k10", "k1", "_x"}) names.emplace_back(category, key);
  }
  std::mt19937 random(7);
  std::shuffle(names.begin(), names.end(), random);
  cSettingFile settings;
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_FALSE(settings.setValue(names[i].first.c_str(), names[i].second.c_str(), std::to_string(i).c_str()));
    // Found at once, before any save.
    EXPECT_STREQ(settings.getValue(names[i].first.c_str(), names[i].second.c_str()), std::to_string(i).c_str());
  }
  const std::string path = dir_.file("sorted.ini");
  ASSERT_TRUE(settings.save(path.c_str()));

  // Byte order: capitals before small letters, categories each headed once.
  const std::string text = slurp(path);
  std::vector<std::string> headings;
  for (size_t at = text.find("\n[ "); at != std::string::npos; at = text.find("\n[ ", at + 1)) {
    headings.push_back(text.substr(at + 3, text.find(" ]", at) - at - 3));
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"B", "Zeta", "a", "alpha", "b"}));

  cSettingFile again;
  ASSERT_TRUE(again.load(path.c_str()));
  ASSERT_EQ(again.getEntryCount(), settings.getEntryCount());
  EXPECT_EQ(again.nCategoryCount, 5);
  for (size_t i = 0; i < static_cast<size_t>(settings.getEntryCount()); ++i) {
    const settingKeyData& a = settings.begin()[i];
    const settingKeyData& b = again.begin()[i];
    EXPECT_STREQ(a.category, b.category);
    EXPECT_STREQ(a.key, b.key);
    EXPECT_STREQ(a.value, b.value);
    if (i > 0) {
      EXPECT_FALSE(cSettingFile::sortArray(b, again.begin()[i - 1]));
    }
  }
}

TEST_F(SettingFileTest, WalkingVisitsEachCategoryOnceWithCountsAddingUp) {
  cSettingFile settings;
  const std::string text =
      "[ C ]\nz = 1\na = 2\n[ A ]\nx = 3\n[ B ]\ny = 4\n[ A ]\nw = 5\nv = 6\n[ C ]\nb = 7\n";
  read(settings, text, Reader::kMemory);
  EXPECT_EQ(settings.nCategoryCount, 3);
  std::vector<std::string> seen;
  int32_t total = 0;
  for (SETTING_ENTRY* entry = settings.openFirstCategory(); entry != nullptr;
       entry = settings.openNextCategory(entry)) {
    seen.push_back(entry->first->category);
    EXPECT_EQ(entry->cursor, entry->first);
    EXPECT_EQ(entry->end - entry->first, entry->count);
    for (settingKeyData* p = entry->first; p != entry->end; ++p) EXPECT_STREQ(p->category, entry->first->category);
    total += entry->count;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(total, settings.getEntryCount());

  std::unique_ptr<SETTING_ENTRY> list(settings.openList("C"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 3);
  EXPECT_STREQ(list->first->key, "a");
  EXPECT_EQ(list->end, settings.end());
  EXPECT_EQ(settings.openList("D"), nullptr);
  EXPECT_TRUE(settings.searchCategory("B"));
  EXPECT_FALSE(settings.searchCategory("b"));

  settingKeyData* end = nullptr;
  int32_t count = -1;
  EXPECT_TRUE(settings.findLastCategoryIterator(settings.begin() + 1, &end, &count));
  EXPECT_EQ(count, 2);  // the second of A's three entries and the one after it
  EXPECT_EQ(end, settings.begin() + 3);
  EXPECT_FALSE(settings.findLastCategoryIterator(settings.end(), &end, &count));
  EXPECT_EQ(count, 0);
}

TEST_F(SettingFileTest, SetValueReplacesOrAdds) {
  cSettingFile settings;
  read(settings, "[ Net ]\nPort = 80\nHost = a\n", Reader::kMemory);
  EXPECT_TRUE(settings.setValue("Net", "Port", "81"));
  EXPECT_STREQ(settings.getValue("Net", "Port"), "81");
  EXPECT_STREQ(settings.getValue("Net", "Host"), "a");
  EXPECT_EQ(settings.getEntryCount(), 2);

  EXPECT_FALSE(settings.setValue(nullptr, nullptr, nullptr));
  EXPECT_STREQ(settings.getValue(cSettingFile::szDefaultCategory, cSettingFile::szDefaultKey), "");
  EXPECT_STREQ(cSettingFile::szDefaultCategory, "Default");
  EXPECT_STREQ(cSettingFile::szDefaultKey, "Unknown");
  // The category count waits for countCategories.
  EXPECT_EQ(settings.nCategoryCount, 1);
  settings.countCategories();
  EXPECT_EQ(settings.nCategoryCount, 2);
  // Texts are cut to 255 characters, and found again by the cut text.
  EXPECT_FALSE(settings.setValue("Net", k300.c_str(), v300.c_str()));
  EXPECT_TRUE(settings.setValue("Net", k300.c_str(), "short"));
  EXPECT_STREQ(settings.getValue("Net", k255.c_str()), "short");
}

TEST_F(SettingFileTest, LoadFailureKeepsTheEntries) {
  cSettingFile settings;
  read(settings, "A = 1\n", Reader::kMemory);
  EXPECT_FALSE(settings.load(dir_.file("missing.ini").c_str()));
  EXPECT_STREQ(settings.getValue("Default", "A"), "1");
  EXPECT_FALSE(settings.save(dir_.file("no/such/folder.ini").c_str()));
}

// A settings name may come from anywhere: a folder, a FIFO without a writer and an endless
// device are refused with a line naming them (none of them is read, waited on or read for
// ever), and the entries stay.
TEST_F(SettingFileTest, NamesThatAreNoRegularFilesAreRefusedNamingThem) {
  const std::string fifo = dir_.file("settings.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {dir_.path(), fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    cSettingFile settings;
    read(settings, "A = 1\n", Reader::kMemory);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(settings.load(path.c_str()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ERROR: settings file " + path + " is not a regular file\n"), std::string::npos) << err;
    EXPECT_STREQ(settings.getValue("Default", "A"), "1");
  }
}

TEST_F(SettingFileTest, SaveReportsAWriteThatFails) {
  // The full device accepts the open and fails the writes.
  FILE* probe = std::fopen("/dev/full", "w");
  if (probe == nullptr) GTEST_SKIP() << "no /dev/full";
  std::fclose(probe);
  cSettingFile settings;
  settings.setValue("A", "b", "c");
  EXPECT_FALSE(settings.save("/dev/full"));
}

TEST_F(SettingFileTest, LoadingReplacesEverything) {
  cSettingFile settings;
  read(settings, "[ X ]\nA = 1\nB = 2\n", Reader::kFile);
  read(settings, "C = 3\n", Reader::kMemory);
  EXPECT_EQ(settings.getEntryCount(), 1);
  EXPECT_EQ(settings.nCategoryCount, 1);
  EXPECT_EQ(settings.getValue("X", "A"), nullptr);
}

TEST_F(SettingFileTest, TheBlockReaderStaysInsideABlockWithoutTerminator) {
  // Each block lies in an allocation of exactly its size, so a read past it is seen.
  const char* const kEnds[] = {"A = 1\nB = xyz", "A = 1\n[ Cat", "A = 1\nKey =", "A = 1\nKey", "A = 1\n[", "A = 1\n;",
                               "A = 1\n   ", "A = 1\n\r"};
  for (const char* text : kEnds) {
    SCOPED_TRACE(text);
    const size_t size = std::strlen(text);
    std::unique_ptr<char[]> block(new char[size]);
    std::memcpy(block.get(), text, size);
    cSettingFile settings;
    ASSERT_TRUE(settings.loadFromMemory(block.get(), size));
    EXPECT_STREQ(settings.getValue("Default", "A"), "1");
  }
  std::unique_ptr<char[]> block(new char[13]);
  std::memcpy(block.get(), "A = 1\nB = xyz", 13);
  cSettingFile settings;
  settings.loadFromMemory(block.get(), 13);
  EXPECT_STREQ(settings.getValue("Default", "B"), "xyz");
  // Null or empty blocks give an empty object.
  EXPECT_TRUE(settings.loadFromMemory(nullptr, 10));
  EXPECT_EQ(settings.getEntryCount(), 0);
}

TEST_F(SettingFileTest, DuplicateKeysStayAndFindOne) {
  cSettingFile settings;
  read(settings, "K = 1\nK = 2\n", Reader::kFile);
  EXPECT_EQ(settings.getEntryCount(), 2);
  const char* value = settings.getValue("Default", "K");
  ASSERT_NE(value, nullptr);
  EXPECT_TRUE(std::strcmp(value, "1") == 0 || std::strcmp(value, "2") == 0);
}

}  // namespace
