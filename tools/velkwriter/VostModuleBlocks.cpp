// The game draw modules' parameter blocks.
#include "tools/velkwriter/VostModuleBlocks.h"

namespace velkwriter {

namespace {

// Writes parameter structs out as 32-bit words in field order, floats through floatWord and signed
// integers through w, so position alone decides a field's byte offset. A literal 0 holds either a
// word the struct has no field for or the word a list is linked to. The builders are independent,
// except that primitiveDraw2Block extends the result of primitiveDrawBlock. vostMom wraps a
// finished block in a module record.
uint32_t w(int32_t v) { return static_cast<uint32_t>(v); }

}  // namespace

Block primitiveDrawBlock(const PrimitiveDrawParam& p) {
  Block b;
  // Word 3 is a constant 0 that keeps sortGroup at byte 16. The wrap and mask fields of the struct
  // are not written here.
  b.words = {floatWord(p.width), floatWord(p.height), p.blendMode, 0, w(p.sortGroup), w(p.pivotType)};
  return b;
}

Block primitiveDraw2Block(const PrimitiveDrawParam& p) {
  // The shared 24 bytes come first, and three more words bring the block to 36.
  Block b = primitiveDrawBlock(p);
  b.words.insert(b.words.end(), {w(p.wrapU), w(p.wrapV), w(p.maskFlag)});
  return b;
}

Block primitiveDrawMaskBlock(const PrimitiveDrawMaskParam& p) {
  Block b;
  // Word 2, which holds blendMode in primitiveDrawBlock, is a constant 0 here.
  b.words = {floatWord(p.width), floatWord(p.height), 0, w(p.pivotType), w(p.wrapU), w(p.wrapV)};
  return b;
}

Block primitiveShaderBlock(int32_t shaderId) {
  Block b;
  b.words = {w(shaderId)};
  return b;
}

Block vyntDrawBlock(const VyntDrawParam& p) {
  Block b;
  b.words = {w(p.drawSwitch), w(p.colorSource), w(p.sceneManager)};
  return b;
}

Block blendDrawBlock(const BlendDrawParam& p) {
  Block b;
  b.words = {w(p.target), w(p.inFrontOfCamera), floatWord(p.transparency)};
  return b;
}

Block shadowDrawBlock(const ShadowDrawParam& p) {
  Block b;
  b.words = {floatWord(p.offsetX), floatWord(p.offsetY), floatWord(p.red),
             floatWord(p.green),   floatWord(p.blue),    floatWord(p.alpha)};
  return b;
}

Block alignDrawBlock(const AlignDrawParam& p) {
  Block b;
  // The 0 at word 8 has no struct field; pivotType follows it at byte 36.
  b.words = {w(p.cellWidth), w(p.cellHeight), w(p.layout),    w(p.gap),       w(p.count),  w(p.columnOrder),
             w(p.direction), w(p.alignment),  0,              w(p.pivotType), w(p.gapOnly)};
  return b;
}

Block resourceSwitchBlock(const ResourceSwitchParam& p) {
  std::vector<Block> keys;
  for (const ResourceSwitchKey& k : p.keys) {
    Block key;
    key.words = {floatWord(k.minDuration), floatWord(k.maxDuration), w(k.interpolation), floatWord(k.exponent)};
    // One word per probability after the four fixed ones, so record sizes vary: three
    // probabilities give 7 words, 28 bytes.
    for (int32_t probability : k.probabilities) key.words.push_back(w(probability));
    keys.push_back(std::move(key));
  }
  Block b;
  b.words = {w(p.keyOrder), 0};
  // Index 1 is the 0 pushed after keyOrder.
  b.link(1, recordList(std::move(keys)));
  return b;
}

Block drawParamBlock(const DrawParamParam& p) {
  Block b;
  b.words = {w(p.visible), w(p.sortGroup)};
  return b;
}

Block dbAccessBlock(const DBAccessParam& p) {
  Block b;
  b.words = {w(p.first), w(p.second)};
  return b;
}

Block vynttestBlock(const VynttestParam& p) {
  Block b;
  b.words = {floatWord(p.speedX), floatWord(p.speedY), floatWord(p.speedZ), w(p.counterKind)};
  return b;
}

Mom vostMom(uint32_t id, Block param, int32_t key) {
  Mom m;
  m.momId = id;
  m.controlId = key;
  m.startTime = 0.0f;
  m.endTime = -1.0f;
  m.param = std::move(param);
  return m;
}

}  // namespace velkwriter
