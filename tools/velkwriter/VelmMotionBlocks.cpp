// The game motion modules' parameter blocks.
#include "tools/velkwriter/VelmMotionBlocks.h"

#include <utility>

namespace velkwriter {

namespace {

// Turns each parameter struct into a Block of 32-bit words pushed in the module's field order,
// floats through floatWord and signed integers through w, so a field's byte offset is four times
// its index in words. The order of the pushes is the whole layout: nothing here names an offset or
// checks a value. Lists do not lie inline; a 0 is pushed for their word, and Block::link then ties
// that word's index to a record list. The builders share no state and can be called in any order.
uint32_t w(int32_t v) { return static_cast<uint32_t>(v); }

void put(Block& b, Vec3 v) { b.words.insert(b.words.end(), {floatWord(v.x), floatWord(v.y), floatWord(v.z)}); }

// shearSinBlock spells this same order out by hand in its two arrays, so a change here has to be
// made there as well.
void put(Block& b, const Shear6& s) {
  b.words.insert(b.words.end(), {floatWord(s.xy), floatWord(s.yx), floatWord(s.xz), floatWord(s.yz), floatWord(s.zx),
                                 floatWord(s.zy)});
}

// A record list of records of floats.
Block floatRecords(const std::vector<std::vector<float>>& records) {
  std::vector<Block> blocks;
  for (const std::vector<float>& r : records) {
    Block b;
    for (float f : r) b.words.push_back(floatWord(f));
    blocks.push_back(std::move(b));
  }
  return recordList(std::move(blocks));
}

}  // namespace

Block translateNormal2Block(const TranslateNormal2Param& p) {
  Block b;
  put(b, p.move);
  // The vector fills words 0 to 2, which puts type at byte 12 and drawArgument at byte 16, 20
  // bytes in all.
  b.words.insert(b.words.end(), {w(p.type), w(p.drawArgument)});
  return b;
}

Block rotateNormal2Block(Vec3 degrees) {
  Block b;
  put(b, degrees);
  return b;
}

Block scaleNormal2Block(Vec3 scale) {
  Block b;
  put(b, scale);
  return b;
}

Block shearNormalBlock(const Shear6& s) {
  Block b;
  put(b, s);
  return b;
}

Block shearAddBlock(int32_t counterKind, const Shear6& rates) {
  Block b;
  // This assignment replaces the whole word list, so it has to come before put, which appends the
  // rates from byte 4 on.
  b.words = {w(counterKind)};
  put(b, rates);
  return b;
}

Block shearSinBlock(const ShearSinParam& p) {
  Block b;
  b.words = {floatWord(p.period), floatWord(p.phase), w(p.counterKind)};
  const float first[6] = {p.first.xy, p.first.yx, p.first.xz, p.first.yz, p.first.zx, p.first.zy};
  const float second[6] = {p.second.xy, p.second.yx, p.second.xz, p.second.yz, p.second.zx, p.second.zy};
  // The two ends are interleaved per shear value: first[i] goes to word 3 + 2i and second[i] to
  // the word after it. For i = 2 (xz) these are words 7 and 8, bytes 28 and 32; the block ends at
  // 60 bytes.
  for (int i = 0; i < 6; ++i) b.words.insert(b.words.end(), {floatWord(first[i]), floatWord(second[i])});
  return b;
}

Block translateSoftBlock(const TranslateSoftParam& p) {
  std::vector<std::vector<float>> goals;
  for (const Vec3& g : p.goals) goals.push_back({g.x, g.y, g.z});
  Block b;
  b.words = {w(p.curve), floatWord(p.power), floatWord(p.duration), w(p.goal), 0};
  // The index must be that of the 0 pushed last above: word 4, byte 16.
  b.link(4, floatRecords(goals));
  return b;
}

Block translateSoft2Block(const TranslateSoft2Param& p) {
  std::vector<std::vector<float>> goals;
  for (const SoftGoal& g : p.goals) {
    // Nine floats make a 36-byte record, in the order translation, rotation, scale.
    goals.push_back({g.translate.x, g.translate.y, g.translate.z, g.rotate.x, g.rotate.y, g.rotate.z, g.scale.x,
                     g.scale.y, g.scale.z});
  }
  Block b;
  b.words = {w(p.curve), w(p.order), floatWord(p.power), floatWord(p.duration), w(p.startGoal), w(p.targetGoal), 0};
  // Two goal numbers and the order field push the list's word to index 6 here, byte 24, against 4
  // in translateSoftBlock.
  b.link(6, floatRecords(goals));
  return b;
}

Block positionSoftBlock(Vec3 position) {
  Block b;
  put(b, position);
  return b;
}

Block rotateSoftBlock(const RotateSoftParam& p) {
  Block b;
  put(b, p.from);
  put(b, p.to);
  b.words.insert(b.words.end(), {floatWord(p.low), floatWord(p.high), floatWord(p.value)});
  return b;
}

Block rotateStepBlock(const RotateStepParam& p) {
  Block b;
  b.words = {w(p.mode), floatWord(p.interval)};
  put(b, p.step);
  return b;
}

Block fadeSoftBlock(const FadeSoftParam& p) {
  Block b;
  // Seven words come first, so the four vectors of the fade-in start at byte 28 and outTransform
  // lands at byte 76.
  b.words = {p.direction, floatWord(p.inDuration), floatWord(p.outDuration), floatWord(p.inDelay),
             floatWord(p.outDelay), w(p.curve), p.inTransform};
  put(b, p.inScale0);
  put(b, p.inScale1);
  put(b, p.inAngle0);
  put(b, p.inAngle1);
  b.words.push_back(p.outTransform);
  // The fade-out vectors run from end 1 to end 0, the reverse of the fade-in ones; restart follows
  // them at byte 128.
  put(b, p.outScale1);
  put(b, p.outScale0);
  put(b, p.outAngle1);
  put(b, p.outAngle0);
  b.words.push_back(p.restart);
  return b;
}

Block transMatrixSoftBlock(const TransMatrixSoftParam& p) {
  Block b;
  // Word 10 is a constant 0 with no field in the struct. It keeps duration at word 11, byte 44;
  // without it the last five fields would move up by four bytes.
  b.words = {w(p.targetColumn), w(p.targetRow),     w(p.columnPitch), w(p.rowPitch),   w(p.columnsPerPage),
             w(p.rowsPerPage),  w(p.pageX),         w(p.pageY),       w(p.columns),    w(p.rows),
             0,                 floatWord(p.duration), w(p.curve),    p.fade,          p.blink,
             floatWord(p.blinkPeriod)};
  return b;
}

Block placeDrawSoftBlock(const PlaceDrawSoftParam& p) {
  Block b;
  // Words 7 and 8 are constant zeros without struct fields, and they hold pivotType at byte 36.
  b.words = {w(p.cellWidth), w(p.cellHeight), w(p.gapX), w(p.gapY), w(p.columns), w(p.rows), w(p.columnOrder),
             0,              0,               w(p.pivotType), w(p.alignment)};
  return b;
}

Block matrixBlock() { return Block{}; }

Block saveMatrixBlock(uint32_t enabled, uint32_t slot) {
  Block b;
  b.words = {enabled, slot};
  return b;
}

Block loadMatrixBlock(uint32_t enabled, uint32_t slot, int32_t mode) {
  Block b;
  b.words = {enabled, slot, w(mode)};
  return b;
}

Block sortGroupOffsetBlock(int32_t offset) {
  Block b;
  b.words = {w(offset)};
  return b;
}

Block uvSetBlock(const UVSetParam& p) {
  std::vector<Block> rects;
  for (const UVRect& r : p.rects) {
    Block rb;
    rb.words = {floatWord(r.u), floatWord(r.v), floatWord(r.width), floatWord(r.height), w(r.flipH), w(r.flipV)};
    rects.push_back(std::move(rb));
  }
  std::vector<Block> keys;
  for (const UVKey& k : p.keys) {
    Block kb;
    kb.words = {w(k.rect), w(k.interpolation), floatWord(k.duration), floatWord(k.power), w(k.easeIn), w(k.advance)};
    keys.push_back(std::move(kb));
  }
  Block b;
  // The last two words are kept for the lists: word 6 (byte 24) for the rectangles and word 7
  // (byte 28) for the keys. Both tables have six-word records, so swapped indices would not show
  // in the record sizes.
  b.words = {w(p.textureEntry), w(p.textureNumber), p.interpolate, floatWord(p.scaleU), floatWord(p.scaleV),
             w(p.anchor), 0, 0};
  b.link(6, recordList(std::move(rects)));
  b.link(7, recordList(std::move(keys)));
  return b;
}

Block billBoardMatrixBlock(uint32_t enabled) {
  Block b;
  b.words = {enabled};
  return b;
}

Block rotateBillboardBlock(const RotateBillboardParam& p) {
  Block b;
  b.words = {w(p.mode), floatWord(p.distance), w(p.axis)};
  return b;
}

}  // namespace velkwriter
