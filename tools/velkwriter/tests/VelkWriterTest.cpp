// What velkwriter writes reads back through the kit's readers, record for record: every field
// of every description, the header, the POF0 table of exactly the pointer fields, parameter
// blocks with their nested blocks and record lists, and the text-table and camera streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "kit2d/DastelTextTable.h"
#include "kit2d/VelostraCameraResource.h"
#include "kit2d/velk_data_format.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "tools/velkwriter/VelkWriter.h"

namespace {

using namespace velkwriter;

// Every exact float check goes through floatWord, the same function everything() uses to fill
// parameter words with floats.
uint32_t bits(float f) { return floatWord(f); }

// Every field a description gives, compared with what the views read.
void expectBlock(const Block& b, const _velqMomParam& p) {
  // A block without words may come back as a null view; one with words must be there. An ASSERT
  // here leaves only the current call, so the caller goes on with its next check.
  ASSERT_TRUE(p || b.words.empty());
  ASSERT_EQ(p.size(), 4 * b.words.size());
  for (size_t i = 0; i < b.words.size(); ++i) {
    // A linked word holds an offset that exists only once the image is laid out, so the
    // description has no value to compare with it. The block it leads to is compared below
    // instead.
    const bool linked = std::find(b.linkWords.begin(), b.linkWords.end(), i) != b.linkWords.end();
    if (!linked) {
      EXPECT_EQ(p.word(static_cast<uint32_t>(4 * i)), b.words[i]) << "word " << i;
    }
  }
  for (size_t k = 0; k < b.blocks.size(); ++k) {
    const Block& inner = b.blocks[k];
    // blocks[k] belongs to linkWords[k], so the two lists must stay in step. Link words count in
    // words while the views take bytes: link word 2 is read at byte 8, and an inner block of 3
    // words is asked for as 12 bytes.
    expectBlock(inner, p.block(4 * b.linkWords[k], static_cast<uint32_t>(4 * inner.words.size())));
  }
}

// The accessor comes in as a callback so that one loop serves resources, motions, morph motions
// and textures. The count is asserted first because the loop indexes refs by it.
void expectRefs(const std::vector<ResourceRef>& refs, uint32_t n, const std::function<_velqResourceRef(uint32_t)>& at) {
  ASSERT_EQ(n, refs.size());
  for (uint32_t i = 0; i < n; ++i) {
    const _velqResourceRef r = at(i);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.index(), refs[i].index);
    // The pattern is compared only where the description sets one; for the other references just
    // the index counts.
    if (refs[i].hasPattern) {
      EXPECT_EQ(r.defaultPattern(), refs[i].defaultPattern);
    }
  }
}

void expectLeaf(const LeafControl& d, const _velqLeafControl& v) {
  ASSERT_TRUE(v);
  EXPECT_EQ(v.offset() % 4, 0u);
  EXPECT_EQ(v.leafFlags(), d.leafFlags);
  EXPECT_EQ(v.leafControlId(), d.leafControlId);
  EXPECT_EQ(v.inheritRotation(), d.inheritRotation);
  // This list and the next must name the same fields in the same order, since the loop pairs them
  // by position and takes its bound from this one. A new float field goes into both at the same
  // place.
  const float reals[] = {d.lifeMin,     d.lifeMax,      d.startTime,   d.interval,  d.emitTime,   d.chance,
                         d.makeMin,     d.makeMax,      d.nearDistance, d.farDistance, d.farChance, d.farMakeMin,
                         d.farMakeMax,  d.sphereRadius, d.clipNear,    d.clipFar,   d.quadLeft,   d.quadBottom,
                         d.quadRight,   d.quadTop};
  const float read[] = {v.lifeMin(),     v.lifeMax(),      v.startTime(),   v.interval(),  v.emitTime(),
                        v.chance(),      v.makeMin(),      v.makeMax(),     v.nearDistance(), v.farDistance(),
                        v.farChance(),   v.farMakeMin(),   v.farMakeMax(),  v.sphereRadius(), v.clipNear(),
                        v.clipFar(),     v.quadLeft(),     v.quadBottom(),  v.quadRight(),  v.quadTop()};
  // The comparison is between integer words, so no rounding tolerance applies. The printed number
  // is the position in the lists: "float 4" is emitTime.
  for (size_t i = 0; i < std::size(reals); ++i) EXPECT_EQ(bits(read[i]), bits(reals[i])) << "float " << i;
  EXPECT_EQ(v.noticeA(), d.noticeA);
  EXPECT_EQ(v.noticeB(), d.noticeB);
  EXPECT_EQ(v.blendMode(), d.blendMode);
  EXPECT_EQ(v.childCoordMode(), d.childCoordMode);
  EXPECT_EQ(v.childKeepRotation(), d.childKeepRotation);
  EXPECT_EQ(v.childNode(), d.childNode);
  EXPECT_EQ(v.attachIndex(), d.attachIndex);
  EXPECT_EQ(v.drawKind(), d.drawKind);
  EXPECT_EQ(v.resourceType(), d.resourceType);
  EXPECT_EQ(v.attributeFlags(), d.attributeFlags);
  expectRefs(d.resources, v.resourceNum(), [&](uint32_t i) { return v.resource(i); });
  expectRefs(d.motions, v.motionNum(), [&](uint32_t i) { return v.motion(i); });
  expectRefs(d.morphMotions, v.morphMotionNum(), [&](uint32_t i) { return v.morphMotion(i); });
  expectRefs(d.textures, v.textureNum(), [&](uint32_t i) { return v.texture(i); });
  // This has to be an ASSERT: the loop runs to the count that was read and indexes the description
  // with it, so a larger count would run past momLists. The record count below is guarded for the
  // same reason.
  ASSERT_EQ(v.momListNum(), d.momLists.size());
  for (uint32_t i = 0; i < v.momListNum(); ++i) {
    const MomList& dl = d.momLists[i];
    const _velqMomList vl = v.momList(i);
    ASSERT_TRUE(vl);
    EXPECT_EQ(vl.momListId(), dl.momListId);
    EXPECT_EQ(vl.matrixMode(), dl.matrixMode);
    EXPECT_EQ(vl.keepRotation(), dl.keepRotation);
    EXPECT_EQ(vl.nodeIndex(), dl.nodeIndex);
    ASSERT_EQ(vl.momNum(), dl.moms.size());
    for (uint32_t m = 0; m < vl.momNum(); ++m) {
      const Mom& dm = dl.moms[m];
      const _velqMom vm = vl.mom(m);
      ASSERT_TRUE(vm);
      EXPECT_EQ(vm.momFlags(), dm.momFlags);
      EXPECT_EQ(vm.momId(), dm.momId);
      EXPECT_EQ(vm.controlId(), dm.controlId);
      EXPECT_EQ(vm.startTime(), dm.startTime);
      EXPECT_EQ(vm.endTime(), dm.endTime);
      // The writer stores the block's word count as paramNum (what a reader may show).
      EXPECT_EQ(vm.paramNum(), dm.param.words.size());
      // The view is asked for by size in bytes, so a block of 4 words is requested as 16. Its
      // nested blocks are followed from there by expectBlock.
      expectBlock(dm.param, vm.param(4 * static_cast<uint32_t>(dm.param.words.size())));
    }
  }
}

void expectBranch(const Branch& d, const _velqBranchControl& v) {
  ASSERT_TRUE(v);
  EXPECT_EQ(v.branchFlags(), d.branchFlags);
  EXPECT_EQ(v.branchId(), d.branchId);
  EXPECT_EQ(v.sphereRadius(), d.sphereRadius);
  EXPECT_EQ(v.farDistance(), d.farDistance);
  EXPECT_EQ(v.startDelay(), d.startDelay);
  EXPECT_EQ(v.endTime(), d.endTime);
  EXPECT_EQ(v.coordMode(), d.coordMode);
  EXPECT_EQ(v.coordBranch(), d.coordBranch);
  EXPECT_EQ(v.coordNode(), d.coordNode);
  EXPECT_EQ(v.coordKeepRotation(), d.coordKeepRotation);
  EXPECT_EQ(v.noticeA(), d.noticeA);
  EXPECT_EQ(v.noticeB(), d.noticeB);
  EXPECT_EQ(v.sortGroup(), d.sortGroup);
  EXPECT_EQ(v.repeatNum(), d.repeatNum);
  // Chains and leaf controls follow the same pattern: the counts must agree before the read count
  // may index the description.
  ASSERT_EQ(v.chainNum(), d.chains.size());
  for (uint32_t i = 0; i < v.chainNum(); ++i) {
    EXPECT_EQ(v.chain(i).chainFlags(), d.chains[i].chainFlags);
    EXPECT_EQ(v.chain(i).chainKeepRotation(), d.chains[i].chainKeepRotation);
    EXPECT_EQ(v.chain(i).chainTarget(), d.chains[i].chainTarget);
  }
  ASSERT_EQ(v.leafControlNum(), d.leafControls.size());
  for (uint32_t i = 0; i < v.leafControlNum(); ++i) expectLeaf(d.leafControls[i], v.leafControl(i));
}

void expectImage(const VldaWriter& w, const _velqHeader& h) {
  ASSERT_EQ(VelkGetTrunkNum(&h), w.trunks.size());
  for (uint32_t t = 0; t < w.trunks.size(); ++t) {
    const Trunk& d = w.trunks[t];
    // The option parameter is checked before the block, because a trunk without a block still has
    // one.
    EXPECT_EQ(VelkGetTrunkParam(&h, t), d.optionParam);
    const _velqTrunkControl v = VelkGetTrunkData(&h, t);
    // The view must be null exactly when the description asks for no block. The remaining fields
    // of such a trunk are filled in by everything() but have nowhere to be read from, so they are
    // skipped.
    ASSERT_EQ(static_cast<bool>(v), !d.noBlock);
    if (d.noBlock) continue;
    EXPECT_EQ(v.trunkFlags(), d.trunkFlags);
    EXPECT_EQ(v.sphereRadius(), d.sphereRadius);
    EXPECT_EQ(v.farDistance(), d.farDistance);
    EXPECT_EQ(v.startDelay(), d.startDelay);
    EXPECT_EQ(v.endTime(), d.endTime);
    ASSERT_EQ(v.noticeNum(), d.notices.size());
    for (uint32_t i = 0; i < v.noticeNum(); ++i) {
      EXPECT_EQ(v.notice(i).time(), d.notices[i].time);
      EXPECT_EQ(v.notice(i).valueA(), d.notices[i].valueA);
      EXPECT_EQ(v.notice(i).valueB(), d.notices[i].valueB);
    }
    ASSERT_EQ(v.branchNum(), d.branches.size());
    for (uint32_t i = 0; i < v.branchNum(); ++i) expectBranch(d.branches[i], v.branch(i));
  }
}

// A description with a value of its own in every field.
VldaWriter everything() {
  VldaWriter w;
  float f = 1.25f;
  int32_t n = 3;
  // Steps of 0.5 from 1.25 are exact in a float, so the values 1.75, 2.25, 2.75 and so on never
  // repeat and survive unrounded. A field read from a neighbour's place therefore shows up as a
  // wrong value.
  auto next = [&] { return f += 0.5f; };
  // The integer counterpart gives 10, 17, 24 and so on. Trunk 0 gets optionParam 10 and trunkFlags
  // 17.
  auto id = [&] { return n += 7; };
  for (int t = 0; t < 3; ++t) {
    Trunk trunk;
    trunk.optionParam = static_cast<uint32_t>(id());
    // The trunk without a block sits between two that have one, so the test also shows that the
    // later trunk keeps its index.
    trunk.noBlock = t == 1;
    trunk.trunkFlags = static_cast<uint32_t>(id());
    trunk.sphereRadius = next();
    trunk.farDistance = next();
    trunk.startDelay = next();
    trunk.endTime = -next();
    // Braced lists are evaluated left to right, which makes the values predictable: in trunk 0 the
    // first notice is 3.75, 24, -31 and the second 4.25, 38, 45.
    trunk.notices = {{next(), id(), -id()}, {next(), id(), id()}};
    for (int b = 0; b < 2; ++b) {
      Branch br;
      br.branchFlags = static_cast<uint32_t>(id());
      br.branchId = id();
      br.sphereRadius = next();
      br.farDistance = next();
      br.startDelay = next();
      br.endTime = next();
      br.coordMode = 2;
      // The two branches name each other: branch 0 gets 1 and branch 1 gets 0.
      br.coordBranch = 1 - static_cast<uint32_t>(b);
      br.coordNode = -id();
      br.coordKeepRotation = 1;
      br.noticeA = id();
      br.noticeB = -id();
      br.chains = {{static_cast<uint32_t>(id()), 1, 0}, {2, 0, 1}};
      br.sortGroup = -id();
      br.repeatNum = -1;
      for (int l = 0; l < 2; ++l) {
        LeafControl lc;
        // The counter can produce any bit pattern, so bit 0x200 is masked out of every leaf's
        // flags; the other bits stay as they fall.
        lc.leafFlags = static_cast<uint32_t>(id()) & ~0x200u;
        lc.leafControlId = id();
        lc.inheritRotation = 1;
        lc.lifeMin = next(), lc.lifeMax = next(), lc.startTime = next(), lc.interval = next();
        lc.emitTime = next(), lc.chance = next(), lc.makeMin = next(), lc.makeMax = next();
        lc.nearDistance = next(), lc.farDistance = next(), lc.farChance = next();
        lc.farMakeMin = next(), lc.farMakeMax = next();
        lc.noticeA = id(), lc.noticeB = id();
        lc.sphereRadius = next(), lc.clipNear = next(), lc.clipFar = next();
        lc.blendMode = static_cast<uint32_t>(id()), lc.childCoordMode = 1, lc.childKeepRotation = 1;
        lc.childNode = id(), lc.attachIndex = 1, lc.drawKind = 2;
        lc.quadLeft = -next(), lc.quadBottom = -next(), lc.quadRight = next(), lc.quadTop = next();
        lc.resourceType = static_cast<uint32_t>(l * 4);
        // One reference with a pattern and one without, the latter with index -1, take both paths
        // through expectRefs.
        lc.resources = {{id(), true, id()}, {-1, false, 0}};
        lc.motions = {{id(), false, 0}};
        // The four lists hold 2, 1, 3 and 1 references. Where two lengths agree, as for motions
        // and textures, the differing indices still tell the lists apart.
        lc.morphMotions = {{id(), false, 0}, {id(), false, 0}, {id(), false, 0}};
        lc.textures = {{id(), false, 0}};
        lc.attributeFlags = static_cast<uint32_t>(id());
        for (int m = 0; m < 2; ++m) {
          MomList list;
          // The first list has id 0 and the second a nonzero one, so both cases are written.
          list.momListId = m == 0 ? 0 : id();
          list.matrixMode = static_cast<uint32_t>(m * 2);
          list.keepRotation = 1;
          list.nodeIndex = id();
          for (int k = 0; k < 3; ++k) {
            Mom mom;
            mom.momFlags = static_cast<uint32_t>(k);
            mom.momId = static_cast<uint32_t>(id());
            mom.controlId = -id();
            mom.startTime = next();
            // The first record of each list gets a negative end time, the others a positive one.
            mom.endTime = k == 0 ? -1.0f : next();
            // Word 2 is left zero as the slot for a link. Only the middle record fills it, so the
            // plain zero of the other two must read back as an ordinary word.
            mom.param.words = {static_cast<uint32_t>(id()), floatWord(next()), 0, static_cast<uint32_t>(id())};
            if (k == 1) {
              Block keys;
              keys.words = {floatWord(next()), floatWord(next())};
              // The list holds two records of equal content and a third of another length, so
              // neither repeated content nor a uniform record size can be assumed by the writer.
              mom.param.link(2, recordList({keys, keys, Block{{1, 2, 3}, {}, {}}}));
            }
            list.moms.push_back(mom);
          }
          lc.momLists.push_back(list);
        }
        br.leafControls.push_back(lc);
      }
      trunk.branches.push_back(br);
    }
    w.trunks.push_back(trunk);
  }
  return w;
}

class VelkWriter : public testing::Test {
protected:
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  // terminateSystem is repeated until the system reports that it has stopped, so the SetUp of the
  // next test starts from a stopped system however many calls that takes.
  void TearDown() override {
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
};

}  // namespace

TEST_F(VelkWriter, TrunkDataReadsBackRecordForRecord) {
  const VldaWriter w = everything();
  VldaImage image = w.write();
  const _velqHeader h = VelkSolveChunkVLDA(QetChunkOf(image.bytes.data()), static_cast<uint32_t>(image.bytes.size()));
  ASSERT_TRUE(h);
  // This compares against whatever recordList built, so it can't tell whether the list has the
  // right shape. The walk below pins the shape down with fixed offsets.
  expectImage(w, h);
  // The record list of a parameter block: count, table, entries whose word 1 is the record.
  const _velqMom withList = VelkGetTrunkData(&h, 0).branch(0).leafControl(0).momList(0).mom(1);
  const _velqMomParam p = withList.param(4 * withList.paramNum());
  // Byte 8 is word 2, the link made in everything(). The 8 bytes behind it are the count and the
  // link to the table.
  const _velqMomParam list = p.block(8, 8);
  ASSERT_TRUE(list);
  EXPECT_EQ(list.word(0), 3u);
  // The table takes 12 bytes, one 4-byte link for each of the three entries. The third is at byte
  // 8, and its entry leads on to the record 1, 2, 3, whose last word is at byte 8 again.
  const _velqMomParam table = list.block(4, 12);
  ASSERT_TRUE(table);
  const _velqMomParam entry = table.block(8, 8);
  EXPECT_EQ(entry.word(0), 0u);
  const _velqMomParam record = entry.block(4, 12);
  EXPECT_EQ(record.word(8), 3u);
}

TEST_F(VelkWriter, WritesTheHeaderAndAPOF0TableOfEveryPointerField) {
  VldaImage image = everything().write();
  const uint8_t* b = image.bytes.data();
  EXPECT_EQ(std::memcmp(b, "VLDA", 4), 0);
  EXPECT_EQ(QetLoadU32(b + 12), 0u);  // not solved yet
  EXPECT_EQ(QetLoadU32(b + 16), 2004083102u);
  EXPECT_EQ(QetLoadU32(b + 20), 3u);
  EXPECT_EQ(QetLoadU32(b + 24), image.pof0Offset);
  EXPECT_EQ(b[28], '2');
  EXPECT_EQ(b[29], 'L');
  EXPECT_EQ(b[30], 'E');
  EXPECT_EQ(image.pof0Offset % 4, 0u);
  EXPECT_EQ(std::memcmp(b + image.pof0Offset, "POF0", 4), 0);
  EXPECT_EQ(QetLoadU32(b + image.pof0Offset + 8), 12u);
  const uint32_t tableAt = image.pof0Offset + 12;
  // The table's first word is its length in bytes and counts itself. The table is the last thing
  // in this image, so its end and the image's end must agree.
  EXPECT_EQ(tableAt + QetLoadU32(b + tableAt), image.bytes.size());
  // The fields the table lists (seen through the swapping walk) are exactly those that hold
  // an offset, each of which names a place inside the image.
  Bytes swapped = image.bytes;
  // The walk works on a copy, so that the original bytes remain for comparison. It reverses the
  // bytes of each field it visits, which makes the visited words stand out.
  ASSERT_EQ(QetPOF0_ManualInitialize(QetChunkOf(swapped.data()), QetChunkOf(swapped.data() + tableAt), 1,
                                     static_cast<uint32_t>(swapped.size())),
            1);
  std::vector<uint32_t> listed;
  // The scan goes up word by word, so the equality below also requires pointerFields to be in
  // ascending order and aligned to 4.
  for (uint32_t at = 0; at + 4 <= image.bytes.size(); at += 4) {
    if (std::memcmp(swapped.data() + at, b + at, 4) != 0) listed.push_back(at);
  }
  EXPECT_EQ(listed, image.pointerFields);
  // A floor on the count keeps the test from passing on two lists that are both nearly empty.
  EXPECT_GT(listed.size(), 100u);
  for (uint32_t at : image.pointerFields) {
    // Targets are read from the unswapped bytes. A zero offset would look the same after swapping
    // and escape the scan above, hence the check that none is zero.
    const uint32_t target = QetLoadU32(b + at);
    EXPECT_NE(target, 0u);
    EXPECT_LT(target, image.pof0Offset) << at;
  }
}

// A record written with its block cut by the image's end: the block is the image's last bytes,
// all but its last word, after the POF0 table; the blocks it names lie inside as usual.
TEST_F(VelkWriter, ABlockCutByTheEndIsTheImagesLastBytesButItsLastWord) {
  Block inner;
  inner.words = {7, 8};
  Mom m;
  m.momId = 5;
  m.param.words = {1, 2, 0, 3};
  // The link is made before cutByEnd takes the record, so the cut block is one that names another
  // block.
  m.param.link(2, inner);
  MomList list;
  list.moms = {cutByEnd(m)};
  LeafControl leaf;
  leaf.momLists = {list};
  Branch branch;
  branch.leafControls = {leaf};
  Trunk trunk;
  trunk.branches = {branch};
  VldaWriter w;
  w.trunks = {trunk};
  VldaImage image = w.write();
  const auto size = static_cast<uint32_t>(image.bytes.size());
  const _velqHeader h = VelkSolveChunkVLDA(QetChunkOf(image.bytes.data()), size, nullptr);
  ASSERT_TRUE(h);
  const _velqMom record = VelkGetTrunkData(&h, 0).branch(0).leafControl(0).momList(0).mom(0);
  ASSERT_TRUE(record);
  EXPECT_EQ(record.paramNum(), 4u);
  // The block has 4 words, 16 bytes, of which the last 4 are left off: it starts 12 bytes before
  // the end. paramNum still says 4.
  EXPECT_EQ(record.pParam(), size - 12);
  EXPECT_GT(record.pParam(), image.pof0Offset);
  EXPECT_FALSE(record.param(16)) << "its last word lies past the end";
  // Asking for the 12 bytes that are present succeeds, and the link in word 2 is among them, so
  // the inner block 7, 8 can still be reached.
  const _velqMomParam start = record.param(12);
  ASSERT_TRUE(start);
  EXPECT_EQ(start.word(0), 1u);
  EXPECT_EQ(start.word(4), 2u);
  const _velqMomParam named = start.block(8, 8);
  ASSERT_TRUE(named);
  EXPECT_EQ(named.word(4), 8u);
}

TEST_F(VelkWriter, AnEmptyWriterGivesAnEmptySolvableImage) {
  VldaImage image = VldaWriter().write();
  EXPECT_TRUE(image.pointerFields.empty());
  // The sum is the 32 bytes before the POF0 section, its 12-byte header, and a table made of its
  // length word alone, which is why that word reads 4.
  EXPECT_EQ(image.bytes.size(), 32u + 12u + 4u);
  EXPECT_EQ(QetLoadU32(image.bytes.data() + image.pof0Offset + 12), 4u);
  const _velqHeader h = VelkSolveChunkVLDA(QetChunkOf(image.bytes.data()), static_cast<uint32_t>(image.bytes.size()));
  ASSERT_TRUE(h);
  EXPECT_EQ(VelkGetTrunkNum(&h), 0u);
}

TEST_F(VelkWriter, TextTablesAndCamerasReadBack) {
  TextTable table;
  table.name = "screen_texts";
  // Text i has i characters, so the lengths run from 0 to 39 and the empty string is included.
  // Entry 27 has id 81 and is 27 times 'b', the alphabet having started over.
  for (uint32_t i = 0; i < 40; ++i) table.texts.emplace_back(i * 3, std::string(i, static_cast<char>('a' + i % 26)));
  TextTable::Default d;
  // At 300 characters the string is longer than a single byte could count.
  d.id = 9, d.type = 3, d.s = std::string(300, 'x');
  table.defaults = {d};
  const Bytes stream = textTableStream(table);
  ASSERT_FALSE(stream.empty());
  kormelin::Serializer reader;
  auto* t = dastel_text_table_kormelin::DastelTextTable::dynamicCast(
      reader.deserializeFromMemory(stream.data(), static_cast<unsigned>(stream.size()), kormelin::Serializer::kBUFFER_TYPE_AUTO));
  ASSERT_NE(t, nullptr);
  // The table's name is found on the database that was read, not on the table object.
  EXPECT_STREQ(reader.getDatabase()->getName().getText(), "screen_texts");
  ASSERT_EQ(t->_vecText._size, 40);
  for (int32_t i = 0; i < 40; ++i) {
    EXPECT_EQ(t->_vecText[i].ulId, static_cast<uint32_t>(i) * 3);
    EXPECT_EQ(std::string(t->_vecText[i].strText.getText()), table.texts[static_cast<size_t>(i)].second);
  }
  EXPECT_EQ(std::string(t->_vecDefaultData[0].vValue.uValue.s), d.s);
  // unlink comes after the last read through t, as it does for r at the end of the test.
  t->unlink();

  CameraResource cam;
  cam.cameraId = 1;
  // Only the third component is set, so reading it back as z fixes the order of the array's
  // elements.
  cam.position[2] = 100.0f;
  cam.perspective = false;
  cam.width = 1360;
  cam.height = 768;
  const Bytes camera = cameraResourceStream(cam, "ortho");
  kormelin::Serializer cameraReader;
  auto* r = velostra_zuvo::VelostraCameraResource::dynamicCast(cameraReader.deserializeFromMemory(
      camera.data(), static_cast<unsigned>(camera.size()), kormelin::Serializer::kBUFFER_TYPE_AUTO));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->_cameraID, 1);
  EXPECT_EQ(r->_position.z, 100.0f);
  EXPECT_FALSE(r->_bPerspective);
  EXPECT_EQ(r->_width, 1360ul);
  EXPECT_EQ(r->_height, 768ul);
  r->unlink();
}
