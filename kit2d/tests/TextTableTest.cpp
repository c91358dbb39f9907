// The kit's text table: its schema, the variant's stored form, streams of all four value types
// read back, the text and default look-ups, resizes, per-trunk values, and the ownership of
// string values across reads, copies and tables made in code (the sanitizer build catches a
// buffer freed twice, freed by the wrong table or left behind).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit2d/DastelTextTable.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/PrimitiveOperatorLE.h"
#include "kormelin/Serializer.h"
#include "kormelin/tests/StreamSupport.h"
#include "tools/velkwriter/VelkWriter.h"

namespace {

using dastel_text_table_kormelin::DastelText;
using dastel_text_table_kormelin::DastelTextTable;
using dastel_text_table_kormelin::DefaultData;
using dastel_text_table_kormelin::Libdastel_text_table_kormelin;
using _sFontDef::Variant;

class TextTable : public kormelin_test::StreamFramework {
protected:
  // A table created this way has not been read from a stream, so its per-trunk maps stay null. The
  // caller owns it and ends it with unlink.
  static DastelTextTable* make() {
    return static_cast<DastelTextTable*>(DastelTextTable::getClassObject()->_create());
  }
  // The table of a writer stream, read back; null when refused.
  static DastelTextTable* read(const velkwriter::Bytes& bytes) {
    kormelin::Serializer reader;
    kormelin::Object* root = reader.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()),
                                                          kormelin::Serializer::kBUFFER_TYPE_AUTO);
    // The cast gives null for a failed read and for a root of another class. In the second case
    // the object exists and is released here, because the caller will not see it. A table that is
    // returned belongs to the caller.
    DastelTextTable* t = DastelTextTable::dynamicCast(root);
    if (t == nullptr && root != nullptr) root->unlink();
    return t;
  }
  static velkwriter::TextTable sample() {
    velkwriter::TextTable t;
    t.name = "kit_demo";
    t.texts = {{10, "Vantor"}, {11, "2D kit"}, {12, ""}};
    // Each default fills the member its type number selects: 0 signed, 1 unsigned, 2 float, 3
    // string. The tests rely on the positions, above all on "credits %d" at index 3 and the string
    // without text at index 4.
    velkwriter::TextTable::Default i, u, f, s, empty;
    i.id = 1, i.type = 0, i.i = -42;
    u.id = 2, u.type = 1, u.u = 0xFFFFFFF0u;
    f.id = 3, f.type = 2, f.f = 2.5f;
    s.id = 4, s.type = 3, s.s = "credits %d";
    empty.id = 5, empty.type = 3;
    t.defaults = {i, u, f, s, empty};
    return t;
  }
  static Variant stringValue(const char* s) { return Variant::ofString(s); }
};

// Null becomes an empty string, so a missing class or name fails a comparison with a message;
// building a std::string from a null pointer is undefined.
std::string nameOf(const kormelin::ClassObject* c) { return c != nullptr && c->_pName != nullptr ? c->_pName : ""; }

}  // namespace

TEST_F(TextTable, SchemaNamesFieldsAndKinds) {
  kormelin::LibraryBase* lib = Libdastel_text_table_kormelin::getLibrary();
  ASSERT_NE(lib, nullptr);
  EXPECT_STREQ(lib->getLibraryName(), "dastel_text_table_kormelin");
  EXPECT_EQ(lib->getVersion(), 1000);
  // The version has to match exactly: both neighbours, 1001 and 999, are refused.
  EXPECT_TRUE(lib->testVersion(1000));
  EXPECT_FALSE(lib->testVersion(1001));
  EXPECT_FALSE(lib->testVersion(999));
  const kormelin::ClassObject* c = DastelTextTable::getClassObject();
  EXPECT_EQ(nameOf(c), "dastel_text_table_kormelin::DastelTextTable");
  EXPECT_EQ(nameOf(c->_pSuperClass), "kormelin::Object");
  EXPECT_EQ(c->_pOwnerLibrary, lib);
  struct Row {
    const char* name;
    const char* type;
    const char* element;
    const char* kind;
  };
  // The rows follow the order of the class's field list, which is compared position by position. A
  // null element marks a field that is not an array.
  const Row rows[] = {
      {"_vecText", "Vector", "DastelText", "kormelin::ArrayField<dastel_text_table_kormelin::DastelText>"},
      {"_vecDefaultData", "Vector", "DefaultData", "kormelin::ArrayField<dastel_text_table_kormelin::DefaultData>"},
      {"_strName", "String", nullptr, "kormelin::PrimitiveField<kormelin::String>"},
  };
  size_t i = 0;
  for (const kormelin::FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField, ++i) {
    // A list that is too long stops here, before rows is read past its end; one that is too short
    // is caught by the count of 3 after the loop.
    ASSERT_LT(i, std::size(rows));
    EXPECT_STREQ(f->_pFieldName, rows[i].name);
    EXPECT_STREQ(f->_pTypeName, rows[i].type);
    // A field's class is named after the field, with the namespace in front and Field behind:
    // _vecText gives dastel_text_table_kormelin::_vecTextField.
    EXPECT_EQ(nameOf(f->getRTTI()), std::string("dastel_text_table_kormelin::") + rows[i].name + "Field");
    EXPECT_EQ(nameOf(f->getRTTI()->_pSuperClass), rows[i].kind);
    EXPECT_EQ(f->getFieldRequirement(), 1);
    // The cast to ArrayFieldAbstract fits the array fields alone; _strName is a PrimitiveField.
    if (rows[i].element != nullptr) {
      EXPECT_STREQ(static_cast<const kormelin::ArrayFieldAbstract*>(f)->getArgTypeName(), rows[i].element);
    }
  }
  EXPECT_EQ(i, 3u);
  // The record kinds, and the variant's in the bitmap-font library.
  struct Kind {
    const char* name;
    kormelin::LibraryBase* library;
  };
  // The variant's kinds belong to this library even though the table uses them, so each row names
  // the owner it expects.
  kormelin::LibraryBase* fontDef = _sFontDef::Lib_sFontDef::getLibrary();
  const Kind kinds[] = {
      {"kormelin::PrimitiveField<dastel_text_table_kormelin::DastelText>", lib},
      {"kormelin::ArrayField<dastel_text_table_kormelin::DastelText>", lib},
      {"kormelin::PrimitiveField<dastel_text_table_kormelin::DefaultData>", lib},
      {"kormelin::ArrayField<dastel_text_table_kormelin::DefaultData>", lib},
      {"kormelin::PrimitiveField<_sFontDef::Variant>", fontDef},
      {"kormelin::ArrayField<_sFontDef::Variant>", fontDef},
      {"kormelin::PrimitiveField<_sFontDef::VariantTypeID>", fontDef},
      {"kormelin::ArrayField<_sFontDef::VariantTypeID>", fontDef},
  };
  for (const Kind& k : kinds) {
    const kormelin::ClassObject* kind = kormelin::Object::getObjectSystem()->getClassByName(k.name);
    ASSERT_NE(kind, nullptr) << k.name;
    EXPECT_EQ(kind->_pOwnerLibrary, k.library) << k.name;
    EXPECT_FALSE(kind->isConcrete()) << k.name;
  }
  const char* names[] = {"kTYPE_SIGNED_INTEGER", "kTYPE_UNSIGNED_INTEGER", "kTYPE_FLOAT", "kTYPE_STRING", "kTYPE_MAX"};
  // The index is the type number, so the names must stand in enum order. kTYPE_MAX has an entry
  // too, and a null name closes the table at index 5.
  for (int v = 0; v <= 4; ++v) EXPECT_STREQ(_sFontDef::__enumVariantTypeID[v].name, names[v]);
  EXPECT_EQ(_sFontDef::__enumVariantTypeID[5].name, nullptr);
}

TEST_F(TextTable, TypeKeywordsAreExact) {
  struct Case {
    const char* name;
    _sFontDef::VariantTypeID type;
  };
  // The last four names are no keywords: a capital letter, an empty word, a letter too many and a
  // null pointer. Each of them gives kTYPE_MAX.
  const Case cases[] = {{"int", _sFontDef::kTYPE_SIGNED_INTEGER}, {"uint", _sFontDef::kTYPE_UNSIGNED_INTEGER},
                        {"float", _sFontDef::kTYPE_FLOAT},        {"string", _sFontDef::kTYPE_STRING},
                        {"Int", _sFontDef::kTYPE_MAX},            {"", _sFontDef::kTYPE_MAX},
                        {"strings", _sFontDef::kTYPE_MAX},        {nullptr, _sFontDef::kTYPE_MAX}};
  // The message replaces the null name, because streaming a null char pointer is undefined.
  for (const Case& c : cases) EXPECT_EQ(DastelTextTable::getDefaultDataType(c.name), c.type) << (c.name ? c.name : "null");
}

TEST_F(TextTable, AStreamOfEveryValueTypeReadsBack) {
  const velkwriter::TextTable desc = sample();
  const velkwriter::Bytes bytes = velkwriter::textTableStream(desc);
  ASSERT_FALSE(bytes.empty());
  DastelTextTable* t = read(bytes);
  ASSERT_NE(t, nullptr) << kormelin_test::DiagnosisLog::all();
  EXPECT_STREQ(t->_strName.getText(), "kit_demo");
  ASSERT_EQ(t->_vecText._size, 3);
  for (unsigned i = 0; i < 3; ++i) {
    DastelText out;
    t->getDastelText(i, out);
    EXPECT_EQ(out.ulId, desc.texts[i].first);
    EXPECT_STREQ(out.strText.getText(), desc.texts[i].second.c_str());
  }
  ASSERT_EQ(t->_vecDefaultData._size, 5);
  // d is reused for all five reads. A string it receives stays the table's buffer, so it must not
  // be released through d or used after the table is unlinked.
  DefaultData d;
  t->getDefaultData(0, d);
  EXPECT_EQ(d.ulId, 1u);
  EXPECT_EQ(d.vValue.typeId, _sFontDef::kTYPE_SIGNED_INTEGER);
  EXPECT_EQ(d.vValue.uValue.i, -42);
  t->getDefaultData(1, d);
  EXPECT_EQ(d.vValue.typeId, _sFontDef::kTYPE_UNSIGNED_INTEGER);
  // Taken as signed, these bits would read -16.
  EXPECT_EQ(d.vValue.uValue.u, 0xFFFFFFF0u);
  t->getDefaultData(2, d);
  EXPECT_EQ(d.vValue.typeId, _sFontDef::kTYPE_FLOAT);
  EXPECT_EQ(d.vValue.uValue.f, 2.5f);
  t->getDefaultData(3, d);
  EXPECT_EQ(d.vValue.typeId, _sFontDef::kTYPE_STRING);
  EXPECT_STREQ(d.vValue.uValue.s, "credits %d");
  // A string value read out shares the table's buffer.
  EXPECT_EQ(d.vValue.uValue.s, t->_vecDefaultData[3].vValue.uValue.s);
  // An empty string reads as an empty text, not as null.
  t->getDefaultData(4, d);
  EXPECT_EQ(d.vValue.typeId, _sFontDef::kTYPE_STRING);
  ASSERT_NE(d.vValue.uValue.s, nullptr);
  EXPECT_STREQ(d.vValue.uValue.s, "");
  // Reading made the per-trunk maps.
  EXPECT_TRUE(DastelTextTable::_bDeserialize);
  // The maps belong to this table, while _bDeserialize is static and stays set for later tables.
  EXPECT_NE(t->_pUserData, nullptr);
  EXPECT_NE(t->_pUserDataNum, nullptr);
  t->unlink();
}

TEST_F(TextTable, TheVariantsStoredForm) {
  // Type 4 (and any type without a form) is followed by nothing; the next value follows.
  kormelin::PrimitiveOperatorLE w;
  // 77 and 13 are markers behind the two types. If the reader took a value word after type 4, it
  // would swallow 77 and the next read would give 9.
  w << 4 << 77 << 9 << 13;
  kormelin::MemoryStream in;
  in.initializeReadBuffer(w.getOutputData(), w.getOutputSize());
  kormelin::PrimitiveOperatorLE r;
  r.setStream(&in);
  Variant v;
  r >> v;
  EXPECT_EQ(v.typeId, _sFontDef::kTYPE_MAX);
  int next = 0;
  r >> next;
  EXPECT_EQ(next, 77);
  r >> v;  // type 9: nothing more either
  // The unknown number is kept as read, not turned into kTYPE_MAX, and reading it is no error.
  EXPECT_EQ(static_cast<int>(v.typeId), 9);
  r >> next;
  EXPECT_EQ(next, 13);
  EXPECT_EQ(r.getError(), 0);
  // Written: the type, then the signed word of 0 and 1, the float of 2, the String of 3.
  kormelin::PrimitiveOperatorLE out;
  out << Variant::ofUnsigned(0xFFFFFFFFu) << Variant::ofFloat(1.0f) << stringValue("ab");
  // Little endian: type 1 and its word, type 2 and 1.0f = 0x3F800000 as 00 00 80 3F, then type 3.
  // The String behind the last type is not compared, so the size check asks for at least these 20
  // bytes, which also keeps memcmp inside the output.
  const unsigned char expected[] = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0, 0, 0x80, 0x3F, 3, 0, 0, 0};
  ASSERT_GE(out.getOutputSize(), sizeof expected);
  EXPECT_EQ(std::memcmp(out.getOutputData(), expected, sizeof expected), 0);
  EXPECT_EQ(out.getError(), 0);
  // A type without a stored form is refused.
  kormelin::PrimitiveOperatorLE refused;
  Variant bad;
  // Writing is stricter than reading: the type that was read above without an error sets one here.
  bad.typeId = _sFontDef::kTYPE_MAX;
  refused << bad;
  EXPECT_NE(refused.getError(), 0);
  velkwriter::TextTable table = sample();
  // The stream writer applies the same rule and answers an unknown type with an empty stream.
  table.defaults[0].type = 7;
  EXPECT_TRUE(velkwriter::textTableStream(table).empty());
}

TEST_F(TextTable, TextCopiesGrowTheTargetAsStringsDo) {
  DastelTextTable* t = make();
  t->setVectorSize(1);
  DastelText ten;
  ten.ulId = 3;
  ten.strText.set("0123456789");
  t->setDastelText(0, ten);
  // This target already has room for the ten characters, so its reserve of 64 stays. The fresh one
  // below starts at 0 and has 16 after the same copy.
  DastelText roomy;
  roomy.strText.setReserve(64);
  t->getDastelText(0, roomy);
  EXPECT_EQ(roomy.strText._reserve, 64u);
  EXPECT_STREQ(roomy.strText.getText(), "0123456789");
  EXPECT_EQ(roomy.ulId, 3u);
  DastelText fresh;
  EXPECT_EQ(fresh.strText._reserve, 0u);
  t->getDastelText(0, fresh);
  EXPECT_EQ(fresh.strText._reserve, 16u);
  t->unlink();
}

TEST_F(TextTable, ResizesKeepWhatStaysAndReleaseWhatGoes) {
  DastelTextTable* t = read(velkwriter::textTableStream(sample()));
  ASSERT_NE(t, nullptr);
  // Growing from 3 to 5 keeps the first three entries and adds ones whose text is empty, not null.
  t->setVectorSize(5);
  ASSERT_EQ(t->_vecText._size, 5);
  EXPECT_STREQ(t->_vecText[1].strText.getText(), "2D kit");
  EXPECT_EQ(t->_vecText[1].ulId, 11u);
  EXPECT_STREQ(t->_vecText[4].strText.getText(), "");
  t->setVectorSize(1);
  ASSERT_EQ(t->_vecText._size, 1);
  EXPECT_STREQ(t->_vecText[0].strText.getText(), "Vantor");

  // The address is remembered, not the text, to tell a buffer that was handed over from one that
  // was copied. It is good until the resize to 0 below releases the string.
  const char* kept = t->_vecDefaultData[3].vValue.uValue.s;
  t->setDefaultDataVectorSize(4);  // drops the empty string (its buffer is freed)
  ASSERT_EQ(t->_vecDefaultData._size, 4);
  EXPECT_EQ(t->_vecDefaultData[3].vValue.uValue.s, kept);  // word for word
  // Growing may move the entries, but the string buffers go along untouched. A resize that freed
  // or duplicated them would break the address check that follows.
  t->setDefaultDataVectorSize(6);
  ASSERT_EQ(t->_vecDefaultData._size, 6);
  EXPECT_EQ(t->_vecDefaultData[3].vValue.uValue.s, kept);
  // An added entry is a signed 0, so a type or value left over in the memory would show here.
  EXPECT_EQ(t->_vecDefaultData[5].vValue.typeId, _sFontDef::kTYPE_SIGNED_INTEGER);
  EXPECT_EQ(t->_vecDefaultData[5].vValue.uValue.i, 0);
  t->setDefaultDataVectorSize(0);
  EXPECT_EQ(t->_vecDefaultData._size, 0);
  // Growth from an empty array takes another start than growth from 4 to 6, and its entries must
  // be signed zeros as well.
  t->setDefaultDataVectorSize(2);
  ASSERT_EQ(t->_vecDefaultData._size, 2);
  EXPECT_EQ(t->_vecDefaultData[1].vValue.typeId, _sFontDef::kTYPE_SIGNED_INTEGER);
  EXPECT_EQ(t->_vecDefaultData[1].vValue.uValue.u, 0u);
  t->unlink();
}

TEST_F(TextTable, DefaultsStoreTheirOwnCopyOfAString) {
  DastelTextTable* t = make();
  t->setDefaultDataVectorSize(2);
  // A writable array, so that a table which had kept the pointer would show the changed letter.
  char text[] = "hello";
  DefaultData in;
  in.ulId = 8;
  in.vValue = stringValue(text);
  t->setDefaultData(0, in);
  text[0] = 'j';
  DefaultData out;
  t->getDefaultData(0, out);
  EXPECT_EQ(out.ulId, 8u);
  EXPECT_STREQ(out.vValue.uValue.s, "hello");
  EXPECT_NE(out.vValue.uValue.s, text);
  // Set from itself, and replaced by a number: the old buffer goes once.
  t->setDefaultData(0, out);
  // out pointed to the table's own buffer when it was stored back, so the text had to be copied
  // before the old buffer was let go. It is fetched again because the old address no longer
  // counts.
  t->getDefaultData(0, out);
  EXPECT_STREQ(out.vValue.uValue.s, "hello");
  DefaultData number;
  number.vValue = Variant::ofFloat(3.0f);
  // Entry 0 changes from a string to a number and entry 1 from a number to a string, so both
  // directions are covered before unlink releases what is left.
  t->setDefaultData(0, number);
  t->setDefaultData(1, in);
  t->unlink();
}

TEST_F(TextTable, UserDataKeepsTheFirstEntryOfATrunk) {
  DastelTextTable* t = read(velkwriter::textTableStream(sample()));
  ASSERT_NE(t, nullptr);
  // The arrays serve as user data and, through the casts, as two distinct trunk addresses. These
  // are map keys here, and the test does not read through them.
  Variant first[2], second[3];
  const auto* trunkA = reinterpret_cast<const _velkTrunkStatus*>(first);
  const auto* trunkB = reinterpret_cast<const _velkTrunkStatus*>(second);
  t->setUserData(trunkA, first, 2);
  t->setUserData(trunkA, second, 3);
  t->setUserData(trunkB, second, 3);
  // The second call for trunkA changed nothing: the data is still first and the count 2, not 3.
  // Pointer and count sit in two maps that must stay in step.
  EXPECT_EQ(t->_pUserData->at(trunkA), first);
  EXPECT_EQ(t->_pUserDataNum->at(trunkA), 2ul);
  EXPECT_EQ(t->_pUserData->at(trunkB), second);
  EXPECT_EQ(t->_pUserData->size(), 2u);
  t->unlink();
  // A table made in code has no maps: setting values does nothing, and its end touches none,
  // although tables have been read before.
  ASSERT_TRUE(DastelTextTable::_bDeserialize);
  // With the shared flag already true, it cannot tell this table from one that was read; the
  // table's own null pointers have to.
  DastelTextTable* code = make();
  EXPECT_EQ(code->_pUserData, nullptr);
  code->setUserData(trunkA, first, 2);
  EXPECT_EQ(code->_pUserData, nullptr);
  code->unlink();
}

TEST_F(TextTable, CopiesOwnTheirStringsAndEachTableFreesOnlyItsOwn) {
  DastelTextTable* original = read(velkwriter::textTableStream(sample()));
  ASSERT_NE(original, nullptr);
  // Shallow and deep clones must behave alike here: both get string buffers of their own.
  for (bool deep : {false, true}) {
    auto* copy = static_cast<DastelTextTable*>(kormelin::ClassObject::clone(original, deep));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->_vecDefaultData._size, 5);
    EXPECT_STREQ(copy->_vecDefaultData[3].vValue.uValue.s, "credits %d");
    EXPECT_NE(copy->_vecDefaultData[3].vValue.uValue.s, original->_vecDefaultData[3].vValue.uValue.s);
    EXPECT_STREQ(copy->_vecText[0].strText.getText(), "Vantor");
    EXPECT_EQ(copy->_vecDefaultData[0].vValue.uValue.i, -42);
    EXPECT_EQ(copy->_pUserData, nullptr);  // a copy was not read
    // The copy goes while the original is still in use. If they shared a buffer, the next round
    // would read freed memory.
    copy->unlink();
  }
  // A copy into a table that holds strings of its own replaces them.
  DastelTextTable* target = make();
  // The target begins with one string entry, so the copy has to release "mine" and also grow the
  // array from 1 to 5.
  target->setDefaultDataVectorSize(1);
  DefaultData own;
  own.vValue = stringValue("mine");
  target->setDefaultData(0, own);
  kormelin::ClassObject::shallowCopy(target, original);
  ASSERT_EQ(target->_vecDefaultData._size, 5);
  EXPECT_STREQ(target->_vecDefaultData[3].vValue.uValue.s, "credits %d");
  // The original goes first; the copy's strings live on.
  original->unlink();
  EXPECT_STREQ(target->_vecDefaultData[3].vValue.uValue.s, "credits %d");
  // Resizing through the field releases the strings too.
  const kormelin::FieldObject* f = DastelTextTable::getClassObject()->getFieldByName("_vecDefaultData");
  ASSERT_NE(f, nullptr);
  // The resize goes through the field object instead of setDefaultDataVectorSize. Cutting the
  // array to 1 drops the strings at indices 3 and 4, which must be released on this path too.
  static_cast<const kormelin::ArrayFieldAbstract*>(f)->setArraySize(target, 1);
  EXPECT_EQ(target->_vecDefaultData._size, 1);
  target->unlink();
}
