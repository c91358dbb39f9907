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
