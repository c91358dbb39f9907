// Fuzzes the text-table reader: the bytes are read as a "dtd" object stream (automatic and
// stored-image forms) with the kit linked, so that any of its classes, and the engine's, can
// be built. A table that comes out has every text and default read, the string values
// measured, both arrays grown and cut, per-trunk values set, and is copied deep and shallow
// before everything is released.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "fuzz/kormelin_stream_fuzz.h"
#include "kit2d/DastelTextTable.h"
#include "kormelin/Serializer.h"

namespace {

using dastel_text_table_kormelin::DastelText;
using dastel_text_table_kormelin::DastelTextTable;
using dastel_text_table_kormelin::DefaultData;
using fuzzcheck::check;

constexpr size_t kMaxInput = 1 << 20;

volatile uint64_t g_sink = 0;

void readAll(const DastelTextTable* t) {
  uint64_t sink = 0;
  for (int32_t i = 0; i < t->_vecText._size; ++i) {
    DastelText text;
    t->getDastelText(static_cast<unsigned>(i), text);
    sink += text.ulId + std::strlen(text.strText.getText());
  }
  for (int32_t i = 0; i < t->_vecDefaultData._size; ++i) {
    DefaultData d;
    t->getDefaultData(i, d);
    sink += d.ulId + static_cast<uint32_t>(d.vValue.typeId);
    if (d.vValue.typeId == _sFontDef::kTYPE_STRING) {
      check(d.vValue.uValue.s != nullptr);  // a read string is never null
      sink += std::strlen(d.vValue.uValue.s);
    } else {
      sink += d.vValue.uValue.u;
    }
  }
  g_sink = g_sink + sink;
}

void exercise(DastelTextTable* t) {
  readAll(t);
  const auto texts = static_cast<unsigned>(t->_vecText._size);
  const auto defaults = static_cast<unsigned>(t->_vecDefaultData._size);
  for (bool deep : {true, false}) {
    kormelin::Object* copy = kormelin::ClassObject::clone(t, deep);
    if (auto* table = DastelTextTable::dynamicCast(copy)) readAll(table);
    if (copy != nullptr) copy->unlink();
  }
  _sFontDef::Variant values[2];
  t->setUserData(reinterpret_cast<const _velkTrunkStatus*>(values), values, 2);
  t->setUserData(reinterpret_cast<const _velkTrunkStatus*>(values), values + 1, 1);
  if (defaults > 0) {
    DefaultData last;
    t->getDefaultData(static_cast<int>(defaults - 1), last);
    t->setDefaultData(0, last);
  }
  t->setVectorSize(texts + 3);
  t->setDefaultDataVectorSize(defaults + 3);
  readAll(t);
  t->setVectorSize(texts / 2);
  t->setDefaultDataVectorSize(defaults / 2);
  readAll(t);
  check(t->_vecText._size == static_cast<int32_t>(texts / 2));
  check(t->_vecDefaultData._size == static_cast<int32_t>(defaults / 2));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kormelin_fuzz::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::vector<uint8_t> bytes(data, data + size);
  for (kormelin::Serializer::BUFFER_TYPE type :
       {kormelin::Serializer::kBUFFER_TYPE_AUTO, kormelin::Serializer::kBUFFER_TYPE_IMAGE}) {
    kormelin::Serializer s;
    kormelin::Object* root = s.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), type);
    if (root == nullptr) {
      kormelin_fuzz::cutReferences(s.getDatabase());
      continue;
    }
    kormelin::ObjectDatabase* db = s.getDatabase();
    for (int i = 0; db != nullptr && i < db->getNumObjects(); ++i) {
      if (auto* t = DastelTextTable::dynamicCast(db->getObject(i))) exercise(t);
    }
    root->unlink();
    kormelin_fuzz::cutReferences(s.getDatabase());
  }
  return 0;
}
