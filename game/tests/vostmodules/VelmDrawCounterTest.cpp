// The counter draw modules in trunks on the draw pack's cell sheet (48-texel cells, five to a
// row): the value turned into cells per module (clamp, dropped digits, signs in the three
// leading-zero modes, keep, the smallest value, the high and low split, the special state,
// texture mode 2, long digit tables), the row's layout and anchors, the queue order and sort
// groups, and the inputs that draw nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "kit2d/render/xol_object3d.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "game/vostmodules/velm_counter_draw.h"
#include "game/vostmodules/velm_counter_draw2.h"
#include "game/vostmodules/velm_counter_draw_ex.h"

namespace {

using namespace velmdraw_test;

constexpr float kCell = 48.0f;
// The digits use cells 0 to 9, so the signs stand right after them and a drawn cell number shows
// which of the two it is.
constexpr int32_t kPlus = 10;
constexpr int32_t kMinus = 11;

// One drawn quad: its left edge, top edge, cell (from its texture rectangle) and sort group.
struct Quad {
  float x, top;
  int32_t cell;
  uint16_t group;
  float u0, u1;
  uint32_t colour;
};

// Runs a single counter module on a quad leaf and turns the packets back into cell numbers. A test
// calls run for the cells and can then ask drawn for the places, colours and groups of the same
// frame.
class VelmDrawCounter : public VelmDrawFramework {
protected:
  std::vector<Quad> drawn() const {
    std::vector<Quad> out;
    for (const scenePacket* p : quads()) {
      const std::vector<Vertex> v = vertices(p);
      // The sheet is 256 texels wide and high, so cell 12 starts at u = v = 96 / 256; times 256
      // over 48 that is column 2 and row 2, and 2 x 5 + 2 is 12. Rounding takes up small errors in
      // the coordinates. A texture of another size gives no usable cell number.
      const int32_t col = static_cast<int32_t>(std::lround(v[0].u * 256.0f / kCell));
      const int32_t row = static_cast<int32_t>(std::lround(v[0].v * 256.0f / kCell));
      out.push_back({v[1].x, v[0].y, row * 5 + col, p->pAttribute->usSortGroup, v[0].u, v[2].u, v[0].colour});
    }
    return out;
  }
  // The cells drawn, left to right.
  std::vector<int32_t> cells() const {
    std::vector<Quad> q = drawn();
    // The modules may queue the last digit first, so the order of the packets is not the order of
    // the row. Shadows would turn up as cells of their own, so this serves counters that draw
    // none.
    std::sort(q.begin(), q.end(), [](const Quad& a, const Quad& b) { return a.x < b.x; });
    std::vector<int32_t> out;
    for (const Quad& d : q) out.push_back(d.cell);
    return out;
  }
  std::vector<int32_t> run(const Mom& mom) {
    reset();
    frame(start(trunkOf({quadLeaf({mom})})));
    return cells();
  }
};

CounterDraw2Param counter2(int32_t value, uint32_t positions, int32_t zeroMode = 0, int32_t sign = 0) {
  CounterDraw2Param p;
  p.cellWidth = p.cellHeight = kCell;
  p.value = value;
  p.zeroMode = zeroMode;
  p.sign = sign;
  p.plusCell = kPlus;
  p.minusCell = kMinus;
  // The number of digit records is the number of places in the row; each keeps its default gap,
  // colour and fixed cell unless a test changes it.
  p.digits.resize(positions);
  return p;
}
CounterDrawParam counter(int32_t value, uint32_t positions, int32_t zeroMode = 0, int32_t sign = 0) {
  CounterDrawParam p;
  p.cellWidth = p.cellHeight = kCell;
  p.value = value;
  p.zeroMode = zeroMode;
  p.sign = sign;
  p.plusCell = kPlus;
  p.minusCell = kMinus;
  p.digits.resize(positions);
  return p;
}
// The extended counter takes its number in two parts, high times ten million plus low, so 12 and
// 3456789 stand for 123456789. The plain value stays 0.
CounterDrawParam counterEx(int32_t high, int32_t low, uint32_t positions, int32_t zeroMode = 0, int32_t sign = 0) {
  CounterDrawParam p = counter(0, positions, zeroMode, sign);
  p.high = high;
  p.low = low;
  return p;
}

using Cells = std::vector<int32_t>;

TEST_F(VelmDrawCounter, ValuesTurnIntoCellsPerModule) {
  CounterDraw2Param keepLast = counter2(0, 3, 1);
  // In zero mode 1 a value of 0 leaves the whole row blank; keep on the last record makes that one
  // place show its 0.
  keepLast.digits[2].keep = 1;
  // The 42 must not show up at all: place 0 goes to the plus sign, place 1 to its fixed cell 20
  // and place 2 to the special cell 12.
  CounterDraw2Param special = counter2(42, 3, 0, 1);
  special.specialState = 1;
  special.specialCell = 12;
  special.digits[1].fixedCell = 20;
  CounterDrawParam fixed = counter(7, 3);
  // Padded to three places, 7 is 0, 0, 7. The fixed cell replaces the first 0, and the digits
  // behind it do not move up.
  fixed.digits[0].fixedCell = 24;
  // Three places hold at most 999, so 1234 becomes 9, 9, 9 in one module and 2, 3, 4 in the other.
  // The smallest 32-bit value is in the table because its magnitude, 2147483648, does not fit a
  // signed 32-bit integer and so cannot come from a plain negation.
  const struct {
    Mom mom;
    Cells want;
    const char* what;
  } cases[] = {
      {vostMom(2067, counterDraw2Block(counter2(1234, 3))), {9, 9, 9}, "2067 clamps to the positions"},
      {vostMom(2025, counterDrawBlock(counter(1234, 3))), {2, 3, 4}, "2025 drops the leading digits"},
      {vostMom(2067, counterDraw2Block(counter2(-5, 3, 0, 1))), {kMinus, 0, 5}, "mode 0: the sign replaces position 0"},
      {vostMom(2067, counterDraw2Block(counter2(-5, 3, 1, 1))), {kMinus, 5}, "mode 1: blank, sign, 5"},
      {vostMom(2067, counterDraw2Block(counter2(-5, 3, 2, 1))), {kMinus, 5}, "mode 2: sign and 5 close up"},
      {vostMom(2025, counterDrawBlock(counter(-5, 3, 1, 1))), {kMinus, 5}, "2025 in mode 1"},
      {vostMom(2067, counterDraw2Block(counter2(123, 3, 1, 1))), {1, 2, 3}, "no place for the sign"},
      {vostMom(2067, counterDraw2Block(counter2(0, 3, 1))), {}, "a zero without keep is blank"},
      {vostMom(2067, counterDraw2Block(keepLast)), {0}, "keep on the last record shows its zero"},
      {vostMom(2067, counterDraw2Block(counter2(INT32_MIN, 10))), {2, 1, 4, 7, 4, 8, 3, 6, 4, 8},
       "the smallest value's magnitude"},
      {vostMom(2025, counterDrawBlock(counter(INT32_MIN, 10))), {2, 1, 4, 7, 4, 8, 3, 6, 4, 8}, "2025 alike"},
      {vostMom(2049, counterDrawExBlock(counterEx(12, 3456789, 9))), {1, 2, 3, 4, 5, 6, 7, 8, 9},
       "2049 joins the high and the low part"},
      {vostMom(2049, counterDrawExBlock(counterEx(0, 3456789, 3))), {3, 4, 5}, "fewer than seven: leading digits"},
      {vostMom(2067, counterDraw2Block(special)), {kPlus, 20, 12}, "special state keeps fixed cells and the sign"},
      {vostMom(2025, counterDrawBlock(fixed)), {24, 0, 7}, "a fixed cell takes no digit"},
      {vostMom(2067, counterDraw2Block(counter2(0, 21))), Cells(20, 0), "21 records draw the first 20"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.mom), c.want) << c.what;
}

TEST_F(VelmDrawCounter, BlankPositionsKeepTheirPlaceAndRemovedOnesCloseUp) {
  run(vostMom(2067, counterDraw2Block(counter2(-5, 3, 1, 1))));
  std::vector<Quad> q = drawn();
  ASSERT_EQ(q.size(), 2u);
  // Three places of 48: the blank one starts at 0, the sign at 48 and the 5 at 96. In mode 2 the
  // blank place is dropped, which moves the sign to 0.
  EXPECT_FLOAT_EQ(std::min(q[0].x, q[1].x), kCell) << "mode 1: the first place stays empty";
  run(vostMom(2067, counterDraw2Block(counter2(-5, 3, 2, 1))));
  q = drawn();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_FLOAT_EQ(std::min(q[0].x, q[1].x), 0.0f) << "mode 2: the row starts with the sign";
}

// The digits after blank leading places have their records' colours (the leaf's white here):
// the first digit drawn makes its colour whichever place it stands in, and a record of another
// colour its own.
TEST_F(VelmDrawCounter, TheDigitsAfterBlankPlacesHaveTheirRecordsColours) {
  constexpr uint32_t kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u;
  CounterDraw2Param red = counter2(12345, 5);
  red.digits[2].color[1] = red.digits[2].color[2] = 0.0f;
  // The value 345 leaves places 0 and 1 blank, so record 2 belongs to the 3, the first digit
  // drawn. The record goes with the place and not with the count of digits drawn.
  CounterDraw2Param redAfterBlank = counter2(345, 5, 1);
  redAfterBlank.digits[2].color[1] = redAfterBlank.digits[2].color[2] = 0.0f;
  const struct {
    CounterDraw2Param counter;
    std::vector<uint32_t> want;  // left to right
    const char* what;
  } cases[] = {
      {counter2(27, 5, 1), {kWhite, kWhite}, "mode 1: three blank places, then 2 and 7"},
      {counter2(27, 5, 2), {kWhite, kWhite}, "mode 2: 2 and 7 close up"},
      {counter2(-5, 3, 1, 1), {kWhite, kWhite}, "mode 1: a blank place, the sign and 5"},
      {counter2(27, 5), {kWhite, kWhite, kWhite, kWhite, kWhite}, "mode 0: the zeros drawn"},
      {red, {kWhite, kWhite, kRed, kWhite, kWhite}, "a red record between white ones"},
      {redAfterBlank, {kRed, kWhite, kWhite}, "a red record first after the blank places"},
  };
  for (const auto& c : cases) {
    run(vostMom(2067, counterDraw2Block(c.counter)));
    std::vector<Quad> q = drawn();
    std::sort(q.begin(), q.end(), [](const Quad& a, const Quad& b) { return a.x < b.x; });
    std::vector<uint32_t> colours;
    for (const Quad& d : q) colours.push_back(d.colour);
    EXPECT_EQ(colours, c.want) << c.what;
  }
}

TEST_F(VelmDrawCounter, TheSplitAndTheSignOfTheExtendedCounter) {
  _velqMomParam none;
  EXPECT_FALSE(_velmCounterDrawEx::writeValue(cVostBlock(none), 5)) << "no block, nothing written";
  CounterDrawParam p = counterEx(0, 0, 10, 1, 1);
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2049, counterDrawExBlock(p))})}));
  frame(t);
  auto* m = moduleOf<_velmCounterDrawEx>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  // Dividing by ten million leaves -12 and a rest of -3456789, both negative. The sign has to be
  // in both parts, since a small value such as -5 leaves 0 in the high one and only the low one
  // can still tell that it is negative.
  ASSERT_TRUE(_velmCounterDrawEx::writeValue(m->block(), -123456789));
  EXPECT_EQ(m->block().s32(0x48), -12) << "truncated toward zero";
  EXPECT_EQ(m->block().s32(0x4C), -3456789) << "the low part keeps the sign";
  // The new value is read from the block by the next frame, without a restart. The minus takes the
  // first of the ten places and nine digits fill the rest.
  frame(t);
  EXPECT_EQ(cells(), (Cells{kMinus, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // A negative value below ten million shows the minus, not the plus, of its low part.
  ASSERT_TRUE(_velmCounterDrawEx::writeValue(m->block(), -5));
  frame(t);
  EXPECT_EQ(cells(), (Cells{kMinus, 5})) << "the leading zeros blank, then the minus and 5";
}

TEST_F(VelmDrawCounter, RowWidthAndAnchors) {
  const struct {
    // Anchor 0 starts the row at the first gap, 4 moves it back by half the width of 150 and up by
    // half a cell, and 8 by the whole of both. The 9 lies past these and gives the same place as
    // 0.
    int32_t anchor;
    float x, top;
  } cases[] = {{0, 2.0f, 0.0f}, {4, 2.0f - 75.0f, 24.0f}, {8, 2.0f - 150.0f, 48.0f}, {9, 2.0f, 0.0f}};
  for (const auto& c : cases) {
    CounterDraw2Param p = counter2(123, 3);
    for (CounterDigit& d : p.digits) d.gap = 2.0f;  // W = 3 x (48 + 2)
    p.anchor = c.anchor;
    run(vostMom(2067, counterDraw2Block(p)));
    std::vector<Quad> q = drawn();
    ASSERT_EQ(q.size(), 3u);
    std::sort(q.begin(), q.end(), [](const Quad& a, const Quad& b) { return a.x < b.x; });
    EXPECT_FLOAT_EQ(q[0].x, c.x) << "anchor " << c.anchor;
    EXPECT_FLOAT_EQ(q[0].top, c.top) << "anchor " << c.anchor;
    EXPECT_FLOAT_EQ(q[1].x - q[0].x, 50.0f) << "the pen moves by the cell and the next gap";
  }
}

TEST_F(VelmDrawCounter, QueueOrderAndSortGroups) {
  // 2025: digits g + n - i + 1, shadows g, each digit before its shadow.
  CounterDrawParam p = counter(123, 3);
  // In shadow mode 1 digits and shadows alternate in the queue, so the even entries are digits and
  // the odd ones shadows. With the shadows in group g and three places, the digits take g + 4, g +
  // 3 and g + 2.
  p.shadowMode = 1;
  frame(start(trunkOf({quadLeaf({vostMom(2025, counterDrawBlock(p))})}, 5)));
  std::vector<Quad> q = drawn();
  ASSERT_EQ(q.size(), 6u);
  const uint16_t g = q[1].group;
  EXPECT_EQ((std::vector<uint16_t>{q[0].group, q[2].group, q[4].group}),
            (std::vector<uint16_t>{static_cast<uint16_t>(g + 4), static_cast<uint16_t>(g + 3),
                                   static_cast<uint16_t>(g + 2)}));
  EXPECT_EQ(q[3].group, g);
  EXPECT_EQ(q[5].group, g);
  EXPECT_NE(q[1].cell, -1);
  reset();
  p.shadowMode = 2;
  frame(start(trunkOf({quadLeaf({vostMom(2025, counterDrawBlock(p))})}, 5)));
  q = drawn();
  ASSERT_EQ(q.size(), 3u) << "mode 2 draws no shadows";
  EXPECT_EQ(q[1].group, q[0].group + 1);
  EXPECT_EQ(q[2].group, q[0].group + 2);

  // 2067: every shadow before every digit, all in the base group; the leaf's draw parameters
  // give the base.
  reset();
  CounterDraw2Param c = counter2(123, 3);
  c.shadow = 1;
  c.shadowX = 4.0f;
  c.queueOrder = 0;
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2067, counterDraw2Block(c))})}));
  frame(t);
  // The parameters are filed under the address of the leaf's status, which the test can take only
  // from a started trunk, so they go in after the first frame and the second is the one checked.
  space_.drawParams[&leafOf(t, 0)->status] = sDrawParam{true, 9};
  frame(t);
  q = drawn();
  ASSERT_EQ(q.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(q[i].x, q[i + 3].x + 4.0f) << "the shadows first, moved by the offset";
  }
  EXPECT_GT(q[0].x, q[2].x) << "queue order 0: last to first";
  for (const Quad& d : q) EXPECT_EQ(d.group, 9);
}

TEST_F(VelmDrawCounter, InputsThatDrawNothing) {
  CounterDraw2Param resource = counter2(1, 1);
  resource.resource = 3;
  CounterDraw2Param textureNo = counter2(1, 1);
  textureNo.textureNo = 1;
  CounterDraw2Param thin = counter2(1, 1);
  thin.cellWidth = 0.5f;
  CounterDraw2Param mode2 = counter2(3, 1);
  mode2.textureMode = 2;
  CounterDrawParam zeroCell = counter(1, 1);
  zeroCell.cellWidth = 0.0f;
  const struct {
    Mom mom;
    const char* what;
  } cases[] = {
      {vostMom(2067, counterDraw2Block(resource)), "a resource outside the leaf's list"},
      {vostMom(2067, counterDraw2Block(textureNo)), "a texture number outside the database"},
      {vostMom(2067, counterDraw2Block(thin)), "a cell below one texel: no grid"},
      {vostMom(2067, counterDraw2Block(mode2)), "mode 2: cell 3 names texture 3, which is missing"},
      {vostMom(2025, counterDrawBlock(zeroCell)), "2025 with a zero cell width"},
  };
  for (const auto& c : cases) EXPECT_TRUE(run(c.mom).empty()) << c.what;

  // Texture mode 2 draws cell 0 with texture 0 whole.
  mode2.value = 0;
  run(vostMom(2067, counterDraw2Block(mode2)));
  const std::vector<Quad> q = drawn();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_FLOAT_EQ(q[0].u0, 0.0f);
  EXPECT_FLOAT_EQ(q[0].u1, 1.0f);

  // 2025 and 2049 on a leaf without a texture.
  reset();
  frame(start(trunkOf({objectLeaf({vostMom(2025, counterDrawBlock(counter(1, 1))),
                                   vostMom(2049, counterDrawExBlock(counterEx(0, 1, 1)))})})));
  EXPECT_TRUE(quads().empty());
}

TEST_F(VelmDrawCounter, TextureModeTwoDrawsEachCellAsATextureOfItsOwn) {
  // A sixth slot: a database of five whole textures, one per cell.
  VlrsWriter pack = mkvelostra::velmDrawPackWriter();
  _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase("velm_faces");
  // These become textures 0 to 4 of the database, the range that the texture number plus the cell
  // has to stay in.
  for (uint32_t k = 0; k < 5; ++k) {
    const std::string name = "velm_face_" + std::to_string(k);
    const mkscenedb::Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(8, 8, 1),
                                                      [k](uint32_t, uint32_t, uint32_t, uint32_t) { return 0xFF000000u + k; });
    mkscenedb::addTexture(db, name.c_str(), mkscenedb::addTextureImage(db, (name + ".dds").c_str(), &dds), 8, 8, true);
  }
  // Put behind the entries the pack already has, the database takes index 5, the number that the
  // leaf and GetResourcePtr use below. The pack has to be written before load is called.
  pack.entries.push_back({mkscenedb::databaseFile(db, "zfo"), 9});
  db->unlink();
  pack_ = pack.write().bytes;
  CounterDraw2Param p = counter2(3, 1);
  p.textureMode = 2;
  p.textureNo = 1;
  VelkDataInst* inst = load(trunkOf({quadLeaf({vostMom(2067, counterDraw2Block(p))}, -24, -24, 24, 24, 5)}));
  VelkTrunk* t = start(inst);
  frame(t);
  const std::vector<const scenePacket*> q = quads();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0]->pAttribute->pTexture, static_cast<XolTexture*>(inst->GetResourcePtr(5))->_pDatabase->getTexture(4))
      << "texture number 1 plus cell 3";
  const std::vector<Vertex> v = vertices(q[0]);
  EXPECT_FLOAT_EQ(v[0].u, 0.0f);
  EXPECT_FLOAT_EQ(v[0].v, 0.0f);
  EXPECT_FLOAT_EQ(v[3].u, 1.0f);
  EXPECT_FLOAT_EQ(v[3].v, 1.0f);
  // Cell 4 names texture 5, past the database: nothing.
  auto* m = moduleOf<_velmCounterDraw2>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  // The word at 0x58 is the value, now 4 instead of 3: 1 + 4 is 5, one past the last texture.
  m->block().setS32(0x58, 4);
  frame(t);
  EXPECT_TRUE(quads().empty());
}

TEST_F(VelmDrawCounter, FiledUnderTheirKeysAndLeavingNoBatches) {
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2067, counterDraw2Block(counter2(1, 4)), 7),
                                          vostMom(2025, counterDrawBlock(counter(1, 2)), 8)})}));
  frame(t);
  EXPECT_NE(space_.find(&t->_status, 7), nullptr);
  EXPECT_NE(space_.find(&t->_status, 8), nullptr);
  // The 4 and 2 places of the two counters make 6, times two batches is 12.
  EXPECT_EQ(space_.drawObjects, 12) << "a digit and a shadow batch per position";
  EXPECT_EQ(space_.count("Replay"), 0) << "no kept calls reach a counter";
}

}  // namespace
