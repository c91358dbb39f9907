// The setter facade: one table over every member, each tried on its module (true, the field
// read back), on a control id no module carries (its not-found value), on a module of another
// class (false) and, for entry members, on entries outside the module's table (false).
#include <functional>

#include "game/kit2d_modules/velm_matrix.h"
#include "game/vostmodules/velm_counter_draw.h"
#include "game/vostmodules/velm_draw_param.h"
#include "game/vostmodules/velm_primitive_draw.h"
#include "game/tests/screens2d/VostLayerFixture.h"

namespace vostlayer_test {
namespace {

// Works on one initialised screen that holds a module for each key used below. Setters go through
// the effect, and results are read from the module's parameter block or from the module object
// itself, so a setter and its getter cannot agree on a wrong place unnoticed.
class VostSetterTest : public VostLayerFixture {
protected:
  void SetUp() override {
    VostLayerFixture::SetUp();
    // The screen must be written before the effect is created from it, and initialize() must run
    // before any lookup by id can succeed. The fatal assertion keeps a test body from running on
    // an effect without a status.
    e_ = effect(writeScreen(setterScreen()));
    e_->initialize(0L);
    ASSERT_NE(e_->getStatus(), nullptr);
  }
  // The parameters are looked up again on each call, so a check sees the block as it stands after
  // the setter. A missing module gives a default block instead of a null dereference.
  cVostBlock block(int32_t key) const {
    const _velqMomParam* p = e_->getMomParam(key);
    return p != nullptr ? cVostBlock(*p) : cVostBlock();
  }
  cVostBlock entry(int32_t key, uint32_t table, uint32_t i, uint32_t bytes) const {
    return block(key).item(table, i, bytes);
  }
  cVostEffect* e_ = nullptr;
};

// One row drives both the accepted and the refused calls. `set` must therefore pass on the key and
// entry it is given and not name the module itself, or the refusals would be tried on the right
// module.
struct SetterRow {
  const char* name;
  int32_t key;
  // Setters without an entry ignore the last argument and leave `hasEntry` false, so the
  // out-of-range calls are not tried on them.
  std::function<bool(cVostEffect&, int32_t key, int32_t entry)> set;
  // The field read back after set(key, 1).
  std::function<bool(const cVostBlock& block, const cVostEffect& e)> check;
  // Must be true for a setter that takes an entry index; only then does the loop try entries 2 and
  // -1.
  bool hasEntry = false;
};

TEST_F(VostSetterTest, EveryMemberOnItsModuleAnAbsentIdAnotherClassAndOutOfRangeEntries) {
  using E = cVostEffect;
  // Exact comparison is right here: the setter stores the very float that the check names, with no
  // arithmetic in between.
  const auto f = [](const cVostBlock& b, uint32_t at, float v) { return b.f32(at) == v; };
  // Reads entry 1, the entry the loop passes to the accepted call. Checks that must see another
  // entry, such as those of the colour setters for a whole module, call item() with 0 directly.
  const auto rec = [](const cVostBlock& b, uint32_t table, uint32_t bytes) { return b.item(table, 1, bytes); };
  // Rows run in order on the same modules, and what one row writes stays for the next. Values
  // differ where rows share a field: setLayerDrawAlpha puts 0.5 over the 0.4 that
  // setLayerDrawIndexColor left at byte 48. Setters that colour a whole module are checked on
  // entries 0 and 1 together, to show that they do not stop at the first. setCounterDrawEx splits
  // at ten million: 123456789 is stored as 12 and 3456789.
  const SetterRow rows[] = {
      {"setLayerDraw", kLayer, [](E& e, int32_t k, int32_t i) { return e.setLayerDraw(k, i, 7, false); },
       [&](const cVostBlock& b, const E&) { return rec(b, 48, 52).s32(0) == 7; }, true},
      {"setLayerDrawMotionID", kLayer, [](E& e, int32_t k, int32_t i) { return e.setLayerDrawMotionID(k, i, 8, true); },
       [&](const cVostBlock& b, const E&) { return rec(b, 48, 52).s32(4) == 8; }, true},
      {"setLayerDrawColorID", kLayer, [](E& e, int32_t k, int32_t i) { return e.setLayerDrawColorID(k, i, 9u); },
       [&](const cVostBlock& b, const E&) { return rec(b, 48, 52).u32(8) == 9u; }, true},
      {"setLayerDrawIndexColor", kLayer,
       [](E& e, int32_t k, int32_t i) { return e.setLayerDrawIndexColor(k, i, 0.1f, 0.2f, 0.3f, 0.4f); },
       [&](const cVostBlock& b, const E&) { return f(rec(b, 48, 52), 36, 0.1f) && f(rec(b, 48, 52), 48, 0.4f); }, true},
      {"setLayerDrawAlpha", kLayer, [](E& e, int32_t k, int32_t i) { return e.setLayerDrawAlpha(k, i, 0.5f); },
       [&](const cVostBlock& b, const E&) { return f(rec(b, 48, 52), 48, 0.5f); }, true},
      {"setLayerDrawColor", kLayer, [](E& e, int32_t k, int32_t) { return e.setLayerDrawColor(k, 0.6f, 0.7f, 0.8f, 0.9f); },
       [&](const cVostBlock& b, const E&) { return f(b.item(48, 0, 52), 40, 0.7f) && f(rec(b, 48, 52), 44, 0.8f); }},
      {"setLayerDrawU", kLayer, [](E& e, int32_t k, int32_t i) { return e.setLayerDrawU(k, i, 1.5f); },
       [&](const cVostBlock& b, const E&) { return f(rec(b, 36, 24), 8, 1.5f); }, true},
      {"setLayerDrawV", kLayer, [](E& e, int32_t k, int32_t i) { return e.setLayerDrawV(k, i, 2.5f); },
       [&](const cVostBlock& b, const E&) { return f(rec(b, 36, 24), 12, 2.5f); }, true},
      {"setLayerDrawW", kLayer, [](E& e, int32_t k, int32_t i) { return e.setLayerDrawW(k, i, 3.5f); },
       [&](const cVostBlock& b, const E&) { return f(rec(b, 36, 24), 16, 3.5f); }, true},
      {"setLayerDrawH", kLayer, [](E& e, int32_t k, int32_t i) { return e.setLayerDrawH(k, i, 4.5f); },
       [&](const cVostBlock& b, const E&) { return f(rec(b, 36, 24), 20, 4.5f); }, true},
      {"getLayerDrawUVWH", kLayer,
       [](E& e, int32_t k, int32_t i) {
         // The start values cannot pass for the expected ones. The 102 and 105 are written by the
         // loop just before this row runs; the earlier rows left 1.5 and 4.5 in the same two
         // fields.
         float u = -1, v = -1, w = -1, h = -1;
         const bool ok = e.getLayerDrawUVWH(k, i, u, v, w, h);
         return ok && u == 102.0f && h == 105.0f;  // the untouched words of record 1 as floats are not these: set first
       },
       nullptr, true},
      {"setLayerDrawEnable", kLayer, [](E& e, int32_t k, int32_t) { return e.setLayerDrawEnable(k, false); },
       [](const cVostBlock& b, const E&) { return b.s32(0) == 1; }},
      {"setLayerDraw2", kLayer2, [](E& e, int32_t k, int32_t i) { return e.setLayerDraw2(k, i, 11, false); },
       [&](const cVostBlock& b, const E&) { return rec(b, 56, 52).s32(0) == 11; }, true},
      {"setLayerDraw2_ColorID", kLayer2, [](E& e, int32_t k, int32_t i) { return e.setLayerDraw2_ColorID(k, i, 12u); },
       [&](const cVostBlock& b, const E&) { return rec(b, 56, 52).u32(8) == 12u; }, true},
      {"setLayerDraw2_IndexColor", kLayer2,
       [](E& e, int32_t k, int32_t i) { return e.setLayerDraw2_IndexColor(k, i, 0.1f, 0.2f, 0.3f, 0.4f); },
       [&](const cVostBlock& b, const E&) { return f(rec(b, 56, 52), 44, 0.3f); }, true},
      {"setLayerDraw2_Color", kLayer2, [](E& e, int32_t k, int32_t) { return e.setLayerDraw2_Color(k, 0.2f, 0.2f, 0.2f, 0.2f); },
       [&](const cVostBlock& b, const E&) { return f(b.item(56, 0, 52), 36, 0.2f) && f(rec(b, 56, 52), 48, 0.2f); }},
      {"setLayerDraw2_Surface", kLayer2, [](E& e, int32_t k, int32_t) { return e.setLayerDraw2_Surface(k, 3); },
       [](const cVostBlock& b, const E&) { return b.s32(16) == 3; }},
      {"setLayerDraw2_Enable", kLayer2, [](E& e, int32_t k, int32_t) { return e.setLayerDraw2_Enable(k, false); },
       [](const cVostBlock& b, const E&) { return b.s32(0) == 1; }},
      {"setPatternList", kList, [](E& e, int32_t k, int32_t i) { return e.setPatternList(k, i, 13, false); },
       [&](const cVostBlock& b, const E&) { return rec(b, 68, 36).s32(32) == 13; }, true},
      {"setPatternListColor", kList,
       [](E& e, int32_t k, int32_t i) { return e.setPatternListColor(k, i, 0.1f, 0.2f, 0.3f, 0.4f); },
       [&](const cVostBlock& b, const E&) { return f(rec(b, 68, 36), 16, 0.1f) && f(rec(b, 68, 36), 28, 0.4f); }, true},
      {"setPatternListSurface", kList, [](E& e, int32_t k, int32_t) { return e.setPatternListSurface(k, 4); },
       [](const cVostBlock& b, const E&) { return b.s32(4) == 4; }},
      {"setPatternListDraw2", kList2, [](E& e, int32_t k, int32_t i) { return e.setPatternListDraw2(k, i, 14, false); },
       [&](const cVostBlock& b, const E&) { return rec(b, 68, 36).s32(32) == 14; }, true},
      {"setPatternListDraw2_Color", kList2,
       [](E& e, int32_t k, int32_t i) { return e.setPatternListDraw2_Color(k, i, 0.5f, 0.5f, 0.5f, 0.5f); },
       [&](const cVostBlock& b, const E&) { return f(rec(b, 68, 36), 24, 0.5f); }, true},
      {"setPatternListDraw2_Surface", kList2, [](E& e, int32_t k, int32_t) { return e.setPatternListDraw2_Surface(k, 5); },
       [](const cVostBlock& b, const E&) { return b.s32(4) == 5; }},
      {"setCounterDraw", kCounter, [](E& e, int32_t k, int32_t) { return e.setCounterDraw(k, 4321); },
       [](const cVostBlock& b, const E&) { return b.s32(72) == 4321; }},
      {"setCounterDrawColor", kCounter, [](E& e, int32_t k, int32_t) { return e.setCounterDrawColor(k, 0.3f, 0.3f, 0.3f, 0.3f); },
       [&](const cVostBlock& b, const E&) { return f(b.item(76, 0, 32), 16, 0.3f) && f(rec(b, 76, 32), 28, 0.3f); }},
      {"setCounterDrawEx", kCounterEx, [](E& e, int32_t k, int32_t) { return e.setCounterDrawEx(k, 123456789); },
       [](const cVostBlock& b, const E&) { return b.s32(72) == 12 && b.s32(76) == 3456789; }},
      {"setCounterDraw2", kCounter2, [](E& e, int32_t k, int32_t) { return e.setCounterDraw2(k, -55); },
       [](const cVostBlock& b, const E&) { return b.s32(88) == -55; }},
      {"setCounterDraw2_Color", kCounter2, [](E& e, int32_t k, int32_t) { return e.setCounterDraw2_Color(k, 0.4f, 0.4f, 0.4f, 0.4f); },
       [&](const cVostBlock& b, const E&) { return f(rec(b, 96, 32), 20, 0.4f); }},
      {"setCounterDraw2_SpacialTexture", kCounter2, [](E& e, int32_t k, int32_t) { return e.setCounterDraw2_SpacialTexture(k, 6); },
       [](const cVostBlock& b, const E& e) { return b.s32(52) == 6 && e.getCounterDraw2_SpacialTexture(kCounter2) == 6; }},
      {"setCounterDraw2_SpacialState", kCounter2, [](E& e, int32_t k, int32_t) { return e.setCounterDraw2_SpacialState(k, true); },
       [](const cVostBlock& b, const E& e) { return b.s32(48) == 1 && e.getCounterDraw2_SpacialState(kCounter2); }},
      {"setCopyDrawCount", kCopy, [](E& e, int32_t k, int32_t) { return e.setCopyDrawCount(k, 3); },
       [](const cVostBlock& b, const E&) { return b.s32(0) == 3; }},
      {"setCopyDraw2_Count", kCopy2, [](E& e, int32_t k, int32_t) { return e.setCopyDraw2_Count(k, 4); },
       [](const cVostBlock& b, const E&) { return b.s32(0) == 4; }},
      {"setPrimitiveDrawColor", kPrimitive, [](E& e, int32_t k, int32_t) { return e.setPrimitiveDrawColor(k, 1, 0, 0, 1); },
       [](const cVostBlock&, const E& e) {
         // This override is held in the module object and not in the parameter block, so the block
         // is ignored. The cast gives null for an absent module as well as for another class.
         auto* m = dynamic_cast<_velmPrimitiveDraw*>(e.getMom(kPrimitive));
         return m != nullptr && m->bOverrideColor && m->fRed == 1.0f;
       }},
      {"setPrimitiveDraw2_Color", kPrimitive2, [](E& e, int32_t k, int32_t) { return e.setPrimitiveDraw2_Color(k, 0, 1, 0, 1); },
       [](const cVostBlock&, const E& e) {
         // As for the first version, the colour is read from the module object, here with green as
         // the channel that tells the two rows apart.
         auto* m = dynamic_cast<_velmPrimitiveDraw2*>(e.getMom(kPrimitive2));
         return m != nullptr && m->bOverrideColor && m->fGreen == 1.0f;
       }},
      {"setPrimitiveDraw2_Enable", kPrimitive2, [](E& e, int32_t k, int32_t) { return e.setPrimitiveDraw2_Enable(k, false); },
       [](const cVostBlock&, const E& e) { return !e.getPrimitiveDraw2_Enable(kPrimitive2); }},
      {"setDrawParam_Visible", kDrawParam, [](E& e, int32_t k, int32_t) { return e.setDrawParam_Visible(k, false); },
       [](const cVostBlock& b, const E&) { return b.s32(0) == 0; }},
      {"setDrawParam_SortGroup", kDrawParam, [](E& e, int32_t k, int32_t) { return e.setDrawParam_SortGroup(k, 9); },
       [](const cVostBlock& b, const E& e) {
         // The group has to arrive in three places: the word at byte 4, the getter, and the entry
         // that the global space holds for the module's leaf status. Checking the block alone
         // would miss a setter that never passes the value on.
         const sDrawParam* p = cGlobalSpace::s_pGlobalSpace->findDrawParam(e.getMom(kDrawParam)->_pLeafStatus);
         return b.s32(4) == 9 && e.getDrawParam_SortGroup(kDrawParam) == 9 && p != nullptr && p->bEnable &&
                p->slSortGroup == 9;
       }},
      {"setTranslateNormal2_TransXYZ", kTranslate, [](E& e, int32_t k, int32_t) { return e.setTranslateNormal2_TransXYZ(k, 1, 2, 3); },
       [&](const cVostBlock& b, const E&) { return f(b, 0, 1) && f(b, 4, 2) && f(b, 8, 3); }},
      {"setTranslateNormal2_TransY", kTranslate, [](E& e, int32_t k, int32_t) { return e.setTranslateNormal2_TransY(k, 7); },
       [&](const cVostBlock& b, const E&) { return f(b, 4, 7); }},
      {"setTranslateNormal2_TransX/Z", kTranslate,
       [](E& e, int32_t k, int32_t) { return e.setTranslateNormal2_TransX(k, 5) && e.setTranslateNormal2_TransZ(k, 6); },
       [&](const cVostBlock& b, const E&) { return f(b, 0, 5) && f(b, 8, 6); }},
      {"setRotateNormal2_Rotate", kRotate,
       [](E& e, int32_t k, int32_t) {
         // The three-axis setter first puts 1 everywhere, then each single-axis setter replaces
         // its own word, so a leftover 1 would show a setter that did nothing. On an absent id the
         // chain ends at the first false, so the single-axis setters run only on the row's own
         // module.
         return e.setRotateNormal2_RotateXYZ(k, 1, 1, 1) && e.setRotateNormal2_RotateX(k, 10) &&
                e.setRotateNormal2_RotateY(k, 20) && e.setRotateNormal2_RotateZ(k, 30);
       },
       [&](const cVostBlock& b, const E&) { return f(b, 0, 10) && f(b, 4, 20) && f(b, 8, 30); }},
      {"setScaleNormal2_Scale", kScale,
       [](E& e, int32_t k, int32_t) {
         // Same pattern as the rotation: the ones are replaced by 2, 3 and 4 at bytes 0, 4 and 8.
         return e.setScaleNormal2_ScaleXYZ(k, 1, 1, 1) && e.setScaleNormal2_ScaleX(k, 2) && e.setScaleNormal2_ScaleY(k, 3) &&
                e.setScaleNormal2_ScaleZ(k, 4);
       },
       [&](const cVostBlock& b, const E&) { return f(b, 0, 2) && f(b, 4, 3) && f(b, 8, 4); }},
      {"setShearNormal", kShear,
       [](E& e, int32_t k, int32_t) {
         // Six different values keep the words apart. The check picks 1, 4 and 6 at bytes 0, 12
         // and 20, which are the words of XY, YZ and ZY.
         return e.setShearNormal_XY(k, 1) && e.setShearNormal_YX(k, 2) && e.setShearNormal_XZ(k, 3) &&
                e.setShearNormal_YZ(k, 4) && e.setShearNormal_ZX(k, 5) && e.setShearNormal_ZY(k, 6);
       },
       [&](const cVostBlock& b, const E&) { return f(b, 0, 1) && f(b, 12, 4) && f(b, 20, 6); }},
      {"setTranslateGoalSoft", kGoal, [](E& e, int32_t k, int32_t) { return e.setTranslateGoalSoft(k, 2); },
       [](const cVostBlock& b, const E&) { return b.s32(12) == 2; }},
      {"setTransMatrixSoftCol", kMatrixSoft, [](E& e, int32_t k, int32_t) { return e.setTransMatrixSoftCol(k, 4); },
       [](const cVostBlock& b, const E&) { return b.s32(0) == 4; }},
      {"setTransMatrixSoftRow", kMatrixSoft, [](E& e, int32_t k, int32_t) { return e.setTransMatrixSoftRow(k, 5); },
       [](const cVostBlock& b, const E&) { return b.s32(4) == 5; }},
      {"setUvControl", kUV, [](E& e, int32_t k, int32_t) { return e.setUvControl(k, 3, false); },
       [](const cVostBlock& b, const E&) { return b.item(28, 0, 24).s32(0) == 3; }},
      {"setBillBoardMatrix_Enable", kBillboard, [](E& e, int32_t k, int32_t) { return e.setBillBoardMatrix_Enable(k, true); },
       [](const cVostBlock& b, const E& e) { return b.s32(0) == 1 && e.getBillBoardMatrix_Enable(kBillboard); }},
  };
  // Each row makes the accepted call first and reads the field back at once, before the refused
  // calls. State carries over between rows, so reordering them can change what a check proves.
  for (const SetterRow& row : rows) {
    // The table shares one set of assertions, so without the trace a failure would not tell which
    // member it came from.
    SCOPED_TRACE(row.name);
    // Set the UV record first for the getter row.
    if (std::string(row.name) == "getLayerDrawUVWH") {
      // These go through setters that earlier rows have already tried. They are fatal because the
      // getter row means nothing without the two values.
      ASSERT_TRUE(e_->setLayerDrawU(kLayer, 1, 102.0f));
      ASSERT_TRUE(e_->setLayerDrawH(kLayer, 1, 105.0f));
    }
    // Entry 1 is the last of the two entries in the tables tried here, so the accepted call sits
    // right at the upper limit.
    EXPECT_TRUE(row.set(*e_, row.key, 1));
    // An empty std::function converts to false. The getter row has no check because its `set`
    // already compares the values it read.
    if (row.check) {
      EXPECT_TRUE(row.check(block(row.key), *e_));
    }
    EXPECT_FALSE(row.set(*e_, kAbsent, 1)) << "no module carries the id";
    // The draw parameter module is the wrong class for all rows but its own, and those rows use
    // the counter instead. The id does exist in both cases, so the refusal must come from the
    // class test and not from the lookup.
    const int32_t other = row.key == kDrawParam ? kCounter : kDrawParam;
    EXPECT_FALSE(row.set(*e_, other, 1)) << "a module of another class";
    if (row.hasEntry) {
      // Index 2 is the first one past a two-entry table.
      EXPECT_FALSE(row.set(*e_, row.key, 2)) << "past the table";
      // A negative entry needs its own refusal: converted to an unsigned index it would become a
      // huge offset.
      EXPECT_FALSE(row.set(*e_, row.key, -1));
    }
  }
}

TEST_F(VostSetterTest, GettersGiveTheirNotFoundValues) {
  // Both ways of missing must give the same answer: an id that no module carries, and an id whose
  // module is of another class.
  for (int32_t key : {static_cast<int32_t>(kAbsent), static_cast<int32_t>(kDrawParam)}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(e_->getPatternList(key, 0), -1);
    EXPECT_EQ(e_->getPatternListDraw2(key, 0), -1);
    EXPECT_EQ(e_->getCounterDraw2_SpacialTexture(key), -1);
    EXPECT_EQ(e_->getCounterDraw2_PlusTexture(key), -1);
    EXPECT_EQ(e_->getCounterDraw2_MinusTexture(key), -1);
    EXPECT_FALSE(e_->getCounterDraw2_SpacialState(key));
    EXPECT_EQ(e_->getPrimitiveDraw2_Texture(key), nullptr);
    EXPECT_FALSE(e_->getPrimitiveDraw2_Enable(key));
    EXPECT_FALSE(e_->getBillBoardMatrix_Enable(key));
    // The sevens show whether a failed read still writes to its output arguments.
    float u = 7.0f, v = 7.0f, w = 7.0f, h = 7.0f;
    EXPECT_FALSE(e_->getLayerDrawUVWH(key, 0, u, v, w, h));
    EXPECT_EQ(u, 7.0f) << "untouched";
  }
  // Stands outside the loop because kDrawParam is the right class for this getter, so only the
  // absent id can miss.
  EXPECT_EQ(e_->getDrawParam_SortGroup(kAbsent), 0);
  // Word 8 is byte 32, the same place where the setter table reads the pattern back. The authored
  // 108 is still there because each test gets a fixture and a screen of its own.
  EXPECT_EQ(e_->getPatternList(kList, 1), 108) << "record 1, word 8";
  EXPECT_EQ(e_->getPatternList(kList, 2), -1) << "past the table";
  // Here 0 is a real answer from a module that was found; a miss would give -1, as in the loop
  // above.
  EXPECT_EQ(e_->getCounterDraw2_PlusTexture(kCounter2), 0);
  EXPECT_EQ(e_->getMom(kAbsent), nullptr);
  EXPECT_EQ(e_->getMomParam(kAbsent), nullptr);
  EXPECT_NE(e_->getMom(kAny), nullptr);
}

TEST_F(VostSetterTest, CounterExSplitsTowardZeroAndShortBlocksAndCellsAreRefused) {
  // Division truncates toward zero and the remainder takes the sign of the dividend. So -12345678
  // gives -1 and -2345678, and -1 * 10000000 + -2345678 is the number again; rounding down would
  // have given -2 and a positive rest.
  ASSERT_TRUE(e_->setCounterDrawEx(kCounterEx, -12345678));
  EXPECT_EQ(block(kCounterEx).s32(72), -1);
  EXPECT_EQ(block(kCounterEx).s32(76), -2345678);
  // The largest value whose upper part is still 0; one more would carry into the first word.
  ASSERT_TRUE(e_->setCounterDrawEx(kCounterEx, 9999999));
  EXPECT_EQ(block(kCounterEx).s32(72), 0);
  // A record whose paramNum counts fewer words than the counter's layout: its block is still
  // the layout's 80 bytes (the words after the four authored lie in the image).
  EXPECT_EQ(block(kShortCounter).size(), _velmCounterDraw::kLayoutBytes);
  // Cells: 5 columns and 6 rows; a value not below the count, or negative, becomes 0.
  struct Cell {
    // The same value is offered to both setters, and `column` and `row` are what each should
    // store.
    int32_t value;
    int32_t column;
    int32_t row;
  };
  // The value 5 is past the 5 columns, so column becomes 0, yet it is a valid row and is stored as
  // 5. The order matters: 6 comes next and must turn that row 5 into 0, which shows that an
  // out-of-range value is written as 0 and not simply ignored.
  for (const Cell& c : {Cell{5, 0, 5}, Cell{6, 0, 0}, Cell{-1, 0, 0}, Cell{4, 4, 4}}) {
    // The setter reports true even when it replaces the value by 0; the result tells whether the
    // module was found, not whether the value fitted.
    ASSERT_TRUE(e_->setTransMatrixSoftCol(kMatrixSoft, c.value));
    ASSERT_TRUE(e_->setTransMatrixSoftRow(kMatrixSoft, c.value));
    EXPECT_EQ(block(kMatrixSoft).s32(0), c.column) << c.value;
    EXPECT_EQ(block(kMatrixSoft).s32(4), c.row) << c.value;
  }
  // A setter never writes past the block of the module's kind, whatever the record counts: the
  // matrix load under kAny was authored with nine words, but its kind reads three.
  EXPECT_FALSE(e_->setScale(kAny, 1.5f, 2.5f, 3.5f)) << "a block without the three fields";
  // The block keeps the size of the kind's layout and does not grow to the nine words of the
  // record.
  EXPECT_EQ(block(kAny).size(), _velmLoadMatrix::kLayoutBytes);
  EXPECT_FALSE(e_->setScale(kBillboard, 1, 1, 1)) << "a block without the three fields";
  // The word holds the opposite of the argument: disabling stores 1, enabling stores 0. Disabling
  // first makes sure that the final 0 comes from the second call and is not just the authored
  // value.
  e_->setLayerDrawEnable(kLayer, false);
  e_->setLayerDrawEnable(kLayer, true);
  EXPECT_EQ(block(kLayer).s32(0), 0);
}

TEST_F(VostSetterTest, PrimitiveTexturesAreSetAndKept) {
  // An invented address that is only stored and compared, never read through. It has bits set
  // above the lower 32, so a packet that kept only 32 bits would return 0x56789ABC and fail the
  // last check.
  auto* texture = reinterpret_cast<_sSerial::_sTexture*>(uintptr_t{0x123456789ABCull});
  ASSERT_TRUE(e_->setPrimitiveDrawTexture(kPrimitive, texture, true));
  EXPECT_EQ(dynamic_cast<_velmPrimitiveDraw*>(e_->getMom(kPrimitive))->pUserTexture, texture);
  // Null takes away the user's texture but is not a failure: the call reports true and the getter
  // falls back to the leaf's texture.
  ASSERT_TRUE(e_->setPrimitiveDraw2_Texture(kPrimitive2, nullptr, false));
  EXPECT_NE(e_->getPrimitiveDraw2_Texture(kPrimitive2), nullptr) << "the leaf's own texture: the panel sheet";
  EXPECT_FALSE(e_->setPrimitiveDrawTexture(kPrimitive2, texture, false)) << "the second version is another class";
  // Only the first call asked to be kept. The refused call on kPrimitive2 comes before this
  // lookup, so it must not have disturbed the packet. The index is 0 because this setter has no
  // entry.
  const cVostSoftCtrlStack::sSoftCtrlPacket* kept = stack()->getStack(e_->getStatus(), 0, kPrimitive);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->slKind, cVostSoftCtrlStack::kKIND_PRIMITIVE_TEXTURE);
  EXPECT_EQ(kept->texture(), texture) << "the whole 64-bit pointer kept";
}

TEST_F(VostSetterTest, AnObjectThatIsNotInitialisedFindsNothing) {
  // The effect from SetUp is initialised, but this one is a separate object on which initialize()
  // is never called. Lookups must therefore miss without failing on the absent status, and the
  // setters and getters built on them give their usual not-found results.
  cVostEffect* idle = effect("./data/VELOSTRA/TEST/setters");
  EXPECT_EQ(idle->getMom(kCounter), nullptr);
  EXPECT_FALSE(idle->setCounterDraw(kCounter, 1));
  EXPECT_EQ(idle->getPatternList(kList, 0), -1);
}

}  // namespace
}  // namespace vostlayer_test
