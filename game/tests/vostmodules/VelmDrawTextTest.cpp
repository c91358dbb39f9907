// The outline-font text modules in trunks on the text screen's pack (its text table on a font
// leaf), without font slots: the alignment and advance tables, the colour conversions, static
// texts and their errors, the setters and their bounds in each encoding, the text matrix and
// the cursor advance, the array modules' lines, sort groups and setters, and the kept texts
// replayed through the global space after a list swap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/font/fit/zirn_fit_font.h"
#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "game/vostmodules/VostFitText.h"
#include "game/vostmodules/velm_fit_array_text.h"
#include "game/vostmodules/velm_fit_array_text2.h"
#include "game/vostmodules/velm_fit_array_text_ex.h"
#include "game/vostmodules/velm_fit_draw.h"
#include "game/vostmodules/velm_fit_draw2.h"
#include "game/vostmodules/velm_fit_draw_ex.h"
#include "tools/mkvelostra/VelmDrawText.h"

namespace {

using namespace velmdraw_test;

// A font leaf (kind 4) of the pack's text table (slot 1).
LeafControl fontLeaf(std::vector<Mom> moms, int32_t slot = 1) {
  // The rectangle spans 48 by 48 units about the origin. The slot names the resource the leaf
  // draws from; the error test passes 0 to get a leaf whose resource is not the text table.
  LeafControl l = quadLeaf(std::move(moms), -24.0f, -24.0f, 24.0f, 24.0f, slot);
  l.resourceType = 4;
  return l;
}

// Collects units up to the first zero and leaves the zero out, so size() is the length of the
// text. The buffer must be terminated, or the loop runs past its end.
std::vector<unsigned short> units(const unsigned short* s) {
  std::vector<unsigned short> out;
  while (*s != 0) out.push_back(*s++);
  return out;
}
// Widens each byte to one unit, which is right for ASCII only: with a signed char, a byte of 0x80
// or more would be sign-extended.
std::vector<unsigned short> ascii(const std::string& s) { return {s.begin(), s.end()}; }

class VelmDrawText : public VelmDrawFramework {
protected:
  void SetUp() override {
    VelmDrawFramework::SetUp();
    // The base set-up runs first, so the text pack replaces whatever it left in pack_; made() must
    // come after both.
    pack_ = mkvelostra::velmTextPack();
  }
  void TearDown() override {
    // The encoding is a static member that text calls change and that outlives the fixture.
    // Without this reset one test's encoding would carry over into the next.
    _sFiTFont::_nEncodingID = _sFontDef::kENCODING_EUC;
    VelmDrawFramework::TearDown();
  }
  // Builds a trunk with a single font leaf, runs one frame so that the modules have started, and
  // returns module k of that leaf as M. Callers check the result for null before they use it.
  template <class M>
  M* made(std::vector<Mom> moms, uint32_t k = 0, int32_t slot = 1) {
    trunk_ = start(trunkOf({fontLeaf(std::move(moms), slot)}));
    frame(trunk_);
    return moduleOf<M>(trunk_, 0, k);
  }
  // The trunk of the latest made() call, kept so that a test can run more frames or fetch the
  // leaf's other modules.
  VelkTrunk* trunk_ = nullptr;
};

// Fields other than the entry and the alignment keep the defaults of FitTextParam. An entry of -1
// serves as an invalid one.
FitTextParam text(int32_t entry, int32_t align = 0) {
  FitTextParam p;
  p.staticText = entry;
  p.align = align;
  return p;
}

TEST(VelmDrawTextTables, AlignmentAdvanceStyleAndSnap) {
  // For codes 0 to 8, code / 3 picks the x shift (none, half or the whole width to the left) and
  // code % 3 the y shift (none, half or the whole height). Code 5 with a 100 by 40 box gives -50
  // and 40. Codes outside that range shift nothing.
  const struct {
    int32_t code;
    float x, y;
  } aligns[] = {{0, 0, 0},    {1, 0, 20},    {2, 0, 40},    {3, -50, 0}, {4, -50, 20},
                {5, -50, 40}, {6, -100, 0},  {7, -100, 20}, {8, -100, 40}, {9, 0, 0}, {-1, 0, 0}};
  for (const auto& a : aligns) {
    float x, y;
    vostFitAlign(a.code, 100, 40, &x, &y);
    EXPECT_FLOAT_EQ(x, a.x) << a.code;
    EXPECT_FLOAT_EQ(y, a.y) << a.code;
  }
  // The odd width of 101 shows the rounding: half of it is 50, not 51. Mode 1 advances by what
  // lies right of the anchor, mode 2 by what lies left of it as a negative number, and code 6 in
  // mode 3 by the full width. Codes 9 and -1 give the full width in the modes tried.
  const struct {
    int32_t code, mode, want;
  } advances[] = {{0, 1, 101}, {0, 2, 0},   {0, 3, 101},  {4, 1, 50},  {4, 2, -50}, {4, 3, 50},
                  {6, 1, 0},   {6, 2, -101}, {6, 3, 101}, {9, 1, 101}, {-1, 2, 101}};
  for (const auto& a : advances) {
    EXPECT_EQ(vostFitAdvance(a.code, a.mode, 101), a.want) << a.code << " " << a.mode << " (w / 2 truncates)";
  }
  EXPECT_EQ(vostFitStyle(1, 2, 1, 1), 0x1u | 0x20u | 0x8u | 0x2u | 0x40000u);
  EXPECT_EQ(vostFitStyle(2, 4, 0, 0), 0x1u) << "bold only for 1, italic only 1 to 3";
  // Snapping cuts towards zero; rounding down would turn -50.5 into -51.
  EXPECT_FLOAT_EQ(vostSnap(-50.5f), -50.0f);
  EXPECT_FLOAT_EQ(vostSnap(20.9f), 20.0f);
}

TEST(VelmDrawTextTables, ConversionsStayTerminatedInTheirBuffers) {
  // Each long text holds more characters than the 639 that may survive: 1500 of one byte, 750 of
  // two bytes and 700 of three bytes.
  const std::string longAscii(1500, 'a');
  std::string longSjis;
  for (int i = 0; i < 750; ++i) longSjis += "\x82\xA0";  // hiragana a
  std::string longEuc;
  for (int i = 0; i < 750; ++i) longEuc += "\xA4\xA2";
  std::string longUtf8;
  for (int i = 0; i < 700; ++i) longUtf8 += "\xE3\x81\x82";
  // A text of exactly 639 characters must come through whole. The last inputs end inside a
  // character, two bytes of three or one byte of two, and must give no unit at all.
  const struct {
    _sFontDef::EncodingID encoding;
    std::string in;
    size_t want;
  } cases[] = {
      {_sFontDef::kENCODING_UTF8, longAscii, 639},  {_sFontDef::kENCODING_UTF8, longUtf8, 639},
      {_sFontDef::kENCODING_SJIS, longSjis, 639},   {_sFontDef::kENCODING_EUC, longEuc, 639},
      {_sFontDef::kENCODING_UTF8, std::string(639, 'b'), 639}, {_sFontDef::kENCODING_UTF8, "\xE3\x81", 0},
      {_sFontDef::kENCODING_SJIS, "\x82", 0},
  };
  for (const auto& c : cases) {
    // The eight extra units carry a marker, so a write beyond the limit lands in memory the test
    // owns and shows up as a changed value.
    std::vector<unsigned short> out(kVostFitTextUnits + 8, 0xBEEF);
    vostToUCS2(c.encoding, out.data(), c.in.c_str(), kVostFitTextUnits);
    EXPECT_EQ(units(out.data()).size(), c.want) << c.encoding << " of " << c.in.size() << " bytes";
    EXPECT_EQ(out[kVostFitTextUnits], 0xBEEF) << "nothing written past the buffer";
  }
  char bytes[8];
  // The size counts the terminator, so eight bytes keep seven letters.
  vostCopyText(bytes, sizeof bytes, "abcdefghijk");
  EXPECT_STREQ(bytes, "abcdefg");
}

TEST_F(VelmDrawText, StaticTextsAndTheirErrors) {
  auto* m = made<_velmFiTDraw2>({vostMom(2062, fitDraw2Block(text(3)), 70)});
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(units(m->line.usText), ascii("HHHH"));
  EXPECT_EQ(m->_flags & kVelkFlagError, 0u);
  // Nine UTF-8 bytes become three units, one for each character.
  m->setStaticText(1);
  EXPECT_EQ(units(m->line.usText), (std::vector<unsigned short>{0x65E5, 0x672C, 0x8A9E})) << "UTF-8 from the table";
  m->setStaticText(5);
  EXPECT_TRUE(units(m->line.usText).empty()) << "past the table: the empty text";
  EXPECT_NE(m->_flags & kVelkFlagError, 0u);
  frame(trunk_);
  EXPECT_NE(m->getFont()->drawItem.pSceneManager, nullptr) << "it goes on placing";

  reset();
  auto* d = made<_velmFiTDraw>({vostMom(2046, fitDrawBlock(text(-1)))});
  ASSERT_NE(d, nullptr);
  // Nothing has been fetched yet when the first entry is already invalid, so there is no earlier
  // text to fall back on and the string stays empty.
  EXPECT_NE(d->_flags & kVelkFlagError, 0u);
  EXPECT_STREQ(d->strText, "");
  d->setStaticText(3);
  // The Shift-JIS text replaces both the shown string and its encoding, while the static text
  // fetched just before is remembered apart from them. That is why the invalid entry below can
  // restore the string and its UTF-8 encoding together.
  d->setTextSJIS("\x82\xA0");
  EXPECT_EQ(d->encoding, _sFontDef::kENCODING_SJIS);
  d->setStaticText(-1);
  EXPECT_STREQ(d->strText, "HHHH") << "an invalid entry brings back the last one fetched";
  EXPECT_EQ(d->encoding, _sFontDef::kENCODING_UTF8);

  // A leaf whose resource is no font resource: the error flag and the empty text.
  reset();
  auto* none = made<_velmFiTDraw2>({vostMom(2062, fitDraw2Block(text(0)))}, 0, 0);
  ASSERT_NE(none, nullptr);
  EXPECT_NE(none->_flags & kVelkFlagError, 0u);
  EXPECT_TRUE(units(none->line.usText).empty());
}

TEST_F(VelmDrawText, SettersBoundTheirTextsInEveryModule) {
  // The two lengths tell the limits apart. 700 characters exceed 639 but fit within 1151, so
  // module 2051 keeps them all while the others cut them; 1500 characters are cut everywhere.
  const std::string big(1500, 'x');
  const std::string over(700, 'y');
  auto* m2 = made<_velmFiTDraw2>({vostMom(2062, fitDraw2Block(text(0))), vostMom(2051, fitDrawExBlock(text(0))),
                                  vostMom(2046, fitDrawBlock(text(0)))});
  auto* ex = moduleOf<_velmFiTDrawEx>(trunk_, 0, 1);
  auto* d = moduleOf<_velmFiTDraw>(trunk_, 0, 2);
  ASSERT_TRUE(m2 != nullptr && ex != nullptr && d != nullptr);
  for (const std::string* s : {&big, &over}) {
    m2->setText(s->c_str());
    EXPECT_EQ(units(m2->line.usText).size(), 639u);
    m2->setTextSJIS(s->c_str());
    EXPECT_EQ(units(m2->line.usText).size(), 639u);
    ex->setText(s->c_str());
    EXPECT_EQ(std::string(ex->strText).size(), std::min<size_t>(s->size(), 1151));
    ex->setTextSJIS(s->c_str());
    // Module 2051 stores the bytes in its setter and converts them to units when it is ticked, so
    // usText is checked only after a frame.
    frame(trunk_);
    EXPECT_EQ(units(ex->usText).size(), std::min<size_t>(s->size(), 1151));
    d->setTextSJIS(s->c_str());
    EXPECT_EQ(std::string(d->strText).size(), 639u);
  }
  m2->setFontSlot(4);
  EXPECT_EQ(m2->getFont()->usSlot, 4);
  // A new slot must ask for a new layout, since the laid-out text belongs to the old one.
  EXPECT_TRUE(m2->line.bRelayout);
  // The empty text of 2051: a zero box.
  ex->setText("");
  frame(trunk_);
  EXPECT_EQ(ex->slWidth, 0);
  EXPECT_EQ(ex->usText[0], 0);
}

TEST_F(VelmDrawText, ColoursMatrixAndCursor) {
  FitTextParam p = text(0, 4);
  p.shadowColor[0] = 1.2f;  // red 1.2 x brightness 1: low 8 bits of 306 = 50
  p.outline = 1;
  p.outlineColor[0] = 1.2f;
  p.advanceH = 1;
  // The colourer is module 0 and runs ahead of the text, hence the index 1 for the text module.
  auto* m = made<_velmFiTDraw2>({colourer(1.2f, 0.5f, 0.0f, 1.0f), vostMom(2062, fitDraw2Block(p), 71)}, 1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->getFont()->uOutlineColor.ulColor, 0xFFFF0000u) << "the outline clamps, alpha 255";
  m->line.fGapX = 10.0f;
  m->line.fGapY = -5.0f;
  _sSerial::_sMatrix34 post = _sSerial::_sMatrix34::unit;
  post.m[0][3] = 100.0f;
  m->setPostMatrix(&post);
  // With a width of zero, neither the centring of code 4 nor the advance moves the text, which
  // leaves x = 100 + 10 and y = -5.
  m->line.slWidth = 0;
  frame(trunk_);
  const _sFiTFont* f = m->getFont();
  // Green is 0.5 x 255 = 127.5, cut to 127. The mask leaves alpha out of this check.
  EXPECT_EQ(f->uColor[0].ulColor & 0x00FFFFFFu, (50u << 16) | (127u << 8)) << "fill: low 8 bits";
  EXPECT_EQ(f->uShadowColor[2].ulColor >> 16 & 0xFF, 50u);
  // No slot: a zero box, so the offset is the gap; the post matrix applies first.
  EXPECT_FLOAT_EQ(f->mtxTransform.m[0][3], 110.0f);
  EXPECT_FLOAT_EQ(f->mtxTransform.m[1][3], -5.0f);
  // The line's own colour now replaces the colourer's: green 1.0 gives FF, and alpha 0.5 gives
  // 127, which is 7F.
  m->line.bUseColor = true;
  m->line.fRed = 0.0f;
  m->line.fGreen = 1.0f;
  m->line.fBlue = 0.0f;
  m->line.bUseAlpha = true;
  m->line.fAlpha = 0.5f;
  frame(trunk_);
  EXPECT_EQ(f->uColor[3].ulColor, 0x7F00FF00u);
}

TEST_F(VelmDrawText, KeptTextsAreReplayedAfterASwapButNotOntoArrays) {
  FitArrayParam a;
  a.lines = {FitLine{0, 0, 0, 0, 1, {}}};
  made<_velmFiTDraw2>({vostMom(2062, fitDraw2Block(text(0)), 80), vostMom(2051, fitDrawExBlock(text(0)), 81),
                       vostMom(2071, fitArrayText2Block(a), 82), vostMom(2046, fitDrawBlock(text(0)), 83)});
  // Replays may have been counted before the swap, so only the difference is compared.
  const int before = space_.count("Replay");
  leafOf(trunk_, 0)->_setMomentumListParam(0);
  EXPECT_EQ(space_.count("Replay") - before, 2) << "2062 and 2051 replay; 2071 and 2046 do not";
  // All four keys must still be found in the space, including those of the two modules that do not
  // replay.
  for (int32_t key : {80, 81, 82, 83}) EXPECT_NE(space_.find(&trunk_->_status, key), nullptr);
}

TEST_F(VelmDrawText, ArrayLinesSortGroupsAndPositions) {
  FitArrayParam a;
  a.shared.sortGroup = 10;
  a.yStep = 40;
  // The second field is a sort step added to a running total, not to the base: 10 + 1 = 11, then
  // 12, then 13. Adding to the base alone would put all three lines in group 11.
  a.lines = {FitLine{3, 1, 0, 0, 1, {}}, FitLine{4, 1, 0, 0, 1, {}}, FitLine{0, 1, 0, 0, 1, {}}};
  auto* t2 = made<_velmFiTArrayText2>({vostMom(2071, fitArrayText2Block(a)), vostMom(2050, fitArrayTextBlock(a)),
                                       vostMom(2052, fitArrayTextExBlock(a))});
  auto* t1 = moduleOf<_velmFiTArrayText>(trunk_, 0, 1);
  auto* tx = moduleOf<_velmFiTArrayTextEx>(trunk_, 0, 2);
  ASSERT_TRUE(t2 != nullptr && t1 != nullptr && tx != nullptr);
  frame(trunk_);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(t2->line(i)->pFont->drawItem.usSortGroup, 11 + i) << "steps 1, 1, 1 on base 10";
    EXPECT_FLOAT_EQ(t1->vecFont[i]->mtxTransform.m[1][3], -40.0f * static_cast<float>(i)) << "y step 40";
    EXPECT_FLOAT_EQ(t2->line(i)->pFont->mtxTransform.m[1][3], -40.0f * static_cast<float>(i));
  }
  EXPECT_EQ(units(t2->line(0)->usText), ascii("HHHH"));
  EXPECT_EQ(units(tx->vecLine[1].usText), ascii("Line")) << "static texts until a setter";

  // The lines are numbered 0 to 2, so 3 and -1 are the nearest bad indices on either side. Setters
  // with a result return 0 for them and line() returns null.
  EXPECT_EQ(t2->setTextArrayUTF8(3, "x"), 0);
  EXPECT_EQ(t2->setTextArray(-1, "x"), 0);
  EXPECT_EQ(t1->setTextArray(3, "x"), 0);
  EXPECT_EQ(tx->setTextArray(-1, "x"), 0);
  EXPECT_EQ(t2->line(3), nullptr);
  EXPECT_EQ(t2->line(-1), nullptr);
  t2->setFontSlot(7, 4);
  t2->setPostMatrix(-2, &_sSerial::_sMatrix34::unit);
  t2->setStaticText(3, 0);
  t1->setStaticText(9, 0);
  t1->setFontSlot(-1, 4);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(t2->line(i)->usSlot, 0) << "out-of-range lines change nothing";

  // The first text set by hand switches this module from its static texts to the set ones for
  // every line, which becomes visible at the next frame.
  EXPECT_EQ(tx->setTextArray(1, "abc"), 1);
  frame(trunk_);
  EXPECT_TRUE(units(tx->vecLine[0].usText).empty()) << "unset lines show nothing once a line is set";
  EXPECT_EQ(units(tx->vecLine[1].usText), ascii("abc"));
  EXPECT_TRUE(units(tx->vecLine[2].usText).empty());

  EXPECT_EQ(t2->setTextArrayUTF8(2, std::string(1500, 'q').c_str()), 1);
  EXPECT_EQ(units(t2->line(2)->usText).size(), 639u);
  EXPECT_TRUE(t2->line(2)->bRelayout);
  // Clearing empties the texts but keeps the three lines.
  t2->setTextArrayClear();
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(t2->line(i)->usText[0], 0);
  EXPECT_EQ(_sFiTFont::_nEncodingID, _sFontDef::kENCODING_SJIS);
}

TEST_F(VelmDrawText, LongTextsInEachEncodingStayInsideEveryLine) {
  std::string utf8, sjis;
  for (int i = 0; i < 700; ++i) utf8 += "\xE3\x81\x82";
  for (int i = 0; i < 750; ++i) sjis += "\x82\xA0";
  const std::string ascii(1500, 'z');
  FitArrayParam a;
  a.lines = {FitLine{0, 0, 0, 0, 1, {}}, FitLine{1, 0, 0, 0, 1, {}}};
  auto* t2 = made<_velmFiTArrayText2>({vostMom(2071, fitArrayText2Block(a)), vostMom(2050, fitArrayTextBlock(a)),
                                       vostMom(2052, fitArrayTextExBlock(a))});
  auto* t1 = moduleOf<_velmFiTArrayText>(trunk_, 0, 1);
  auto* tx = moduleOf<_velmFiTArrayTextEx>(trunk_, 0, 2);
  ASSERT_TRUE(t2 != nullptr && t1 != nullptr && tx != nullptr);
  // The UTF-8 text goes to the setters of 2071 and 2050; the loop below feeds Shift-JIS to the
  // other setter of 2071 and to 2052.
  for (const std::string* s : std::initializer_list<const std::string*>{&utf8, &ascii}) {
    EXPECT_EQ(t2->setTextArrayUTF8(0, s->c_str()), 1);
    EXPECT_EQ(units(t2->line(0)->usText).size(), 639u);
    EXPECT_EQ(t1->setTextArray(1, s->c_str()), 1);
    EXPECT_EQ(units(t1->vecLine[1].usText).size(), 639u);
  }
  for (const std::string* s : std::initializer_list<const std::string*>{&sjis, &ascii}) {
    EXPECT_EQ(t2->setTextArray(1, s->c_str()), 1);
    EXPECT_EQ(units(t2->line(1)->usText).size(), 639u);
    EXPECT_EQ(tx->setTextArray(0, s->c_str()), 1);
    // This limit counts bytes: 639 of them hold 319 two-byte characters and one lone first byte.
    // The converted line is therefore shorter than for ASCII, and only its upper bound and its not
    // being empty are checked.
    EXPECT_EQ(std::string(tx->vecSlot[0].strText).size(), 639u);
    frame(trunk_);
    EXPECT_LE(units(tx->vecLine[0].usText).size(), 639u);
    EXPECT_FALSE(units(tx->vecLine[0].usText).empty());
  }
}

TEST_F(VelmDrawText, UseSharedKeepsTheLinesPositionAndStaticText) {
  FitArrayParam a;
  a.shared.width = 20;
  a.lines = {FitLine{3, 0, 30, 12, 1, {}}, FitLine{4, 0, 30, 12, 0, {}}};
  a.lines[1].own.width = 40;
  auto* t1 = made<_velmFiTArrayText>({vostMom(2050, fitArrayTextBlock(a))});
  ASSERT_NE(t1, nullptr);
  frame(trunk_);
  EXPECT_EQ(t1->vecFont[0]->ulWidth, 20u) << "the shared size";
  EXPECT_EQ(t1->vecFont[1]->ulWidth, 40u) << "the line's own size";
  EXPECT_FLOAT_EQ(t1->vecFont[0]->mtxTransform.m[0][3], 30.0f) << "its own position";
  EXPECT_FLOAT_EQ(t1->vecFont[0]->mtxTransform.m[1][3], 12.0f);
  EXPECT_EQ(units(t1->vecLine[0].usText), ascii("HHHH"));
}

}  // namespace
