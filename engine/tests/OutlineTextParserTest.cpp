// The markup parser: one row per command and form, the table variables and their flags, and
// the texts that must end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/font/fit/zirn_fit_font_string_parser.h"

namespace {

using Parser = _sFiTFontStringParser;

// Makes one 16-bit unit per byte without decoding. Going through unsigned char keeps bytes from
// 0x80 up from being sign-extended, where 0x82 could become 0xFF82.
std::vector<uint16_t> units(const std::string& s) {
  std::vector<uint16_t> u;
  for (unsigned char c : s) u.push_back(c);
  return u;
}

// The request every case starts from.
Parser::ParseObj request(const std::vector<uint16_t>& text, const _sFontDef::Variant* table = nullptr,
                         uint32_t count = 0, uint32_t encoding = 0) {
  // The request only points into text and table, so both must outlive it. The attribute values set
  // here are the ones describe leaves out of its tokens; a change to one has to be made in both
  // places.
  Parser::ParseObj r;
  r.pText = text.data();
  r.slLength = static_cast<int32_t>(text.size());
  r.ulSlot = 0;
  r.ulStyle = 1;
  r.ulWidth = 32;
  r.ulHeight = 32;
  r.slBold = -1;
  r.ulOutline = 2;
  r.outlineColor = _sSerial::_sColor8{0xFF000000u};
  r.pVariant = table;
  r.ulVariantCount = count;
  r.ulEncoding = encoding;
  r.ulEscape = '$';
  return r;
}

// An item as a token: the character (space as "_", others as U+XXXX) with the attributes that
// differ from the request's in braces; G(name), C(four colours), N, E(name,sx,sy).
std::string describe(const Parser::CmdInfo& c) {
  char buf[160];
  switch (c.ulKind) {
    case Parser::kKIND_COLOR:
      std::snprintf(buf, sizeof buf, "C(%08x,%08x,%08x,%08x)", c.pColor[0].ulColor, c.pColor[1].ulColor,
                    c.pColor[2].ulColor, c.pColor[3].ulColor);
      return buf;
    case Parser::kKIND_NEWLINE: return "N";
    case Parser::kKIND_GAIJI: return std::string("G(") + c.name + ")";
    case Parser::kKIND_SPRITE:
      std::snprintf(buf, sizeof buf, "E(%s,%g,%g)", c.name, c.fScaleX, c.fScaleY);
      return buf;
    default: break;
  }
  std::string s;
  if (c.usCode == ' ') {
    s = "_";
  } else if (c.usCode > 0x20 && c.usCode < 0x7F) {
    s = std::string(1, static_cast<char>(c.usCode));
  } else {
    std::snprintf(buf, sizeof buf, "U+%04X", c.usCode);
    s = buf;
  }
  std::string a;
  // Appends one attribute with a comma before all but the first. The value is passed as long long,
  // so each format given to it needs the ll length; a plain %d or %x would not match the argument.
  auto add = [&](const char* f, long long v) {
    std::snprintf(buf, sizeof buf, f, v);
    a += a.empty() ? "" : ",";
    a += buf;
  };
  if (c.ulStyle != 1) add("s%llx", c.ulStyle);
  // Width and height are printed as a pair even if only one differs, so $X[20] shows as 20x32.
  if (c.ulWidth != 32 || c.ulHeight != 32) {
    std::snprintf(buf, sizeof buf, "%ux%u", c.ulWidth, c.ulHeight);
    a += a.empty() ? "" : ",";
    a += buf;
  }
  if (c.usSlot != 0) add("f%lld", c.usSlot);
  if (c.slOffsetX != 0 || c.slOffsetY != 0) {
    std::snprintf(buf, sizeof buf, "t%d:%d", c.slOffsetX, c.slOffsetY);
    a += a.empty() ? "" : ",";
    a += buf;
  }
  if (c.slBold != -1) add("b%lld", c.slBold);
  if (c.ulOutline != 2) add("o%lld", c.ulOutline);
  if (c.outlineColor.ulColor != 0xFF000000u) add("k%llx", c.outlineColor.ulColor);
  if (c.slSpacing != 0) add("m%lld", c.slSpacing);
  // An item with nothing changed is the bare character, which is how the expected strings show
  // that a command was switched off again.
  return a.empty() ? s : s + "{" + a + "}";
}

// Every item until the end, bounded.
std::string parseAll(Parser& p) {
  // The limit is well above the longest output expected here, 1023 items, so a text that never
  // ends shows up as a failed comparison instead of a hanging test. The same record c is reused
  // for all items.
  std::string out;
  Parser::CmdInfo c;
  for (int i = 0; i < 4000 && p.getNext(c); ++i) {
    out += out.empty() ? "" : " ";
    out += describe(c);
  }
  return out;
}

// The units and the request are locals declared before the parser, so they outlive it. Each call
// has a new parser, and no attribute carries over from one case to the next.
std::string parse(const std::string& text, const _sFontDef::Variant* table = nullptr, uint32_t count = 0,
                  uint32_t encoding = 0) {
  const std::vector<uint16_t> u = units(text);
  const Parser::ParseObj r = request(u, table, count, encoding);
  Parser p(&r);
  return parseAll(p);
}

struct Case {
  const char* text;
  const char* expected;
};

// Styles appear in hexadecimal on top of the request's 1: $B adds 0x20 and gives s21, $O adds 2
// and gives s3, $I[2] adds 0x10, and $I[1] and $I[3] add 0x14. Without an argument, $P, $X, $Y,
// $F, $M and $T go back to the request's values. A second bare $O takes away only its style bit:
// the width 3 and the colour set before it remain, as the last token of that row shows.
TEST(OutlineTextParser, CommandsAndForms) {
  // Colours are written with alpha last and stored with alpha first, so FF000080 becomes 80ff0000,
  // and a short 1 is read as 00000001 and becomes 01000000. With two colours given, the third and
  // fourth repeat the first. A bare $C gives white. The literal with \x1A is split in two because
  // the hex escape would otherwise take the b as another digit.
  const Case cases[] = {
      {"ab", "a b"},
      {"$$", "$"},
      {"$q", "$ q"},
      {"ab$", "a b"},
      {"AB$N", "A B N"},
      {"a\r\nb", "a N b"},
      {"a\rb", "a N b"},
      {"a\nb", "a N b"},
      {"a\r", "a N"},
      {"$P[24]x$Px", "x{24x24} x"},
      {"$p[24]x$px", "x{24x24} x"},
      {"$X[20]a$Y[10]b$Xc$Yd", "a{20x32} b{20x10} c{32x10} d"},
      {"$C[FF000080]", "C(80ff0000,80ff0000,80ff0000,80ff0000)"},
      {"$C[FF000080]a$Ca", "C(80ff0000,80ff0000,80ff0000,80ff0000) a C(ffffffff,ffffffff,ffffffff,ffffffff) a"},
      {"$C[FF0000FF:00FF00FF]", "C(ffff0000,ff00ff00,ffff0000,ffff0000)"},
      {"$C[1:2:3:4]", "C(01000000,02000000,03000000,04000000)"},
      {"$U[3042]", "U+3042"},
      {"$U[3042", "U+3042"},
      {"$U[0x41]", "A"},
      {"$Ux", "x"},
      {"$E[star]", "E(star,1,1)"},
      {"$E[star:2]", "E(star,2,1)"},
      {"$E[star:2:0.5]", "E(star,2,0.5)"},
      {"$E[star:1e1:-2]", "E(star,10,-2)"},
      {"$Ex", "x"},
      {"$Gx", "x"},
      {"$G[heart]x", "G(heart) x"},
      {"$I[2]a$I[1]b$I[3]c$Id", "a{s11} b{s15} c{s15} d"},
      {"$Aa$Ab", "a{s0} b"},
      {"$Ba$B[3]b$Bc", "a{s21} b{s21,b3} c{b3}"},
      {"$Oa$O[1]b$O[3:FF0000FF]c$Od", "a{s3} b{s3,o1} c{s3,o3,kffff0000} d{o3,kffff0000}"},
      {"$Sa$Sb", "a{s40001} b"},
      {"$F[2]a$Fb", "a{f2} b"},
      {"$M[-4]a$Mb", "a{m-4} b"},
      {"$T[1:2]a$T[5]b$Tc", "a{t1:2} b{t5:0} c"},
      {"$T[-123]a", "a{t-123:0}"},
      {"$T[ +7]a", "a{t7:0}"},
      {"$T[]a", "a"},
      {"$T[12ab]a", "a{t12:0}"},
      {"a\x1A" "b", "a"},
      {"$[0]x", "x"},
  };
  // The markup is added to the message because a mismatch would otherwise not say which row
  // failed.
  for (const Case& c : cases) EXPECT_EQ(parse(c.text), c.expected) << c.text;
}

TEST(OutlineTextParser, NulEndsTheText) {
  // The length passed is 3, so it is the zero unit and not the count that stops the parser before
  // b.
  std::vector<uint16_t> u = {'a', 0, 'b'};
  const Parser::ParseObj r = request(u);
  Parser p(&r);
  EXPECT_EQ(parseAll(p), "a");
  Parser::CmdInfo c;
  // Once ended, the parser stays ended; asking again must not step over the zero to b.
  EXPECT_FALSE(p.getNext(c));
}

TEST(OutlineTextParser, OnlyABracketOpensAnArgument) {
  // U+015B has the low byte of "[": it is a character after an argument-less command.
  std::vector<uint16_t> u = {'$', 'P', 0x015B, 'x'};
  const Parser::ParseObj r = request(u);
  Parser p(&r);
  // Were the unit cut to eight bits, the x would be swallowed as the argument of $P.
  EXPECT_EQ(parseAll(p), "U+015B x");
}

TEST(OutlineTextParser, ArgumentsAreCutAt63Characters) {
  const std::string longName(100, 'n');
  const std::string out = parse("$G[" + longName + "]x");
  // The 37 characters beyond the limit are skipped, not left over as text: the item after the name
  // is the x behind the bracket.
  EXPECT_EQ(out, "G(" + std::string(63, 'n') + ") x");
}

TEST(OutlineTextParser, TableVariables) {
  static char selfRef[] = "ab$[2]c";
  static char markup[] = "$P[10]x$C[00FF00FF]";
  static char kana[] = "\xe3\x81\x82";
  // The number in $[n] is the position in this table, 0 to 7, which makes $[8] the first one out
  // of range.
  const _sFontDef::Variant table[] = {
      _sFontDef::Variant::ofSigned(1234567), _sFontDef::Variant::ofSigned(-123456), _sFontDef::Variant::ofString(selfRef),
      _sFontDef::Variant::ofString(markup),  _sFontDef::Variant::ofString(kana),    _sFontDef::Variant::ofUnsigned(42),
      _sFontDef::Variant::ofFloat(1.5f),     _sFontDef::Variant::ofString("abc"),
  };
  const uint32_t n = sizeof table / sizeof table[0];
  // The form is $[index:format:flags]. The format works like the middle of a printf conversion: 8
  // pads 1234567 to eight places with one space, 08 pads with a zero, .2 turns 1.5 into 1.50.
  // Flags act on the formatted text: C groups digits by three and leaves padding and sign alone, Z
  // gives full-width forms, U upper case, and UL ends in lower case. The size set inside entry 3
  // stays in force after the expansion, so y is 10x10 as well.
  const Case cases[] = {
      {"$[0:8:C]", "_ 1 , 2 3 4 , 5 6 7"},
      {"$[1::C]", "- 1 2 3 , 4 5 6"},
      {"$[5::C]", "4 2"},
      {"$[0:08:Z]", "U+FF10 U+FF11 U+FF12 U+FF13 U+FF14 U+FF15 U+FF16 U+FF17"},
      {"$[5]", "4 2"},
      {"x$[5]", "x 4 2"},
      {"$[6:.2]", "1 . 5 0"},
      {"$[7::U]$[7::UL]", "A B C a b c"},
      {"$[7:5:c]", "_ _ a b c"},
      // A variable inside its own expansion inserts nothing; the rest of the text goes on.
      {"$[2]z", "a b c z"},
      // Other markup inside an expansion still works.
      {"$[3]y", "x{10x10} C(ff00ff00,ff00ff00,ff00ff00,ff00ff00) y{10x10}"},
      {"$[4]", "U+3042"},
      // Out of range, and formats that could read arguments never passed.
      {"$[8]x", "x"},
      {"$[0:*]x", "x"},
      {"$[0:5n]x", "x"},
      {"$[0:ld]x", "x"},
      {"$[7:%s%s]x", "x"},
      {"$[0:1234]x", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.text, table, n), c.expected) << c.text;
  // Without a table nothing is inserted.
  EXPECT_EQ(parse("$[0]x"), "x");
}

TEST(OutlineTextParser, TableVariableInShiftJisAndEuc) {
  static char sjis[] = "\x82\xa0";
  static char euc[] = "\xa4\xa2";
  const _sFontDef::Variant a[] = {_sFontDef::Variant::ofString(sjis)};
  const _sFontDef::Variant b[] = {_sFontDef::Variant::ofString(euc)};
  // The last argument selects how the string's bytes are decoded: 1 is Shift-JIS and 2 is EUC.
  // Both byte pairs stand for the same kana as the three UTF-8 bytes in the test above.
  EXPECT_EQ(parse("$[0]", a, 1, 1), "U+3042");
  EXPECT_EQ(parse("$[0]", b, 1, 2), "U+3042");
  EXPECT_EQ(parse("$[0]x", a, 1, 7), "x");  // an unknown encoding expands to nothing
}

TEST(OutlineTextParser, LongExpansionsStayInTheBuffer) {
  std::string big(3000, 'w');
  const _sFontDef::Variant t[] = {_sFontDef::Variant::ofString(big.c_str()), _sFontDef::Variant::ofSigned(-5)};
  // UTF-8 gives at most 511 characters.
  const std::string out = parse("$[0]", t, 1, 0);
  // Counts the letters only, since the output also has a space between items.
  EXPECT_EQ(std::count(out.begin(), out.end(), 'w'), 511);
  // Shift-JIS: the 1023 bytes snprintf keeps.
  const std::string sj = parse("$[0]", t, 1, 1);
  EXPECT_EQ(std::count(sj.begin(), sj.end(), 'w'), 1023);
  // Grouping 1023 digits cannot grow past the buffer.
  std::string digits(1023, '9');
  // 1023 digits fall into 341 groups and would need 340 commas, 1363 characters in all, so the
  // grouping has to stop at the buffer's limit.
  const _sFontDef::Variant d[] = {_sFontDef::Variant::ofString(digits.c_str())};
  const std::string g = parse("$[0::C]", d, 1, 1);
  // Items are separated by single spaces, so there is one more item than there are spaces.
  const auto items = std::count(g.begin(), g.end(), ' ') + 1;
  EXPECT_EQ(items, 1023);
}

TEST(OutlineTextParser, RequestsAndHelpers) {
  // A parser without a request is valid but has nothing to give, and a null request is refused.
  Parser none(nullptr);
  Parser::CmdInfo c;
  EXPECT_FALSE(none.getNext(c));
  EXPECT_FALSE(none.setWideString(nullptr));

  std::vector<uint16_t> u = units("12:rest]x");
  Parser::ParseObj r = request(u);
  Parser p(&r);
  const uint16_t terms[] = {':', ']'};
  uint32_t v = 0;
  // Returns the terminator that stopped it and steps past it, so the getString below starts at
  // "rest" and not at the colon.
  EXPECT_EQ(p.getNumber(terms, 2, 10, &v), ':');
  EXPECT_EQ(v, 12u);
  char buf[8];
  EXPECT_EQ(p.getString(terms, 2, buf, sizeof buf), ']');
  EXPECT_STREQ(buf, "rest");
  // With no terminators the rest of the text is taken, and 0 reports that the end was reached.
  EXPECT_EQ(p.getString(nullptr, 0, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "x");

  // A new pass starts again from the request, with the initial attributes.
  std::vector<uint16_t> t = units("$P[8]a");
  r = request(t);
  EXPECT_TRUE(p.setWideString(&r));
  EXPECT_EQ(parseAll(p), "a{8x8}");
  // Giving the same request again rewinds to the start of the text; without that the second pass
  // would yield nothing.
  EXPECT_TRUE(p.setWideString(&r));
  EXPECT_EQ(parseAll(p), "a{8x8}");
  r.slLength = 0;
  // An empty text is refused, and the parser must not fall back to the text it had before, as the
  // next check shows.
  EXPECT_FALSE(p.setWideString(&r));
  EXPECT_FALSE(p.getNext(c));

  // Kinds 2 and 3 leave the rest of the caller's record as it was.
  std::vector<uint16_t> n = units("x\n");
  r = request(n);
  Parser q(&r);
  ASSERT_TRUE(q.getNext(c));
  // Uses the same record as the call before it, so the x checked below is what that call left
  // there.
  ASSERT_TRUE(q.getNext(c));
  EXPECT_EQ(c.ulKind, Parser::kKIND_NEWLINE);
  EXPECT_EQ(c.usCode, 'x');
}

}  // namespace
