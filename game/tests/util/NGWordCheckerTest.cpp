// cNGWordChecker: the normalisation of names (kana, letters, full-width characters), the two
// lists, and the walks that must stop at a terminator or at the end of a 31-byte line.
#include "game/util/NGWordChecker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tests/TempDir.h"
#include "text/CodeUtils.h"

namespace {

// UTF-8 to Shift-JIS, for readable test texts.
std::string sjis(const std::string& utf8) {
  std::vector<unsigned short> ucs2(utf8.size() + 1, 0);
  dastel::CodeUtils::decodeStrUTF8toUCS2(ucs2.data(), utf8.c_str(), static_cast<int>(utf8.size()),
                                         static_cast<unsigned int>(utf8.size() * 2));
  std::vector<char> out(utf8.size() * 2 + 1, 0);
  const int n = dastel::CodeUtils::convertStrUCS2toSJIS(out.data(), ucs2.data(), static_cast<int>(out.size()));
  EXPECT_GE(n, 0) << utf8;
  return std::string(out.data(), n < 0 ? 0 : static_cast<size_t>(n));
}

std::vector<unsigned char> bytes(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

class GameUtilNGWord : public ::testing::Test {
protected:
  // Writes the two lists (Shift-JIS lines as given) and checks the name.
  bool check(const std::string& fullList, const std::string& partialList, const std::string& name) {
    const std::string full = dir.write("full.txt", bytes(fullList));
    const std::string partial = dir.write("partial.txt", bytes(partialList));
    return cNGWordChecker::hasNGWord(full.c_str(), partial.c_str(), name.c_str());
  }
  std::string normalised(const std::string& name) {
    std::vector<char> buffer(name.size() + 1);
    cNGWordChecker::getValidCharacter(name.c_str(), buffer.data());
    cNGWordChecker::replace(cNGWordChecker::s_szHiragana, cNGWordChecker::s_szKatakana, buffer.data());
    cNGWordChecker::replace(cNGWordChecker::s_szSmallKana, cNGWordChecker::s_szLargeKana, buffer.data());
    cNGWordChecker::replace(cNGWordChecker::s_szUppercaseLetter, cNGWordChecker::s_szLowercaseLetter, buffer.data());
    cNGWordChecker::encodeToHalf(buffer.data());
    return buffer.data();
  }

  vantortest::TempDir dir{"game-ngword-"};
};

TEST_F(GameUtilNGWord, TablesHoldTheirCharacters) {
  EXPECT_EQ(std::string(cNGWordChecker::s_szHiragana).size(), 160u);
  EXPECT_EQ(std::string(cNGWordChecker::s_szKatakana).size(), 162u);
  EXPECT_EQ(std::string(cNGWordChecker::s_szHiragana), sjis("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんぁぃぅぇぉゃゅょっがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ"));
  EXPECT_EQ(std::string(cNGWordChecker::s_szKatakana), sjis("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンァィゥェォャュョッガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ"));
  EXPECT_EQ(std::string(cNGWordChecker::s_szFullWidth), sjis("０１２３４５６７８９！＃＄％＆’（）＝～｜‘｛｝［］；：，．／￥？　ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"));
  EXPECT_EQ(std::string(cNGWordChecker::s_szSmallKana), sjis("ァィゥェォッャュョ"));
  EXPECT_EQ(std::string(cNGWordChecker::s_szLargeKana), sjis("アイウエオツヤユヨ"));
  EXPECT_EQ(std::string(cNGWordChecker::s_szUppercaseLetter), sjis("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ０１２３４５６７８９"));
  EXPECT_EQ(std::string(cNGWordChecker::s_szLowercaseLetter), sjis("ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ０１２３４５６７８９"));
}

TEST_F(GameUtilNGWord, AllowedCharacters) {
  struct Case {
    const char* utf8;
    bool allowed;
  };
  const Case cases[] = {{"あ", true}, {"ヴ", true}, {"Ａ", true}, {"ｚ", true}, {"９", true},
                        {"　", true}, {"★", false}, {"ー", false}, {"！", false}, {"車", false}};
  for (const Case& c : cases) {
    const std::string s = sjis(c.utf8);
    ASSERT_EQ(s.size(), 2u) << c.utf8;
    const uint16_t code = static_cast<uint16_t>(static_cast<unsigned char>(s[0]) << 8 | static_cast<unsigned char>(s[1]));
    EXPECT_EQ(cNGWordChecker::isValidCharacter(code), c.allowed) << c.utf8;
  }
  // One-byte characters are not counted; symbols are dropped.
  EXPECT_EQ(cNGWordChecker::getValidCharacterNumber(("ab" + sjis("ア★イ") + "c").c_str()), 2);
  EXPECT_EQ(cNGWordChecker::getValidCharacterNumber(nullptr), 0);
}

TEST_F(GameUtilNGWord, NamesNormaliseToOneForm) {
  EXPECT_EQ(normalised(sjis("きんし")), sjis("キンシ"));
  EXPECT_EQ(normalised(sjis("チャット")), sjis("チヤツト"));  // the long-vowel mark is dropped
  EXPECT_EQ(normalised(sjis("ファイル")), sjis("フアイル"));
  EXPECT_EQ(normalised(sjis("ＡＢＣ")), "abc");
  EXPECT_EQ(normalised(sjis("ａｂｃ")), "abc");
  EXPECT_EQ(normalised(sjis("Ｐｌａｙｅｒ　１")), "player 1");
  // The encoding on its own: signs and the yen sign too.
  std::string signs = sjis("！＃（）￥？Ａ") + "x";
  cNGWordChecker::encodeToHalf(signs.data());
  EXPECT_STREQ(signs.c_str(), "!#()\\?Ax");
}

TEST_F(GameUtilNGWord, PartialWordsMatchAnywhereInAnyForm) {
  const std::string partial = sjis("キンシ") + "\n" + sjis("チヤツト") + "\r\n" + sjis("フアイル") + "\nabc\n";
  EXPECT_TRUE(check("", partial, sjis("あきんしい")));  // hiragana against a katakana word
  EXPECT_TRUE(check("", partial, sjis("チャット")));    // small kana against large
  EXPECT_TRUE(check("", partial, sjis("ファイル")));
  EXPECT_TRUE(check("", partial, sjis("ＡＢＣ")));
  EXPECT_TRUE(check("", partial, sjis("ｘａｂｃ")));
  EXPECT_FALSE(check("", partial, sjis("きんじ")));
  EXPECT_FALSE(check("", partial, sjis("ＡＢ")));
}

TEST_F(GameUtilNGWord, FullNamesMatchOnlyAsAWhole) {
  const std::string full = sjis("ゲスト") + "\nadmin\n";
  EXPECT_TRUE(check(full, "", sjis("ゲ★スト")));  // equal once the symbol is dropped
  EXPECT_TRUE(check(full, "", sjis("ＡＤＭＩＮ")));
  EXPECT_FALSE(check(full, "", sjis("ゲストＡ")));
  EXPECT_FALSE(check(full, "", sjis("ＡＤＭ")));
  // An empty partial list and a full list without the name.
  EXPECT_FALSE(check(full, "", sjis("ドライバ")));
  // A missing list counts as empty.
  const std::string fullFile = dir.write("only-full.txt", bytes(full));
  EXPECT_TRUE(cNGWordChecker::hasNGWord(fullFile.c_str(), dir.file("none.txt").c_str(), sjis("げすと").c_str()));
  EXPECT_FALSE(cNGWordChecker::hasNGWord(dir.file("none.txt").c_str(), dir.file("none.txt").c_str(),
                                         sjis("げすと").c_str()));
  EXPECT_FALSE(cNGWordChecker::hasFullMatching(dir.file("none.txt").c_str(), "x"));
}

TEST_F(GameUtilNGWord, WalksStopAtTheTerminatorAndAtTheLineLimit) {
  // A lead byte right before the terminator is no character.
  const std::string cut = sjis("キンシ") + "\x83";
  EXPECT_EQ(cNGWordChecker::getValidCharacterNumber(cut.c_str()), 3);
  EXPECT_TRUE(check("", sjis("キンシ") + "\n", cut));
  // Searching steps by characters: a trail byte never starts a match.
  std::string text = sjis("ア");  // 83 41
  EXPECT_EQ(cNGWordChecker::findString(text.data(), "A"), nullptr);
  EXPECT_EQ(cNGWordChecker::findString(text.data(), ""), nullptr);

  // A line of 16 two-byte characters is cut at 31 bytes inside the last one: its lone lead
  // byte is dropped, and the byte after the cut ('a', the trail byte of ヂ) is no word.
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += sjis("ア");
  const std::string longLine = fifteen + sjis("ヂ") + "\n";
  ASSERT_EQ(longLine.size(), 33u);
  EXPECT_TRUE(check("", longLine, fifteen));
  EXPECT_FALSE(check("", longLine, sjis("ａ")));
  // The rest of a long line is skipped, and the line after it is read.
  const std::string ascii = "abcdefghijklmnopqrstuvwxyz01234ngword\nzz\n";
  EXPECT_FALSE(check("", ascii, sjis("ｎｇｗｏｒｄ")));
  EXPECT_TRUE(check("", ascii, sjis("ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ０１２３４")));
  EXPECT_TRUE(check("", ascii, sjis("ｚｚ")));
  // A full-list line read whole equals a name of 31 bytes; no last line feed is needed.
  EXPECT_TRUE(check("abcdefghijklmnopqrstuvwxyz01234", "", sjis("ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ０１２３４")));
  // Empty lines and lines of control characters only are skipped.
  EXPECT_FALSE(check("\n\r\n\t\n", "\n\n", ""));
}

}  // namespace
