// The game draw modules' parameter blocks.
#include "tools/velkwriter/VostModuleBlocks.h"

#include <initializer_list>
#include <utility>

namespace velkwriter {

namespace {

uint32_t w(int32_t v) { return static_cast<uint32_t>(v); }

}  // namespace

Block primitiveDrawBlock(const PrimitiveDrawParam& p) {
  Block b;
  b.words = {floatWord(p.width), floatWord(p.height), p.blendMode, 0, w(p.sortGroup), w(p.pivotType)};
  return b;
}

Block primitiveDraw2Block(const PrimitiveDrawParam& p) {
  Block b = primitiveDrawBlock(p);
  b.words.insert(b.words.end(), {w(p.wrapU), w(p.wrapV), w(p.maskFlag)});
  return b;
}

Block primitiveDrawMaskBlock(const PrimitiveDrawMaskParam& p) {
  Block b;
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
  b.words = {w(p.cellWidth), w(p.cellHeight), w(p.layout),    w(p.gap),       w(p.count),  w(p.columnOrder),
             w(p.direction), w(p.alignment),  0,              w(p.pivotType), w(p.gapOnly)};
  return b;
}

Block resourceSwitchBlock(const ResourceSwitchParam& p) {
  std::vector<Block> keys;
  for (const ResourceSwitchKey& k : p.keys) {
    Block key;
    key.words = {floatWord(k.minDuration), floatWord(k.maxDuration), w(k.interpolation), floatWord(k.exponent)};
    for (int32_t probability : k.probabilities) key.words.push_back(w(probability));
    keys.push_back(std::move(key));
  }
  Block b;
  b.words = {w(p.keyOrder), 0};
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

namespace {

uint32_t f(float v) { return floatWord(v); }

void put(Block& b, uint32_t at, uint32_t word) {
  if (b.words.size() < at / 4 + 1) b.words.resize(at / 4 + 1, 0);
  b.words[at / 4] = word;
}

}  // namespace

Block counterDigitTable(const std::vector<CounterDigit>& digits) {
  std::vector<Block> records;
  for (const CounterDigit& d : digits) {
    Block r;
    r.words = {f(d.gap),      f(d.drop),     f(d.scaleW),        f(d.scaleH),       f(d.color[0]), f(d.color[1]),
               f(d.color[2]), f(d.color[3]), w(d.cellOffset), w(d.fixedCell), w(d.keep)};
    records.push_back(std::move(r));
  }
  return recordList(std::move(records));
}

Block counterDraw2Block(const CounterDraw2Param& p) {
  Block b;
  b.words = {w(p.resource),       w(p.textureNo),     w(p.textureMode),    w(p.queueOrder),     f(p.cellWidth),
             f(p.cellHeight),     w(p.cellsPerRow),   w(p.cellsPerColumn), w(p.zeroMode),       w(p.sign),
             w(p.plusCell),       w(p.minusCell),     w(p.specialState),   w(p.specialCell),    w(p.shadow),
             f(p.shadowX),        f(p.shadowY),       f(p.shadowColor[0]), f(p.shadowColor[1]), f(p.shadowColor[2]),
             f(p.shadowColor[3]), w(p.anchor),        w(p.value),          w(p.mask),           0};
  b.link(0x60 / 4, counterDigitTable(p.digits));
  return b;
}

namespace {

Block counterCommon(const CounterDrawParam& p) {
  Block b;
  b.words = {f(p.cellWidth),      f(p.cellHeight),     w(p.cellsPerRow),    w(p.cellsPerColumn), w(p.zeroMode),
             w(p.sign),           w(p.plusCell),       w(p.minusCell),      w(p.fill),           w(p.fillCell),
             w(p.shadowMode),     f(p.shadowX),        f(p.shadowY),        f(p.shadowColor[0]), f(p.shadowColor[1]),
             f(p.shadowColor[2]), f(p.shadowColor[3]), w(p.anchor)};
  return b;
}

}  // namespace

Block counterDrawBlock(const CounterDrawParam& p) {
  Block b = counterCommon(p);
  b.words.push_back(w(p.value));
  b.link(0x4C / 4, counterDigitTable(p.digits));
  return b;
}

Block counterDrawExBlock(const CounterDrawParam& p) {
  Block b = counterCommon(p);
  b.words.push_back(w(p.high));
  b.words.push_back(w(p.low));
  b.link(0x50 / 4, counterDigitTable(p.digits));
  return b;
}

namespace {

// The fields at 0x24 to 0x77 of 2062 and 2071.
void putRelaid(Block& b, const FitTextParam& p) {
  put(b, 0x24, w(p.align));
  put(b, 0x28, w(p.vertical));
  put(b, 0x2C, w(p.bold));
  put(b, 0x30, w(p.boldStrength));
  put(b, 0x34, w(p.italic));
  put(b, 0x38, w(p.outline));
  put(b, 0x3C, p.outlineWidth);
  for (int k = 0; k < 4; ++k) put(b, 0x40 + 4 * k, f(p.outlineColor[k]));
  put(b, 0x50, w(p.shadow));
  put(b, 0x54, w(p.shadowX));
  put(b, 0x58, w(p.shadowY));
  for (int k = 0; k < 5; ++k) put(b, 0x5C + 4 * k, f(p.shadowColor[k]));
  put(b, 0x70, w(p.advanceH));
  put(b, 0x74, w(p.advanceV));
}

void putHead(Block& b, const FitTextParam& p) {
  put(b, 0x04, w(p.slot));
  put(b, 0x08, w(p.staticText));
  put(b, 0x0C, w(p.sortGroup));
  put(b, 0x10, p.width);
  put(b, 0x14, p.height);
}

}  // namespace

Block fitDrawBlock(const FitTextParam& p) {
  Block b;
  putHead(b, p);
  put(b, 0x1C, w(p.align));
  put(b, 0x20, w(p.bold));
  put(b, 0x24, w(p.italic));
  put(b, 0x28, w(p.outline));
  put(b, 0x2C, w(p.verticalOffset));
  put(b, 0x30, w(p.shadow));
  put(b, 0x34, w(p.shadowX));
  put(b, 0x38, w(p.shadowY));
  for (int k = 0; k < 3; ++k) put(b, 0x3C + 4 * k, f(p.shadowColor[k]));
  put(b, 0x48, f(p.shadowColor[4]));
  return b;
}

Block fitDrawExBlock(const FitTextParam& p) {
  Block b;
  putHead(b, p);
  put(b, 0x1C, w(p.align));
  put(b, 0x20, w(p.bold));
  put(b, 0x24, w(p.boldStrength));
  put(b, 0x28, w(p.italic));
  put(b, 0x2C, w(p.verticalOffset));
  put(b, 0x30, w(p.outline));
  put(b, 0x34, p.outlineWidth);
  for (int k = 0; k < 4; ++k) put(b, 0x38 + 4 * k, f(p.outlineColor[k]));
  put(b, 0x48, w(p.shadow));
  put(b, 0x4C, w(p.shadowX));
  put(b, 0x50, w(p.shadowY));
  for (int k = 0; k < 3; ++k) put(b, 0x54 + 4 * k, f(p.shadowColor[k]));
  put(b, 0x60, f(p.shadowColor[4]));
  return b;
}

Block fitDraw2Block(const FitTextParam& p) {
  Block b;
  putHead(b, p);
  put(b, 0x18, w(p.spacing));
  put(b, 0x1C, w(p.linePitch));
  putRelaid(b, p);
  return b;
}

namespace {

// The words 0x04 to 0x1B every array block starts with.
Block arrayHead(const FitArrayParam& a) {
  const FitTextParam& p = a.shared;
  Block b;
  put(b, 0x04, w(p.slot));
  put(b, 0x08, w(p.sortGroup));
  put(b, 0x0C, w(a.xStep));
  put(b, 0x10, w(a.yStep));
  put(b, 0x14, p.width);
  put(b, 0x18, p.height);
  return b;
}

// The words 0x00 to 0x23 every line record starts with.
Block lineHead(const FitLine& l) {
  Block r;
  put(r, 0x00, w(l.staticText));
  put(r, 0x08, w(l.x));
  put(r, 0x0C, w(l.y));
  put(r, 0x10, w(l.useShared));
  put(r, 0x1C, l.own.width);
  put(r, 0x20, l.own.height);
  return r;
}

}  // namespace

Block fitArrayTextBlock(const FitArrayParam& a) {
  const FitTextParam& p = a.shared;
  Block b = arrayHead(a);
  put(b, 0x20, w(p.align));
  put(b, 0x24, w(p.bold));
  put(b, 0x28, w(p.italic));
  put(b, 0x2C, w(p.outline));
  put(b, 0x30, w(p.verticalOffset));
  put(b, 0x34, w(p.shadow));
  put(b, 0x38, w(p.shadowX));
  put(b, 0x3C, w(p.shadowY));
  for (int k = 0; k < 3; ++k) put(b, 0x40 + 4 * k, f(p.shadowColor[k]));
  put(b, 0x4C, f(p.shadowColor[4]));
  std::vector<Block> lines;
  for (const FitLine& l : a.lines) {
    Block r = lineHead(l);
    put(r, 0x28, w(l.own.align));
    put(r, 0x2C, w(l.own.bold));
    put(r, 0x30, w(l.own.italic));
    put(r, 0x34, w(l.own.outline));
    put(r, 0x38, w(l.own.verticalOffset));
    put(r, 0x3C, w(l.own.shadow));
    lines.push_back(std::move(r));
  }
  b.link(0x50 / 4, recordList(std::move(lines)));
  return b;
}

Block fitArrayTextExBlock(const FitArrayParam& a) {
  const FitTextParam& p = a.shared;
  Block b = arrayHead(a);
  put(b, 0x20, w(p.align));
  put(b, 0x24, w(p.bold));
  put(b, 0x28, w(p.boldStrength));
  put(b, 0x2C, w(p.italic));
  put(b, 0x30, w(p.verticalOffset));
  put(b, 0x34, w(p.outline));
  put(b, 0x38, p.outlineWidth);
  for (int k = 0; k < 4; ++k) put(b, 0x3C + 4 * k, f(p.outlineColor[k]));
  put(b, 0x4C, w(p.shadow));
  put(b, 0x50, w(p.shadowX));
  put(b, 0x54, w(p.shadowY));
  for (int k = 0; k < 3; ++k) put(b, 0x58 + 4 * k, f(p.shadowColor[k]));
  put(b, 0x64, f(p.shadowColor[4]));
  std::vector<Block> lines;
  for (const FitLine& l : a.lines) {
    Block r = lineHead(l);
    put(r, 0x28, w(l.own.align));
    put(r, 0x2C, w(l.own.bold));
    put(r, 0x30, w(l.own.boldStrength));
    put(r, 0x34, w(l.own.italic));
    put(r, 0x38, w(l.own.verticalOffset));
    put(r, 0x3C, w(l.own.outline));
    put(r, 0x40, l.own.outlineWidth);
    put(r, 0x44, w(l.own.shadow));
    lines.push_back(std::move(r));
  }
  b.link(0x68 / 4, recordList(std::move(lines)));
  return b;
}

Block fitArrayText2Block(const FitArrayParam& a) {
  const FitTextParam& p = a.shared;
  Block b = arrayHead(a);
  put(b, 0x1C, w(p.spacing));
  putRelaid(b, p);
  put(b, 0x78, 0);
  std::vector<Block> lines;
  for (const FitLine& l : a.lines) {
    Block r = lineHead(l);
    put(r, 0x04, w(l.sortStep));
    put(r, 0x24, w(l.own.spacing));
    put(r, 0x2C, w(l.own.align));
    put(r, 0x30, w(l.own.vertical));
    put(r, 0x34, w(l.own.bold));
    put(r, 0x38, w(l.own.boldStrength));
    put(r, 0x3C, w(l.own.italic));
    put(r, 0x40, w(l.own.outline));
    put(r, 0x44, l.own.outlineWidth);
    put(r, 0x48, w(l.own.shadow));
    put(r, 0x4C, w(l.own.advanceH));
    put(r, 0x50, w(l.own.advanceV));
    lines.push_back(std::move(r));
  }
  b.link(0x7C / 4, recordList(std::move(lines)));
  return b;
}

namespace {

void put(std::vector<uint32_t>* words, std::initializer_list<float> values) {
  for (float v : values) words->push_back(floatWord(v));
}

Block listBlock(const ListDrawParam& p, bool second) {
  std::vector<Block> entries;
  for (const ListEntry& e : p.entries) {
    Block r;
    put(&r.words, {e.offsetX, e.offsetY, e.scaleW, e.scaleH, e.color[0], e.color[1], e.color[2], e.color[3]});
    r.words.push_back(w(e.pattern));
    if (second) r.words.push_back(w(e.mask));
    entries.push_back(std::move(r));
  }
  Block b;
  b.words = {w(p.resource), w(p.texture), w(p.blendMode)};
  put(&b.words, {p.cellWidth, p.cellHeight, p.gapX, p.gapY});
  b.words.insert(b.words.end(), {w(p.textureMode), w(p.direction), w(p.shadow)});
  put(&b.words, {p.shadowX, p.shadowY, p.shadowColor[0], p.shadowColor[1], p.shadowColor[2], p.shadowColor[3]});
  b.words.insert(b.words.end(), {w(p.anchor), 0});
  b.link(17, recordList(std::move(entries)));
  return b;
}

Block copyBlock(const CopyDrawParam& p, bool second) {
  Block b;
  b.words = {w(p.count), w(p.stepMode), w(p.stepOrder)};
  put(&b.words, {p.translate[0], p.translate[1], p.translate[2], p.scale[0], p.scale[1], p.scale[2], p.rotate[0],
                 p.rotate[1], p.rotate[2]});
  b.words.push_back(w(p.groupStep));
  if (second) b.words.push_back(p.mask);
  return b;
}

void putTiming(std::vector<uint32_t>* words, const LayerTiming& t) {
  words->insert(words->end(), {floatWord(t.duration), w(t.curve), w(t.repeat), w(t.direction)});
}

Block layerBlock(const LayerDrawParam& p, bool second) {
  std::vector<Block> uvs;
  for (const LayerUV& u : p.uvs) {
    Block r;
    r.words = {w(u.resource), w(u.texture)};
    put(&r.words, {u.x, u.y, u.width, u.height});
    r.words.insert(r.words.end(), {u.flipU, u.flipV});
    uvs.push_back(std::move(r));
  }
  std::vector<Block> colours;
  for (const LayerColour& c : p.colours) {
    Block r;
    putTiming(&r.words, c.timing);
    put(&r.words, {c.red[0], c.red[1], c.green[0], c.green[1], c.blue[0], c.blue[1], c.alpha[0], c.alpha[1],
                   c.brightness[0], c.brightness[1]});
    colours.push_back(std::move(r));
  }
  std::vector<Block> motions;
  for (const LayerMotion& m : p.motions) {
    Block r;
    putTiming(&r.words, m.timing);
    r.words.insert(r.words.end(), {w(m.x[0]), w(m.x[1]), w(m.y[0]), w(m.y[1])});
    put(&r.words, {m.angleX[0], m.angleX[1], m.angleY[0], m.angleY[1], m.angleZ[0], m.angleZ[1]});
    if (second) put(&r.words, {m.scaleX[0], m.scaleX[1], m.scaleY[0], m.scaleY[1], m.scaleZ[0], m.scaleZ[1]});
    motions.push_back(std::move(r));
  }
  std::vector<Block> layers;
  for (const LayerRecord& l : p.layers) {
    Block r;
    r.words = {w(l.pattern), w(l.motion), w(l.colour), w(l.blend), w(l.pivot), w(l.placement), w(l.sortOffset), w(l.x),
               w(l.y)};
    put(&r.words, {l.color[0], l.color[1], l.color[2], l.color[3]});
    if (second) r.words.push_back(l.mask);
    layers.push_back(std::move(r));
  }
  Block b;
  uint32_t tables;
  if (second) {
    b.words = {w(p.hidden), p.cellMode, w(p.gridOrder), w(p.gridResource), w(p.gridTexture), 0, 0};
    put(&b.words, {p.cellWidth, p.cellHeight});
    b.words.insert(b.words.end(), {p.flipU, p.flipV, 0, 0, 0, 0});
    tables = 11;
  } else {
    b.words = {w(p.hidden), p.cellMode, w(p.gridOrder), 0, 0};
    put(&b.words, {p.cellWidth, p.cellHeight});
    b.words.insert(b.words.end(), {p.flipU, p.flipV, 0, 0, 0, 0});
    tables = 9;
  }
  b.link(tables, recordList(std::move(uvs)));
  b.link(tables + 1, recordList(std::move(colours)));
  b.link(tables + 2, recordList(std::move(motions)));
  b.link(tables + 3, recordList(std::move(layers)));
  return b;
}

}  // namespace

Block listDrawBlock(const ListDrawParam& p) { return listBlock(p, false); }
Block listDraw2Block(const ListDrawParam& p) { return listBlock(p, true); }
Block copyDrawBlock(const CopyDrawParam& p) { return copyBlock(p, false); }
Block copyDraw2Block(const CopyDrawParam& p) { return copyBlock(p, true); }
Block layerDrawBlock(const LayerDrawParam& p) { return layerBlock(p, false); }
Block layerDraw2Block(const LayerDrawParam& p) { return layerBlock(p, true); }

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
