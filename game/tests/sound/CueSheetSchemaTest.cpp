// The cue-sheet schema: the name hash, lookups, the stream order of the fields and records,
// and a round trip through the serializer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/sound/inc/cuesheet.h"
#include "kormelin/ClassObject.h"
#include "kormelin/FieldObject.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/PrimitiveField.h"
#include "kormelin/PrimitiveOperatorLE.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "tools/mksound/SoundDataMaker.h"

namespace {

using CAudio::CACueSheet;

// Tests cue sheets from the bottom up: the name hash alone, lookups on sheets built in memory,
// then bytes read field by field and through the serializer. SetUp starts the kormelin library
// before a body creates its first object, and TearDown unlinks the sheet before the library ends,
// also after a failed ASSERT. make() keeps its sheet in sheet_, a single slot, so a test calls it
// once at most and unlinks by itself whatever it creates another way.
class CueSheetSchema : public ::testing::Test {
protected:
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  void TearDown() override {
    if (sheet_ != nullptr) sheet_->unlink();
    kormelin::System::terminateSystem();
  }
  // Records keep the order given, so a test decides which of two equal names comes first. With
  // storeHashes false each hash is 0 whatever the name.
  CACueSheet* make(const std::vector<std::pair<uint32_t, std::string>>& cues, bool storeHashes = true) {
    sheet_ = static_cast<CACueSheet*>(CACueSheet::getClassObject()->_create());
    sheet_->_cuelist.setArraySize(static_cast<int32_t>(cues.size()));
    for (size_t i = 0; i < cues.size(); ++i) {
      CAudio::CACueList& c = sheet_->_cuelist[static_cast<int32_t>(i)];
      c.id = cues[i].first;
      c.name.set(cues[i].second.c_str());
      c.hash = storeHashes ? CACueSheet::hashName(cues[i].second.c_str()) : 0;
    }
    return sheet_;
  }
  CACueSheet* sheet_ = nullptr;
};

TEST(CueSheetHash, SignedBytesAndTheRemaindersSign) {
  struct Case {
    const char* name;
    uint16_t hash;
  };
  // "abc" is the plain sum 97 + 98 + 99 = 294. 0xFF counts as -1, kept in 16 bits as 65535; read
  // as unsigned it would give 255. Two of them would sum to -2, or 65534, so the 609 shows that
  // the running value is reduced on the way.
  for (const Case& c : {Case{"", 0}, Case{"abc", 294}, Case{"\xFF", 65535}, Case{"\xFF\xFF", 609},
                        Case{"\x80", static_cast<uint16_t>(-128)}, Case{"check_point", 1159}}) {
    EXPECT_EQ(CACueSheet::hashName(c.name), c.hash) << c.name;
  }
}

TEST_F(CueSheetSchema, LookupsCompareTheHashThenTheText) {
  // "ab" and "ba" hash alike; the second "dup" never wins.
  CACueSheet* s = make({{5, "ba"}, {7, "ab"}, {1, "dup"}, {2, "dup"}, {9, ""}, {10, "\xFF"}});
  EXPECT_EQ(CACueSheet::hashName("ab"), CACueSheet::hashName("ba"));
  // "ba" stands first with the same hash, 97 + 98 = 195, so a search by hash alone would return 5
  // here.
  EXPECT_EQ(s->getCueID("ab"), 7);
  EXPECT_EQ(s->getCueID("ba"), 5);
  EXPECT_EQ(s->getCueID("dup"), 1);
  EXPECT_EQ(s->getCueID(""), 9);
  // The stored hash is 65535, so the computed one has to be compared in the same 16-bit form, not
  // as -1.
  EXPECT_EQ(s->getCueID("\xFF"), 10);
  EXPECT_EQ(s->getCueID("abc"), -1);
  EXPECT_EQ(s->getCueID(nullptr), 9);  // no name is the empty name
}

TEST_F(CueSheetSchema, AStoredHashThatDoesNotMatchHidesTheCue) {
  CACueSheet* s = make({{3, "x"}, {4, ""}}, false);  // hashes all 0
  // "x" hashes to 120 and the record says 0, so the equal text is not enough. The empty name does
  // hash to 0 and is still found.
  EXPECT_EQ(s->getCueID("x"), -1);
  EXPECT_EQ(s->getCueID(""), 4);
}

TEST_F(CueSheetSchema, AnEmptyListFindsNothing) {
  CACueSheet* s = make({});
  EXPECT_EQ(s->getCueID(""), -1);
  EXPECT_EQ(s->getCueID("check_point"), -1);
}

TEST_F(CueSheetSchema, LibraryAndFieldsInStreamOrder) {
  kormelin::LibraryBase* lib = CAudio::LibCAudio::getLibrary();
  ASSERT_NE(lib, nullptr);
  EXPECT_STREQ(lib->getLibraryName(), "CAudio");
  EXPECT_EQ(lib->getVersion(), 1000);
  EXPECT_TRUE(lib->testVersion(1000));
  EXPECT_FALSE(lib->testVersion(999));
  const kormelin::ClassObject* c = CACueSheet::getClassObject();
  EXPECT_STREQ(c->getClassName(), "CAudio::CACueSheet");
  std::vector<std::string> names;
  // The order counts, not just the set of names: the stream test below restores its bytes in this
  // same order.
  for (const kormelin::FieldObject* f = c->getFieldList(); f != nullptr; f = f->getNextField()) {
    names.emplace_back(f->getFieldName());
    EXPECT_EQ(f->getFieldRequirement(), 1);
  }
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the commas
  // inside the braces.
  EXPECT_EQ(names, (std::vector<std::string>{"_cuesheetbin", "_afsname", "_cuelist"}));
}

TEST_F(CueSheetSchema, AStreamBuiltFromTheFieldOrderReads) {
  // Image (u32 count, bytes), string (u16 count with the terminator, bytes), then two records
  // of id (u32), hash (u16), name.
  const uint16_t h = CACueSheet::hashName("go");
  std::vector<unsigned char> bytes = {3, 0, 0, 0, 0xA, 0xB, 0xC, 6, 0, 'm', '.', 'a', 'f', 's', 0};
  // Numbers lie low byte first: 0x10, 0x27 is 0x2710 = 10000. The first name counts its
  // terminator, 2 + 1 = 3, while the empty name is a bare count of 0 with no terminator after it.
  const std::vector<unsigned char> records = {
      7, 0, 0, 0, static_cast<unsigned char>(h), static_cast<unsigned char>(h >> 8), 3, 0, 'g', 'o', 0,
      0x10, 0x27, 0, 0, 0, 0, 0, 0};
  bytes.insert(bytes.end(), records.begin(), records.end());
  kormelin::MemoryStream stream;
  stream.initializeReadBuffer(bytes.data(), static_cast<unsigned>(bytes.size()));
  kormelin::PrimitiveOperatorLE op;
  op.setStream(&stream);
  CACueSheet* s = make({});
  const kormelin::ClassObject* c = CACueSheet::getClassObject();
  const auto* image = static_cast<const kormelin::PrimitiveFieldAbstract*>(c->getFieldByName("_cuesheetbin"));
  const auto* afs = static_cast<const kormelin::PrimitiveFieldAbstract*>(c->getFieldByName("_afsname"));
  const auto* list = static_cast<const kormelin::ArrayFieldAbstract*>(c->getFieldByName("_cuelist"));
  // Each restore goes on where the one before stopped in the shared stream, so these calls cannot
  // change places.
  ASSERT_TRUE(image->restore(s, op));
  ASSERT_TRUE(afs->restore(s, op));
  // The bytes carry no record count, so the list is sized by hand before its elements are restored
  // by index.
  list->setArraySize(s, 2);
  ASSERT_TRUE(list->restoreByIndex(s, 0, op));
  ASSERT_TRUE(list->restoreByIndex(s, 1, op));
  EXPECT_EQ(s->_cuesheetbin.size, 3u);
  EXPECT_EQ(static_cast<const unsigned char*>(s->_cuesheetbin.data)[2], 0xC);
  EXPECT_STREQ(s->_afsname.getText(), "m.afs");
  EXPECT_EQ(s->getCueID("go"), 7);
  EXPECT_EQ(s->_cuelist[1].id, 10000u);
  EXPECT_STREQ(s->_cuelist[1].name.getText(), "");
  EXPECT_EQ(s->getCueID(""), 10000);
  EXPECT_STREQ(list->getArgTypeName(), "CACueList");
}

TEST_F(CueSheetSchema, RoundTripThroughTheSerializer) {
  mksound::Sheet in;
  in.image = {1, 2, 3, 4, 5};
  in.afsname = "songs.afs";
  // The ids cover 0, which must not be taken for a miss, and 65536, which 16 bits would cut to 0.
  // The last name has bytes above 0x7F, where writer and game agree on the hash only if both read
  // them as signed.
  in.cues = {{4, "start_signal_go"}, {0, "miss"}, {65536, "\xC3\xA9t\xC3\xA9"}};
  const std::vector<uint8_t> bytes = mksound::sheetBytes(in);
  ASSERT_FALSE(bytes.empty());
  kormelin::Serializer reader;
  kormelin::Object* root =
      reader.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), kormelin::Serializer::kBUFFER_TYPE_IMAGE);
  CACueSheet* s = CACueSheet::dynamicCast(root);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->_cuesheetbin.size, 5u);
  EXPECT_EQ(std::memcmp(s->_cuesheetbin.data, in.image.data(), 5), 0);
  EXPECT_STREQ(s->_afsname.getText(), "songs.afs");
  ASSERT_EQ(s->_cuelist.getSize(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s->_cuelist[i].id, in.cues[static_cast<size_t>(i)].id);
    EXPECT_EQ(s->_cuelist[i].hash, CACueSheet::hashName(in.cues[static_cast<size_t>(i)].name.c_str()));
    EXPECT_EQ(s->getCueID(in.cues[static_cast<size_t>(i)].name.c_str()), static_cast<int>(in.cues[static_cast<size_t>(i)].id));
  }
  // Copies keep every value.
  auto* copy = static_cast<CACueSheet*>(CACueSheet::getClassObject()->_create());
  // s is the root object itself, so copying and comparing come before root is unlinked.
  copy->_cuesheetbin = s->_cuesheetbin;
  copy->_cuelist = s->_cuelist;
  EXPECT_EQ(copy->_cuesheetbin, s->_cuesheetbin);
  EXPECT_EQ(copy->getCueID("miss"), 0);
  copy->unlink();
  root->unlink();
}

}  // namespace
