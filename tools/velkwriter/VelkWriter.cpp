// The trunk data writer: records placed depth first after the header and the trunk table,
// every pointer field listed, then the POF0 block with the packed table.
#include "tools/velkwriter/VelkWriter.h"

#include <algorithm>
#include <cstring>

#include "kit2d/math/qet_chunk_adr.h"
#include "kit2d/velk_data_format.h"
#include "kit2d/velk_resource.h"

namespace velkwriter {

uint32_t floatWord(float f) {
  uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

Block& Block::link(uint32_t at, Block target) {
  if (words.size() <= at) words.resize(at + 1, 0);
  linkWords.push_back(at);
  blocks.push_back(std::move(target));
  return *this;
}

Block recordList(std::vector<Block> records) {
  Block table;
  table.words.assign(records.size(), 0);
  for (size_t i = 0; i < records.size(); ++i) {
    Block entry;
    entry.words = {0, 0};
    entry.link(1, std::move(records[i]));
    table.link(static_cast<uint32_t>(i), std::move(entry));
  }
  Block list;
  list.words = {static_cast<uint32_t>(records.size()), 0};
  if (!records.empty()) list.link(1, std::move(table));
  return list;
}

namespace {

// Appends records on word boundaries and remembers every pointer field that names one.
class Emitter {
public:
  Bytes out;
  std::vector<uint32_t> fields;

  uint32_t reserve(size_t n) {
    out.resize((out.size() + 3) & ~size_t{3}, 0);
    const auto at = static_cast<uint32_t>(out.size());
    out.resize(out.size() + n, 0);
    return at;
  }
  void word(uint32_t at, uint32_t v) { QetStoreU32(out.data() + at, v); }
  void real(uint32_t at, float f) { word(at, floatWord(f)); }
  // A pointer field: its target's offset, listed unless it is 0.
  void pointer(uint32_t at, uint32_t target) {
    word(at, target);
    if (target != 0) fields.push_back(at);
  }

  // A table of n offsets placed now, its entries filled by place(i) for each i; the field at
  // `at` names it. An empty table is no table.
  template <class Place>
  void table(uint32_t at, size_t n, Place place) {
    if (n == 0) return pointer(at, 0);
    const uint32_t table = reserve(4 * n);
    pointer(at, table);
    for (size_t i = 0; i < n; ++i) {
      const uint32_t target = place(i);
      pointer(table + static_cast<uint32_t>(4 * i), target);
    }
  }

  uint32_t block(const Block& b) {
    const uint32_t at = reserve(4 * b.words.size());
    for (size_t i = 0; i < b.words.size(); ++i) word(at + static_cast<uint32_t>(4 * i), b.words[i]);
    for (size_t k = 0; k < b.blocks.size() && k < b.linkWords.size(); ++k) {
      const uint32_t target = block(b.blocks[k]);
      pointer(at + 4 * b.linkWords[k], target);
    }
    return at;
  }

  uint32_t ref(const ResourceRef& r) {
    const uint32_t at = reserve(r.hasPattern ? 8 : 4);
    word(at, static_cast<uint32_t>(r.index));
    if (r.hasPattern) word(at + 4, static_cast<uint32_t>(r.defaultPattern));
    return at;
  }

  uint32_t mom(const Mom& m) {
    const uint32_t at = reserve(_velqMom::kSize);
    word(at + 0, m.momFlags);
    word(at + 4, m.momId);
    word(at + 8, static_cast<uint32_t>(m.controlId));
    real(at + 12, m.startTime);
    real(at + 16, m.endTime);
    const auto words = static_cast<uint32_t>(m.param.words.size());
    word(at + 20, m.overrideParamNum ? m.paramNum : m.noParam ? 0 : words);
    const bool none = m.noParam || (m.param.words.empty() && m.param.blocks.empty());
    if (!none && m.cutByEnd) {
      cutField = at + 24;
      cutWords = m.param.words;
      for (size_t k = 0; k < m.param.blocks.size() && k < m.param.linkWords.size(); ++k) {
        cutWords[m.param.linkWords[k]] = block(m.param.blocks[k]);
      }
      return at;
    }
    pointer(at + 24, none ? 0 : block(m.param));
    return at;
  }

  // The block of the record written with cutByEnd (0: none): placed after everything else, all
  // but its last word.
  uint32_t cutField = 0;
  std::vector<uint32_t> cutWords;

  uint32_t momList(const MomList& l) {
    const uint32_t at = reserve(_velqMomList::kSize);
    word(at + 4, static_cast<uint32_t>(l.momListId));
    word(at + 8, l.matrixMode);
    word(at + 12, l.keepRotation);
    word(at + 16, static_cast<uint32_t>(l.nodeIndex));
    word(at + 20, static_cast<uint32_t>(l.moms.size()));
    table(at + 24, l.moms.size(), [&](size_t i) { return mom(l.moms[i]); });
    return at;
  }

  uint32_t leafControl(const LeafControl& c) {
    const uint32_t at = reserve(_velqLeafControl::kSize);
    word(at + 0, c.leafFlags);
    word(at + 4, static_cast<uint32_t>(c.leafControlId));
    word(at + 8, c.inheritRotation);
    const float reals[] = {c.lifeMin, c.lifeMax, c.startTime};
    for (int i = 0; i < 3; ++i) real(at + 12 + 4 * i, reals[i]);
    const float emission[] = {c.interval,     c.emitTime,    c.chance,    c.makeMin,    c.makeMax,
                              c.nearDistance, c.farDistance, c.farChance, c.farMakeMin, c.farMakeMax};
    for (int i = 0; i < 10; ++i) real(at + 28 + 4 * i, emission[i]);
    word(at + 68, static_cast<uint32_t>(c.noticeA));
    word(at + 72, static_cast<uint32_t>(c.noticeB));
    real(at + 76, c.sphereRadius);
    real(at + 80, c.clipNear);
    real(at + 84, c.clipFar);
    word(at + 88, c.blendMode);
    word(at + 92, c.childCoordMode);
    word(at + 96, c.childKeepRotation);
    word(at + 100, static_cast<uint32_t>(c.childNode));
    word(at + 104, c.attachIndex);
    word(at + 108, c.drawKind);
    real(at + 112, c.quadLeft);
    real(at + 116, c.quadBottom);
    real(at + 120, c.quadRight);
    real(at + 124, c.quadTop);
    word(at + 128, c.resourceType);
    const std::vector<ResourceRef>* lists[] = {&c.resources, &c.motions, &c.morphMotions, &c.textures};
    for (uint32_t k = 0; k < 4; ++k) {
      const std::vector<ResourceRef>& list = *lists[k];
      word(at + 132 + 8 * k, static_cast<uint32_t>(list.size()));
      table(at + 136 + 8 * k, list.size(), [&](size_t i) { return ref(list[i]); });
    }
    word(at + 164, c.attributeFlags);
    word(at + 180, static_cast<uint32_t>(c.momLists.size()));
    table(at + 184, c.momLists.size(), [&](size_t i) { return momList(c.momLists[i]); });
    return at;
  }

  uint32_t branch(const Branch& b) {
    const uint32_t at = reserve(_velqBranchControl::kSize);
    word(at + 0, b.branchFlags);
    word(at + 4, static_cast<uint32_t>(b.branchId));
    real(at + 8, b.sphereRadius);
    real(at + 12, b.farDistance);
    real(at + 16, b.startDelay);
    real(at + 20, b.endTime);
    word(at + 24, b.coordMode);
    word(at + 28, b.coordBranch);
    word(at + 32, static_cast<uint32_t>(b.coordNode));
    word(at + 36, b.coordKeepRotation);
    word(at + 40, static_cast<uint32_t>(b.noticeA));
    word(at + 44, static_cast<uint32_t>(b.noticeB));
    word(at + 48, static_cast<uint32_t>(b.chains.size()));
    table(at + 52, b.chains.size(), [&](size_t i) {
      const uint32_t chain = reserve(_velqBranchChain::kSize);
      word(chain + 0, b.chains[i].chainFlags);
      word(chain + 4, b.chains[i].chainKeepRotation);
      word(chain + 8, b.chains[i].chainTarget);
      return chain;
    });
    word(at + 56, static_cast<uint32_t>(b.sortGroup));
    word(at + 60, static_cast<uint32_t>(b.repeatNum));
    word(at + 64, static_cast<uint32_t>(b.leafControls.size()));
    table(at + 68, b.leafControls.size(), [&](size_t i) { return leafControl(b.leafControls[i]); });
    return at;
  }

  // The trunk block (words 0 and 4 unread, word 8 the record's offset from the block, not a
  // pointer) with its record right behind it.
  uint32_t trunk(const Trunk& t) {
    const uint32_t block = reserve(12 + _velqTrunkControl::kSize);
    word(block + 8, 12);
    const uint32_t at = block + 12;
    word(at + 4, t.trunkFlags);
    real(at + 12, t.sphereRadius);
    real(at + 16, t.farDistance);
    real(at + 20, t.startDelay);
    real(at + 24, t.endTime);
    word(at + 28, static_cast<uint32_t>(t.notices.size()));
    table(at + 32, t.notices.size(), [&](size_t i) {
      const uint32_t notice = reserve(_velqTrunkNotice::kSize);
      real(notice + 0, t.notices[i].time);
      word(notice + 4, static_cast<uint32_t>(t.notices[i].valueA));
      word(notice + 8, static_cast<uint32_t>(t.notices[i].valueB));
      return notice;
    });
    word(at + 36, static_cast<uint32_t>(t.branches.size()));
    table(at + 40, t.branches.size(), [&](size_t i) { return branch(t.branches[i]); });
    return block;
  }
};

// The packed table of the fields of image (which must not move while it is made).
Bytes packedTable(Bytes& image, const std::vector<uint32_t>& fields) {
  QetChunkAddress address(QetChunkOf(image.data()));
  for (uint32_t at : fields) address.AttachOffsetAddressEx(at);
  Bytes table(static_cast<size_t>(address.GetSize()), 0);
  if (!fields.empty()) address.Out(reinterpret_cast<uint32_t*>(table.data()));
  if (fields.empty()) QetStoreU32(table.data(), 4);
  return table;
}

}  // namespace

VldaImage VldaWriter::write() const {
  Emitter e;
  e.reserve(_velqHeader::kSize + _velqHeader::kTrunkEntrySize * trunks.size());
  for (size_t t = 0; t < trunks.size(); ++t) {
    const auto entry = static_cast<uint32_t>(_velqHeader::kSize + _velqHeader::kTrunkEntrySize * t);
    e.pointer(entry, trunks[t].noBlock ? 0 : e.trunk(trunks[t]));
    e.word(entry + 4, trunks[t].optionParam);
  }
  std::sort(e.fields.begin(), e.fields.end());
  const uint32_t pof0 = e.reserve(kQetPOF0BlockSize);
  e.word(pof0, kQetPOF0Tag);
  e.word(pof0 + 8, kQetPOF0BlockSize);
  const Bytes table = packedTable(e.out, e.fields);
  e.out.insert(e.out.end(), table.begin(), table.end());
  if (e.cutField != 0 && !e.cutWords.empty()) {
    const uint32_t at = e.reserve(4 * (e.cutWords.size() - 1));
    for (size_t i = 0; i + 1 < e.cutWords.size(); ++i) e.word(at + static_cast<uint32_t>(4 * i), e.cutWords[i]);
    e.word(e.cutField, at);
  }

  uint8_t* h = e.out.data();
  QetStoreU32(h + 0, _velqHeader::kTag);
  QetStoreU32(h + 16, version);
  QetStoreU32(h + 20, static_cast<uint32_t>(trunks.size()));
  QetStoreU32(h + 24, pof0);
  h[28] = dataType;
  h[29] = static_cast<uint8_t>(endian[0]);
  h[30] = static_cast<uint8_t>(endian[1]);
  return VldaImage{std::move(e.out), std::move(e.fields), pof0};
}

VlrsImage VlrsWriter::write() const {
  VlrsImage image;
  const uint32_t n = static_cast<uint32_t>(entries.size());
  Bytes& out = image.bytes;
  out.assign(_velxHeader::kSize + _velxHeader::kEntrySize * n, 0);
  for (uint32_t i = 0; i < n; ++i) {
    const VlrsEntry& e = entries[i];
    const uint32_t entry = _velxHeader::kSize + _velxHeader::kEntrySize * i;
    QetStoreU32(out.data() + entry + 4, static_cast<uint32_t>(e.virtualId));
    if (e.noData) {
      image.entryOffsets.push_back(0);
      continue;
    }
    out.resize((out.size() + 31) / 32 * 32, 0);
    const auto at = static_cast<uint32_t>(out.size());
    out.insert(out.end(), e.stream.begin(), e.stream.end());
    QetStoreU32(out.data() + entry, at);
    image.entryOffsets.push_back(at);
    image.pointerFields.push_back(entry);
  }
  out.resize((out.size() + 3) / 4 * 4, 0);
  const auto pof0 = static_cast<uint32_t>(out.size());
  out.resize(out.size() + kQetPOF0BlockSize, 0);
  QetStoreU32(out.data() + pof0, kQetPOF0Tag);
  QetStoreU32(out.data() + pof0 + 8, kQetPOF0BlockSize);
  const Bytes table = packedTable(out, image.pointerFields);
  out.insert(out.end(), table.begin(), table.end());

  uint8_t* h = out.data();
  QetStoreU32(h + 0, _velxHeader::kTag);
  QetStoreU32(h + 12, flags);
  QetStoreU32(h + 16, version);
  QetStoreU32(h + 20, n);
  QetStoreU32(h + 24, pof0);
  image.pof0Offset = pof0;
  return image;
}

}  // namespace velkwriter
