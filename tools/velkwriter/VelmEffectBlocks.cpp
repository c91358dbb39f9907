// The kit's effect modules' parameter blocks, field by field at their byte offsets.
#include "tools/velkwriter/VelmEffectBlocks.h"

#include <utility>

#include "tools/velkwriter/BlockFields.h"

namespace velkwriter {

namespace {

// An item: a word that is not read and a reference to the target.
Block item(Block target) {
  Block b;
  b.words = {0, 0};
  b.link(1, std::move(target));
  return b;
}

// An array of references, one to each block.
Block refs(std::vector<Block> blocks) {
  Block b;
  b.words.assign(blocks.size(), 0);
  for (size_t i = 0; i < blocks.size(); ++i) b.link(static_cast<uint32_t>(i), std::move(blocks[i]));
  return b;
}

Block colourRecord(const TextColour& c) {
  Block b;
  b.words = {c.r, c.g, c.b};
  return b;
}

// A colour behind a reference to an array whose first element leads to it.
Block firstColour(const TextColour& c) { return item(refs({item(colourRecord(c))})); }

void commonTextBox(Fields& f, const TextBoxParam& p) {
  f.s32(0x00, p.text);
  f.s32(0x04, p.font);
  f.s32(0x08, p.vertical);
  f.s32(0x0C, p.anchor[0]);
  f.s32(0x10, p.anchor[1]);
  f.s32(0x14, p.box[0]);
  f.s32(0x18, p.box[1]);
  f.f32(0x1C, p.z);
  f.f32(0x20, p.opacity);
  f.f32s(0x24, p.scale, 2);
  f.f32(0x2C, p.spacingY);
  f.f32(0x30, p.spacingX);
  f.s32(0x34, p.shadow);
  f.s32(0x38, p.align);
  f.s32(0x3C, p.kinsoku);
  f.s32(0x40, p.blend);
}

}  // namespace

Block billboardTailBlock(const BillboardTailParam& p) {
  Fields f(104);
  f.s32(0x00, p.gateSource);
  f.f32(0x04, p.startTime);
  f.f32(0x08, p.emissionEnd);
  f.f32(0x0C, p.fade);
  f.s32(0x10, p.historyField);
  f.s32(0x14, p.segmentField);
  f.f32(0x18, p.alphaDecrease);
  f.s32(0x1C, p.uvMode);
  f.s32(0x20, p.blendMode);
  f.s32(0x24, p.node);
  f.f32(0x28, p.headWidth);
  f.f32(0x2C, p.tailWidth);
  f.s32(0x30, p.orientation);
  f.s32(0x34, p.interpolation);
  f.f32s(0x38, p.offset, 3);
  f.f32s(0x44, p.colour, 3);
  f.f32(0x50, p.headAlpha);
  f.f32(0x54, p.shift);
  f.f32s(0x58, p.fb, 4);
  return f.take();
}

Block blurBeltBlock(const BlurBeltParam& p) {
  Fields f(144);
  f.s32(0x00, p.gateSource);
  f.f32(0x04, p.startTime);
  f.f32(0x08, p.emissionEnd);
  f.f32(0x0C, p.fade);
  f.s32(0x10, p.historyField);
  f.s32(0x14, p.segmentField);
  f.f32(0x18, p.alphaDecrease);
  f.s32(0x1C, p.uvMode);
  f.s32(0x20, p.blendMode);
  for (uint32_t e = 0; e < 2; ++e) {
    const uint32_t at = 0x24 + 0x2C * e;
    const BlurBeltEdge& d = p.edge[e];
    f.s32(at, d.node);
    f.f32s(at + 4, d.offset, 3);
    f.f32s(at + 16, d.colour, 3);
    f.f32(at + 28, d.alpha);
    f.s32(at + 32, d.revisionMode);
    f.f32(at + 36, d.revision);
    f.f32(at + 40, d.uvShift);
  }
  f.f32(0x7C, p.shift);
  f.f32s(0x80, p.fb, 4);
  return f.take();
}

Block nodeBeltBlock(const NodeBeltParam& p) {
  Fields f(24);
  f.s32(0x00, p.bandLength);
  f.s32(0x04, p.framesPerStep);
  f.f32(0x08, p.cameraShift);
  f.s32(0x0C, p.preRoll);
  f.s32(0x10, p.blendMode);
  std::vector<Block> records;
  for (const NodeBeltEntry& e : p.nodes) {
    Fields r(36);
    r.s32(0x00, e.node);
    r.f32(0x04, e.width);
    r.f32s(0x08, e.offset, 3);
    r.f32(0x14, e.alpha);
    r.f32s(0x18, e.colour, 3);
    records.push_back(r.take());
  }
  f.list(0x14, recordList(std::move(records)));
  return f.take();
}

Block lineExBlock(const LineExParam& p) {
  Fields f(148);
  f.s32(0x00, p.kind);
  f.s32(0x04, p.points);
  f.s32(0x08, p.startKind);
  f.f32s(0x0C, p.startOffset, 3);
  f.u32(0x18, p.cameraRelative);
  f.f32(0x1C, p.radius);
  f.f32s(0x20, p.box, 3);
  f.f32(0x2C, p.width);
  f.s32(0x30, p.surface);
  f.s32(0x34, p.blendMode);
  f.f32(0x38, p.emissionEnd);
  f.f32(0x3C, p.interval);
  f.f32(0x40, p.life);
  f.s32(0x44, p.perEmission);
  f.s32(0x48, p.velocityKind);
  f.ranges(0x4C, p.velocity);
  f.f32s(0x64, p.radialSpeed, 2);
  f.ranges(0x6C, p.acceleration);
  f.f32(0x84, p.slope);
  f.s32(0x88, p.clamp);
  f.list(0x8C, colourKeys(p.colourKeys));
  f.u32(0x90, p.colourLoop);
  return f.take();
}

Block thunderBlock(const ThunderParam& p) {
  Fields f(52);
  f.u32(0x00, p.segments);
  f.f32(0x04, p.pull);
  f.u32(0x08, p.strips);
  f.s32(0x0C, p.textureLength);
  f.s32(0x10, p.blendMode);
  f.s32(0x14, p.leafColourMode);
  Fields width(8);
  width.f32(0, p.halfWidth);
  width.f32(4, p.widthRange);
  f.list(0x18, item(width.take()));
  for (uint32_t s = 0; s < 3; ++s) {
    const ThunderStyle& st = p.style[s];
    Fields r(44);
    r.f32s(0x00, st.amplitude, 3);
    for (uint32_t c = 0; c < 4; ++c) {
      r.f32(0x0C + 8 * c, st.colour[c]);
      r.f32(0x10 + 8 * c, st.tolerance[c]);
    }
    f.list(0x1C + 4 * s, item(r.take()));
  }
  Fields intervals(8);
  intervals.f32(0, p.nodeInterval);
  intervals.f32(4, p.pointInterval);
  f.list(0x28, item(intervals.take()));
  Fields ramp(8);
  ramp.u32(0, p.ramp[0]);
  ramp.u32(4, p.ramp[1]);
  f.list(0x2C, item(ramp.take()));
  std::vector<Block> nodes;
  for (const ThunderNode& n : p.nodes) {
    Fields r(56);
    r.f32(0x00, n.time);
    r.s32(0x04, n.kind);
    r.s32(0x08, n.nodeNumber);
    for (uint32_t a = 0; a < 3; ++a) {
      r.f32(0x0C + 8 * a, n.position[a]);
      r.f32(0x10 + 8 * a, n.range[a]);
    }
    const float shape[5] = {n.tension, n.continuity, n.bias, n.easeIn, n.easeOut};
    r.f32s(0x24, shape, 5);
    nodes.push_back(r.take());
  }
  f.list(0x30, recordList(std::move(nodes)));
  return f.take();
}

Block texScreenBlock(const TexScreenParam& p) {
  Fields f(76);
  f.s32(0x00, p.follow);
  f.s32(0x04, p.sortOffset);
  f.s32(0x08, p.blendMode);
  f.u32(0x0C, p.attributeOption);
  f.s32(0x10, p.mode);
  f.f32s(0x14, p.scroll, 2);
  f.s32(0x1C, p.scrollTime[0]);
  f.s32(0x20, p.scrollTime[1]);
  f.f32(0x24, p.depth);
  f.f32s(0x28, p.uv, 4);
  for (uint32_t k = 0; k < 4; ++k) {
    const TexScreenCorner& c = p.corners[k];
    Fields r(64);
    r.f32s(0x00, c.start, 2);
    r.f32s(0x08, c.end, 2);
    r.s32(0x10, c.positionTime[0]);
    r.s32(0x14, c.positionTime[1]);
    r.f32s(0x18, c.colourStart, 4);
    r.f32s(0x28, c.colourEnd, 4);
    r.s32(0x38, c.colourTime[0]);
    r.s32(0x3C, c.colourTime[1]);
    f.list(0x38 + 4 * k, item(r.take()));
  }
  f.u32(0x48, p.leafColour);
  return f.take();
}

Block fontSetBlock(const FontSetParam& p) {
  Fields f(48);
  f.s32(0x00, p.text);
  f.s32(0x04, p.offset[0]);
  f.s32(0x08, p.offset[1]);
  f.f32(0x0C, p.z);
  f.f32(0x10, p.opacity);
  f.f32s(0x14, p.scale, 2);
  f.s32(0x1C, p.shadow);
  for (uint32_t k = 0; k < 4; ++k) f.list(0x20 + 4 * k, firstColour(p.corners[k]));
  return f.take();
}

Block textBoxBlock(const TextBoxParam& p) {
  Fields f(132);
  commonTextBox(f, p);
  for (size_t i = 0; i < p.palette.size() && i < 16; ++i) {
    std::vector<Block> corners;
    for (size_t k = 0; k < 4; ++k) corners.push_back(firstColour(k < p.palette[i].size() ? p.palette[i][k] : TextColour{}));
    f.list(0x44 + 4 * static_cast<uint32_t>(i), item(refs(std::move(corners))));
  }
  return f.take();
}

Block textBoxEasyBlock(const TextBoxEasyParam& p) {
  Fields f(p.sortGroupField ? 108 : (p.optional ? 104 : 72));
  commonTextBox(f, p.base);
  std::vector<Block> blocks;
  for (const std::vector<TextColour>& corners : p.table) {
    Block b;
    for (size_t k = 0; k < 4; ++k) {
      const TextColour c = k < corners.size() ? corners[k] : TextColour{};
      b.words.insert(b.words.end(), {c.r, c.g, c.b});
    }
    blocks.push_back(std::move(b));
  }
  f.list(0x44, recordList(std::move(blocks)));
  if (p.optional || p.sortGroupField) {
    f.s32(0x48, p.shrink);
    f.s32(0x4C, p.keepAspect);
    f.s32(0x50, p.breakSpace);
    f.s32(0x54, p.background);
    f.s32(0x58, p.backgroundColour[0]);
    f.s32(0x5C, p.backgroundColour[1]);
    f.s32(0x60, p.backgroundColour[2]);
    f.s32(0x64, p.backgroundColour[3]);
  }
  if (p.sortGroupField) f.s32(0x68, p.sortGroup);
  return f.take();
}

}  // namespace velkwriter
