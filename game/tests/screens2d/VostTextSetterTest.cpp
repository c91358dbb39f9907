// The text half of the setter facade and the module operations, on the real module classes in
// their real layouts: texts, numbers, bilingual pairs and font slots reach the six text
// modules; line setters refuse lines past the module's lines; kept text calls are replayed
// onto a module made later; the glyph check asks the module's outline font; and the list, copy,
// material, UV and matrix modules' own operations are called.
#include <cstring>
#include <functional>
#include <string>

#include "engine/font/fit/zirn_fit_font.h"
#include "game/kit2d_modules/velm_material_value.h"
#include "game/kit2d_modules/velm_matrix.h"
#include "game/tests/screens2d/VostLayerFixture.h"
#include "game/util/System.h"
#include "game/vostmodules/velm_copy_draw.h"
#include "game/vostmodules/velm_fit_array_text.h"
#include "game/vostmodules/velm_fit_array_text2.h"
#include "game/vostmodules/velm_fit_array_text_ex.h"
#include "game/vostmodules/velm_fit_draw.h"
#include "game/vostmodules/velm_fit_draw2.h"
#include "game/vostmodules/velm_fit_draw_ex.h"
#include "game/vostmodules/velm_layer_draw.h"
#include "game/vostmodules/velm_list_draw.h"
#include "game/vostmodules/velm_primitive_draw.h"
#include "tools/velkwriter/VelmMaterialBlocks.h"
#include "tools/velkwriter/VelmMotionBlocks.h"

namespace vostlayer_test {
namespace {

// Control ids run on from 30, so kFit2Late is 43. They must stay distinct from each other and from
// kAbsent, since the lookups go by this number alone.
enum TextKey : int32_t {
  kFit = 30, kFitEx, kFit2, kArray, kArrayEx, kArray2, kMatrix, kMaterial, kListT, kList2T, kCopyT, kCopy2T,
  kPrimitiveT, kFit2Late,
};

FitArrayParam twoLines() {
  FitArrayParam p;
  p.lines.resize(2);
  return p;
}

// The order decides the leaf numbers in textScreen(), and the number of entries is used as the id
// of the late leaf. kFit2Late is left out on purpose, because its module must not exist when the
// screen starts.
std::vector<Mom> textModules() {
  ListDrawParam list;
  list.entries.resize(2);
  PrimitiveDrawParam primitive;
  primitive.width = primitive.height = 16.0f;
  return {
      mom(2046, fitDrawBlock(FitTextParam{}), kFit),
      mom(2051, fitDrawExBlock(FitTextParam{}), kFitEx),
      mom(2062, fitDraw2Block(FitTextParam{}), kFit2),
      mom(2050, fitArrayTextBlock(twoLines()), kArray),
      mom(2052, fitArrayTextExBlock(twoLines()), kArrayEx),
      mom(2071, fitArrayText2Block(twoLines()), kArray2),
      mom(2075, matrixBlock(), kMatrix),
      mom(2007, materialValueNormalBlock(1.0f, 0, 0), kMaterial),
      mom(2029, listDrawBlock(list), kListT),
      mom(2066, listDraw2Block(list), kList2T),
      mom(2036, copyDrawBlock(CopyDrawParam{}), kCopyT),
      mom(2068, copyDraw2Block(CopyDrawParam{}), kCopy2T),
      mom(2061, primitiveDraw2Block(primitive), kPrimitiveT),
  };
}

// Trunk 0: one leaf per module. Trunk 0's branch also has a leaf whose list 1 holds a second
// line-text module made only when the list is switched to.
ScreenTable textScreen() {
  // The thirteen modules take leaves 0 to 12 and the late leaf becomes 13. A module added to
  // textModules() moves it along without any change here.
  ScreenBranch branch;
  int32_t n = 0;
  for (Mom& m : textModules()) branch.leaves.push_back(leafOf(n++, {m}));
  ScreenLeaf late = leafOf(n, {});
  // The late module sits in list 1 while the leaf starts out on list 0, so its id finds nothing
  // until the trunk switches lists.
  late.lists.push_back(mkvelostra::screenList(1, {mom(2062, fitDraw2Block(FitTextParam{}), kFit2Late)}));
  branch.leaves.push_back(late);
  return {"JP", "texts", {ScreenTrunk{{branch}}}};
}

// Turns zero-terminated 16-bit text into a string that the assertions can compare. Null becomes an
// empty string, so a getter that missed fails the comparison with a non-empty text instead of
// crashing.
std::u16string units(const unsigned short* u) {
  std::u16string s;
  while (u != nullptr && *u != 0) s.push_back(static_cast<char16_t>(*u++));
  return s;
}

// Adds fonts and a system object to the layer fixture, because text setters read the language from
// the system and the glyph check needs a real font.
class VostSetterTextTest : public VostLayerFixture {
protected:
  void SetUp() override {
    // Must be set before the base SetUp runs; afterwards it would come too late for anything
    // decided there.
    withFonts_ = true;
    VostLayerFixture::SetUp();
    // The setters look at the global instance, so it is pointed at a member of this test, and the
    // language is fixed before the effect is created. Tests can then change `system_.Config`
    // directly and the next call sees it.
    cSystem::_pInstance = &system_;
    system_.Config.bChinese = false;
    e_ = effect(writeScreen(textScreen()));
    e_->initialize(0L);
    ASSERT_NE(e_->getStatus(), nullptr);
  }
  void TearDown() override {
    // Cleared before the test object goes away; the global pointer would otherwise lead into a
    // destroyed system_ during the next test.
    cSystem::_pInstance = nullptr;
    VostLayerFixture::TearDown();
  }
  // Gives null both for an id without a module and for a module of another class, so one call
  // tests presence and type.
  template <class T>
  T* module(int32_t key) const {
    return dynamic_cast<T*>(e_->getMom(key));
  }
  // The stack can hand back a packet that is no longer in use, and such a packet counts here as
  // nothing kept. `index` is the line for array texts and 0 for single texts.
  const cVostSoftCtrlStack::sSoftCtrlPacket* kept(int32_t key, int32_t index = 0) const {
    const cVostSoftCtrlStack::sSoftCtrlPacket* p = stack()->getStack(e_->getStatus(), index, key);
    return p != nullptr && p->isUsed() ? p : nullptr;
  }
  cSystem system_;
  cVostEffect* e_ = nullptr;
};

// Each class stores its text in its own form: the first and Ex versions are read back as bytes,
// the line-based ones as 16-bit units. That is why some checks compare C strings and others go
// through units().
TEST_F(VostSetterTextTest, TextsReachTheirModulesAndOtherIdsAreNotFound) {
  ASSERT_NE(module<_velmFiTDraw>(kFit), nullptr) << "every text class files itself";
  ASSERT_TRUE(e_->setFitText(kFit, "ABC", false));
  EXPECT_STREQ(module<_velmFiTDraw>(kFit)->strText, "ABC");
  ASSERT_TRUE(e_->setFitTextExSJIS(kFitEx, "sj"));
  EXPECT_STREQ(module<_velmFiTDrawEx>(kFitEx)->strText, "sj");
  ASSERT_TRUE(e_->setFitText2(kFit2, nullptr, true)) << "null shows one blank";
  EXPECT_EQ(units(e_->getFitText2(kFit2)), u" ");
  // The keep flag was true for the null text, so a packet must exist, and it has to hold the blank
  // that was shown rather than the null that was passed.
  ASSERT_NE(kept(kFit2), nullptr);
  EXPECT_STREQ(kept(kFit2)->text(), " ") << "and keeps it";
  EXPECT_EQ(kept(kFit2)->slKind, cVostSoftCtrlStack::kKIND_FIT_TEXT2);
  ASSERT_TRUE(e_->setFitText2SJIS(kFit2, "xy"));
  EXPECT_EQ(units(e_->getFitText2(kFit2)), u"xy");
  ASSERT_TRUE(e_->setFitTextArray(kArray, 1, "L1", false));
  EXPECT_EQ(units(module<_velmFiTArrayText>(kArray)->vecLine[1].usText), u"L1");
  ASSERT_TRUE(e_->setFitTextArrayEx(kArrayEx, 0, "E0", false));
  EXPECT_STREQ(module<_velmFiTArrayTextEx>(kArrayEx)->vecSlot[0].strText, "E0");
  ASSERT_TRUE(e_->setFitTextArray2(kArray2, 1, "Z", false));
  EXPECT_EQ(units(e_->getFitTextArray2(kArray2, 1)), u"Z");
  e_->setFitTextArray2SJIS(kArray2, 0, "S");
  EXPECT_EQ(units(e_->getFitTextArray2(kArray2, 0)), u"S") << "the race core's call";
  // A text longer than the module's buffer is cut to it.
  const std::string longText(5000, 'w');
  // The buffer keeps one byte for the terminator, hence kTextBytes - 1 characters. The test needs
  // longText to be longer than the buffer, or nothing would be cut.
  ASSERT_TRUE(e_->setFitText(kFit, longText.c_str(), false));
  EXPECT_EQ(std::strlen(module<_velmFiTDraw>(kFit)->strText), _velmFiTDraw::kTextBytes - 1);

  // Another class under the id, or no module: not found, nothing written.
  EXPECT_FALSE(e_->setFitText(kFit2, "no", false));
  EXPECT_FALSE(e_->setFitText2(kFit, "no", false));
  EXPECT_FALSE(e_->setFitTextEx(kAbsent, 1, false));
  // kArray and kArray2 both hold line texts, yet each setter accepts only the version it was
  // written for.
  EXPECT_FALSE(e_->setFitTextArray2(kArray, 0, "no", false));
  EXPECT_EQ(e_->getFitText2(kFit), nullptr);
  EXPECT_TRUE(e_->checkFitText2(kAbsent, "x")) << "the glyph check passes what it cannot ask";
}

// Runs one table of line setters over a valid line, the first line past the end and a negative
// line, then looks at what the accepted calls left behind.
TEST_F(VostSetterTextTest, LineSettersRefuseLinesPastTheModulesLinesYetStillKeep) {
  struct Row {
    const char* name;
    std::function<bool(cVostEffect&, int32_t line)> set;
  };
  // One row captures this matrix by reference and passes its address, so it has to outlive the
  // table.
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  const Row rows[] = {
      {"setFitTextArray number", [](cVostEffect& e, int32_t l) { return e.setFitTextArray(kArray, l, 0, false); }},
      {"setFitTextArray text", [](cVostEffect& e, int32_t l) { return e.setFitTextArray(kArray, l, "t", false); }},
      {"setFitTextArrayUTF8", [](cVostEffect& e, int32_t l) { return e.setFitTextArrayUTF8(kArray, l, "t", false, true); }},
      {"setFitTextArrayEx number", [](cVostEffect& e, int32_t l) { return e.setFitTextArrayEx(kArrayEx, l, 0, false); }},
      {"setFitTextArrayEx text", [](cVostEffect& e, int32_t l) { return e.setFitTextArrayEx(kArrayEx, l, "t", false); }},
      {"setFitTextArray2 number", [](cVostEffect& e, int32_t l) { return e.setFitTextArray2(kArray2, l, 0, false); }},
      {"setFitTextArray2 text", [](cVostEffect& e, int32_t l) { return e.setFitTextArray2(kArray2, l, "t", false); }},
      {"setFitTextArray2_Gap", [](cVostEffect& e, int32_t l) { return e.setFitTextArray2_Gap(kArray2, l, 3, -4); }},
      {"setFitTextArray2_useColorRGB", [](cVostEffect& e, int32_t l) { return e.setFitTextArray2_useColorRGB(kArray2, l, true); }},
      {"setFitTextArray2_useColorA", [](cVostEffect& e, int32_t l) { return e.setFitTextArray2_useColorA(kArray2, l, true); }},
      {"setFitTextArray2_ColorRGB", [](cVostEffect& e, int32_t l) { return e.setFitTextArray2_ColorRGB(kArray2, l, 1, 0, 0); }},
      {"setFitTextArray2_ColorA", [](cVostEffect& e, int32_t l) { return e.setFitTextArray2_ColorA(kArray2, l, 0.5f); }},
      {"setFitTextArray2_PostMatrix", [&m](cVostEffect& e, int32_t l) { return e.setFitTextArray2_PostMatrix(kArray2, l, &m); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(row.set(*e_, 1));
    EXPECT_FALSE(row.set(*e_, 2)) << "past the lines";
    EXPECT_FALSE(row.set(*e_, -1));
  }
  const sVostFitLine* line = module<_velmFiTArrayText2>(kArray2)->line(1);
  EXPECT_EQ(line->fGapX, 3.0f);
  EXPECT_EQ(line->fGapY, -4.0f);
  EXPECT_TRUE(line->bUseColor && line->bUseAlpha);
  EXPECT_EQ(line->fAlpha, 0.5f);
  // Slot 4 comes from the last argument of setFitTextArrayUTF8. The system language is still
  // Japanese in this test, so it cannot be the source.
  EXPECT_EQ(module<_velmFiTArrayText>(kArray)->vecFont[1]->usSlot, 4) << "the caller's Chinese font flag";
  // The call past the lines is kept all the same.
  EXPECT_FALSE(e_->setFitTextArray(kArray, 5, "later", true));
  ASSERT_NE(kept(kArray, 5), nullptr);
  EXPECT_EQ(kept(kArray, 5)->slKind, cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY);
}

// Setting a colour or an alpha also turns its override on; the separate switches turn it off again
// without a new value being needed.
TEST_F(VostSetterTextTest, SingleTextGapColourAndMatrixAndTheAlphaOverrideSwitch) {
  _velmFiTDraw2* m = module<_velmFiTDraw2>(kFit2);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(e_->setFitText2_Gap(kFit2, -7, 9));
  EXPECT_EQ(m->line.fGapX, -7.0f);
  EXPECT_EQ(m->line.fGapY, 9.0f);
  ASSERT_TRUE(e_->setFitText2_ColorRGB(kFit2, 0.1f, 0.2f, 0.3f));
  EXPECT_TRUE(m->line.bUseColor);
  EXPECT_EQ(m->line.fBlue, 0.3f);
  ASSERT_TRUE(e_->setFitText2_useColorRGB(kFit2, false));
  EXPECT_FALSE(m->line.bUseColor);
  // Colour and alpha have separate switches: the colour override is already off here, and this
  // call has to turn on the alpha alone.
  ASSERT_TRUE(e_->setFitText2_ColorA(kFit2, 0.5f));
  EXPECT_TRUE(m->line.bUseAlpha);
  ASSERT_TRUE(e_->setFitText2_useColorA(kFit2, false));
  EXPECT_FALSE(m->line.bUseAlpha);
  EXPECT_EQ(m->line.fAlpha, 0.5f) << "kept stored";
  _sSerial::_sMatrix34 post = _sSerial::_sMatrix34::unit;
  // Only this one element differs from the unit matrix, so finding 42 in the module shows that the
  // caller's matrix arrived and not a default one.
  post.m[0][3] = 42.0f;
  ASSERT_TRUE(e_->setFitText2_PostMatrix(kFit2, &post));
  EXPECT_EQ(m->line.mtxPost.m[0][3], 42.0f) << "copied into the module";
  ASSERT_TRUE(e_->setFitFontSlot(kFit2, 3));
  EXPECT_EQ(m->line.usSlot, 3);
  // The slot setter belongs to the line-based class; the Ex module has a slot field as well but is
  // still refused.
  EXPECT_FALSE(e_->setFitFontSlot(kFitEx, 3)) << "another class";
}

// Three rules for slot 4 are told apart. The bilingual setters of the second version need Chinese
// together with the keep flag, setFitTextEx needs Chinese alone, and setFitTextExBilingual obeys
// its last argument whatever the language.
TEST_F(VostSetterTextTest, FontSlotFourFollowsTheLanguageTheKeepFlagOrTheCallersFlag) {
  _velmFiTDraw2* two = module<_velmFiTDraw2>(kFit2);
  _velmFiTDrawEx* ex = module<_velmFiTDrawEx>(kFitEx);
  _velmFiTArrayText2* array2 = module<_velmFiTArrayText2>(kArray2);
  // The first member is the one shown in Japanese, the second the one shown in Chinese.
  const sMsgOne pair{"日本", "中文"};
  // Japanese: no setter takes slot 4 on its own.
  ASSERT_TRUE(e_->setFitText2Bilingual(kFit2, pair, true));
  EXPECT_EQ(units(two->line.usText), u"日本");
  EXPECT_EQ(two->line.usSlot, 0);
  ASSERT_TRUE(e_->setFitTextEx(kFitEx, "a", false));
  EXPECT_EQ(ex->usSlot, 0);

  // The language is read at the time of each call, so changing it here needs no new effect or
  // module.
  system_.Config.bChinese = true;
  // This must come before the call with keep set to true: once slot 4 has been taken, a slot that
  // is merely left alone could no longer be seen as 0.
  ASSERT_TRUE(e_->setFitText2Bilingual(kFit2, pair, false));
  EXPECT_EQ(units(two->line.usText), u"中文");
  EXPECT_EQ(two->line.usSlot, 0) << "keep false leaves the slot";
  ASSERT_TRUE(e_->setFitText2Bilingual(kFit2, pair, true));
  EXPECT_EQ(two->line.usSlot, 4);
  EXPECT_STREQ(kept(kFit2)->text(), "中文") << "the chosen member is kept";
  ASSERT_TRUE(e_->setFitTextArray2Bilingual(kArray2, 1, sMsgOne{nullptr, nullptr}, true));
  EXPECT_EQ(units(array2->line(1)->usText), u" ");
  EXPECT_EQ(array2->line(1)->usSlot, 4);
  EXPECT_EQ(array2->line(0)->usSlot, 0);
  ASSERT_TRUE(e_->setFitTextEx(kFitEx, "b", false));
  EXPECT_EQ(ex->usSlot, 4) << "this module follows the language kept or not";
  // The caller's flag, whatever the language.
  ASSERT_TRUE(e_->setFitTextExBilingual(kFitEx, "c", false));
  EXPECT_EQ(ex->usSlot, 0);
  system_.Config.bChinese = false;
  ASSERT_TRUE(e_->setFitTextExBilingual(kFitEx, "c", true));
  EXPECT_EQ(ex->usSlot, 4);
}

TEST_F(VostSetterTextTest, KeptTextsArriveWhenTheirModuleIsMade) {
  // Counts are compared with this starting value, so the test does not depend on the stack being
  // empty.
  const int32_t before = stack()->getSoftCtrlPacketCount();
  // The late leaf is the last of branch 0: its leaf-control id is the number of the others.
  const auto leaf = static_cast<unsigned long>(textModules().size());
  // This only requests the switch; the list changes in ServerExec(). The two setters in between
  // therefore find no module and can do no more than keep their calls.
  e_->getTrunk()->SetCurrentMomlistId(0, leaf, 1);
  EXPECT_FALSE(e_->setFitText(kFit2Late, 7, true)) << "no module yet";
  // Both calls share key and index 0, so the second replaces the first in the same packet and the
  // count rises by one, not two. Had the first kind stayed, the packet would belong to setFitText,
  // which does not accept the class made here.
  EXPECT_FALSE(e_->setFitText2(kFit2Late, "arrives", true)) << "same packet, other kind: the later call decides";
  ASSERT_NE(kept(kFit2Late), nullptr);
  EXPECT_EQ(kept(kFit2Late)->slKind, cVostSoftCtrlStack::kKIND_FIT_TEXT2);
  EXPECT_EQ(stack()->getSoftCtrlPacketCount(), before + 1);
  // Carries out the switch, makes the module and replays the kept call, with no time passing.
  e_->getTrunk()->ServerExec(0.0f);
  const auto* late = module<_velmFiTDraw2>(kFit2Late);
  ASSERT_NE(late, nullptr) << "made by the switch";
  EXPECT_EQ(units(late->line.usText), u"arrives");
  EXPECT_EQ(stack()->getSoftCtrlPacketCount(), before) << "the replay freed the packet";
}

TEST_F(VostSetterTextTest, TheGlyphCheckAsksTheModulesFont) {
  ASSERT_NE(module<_velmFiTDraw2>(kFit2)->getFont(), nullptr);
  EXPECT_TRUE(e_->checkFitText2(kFit2, "")) << "no characters";
  // The text is Shift-JIS, where 0x82 0xA0 together are one character. Where the letter B follows
  // a hex escape the literal has to be split in two, because B is itself a hex digit and would be
  // read as part of the escape.
  EXPECT_TRUE(e_->checkFitText2(kFit2, "AB\x82\xa0")) << "A, B and a hiragana";
  // The second character is a user-defined code: no face has a glyph for it.
  EXPECT_FALSE(e_->checkFitText2(kFit2, "A\xf0\x40" "B"));
  // The limit alone decides here. The same letter passes 2047 times below, so a missing glyph
  // cannot be the reason for the refusal.
  EXPECT_FALSE(e_->checkFitText2(kFit2, std::string(2048, 'a').c_str())) << "2048 characters or more";
  EXPECT_TRUE(e_->checkFitText2(kFit2, std::string(2047, 'a').c_str()));
  EXPECT_TRUE(e_->checkFitTextArray2(kArray2, 0, "AB"));
  EXPECT_FALSE(e_->checkFitTextArray2(kArray2, 1, "A\xf0\x40"));
  EXPECT_TRUE(e_->checkFitTextArray2(kArray2, 9, "A\xf0\x40")) << "a line the module lacks has no font to ask";
  // The encoding is static and shared by all fonts, so it must stand at SJIS once the checks are
  // done, or later text would be decoded wrongly.
  EXPECT_EQ(_sFiTFont::_nEncodingID, _sFontDef::kENCODING_SJIS);
}

// Calls that act on the module object, each tried on its own class, and most of them also on a
// module or id that must be refused.
TEST_F(VostSetterTextTest, ModuleOperationsOfTheListCopyMaterialUvAndMatrixModules) {
  // Borrows a real texture from the primitive module, so the list modules get a pointer that is
  // valid as long as that leaf keeps it.
  _sSerial::_sTexture* sheet = e_->getPrimitiveDraw2_Texture(kPrimitiveT);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(e_->setPatternListTexture(kListT, sheet));
  EXPECT_EQ(module<_velmListDraw>(kListT)->pUserTexture, sheet);
  EXPECT_FALSE(e_->setPatternListTexture(kList2T, sheet)) << "the second version is another class";
  ASSERT_TRUE(e_->setPatternListDraw2_Texture(kList2T, sheet));
  EXPECT_EQ(module<_velmListDraw2>(kList2T)->pUserTexture, sheet);
  // True means only that the module was found; it does not promise that anything changed.
  ASSERT_TRUE(e_->setPatternListDraw2_SceneDataBase(kList2T, nullptr)) << "found: the module ignores null";
  EXPECT_FALSE(e_->setPatternListDraw2_SceneDataBase(kListT, nullptr));

  ASSERT_TRUE(e_->initCopyDraw(kCopyT, 3));
  EXPECT_EQ(module<_velmCopyDraw>(kCopyT)->vpCopy.size(), 3u);
  // Checked as well as the number of copies, because a module still in batch mode would not be
  // working with the copies just made.
  EXPECT_FALSE(module<_velmCopyDraw>(kCopyT)->bBatchMode) << "rebuilt as copies";
  ASSERT_TRUE(e_->initCopyDraw2(kCopy2T, 2));
  EXPECT_EQ(module<_velmCopyDraw2>(kCopy2T)->vpCopy.size(), 2u);
  EXPECT_FALSE(e_->initCopyDraw(kCopy2T, 1));

  ASSERT_TRUE(e_->setMaterialValueNormal(kMaterial, 0.25f));
  EXPECT_EQ(module<_velmMaterialValueNormal>(kMaterial)->color.r, 0.25f);
  EXPECT_FALSE(e_->setMaterialValueNormal(kMatrix, 0.25f));
  EXPECT_FALSE(e_->setUvControl_Texture(kAbsent, 0));
  // The id exists but belongs to a material, so the refusal comes from the class and not from the
  // lookup.
  EXPECT_FALSE(e_->setUvControl_Texture(kMaterial, 0));

  using Getter = QetMatrix* (cVostEffect::*)(int32_t) const;
  // The order must match that of aMatrix, as getter i is compared with record i. The table also
  // needs kPhaseCount entries, ten at present: the loop runs to that constant and would read past
  // a shorter table.
  const Getter getters[] = {&cVostEffect::getMatrix_Exec1st,    &cVostEffect::getMatrix_ExecNow,
                            &cVostEffect::getMatrix_ExecFinish, &cVostEffect::getMatrix_ExecAfter,
                            &cVostEffect::getMatrix_Exec,       &cVostEffect::getMatrix_Draw1st,
                            &cVostEffect::getMatrix_DrawNow,    &cVostEffect::getMatrix_DrawFinish,
                            &cVostEffect::getMatrix_DrawAfter,  &cVostEffect::getMatrix_Draw};
  _velmMatrix* matrix = module<_velmMatrix>(kMatrix);
  ASSERT_NE(matrix, nullptr);
  for (uint32_t i = 0; i < _velmMatrix::kPhaseCount; ++i) {
    SCOPED_TRACE(i);
    // Addresses are compared, not contents, since records that still hold equal matrices would
    // hide a getter that returns the wrong phase.
    EXPECT_EQ((e_->*getters[i])(kMatrix), &matrix->aMatrix[i]) << "the phase's own record";
    EXPECT_EQ((e_->*getters[i])(kAbsent), nullptr);
    EXPECT_EQ((e_->*getters[i])(kMaterial), nullptr);
  }
  QetMatrix identity;
  QetMatrixInit(&identity);
  // Compares bytes, so even a -0.0 in place of 0.0 would count as a change to the draw record.
  EXPECT_EQ(std::memcmp(e_->getMatrix_Draw(kMatrix), &identity, sizeof identity), 0)
      << "no draw phase runs: the draw records stay the identity";
}

}  // namespace
}  // namespace vostlayer_test

namespace vostlayer_test {
namespace {

// One leaf per module class with a replay hook: list 0 empty, list 1 the module under key
// 50 + its row, so that the module is made only when the list is switched to.
struct ReplayRow {
  const char* name;
  // Built with control id 0 as a placeholder; the test gives it the real key before writing the
  // screen.
  Mom module;
  // The keeping call, made before the module exists (false: not found).
  std::function<bool(cVostEffect&, int32_t key, _sSerial::_sTexture* sheet)> keep;
  // The kept value read back from the module made later.
  std::function<bool(const cVostEffect&, int32_t key, _sSerial::_sTexture* sheet)> arrived;
};

// Each row picks an index or pattern that its parameters really contain: entry 1 of two layers or
// list entries, pattern 2 of four UV rectangles. Otherwise the replay could be refused for its
// range and not for a missing hook.
std::vector<ReplayRow> replayRows() {
  LayerDrawParam layer;
  layer.layers.resize(2);
  ListDrawParam list;
  list.entries.resize(2);
  PrimitiveDrawParam primitive;
  primitive.width = primitive.height = 16.0f;
  UVSetParam uv;
  uv.rects.resize(4);
  uv.keys.resize(1);
  // One reader serves both layer versions because they share a base class. It returns -1 for a
  // missing module, a value that no row expects.
  auto layerPattern = [](const cVostEffect& e, int32_t k) {
    const auto* m = dynamic_cast<const _velmLayerDrawBase*>(e.getMom(k));
    return m != nullptr ? m->layer(1).s32(0) : -1;
  };
  // The two layer rows capture layerPattern by value. The functions are called after this function
  // has returned, so a capture by reference would dangle.
  return {
      {"layer draw", mom(2044, layerDrawBlock(layer), 0),
       [](cVostEffect& e, int32_t k, auto*) { return e.setLayerDraw(k, 1, 3, true); },
       [=](const cVostEffect& e, int32_t k, auto*) { return layerPattern(e, k) == 3; }},
      {"layer draw 2", mom(2063, layerDraw2Block(layer), 0),
       [](cVostEffect& e, int32_t k, auto*) { return e.setLayerDraw2(k, 1, 4, true); },
       [=](const cVostEffect& e, int32_t k, auto*) { return layerPattern(e, k) == 4; }},
      {"pattern list", mom(2029, listDrawBlock(list), 0),
       [](cVostEffect& e, int32_t k, auto*) { return e.setPatternList(k, 1, 5, true); },
       [](const cVostEffect& e, int32_t k, auto*) { return e.getPatternList(k, 1) == 5; }},
      {"pattern list 2", mom(2066, listDraw2Block(list), 0),
       [](cVostEffect& e, int32_t k, auto*) { return e.setPatternListDraw2(k, 1, 6, true); },
       [](const cVostEffect& e, int32_t k, auto*) { return e.getPatternListDraw2(k, 1) == 6; }},
      {"primitive", mom(2045, primitiveDrawBlock(primitive), 0),
       [](cVostEffect& e, int32_t k, _sSerial::_sTexture* t) { return e.setPrimitiveDrawTexture(k, t, true); },
       [](const cVostEffect& e, int32_t k, _sSerial::_sTexture* t) {
         const auto* m = dynamic_cast<const _velmPrimitiveDraw*>(e.getMom(k));
         return m != nullptr && m->pUserTexture == t;
       }},
      {"primitive 2", mom(2061, primitiveDraw2Block(primitive), 0),
       [](cVostEffect& e, int32_t k, _sSerial::_sTexture* t) { return e.setPrimitiveDraw2_Texture(k, t, true); },
       [](const cVostEffect& e, int32_t k, _sSerial::_sTexture* t) {
         // The cast names the first version's class although the module is the second version, so
         // it relies on the second deriving from the first. The setters do tell the two apart.
         const auto* m = dynamic_cast<const _velmPrimitiveDraw*>(e.getMom(k));
         return m != nullptr && m->pUserTexture == t;
       }},
      {"UV set", mom(2027, uvSetBlock(uv), 0), [](cVostEffect& e, int32_t k, auto*) { return e.setUvControl(k, 2, true); },
       [](const cVostEffect& e, int32_t k, auto*) {
         // Reads the same word as the setUvControl row of the setter table, the first word of
         // entry 0.
         const _velqMomParam* p = e.getMomParam(k);
         return p != nullptr && cVostBlock(*p).item(28, 0, 24).s32(0) == 2;
       }},
      {"text Ex", mom(2051, fitDrawExBlock(FitTextParam{}), 0),
       [](cVostEffect& e, int32_t k, auto*) { return e.setFitTextEx(k, "ex", true); },
       [](const cVostEffect& e, int32_t k, auto*) {
         // This class keeps its text as bytes, so it is compared as a C string and not through
         // units().
         const auto* m = dynamic_cast<const _velmFiTDrawEx*>(e.getMom(k));
         return m != nullptr && std::strcmp(m->strText, "ex") == 0;
       }},
      {"text 2", mom(2062, fitDraw2Block(FitTextParam{}), 0),
       [](cVostEffect& e, int32_t k, auto*) { return e.setFitText2(k, "two", true); },
       [](const cVostEffect& e, int32_t k, auto*) { return units(e.getFitText2(k)) == u"two"; }},
  };
}

class VostGlobalSpaceReplay : public VostLayerFixture {};

// Takes the rows one at a time: request the switch, make the call while the module is still
// missing, run the trunk, then look for the value in the new module and for an empty stack.
TEST_F(VostGlobalSpaceReplay, EveryModuleClassWithAReplayHookTakesTheCallsKeptBeforeItWasMade) {
  std::vector<ReplayRow> rows = replayRows();
  ScreenBranch branch;
  PrimitiveDrawParam primitive;
  primitive.width = primitive.height = 16.0f;
  // Leaf 0 has its module from the start and lends its texture to the two primitive rows. It also
  // moves the rows along by one, so row i lives on leaf i + 1. Its id 1 stays clear of the keys
  // from 50 on.
  branch.leaves.push_back(leafOf(0, {mom(2061, primitiveDraw2Block(primitive), 1)}));  // the sheet's holder
  for (size_t i = 0; i < rows.size(); ++i) {
    ScreenLeaf leaf = leafOf(static_cast<int32_t>(i + 1), {});
    Mom m = rows[i].module;
    // The nine rows get the keys 50 to 58. The loop below works them out in the same way, so both
    // places have to change together.
    m.controlId = static_cast<int32_t>(50 + i);
    leaf.lists.push_back(mkvelostra::screenList(1, {m}));
    branch.leaves.push_back(leaf);
  }
  cVostEffect* e = effect(writeScreen({"JP", "replays", {ScreenTrunk{{branch}}}}));
  e->initialize(0L);
  // Fetched once before any switch. Without a real sheet a null could be kept and found again, and
  // the primitive rows would pass without proving anything.
  _sSerial::_sTexture* sheet = e->getPrimitiveDraw2_Texture(1);
  ASSERT_NE(sheet, nullptr);
  // A branch takes one pending switch at a time: one leaf after the other.
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const auto key = static_cast<int32_t>(50 + i);
    e->getTrunk()->SetCurrentMomlistId(0, static_cast<unsigned long>(i + 1), 1);
    // The call has to stand between the switch request and ServerExec(): once the trunk has run,
    // the module exists and the setter would reach it directly, with no replay involved.
    EXPECT_FALSE(rows[i].keep(*e, key, sheet)) << "no module yet";
    // An exact count works because each row must leave the stack empty. A packet left over from
    // the row before would make this 2 and stop the test here.
    ASSERT_EQ(stack()->getSoftCtrlPacketCount(), 1);
    e->getTrunk()->ServerExec(0.0f);
    // Fatal, because a missing module would make the next two checks fail without showing the real
    // cause.
    ASSERT_NE(e->getMom(key), nullptr) << "made by the switch";
    EXPECT_TRUE(rows[i].arrived(*e, key, sheet));
    EXPECT_EQ(stack()->getSoftCtrlPacketCount(), 0) << "the replay reached its module";
  }
}

}  // namespace
}  // namespace vostlayer_test
