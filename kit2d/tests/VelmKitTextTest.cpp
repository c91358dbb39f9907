// The bitmap-font text modules (1000, 1001, 1002) on text leaves of the effect pack's table:
// the kept text and the refused entries, corner colours and opacity, the palette's authored
// entries and its refresh by the leaf's second colour (blend modes and their bitwise rules),
// the class-wide limit and tables past 16 entries, the box's placement by alignment, the easy
// box's anchor, pivot and matrix, its optional fields by word count and its background, and
// the argument lists from the table's defaults and a trunk's own values.
#include "engine/scene/zirn_primitive.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/VelmKitEffectSupport.h"

namespace {

using namespace velmeffect_test;

// Runs the three text modules on text leaves and reads back the box and font state they fill.
// box() gives a palette of red, blue and red, one entry more than the default limit of 2, so the
// third shows whether the limit was kept. run() and runMom() start a trunk with one module, and
// frame() or drawWith() must run before the module can be read. Palette colours are packed as
// alpha, red, green, blue. The palette limit belongs to the class and not to a box, so a test that
// changes it affects later ones unless it is put back.
const TextColour kRed{255, 0, 0};
const TextColour kBlue{0, 0, 255};

TextBoxParam box() {
  TextBoxParam p;
  p.text = 1;
  p.palette = {{kRed, kRed, kRed, kRed}, {kBlue, kBlue, kBlue, kBlue}, {kRed, kRed, kRed, kRed}};
  return p;
}

class VelmKitText : public VelmEffectFramework {
protected:
  void TearDown() override {
    // Put back after every test, failed or not, because the limit is shared by all boxes in the
    // process.
    _velmTextBox::setColorPalleteMax(2);
    VelmEffectFramework::TearDown();
  }
  VelkTrunk* run(uint32_t id, Block block, uint32_t flags = 0) {
    Mom m = module(id, std::move(block));
    m.momFlags = flags;
    return start(trunkOf({branchOf({textLeaf({m})})}));
  }
  // For records altered after they were built, such as one whose block is cut by the image's end.
  VelkTrunk* runMom(Mom m) { return start(trunkOf({branchOf({textLeaf({std::move(m)})})})); }
  template <class M>
  static M* first(VelkTrunk* t) {
    return moduleOf<M>(t);
  }
  // The leaf's second colour set for the next draw (the leaf resets it in its exec).
  static void secondColour(VelkTrunk* t, float r, float g, float b, float a) {
    _velkLeaf* l = leafOf(t);
    l->status.color2 = XolColorReal{r, g, b, a};
  }
  // Exec, then the colour, then the draw.
  void drawWith(VelkTrunk* t, float r, float g, float b, float a) {
    beginFrame();
    t->ServerExec(1.0f);
    secondColour(t, r, g, b, a);
    t->ServerDraw();
    t->ServerPostExec();
  }
};

TEST_F(VelmKitText, TheFontSetKeepsItsTextAndPacksItsCornersWithTheOpacity) {
  FontSetParam p;
  p.text = 0;
  // Opacity is not held at 1: 1.5 x 255 = 382, and its low 8 bits leave 126 (7E). In the same way
  // the corner word 0x112 keeps only 0x12.
  p.opacity = 1.5f;
  p.corners[1] = TextColour{0x112, 0x34, 0x56};  // only the low 8 bits of each word
  VelkTrunk* t = run(1000, fontSetBlock(p));
  frame(t);
  const _velmFontSet* m = first<_velmFontSet>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_flags & kVelkFlagError, 0u);
  EXPECT_STREQ(m->_text.strText.getText(), "VANTOR");
  EXPECT_EQ(m->_font.uCornerColor[0], 0x7EFFFFFFu) << "opacity 1.5 gives alpha 126";
  EXPECT_EQ(m->_font.uCornerColor[1], 0x7E123456u);
  EXPECT_NE(m->_callState & kVelkMomDraws, 0u) << "the draw side runs once started";
  EXPECT_NE(m->_flags & kVelkFlagStarted, 0u);
}

TEST_F(VelmKitText, TextEntriesOutsideTheTableAndLeavesWithoutOneAreRefused) {
  FontSetParam atCount;
  atCount.text = 3;  // the table holds three texts
  FontSetParam negative;
  negative.text = -1;
  TextBoxParam boxAtCount = box();
  boxAtCount.text = 3;
  TextBoxEasyParam easyAtCount;
  easyAtCount.base.text = 3;
  // The table's valid entries are 0 to 2, so 3 and -1 are the nearest values outside it on either
  // side.
  const std::pair<const char*, Mom> cases[] = {
      {"font set at count", module(1000, fontSetBlock(atCount))},
      {"font set -1", module(1000, fontSetBlock(negative))},
      {"text box at count", module(1001, textBoxBlock(boxAtCount))},
      {"easy at count", module(1002, textBoxEasyBlock(easyAtCount))},
      {"a font set block that the image's end cuts", cutByEnd(module(1000, fontSetBlock(FontSetParam{})))},
  };
  for (const auto& [name, mom] : cases) {
    SCOPED_TRACE(name);
    VelkTrunk* t = runMom(mom);
    frames(t, 2);
    _velkMomBase* m = leafOf(t)->status.pMomentum;
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->_flags & kVelkFlagError, 0u);
    reset();
  }
  // A texture leaf carries no text table.
  VelkTrunk* t = start(oneModule(module(1001, textBoxBlock(box()))));
  // The block is the valid one from box(), so the refusal comes from the kind of leaf alone.
  frame(t);
  ASSERT_NE(first<_velmTextBox>(t), nullptr);
  EXPECT_NE(first<_velmTextBox>(t)->_flags & kVelkFlagError, 0u);
}

TEST_F(VelmKitText, TheDefaultLimitGivesTwoAuthoredEntriesAndFourteenWhiteOnes) {
  TextBoxParam p = box();
  p.opacity = 0.5f;  // alpha 127
  VelkTrunk* t = run(1001, textBoxBlock(p));
  frame(t);
  const _velmTextBox* m = first<_velmTextBox>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_box.ulColorPalette[0][0], 0x7FFF0000u);
  EXPECT_EQ(m->_box.ulColorPalette[1][3], 0x7F0000FFu);
  // The box authors three colours but the limit of 2 stops before the third, so entry 2 is white
  // and not red. The white entries take the opacity's alpha too.
  for (int i = 2; i < 16; ++i) EXPECT_EQ(m->_box.ulColorPalette[i][2], 0x7FFFFFFFu) << i;
}

TEST_F(VelmKitText, APaletteLimitPast16TouchesOnlyTheSixteenEntries) {
  // Far above both the 16 entries of the box and the three authored ones, so reading and writing
  // have to stop at different places.
  _velmTextBox::setColorPalleteMax(200);
  TextBoxParam p = box();
  VelkTrunk* t = run(1001, textBoxBlock(p));
  // A second colour of 0.5 becomes 127 in each byte. Alpha is scaled like the colours: 255 x 127 =
  // 32385, and >> 8 gives 126 (7E).
  drawWith(t, 0.5f, 0.5f, 0.5f, 0.5f);
  const _velmTextBox* m = first<_velmTextBox>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_box.ulColorPalette[2][0], 0x7E7E0000u) << "entry 2 authored and blended: (255 x 127) >> 8";
  // Entries without a reference read as black; what lies past the 16 is never written.
  EXPECT_EQ(m->_box.ulColorPalette[15][0], 0x7E000000u);
}

TEST_F(VelmKitText, TheRefreshRunsOnlyWhenTheSecondColourChangesAndModeZeroScalesEveryByte) {
  TextBoxParam p = box();
  VelkTrunk* t = run(1001, textBoxBlock(p));
  frame(t);  // the leaf's second colour stays opaque white: no refresh
  const _velmTextBox* m = first<_velmTextBox>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_box.ulColorPalette[0][0], 0xFFFF0000u);
  // Red is multiplied by 0 and alpha by 255, which gives 254 and not 255 because >> 8 divides by
  // 256.
  drawWith(t, 0.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(m->_box.ulColorPalette[0][0], 0xFE000000u) << "(c x 255) >> 8 per byte";
  EXPECT_EQ(m->_box.ulColorPalette[2][0], 0xFFFFFFFFu) << "entries past the limit keep their white";
  frame(t);  // back to white
  // White differs from the colour of the last draw, so the refresh runs again. Red returns as FE,
  // which shows that the blend starts from the authored colour; starting from the last result it
  // would stay 0. Being white is thus not the same as being unblended.
  EXPECT_EQ(m->_box.ulColorPalette[0][0], 0xFEFE0000u);
}

TEST_F(VelmKitText, AddingAndReplacingUseTheLeafAlphaAsABitMask) {
  EXPECT_EQ(VelmTextBoxCore::_blend(0xFFF00000u, 0x0FF00000u, 1), 0xFFF00000u) << "0xF0 AND 0x0F adds 0";
  // The second colour's red F0 AND its alpha FF is F0, and 10 + F0 overflows a byte, so it is held
  // at FF. The first colour's alpha of 80 is kept, unlike in mode 0.
  EXPECT_EQ(VelmTextBoxCore::_blend(0x80100000u, 0xFFF00000u, 1), 0x80FF0000u) << "held at 255";
  // The masked bits 0F fill the low half of each colour byte: F0 becomes FF, 10 becomes 1F and 20
  // becomes 2F, with the alpha left at 80.
  EXPECT_EQ(VelmTextBoxCore::_blend(0x80F01020u, 0x0F0F0F0Fu, 2), 0x80FF1F2Fu);
  EXPECT_EQ(VelmTextBoxCore::_blend(0x12345678u, 0x00000000u, 9), 0x12345678u) << "other modes: unblended";
}

TEST_F(VelmKitText, AlignmentFourCentresTheBoxOnTheLeaf) {
  TextBoxParam p = box();
  p.align = 4;
  p.box[0] = 101;
  p.box[1] = 51;
  VelkTrunk* t = run(1001, textBoxBlock(p));
  frame(t);
  const _velmTextBox* m = first<_velmTextBox>(t);
  ASSERT_NE(m, nullptr);
  // Odd sizes are halved as whole numbers, 101 to 50 and 51 to 25. The corner goes left in x but
  // up in y.
  EXPECT_EQ(m->_box.fBoxX, -50.0f);
  EXPECT_EQ(m->_box.fBoxY, 25.0f);
  EXPECT_EQ(m->_box.fBoxWidth, 101.0f);
  EXPECT_EQ(m->_box.slAlign, 4);
}

TEST_F(VelmKitText, TheEasyBoxTakesItsPaletteFromItsTableAndTheRefreshFromTheLargerCount) {
  TextBoxEasyParam p;
  p.base.text = 0;
  // One authored entry against a limit of 2: the refresh covers max(2, 1) = 2 entries, so it also
  // reaches the white entry 1 and leaves entry 2 alone.
  p.table = {{kRed, kRed, kRed, kRed}};
  VelkTrunk* t = run(1002, textBoxEasyBlock(p));
  frame(t);
  const _velmTextBoxEasy* m = first<_velmTextBoxEasy>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_box.ulColorPalette[0][1], 0xFFFF0000u);
  EXPECT_EQ(m->_box.ulColorPalette[1][1], 0xFFFFFFFFu) << "entry 1 white";
  drawWith(t, 0.5f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(m->_box.ulColorPalette[1][1], 0xFE7EFEFEu) << "white blended after the refresh";
  EXPECT_EQ(m->_box.ulColorPalette[2][1], 0xFFFFFFFFu) << "past max(limit, count)";
}

TEST_F(VelmKitText, TheEasyBoxsPivotTableAndMatrixKeepThePivotInPlace) {
  struct Case {
    int32_t align;
    int32_t x, y, ox, oy;
  };
  // Box 100 x 50: [hw] 50, [hh] 25; anchor (10, 20).
  const Case cases[] = {{0, 10, 20, -50, 25}, {1, -40, 20, 0, 25}, {2, -90, 20, 50, 25},
                        {4, -40, 45, 0, 0},   {6, 10, 70, -50, -25}, {8, -90, 70, 50, -25},
                        {9, 10, 20, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    TextBoxEasyParam p;
    p.base.align = c.align;
    p.base.anchor[0] = 10;
    p.base.anchor[1] = 20;
    p.base.box[0] = 100;
    p.base.box[1] = 50;
    VelkTrunk* t = run(1002, textBoxEasyBlock(p));
    moveTo(t, 5.0f, 7.0f);
    frame(t);
    const _velmTextBoxEasy* m = first<_velmTextBoxEasy>(t);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->_anchorX, c.x);
    EXPECT_EQ(m->_anchorY, c.y);
    EXPECT_EQ(m->_pivotX, c.ox);
    EXPECT_EQ(m->_pivotY, c.oy);
    // Unrotated: the translation is t + the anchor.
    EXPECT_FLOAT_EQ(m->_box.mtxBox.m[0][3], 5.0f + static_cast<float>(c.x));
    EXPECT_FLOAT_EQ(m->_box.mtxBox.m[1][3], 7.0f + static_cast<float>(c.y));
    reset();
  }
}

TEST_F(VelmKitText, OptionalFieldsNeedTheirWordCountAndTheBackgroundAlphaSwitchesBlending) {
  TextBoxEasyParam p;
  p.optional = true;
  p.shrink = 1;
  p.keepAspect = 1;
  p.breakSpace = 1;
  p.background = 1;
  // Word count 25: one word short of the optional fields.
  Mom m25 = module(1002, shortened(textBoxEasyBlock(p), 4));
  VelkTrunk* t = runMom(m25);
  frame(t);
  const _velmTextBoxEasy* m = first<_velmTextBoxEasy>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_wordCount(), 25u);
  EXPECT_EQ(m->_box.ulFlags & 0xEu, 0u);
  EXPECT_EQ(m->_pBackground, nullptr);
  reset();
  // Both alphas have the low byte FF, so the packed colour is the same; the blend switch therefore
  // depends on the whole word.
  for (const int32_t alpha : {-1, 255}) {
    p.backgroundColour[3] = alpha;
    t = run(1002, textBoxEasyBlock(p));
    // Preset to the opposite of what is expected, so the check passes only if the draw writes the
    // switch itself.
    _sPrimitive::bEnableAlphaBlendCurrent = alpha == -1 ? false : true;
    frame(t);
    // Fetched anew, since reset() destroyed the trunk that the earlier pointer led into.
    m = first<_velmTextBoxEasy>(t);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->_wordCount(), 26u);
    EXPECT_EQ(m->_box.ulFlags & 0xEu, 0xEu);
    EXPECT_EQ(m->_backgroundNum, 4u);
    EXPECT_EQ(_sPrimitive::bEnableAlphaBlendCurrent, alpha == -1) << alpha;
    EXPECT_EQ(_sPrimitive::uColorCurrent >> 24, static_cast<uint32_t>(alpha) & 0xFFu);
    reset();
  }
  // Adds a 27th word after the optional ones. Its value has to reach both the text's draw item and
  // the primitive state used for the background.
  p.sortGroupField = true;
  p.sortGroup = 9;
  p.background = 2;
  t = run(1002, textBoxEasyBlock(p));
  frame(t);
  EXPECT_EQ(first<_velmTextBoxEasy>(t)->_box.drawItem.ulSortGroup, 9u);
  EXPECT_EQ(first<_velmTextBoxEasy>(t)->_backgroundNum, 5u);
  EXPECT_EQ(_sPrimitive::usSortGroupCurrent, 9u);
  reset();
  // A word count of 27 whose sort group the image's end cuts: the fields it names lie outside
  // the image, and the module is refused.
  t = runMom(cutByEnd(module(1002, textBoxEasyBlock(p))));
  frame(t);
  ASSERT_NE(first<_velmTextBoxEasy>(t), nullptr);
  EXPECT_EQ(first<_velmTextBoxEasy>(t)->_wordCount(), 27u);
  EXPECT_NE(first<_velmTextBoxEasy>(t)->_flags & kVelkFlagError, 0u);
  EXPECT_EQ(first<_velmTextBoxEasy>(t)->_pBackground, nullptr);
}

TEST_F(VelmKitText, ArgumentsComeFromTheTablesDefaultsOrTheTrunksOwnList) {
  VelkTrunk* t = run(1001, textBoxBlock(box()));
  frame(t);
  const _velmTextBox* m = first<_velmTextBox>(t);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->_box.ulVariableNum, 4u);
  EXPECT_TRUE(m->_ownArguments);
  EXPECT_EQ(m->_box.pVariable[0].typeId, _sFontDef::kTYPE_SIGNED_INTEGER);
  EXPECT_EQ(m->_box.pVariable[0].uValue.i, 1200);
  EXPECT_STREQ(m->_box.pVariable[3].uValue.s, "GO");
  reset();

  // A trunk's own values, stored with and without a count.
  for (const bool counted : {true, false}) {
    VelkDataInst* inst = load(trunkOf({branchOf({textLeaf({module(1001, textBoxBlock(box()))})})}));
    trunks_.push_back(std::make_unique<VelkTrunk>(1.0f));
    VelkTrunk* own = trunks_.back().get();
    // Static because the box keeps this very pointer and makes no copy, so the values have to
    // outlive the trunk, which lives until reset() or TearDown.
    static _sFontDef::Variant values[2] = {_sFontDef::Variant::ofSigned(5), _sFontDef::Variant::ofSigned(6)};
    auto* table = static_cast<XolDastelFont*>(inst->GetResourcePtr(mkvelostra::kEffectsSlotText))->_pTextTable;
    ASSERT_NE(table, nullptr);
    // The values are filed under the trunk's status and have to be there before Start, which is
    // why the trunk is built by hand here and not through start().
    table->setUserData(&own->_status, values, counted ? 2 : static_cast<unsigned long>(-1));
    ASSERT_EQ(own->Start(inst, 0, nullptr, &server_, nullptr), 1);
    frame(own);
    const _velmTextBox* b = first<_velmTextBox>(own);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->_box.pVariable, values);
    EXPECT_FALSE(b->_ownArguments);
    EXPECT_EQ(b->_box.ulVariableNum, counted ? 2u : 0u) << "a list without a count gives none";
    reset();
  }
}

TEST_F(VelmKitText, ThePaletteTablesCountIsReadAsTheListsAndCappedAtSixteen) {
  TextBoxEasyParam p;
  // Four entries more than a box can hold, so a missing cap would run past the palette.
  for (int i = 0; i < 20; ++i) p.table.push_back({kBlue, kBlue, kBlue, kBlue});
  VelkTrunk* t = run(1002, textBoxEasyBlock(p));
  drawWith(t, 1.0f, 1.0f, 1.0f, 0.5f);
  const _velmTextBoxEasy* m = first<_velmTextBoxEasy>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_authoredCount(), 16u);
  // Blue 255 x 255 >> 8 is 254 (FE); an entry the refresh had not reached would still read FF.
  EXPECT_EQ(m->_box.ulColorPalette[15][0] & 0xFFu, 0xFEu);
}

}  // namespace
