// Helpers of the scene-schema tests: the framework started as the program starts it (with
// the stream checks the tests choose and every diagnosis recorded), objects made through
// their class objects, streams written and read through the serializer by extension, a
// holder class that puts any objects in one stream, and the classes' field lists.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/Lib_sSerial.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "kormelin/tests/StreamSupport.h"
#include "platform/tests/TempDir.h"

namespace SchemaProbe {

// Holds any objects, so that unrelated schema objects travel in one stream.
class cHolder : public kormelin::Object {
  KORMELIN_CLASS(cHolder, kormelin::Object)

public:
  kormelin::ObjectVector<kormelin::Object, true> items;
  KORMELIN_FIELDS((REF_ARRAY, items, 0))
};

}  // namespace SchemaProbe

namespace schema_test {

using Bytes = std::vector<unsigned char>;
using kormelin_test::DiagnosisLog;

// A new object of the registered class X; the caller owns its reference.
template <class X>
X* make() {
  return static_cast<X*>(X::getClassObject()->_create());
}

// Puts obj into the holder, which takes over the caller's reference.
inline void hold(SchemaProbe::cHolder* holder, kormelin::Object* obj) {
  const int32_t n = holder->items._size;
  kormelin::ObjectVector<kormelin::Object, true> old;
  old = holder->items;
  holder->items.setArraySize(n + 1);
  for (int32_t i = 0; i < n; ++i) holder->items.set(i, old[i]);
  holder->items.set(n, obj);
  obj->unlink();
}

// The stream of root in memory by the handler of an extension ("zfo": plain, little-endian).
inline Bytes writeMemory(kormelin::Object* root, const char* extension = "zfo") {
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::Serializer writer;
  const std::string name = std::string("memory.") + extension;
  EXPECT_TRUE(writer.serialize(root, name.c_str(), nullptr, &sink));
  return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

// The root read from a stream image in memory (plain or compressed, as its header says), with
// the caller's reference; null when refused.
inline kormelin::Object* readMemory(const Bytes& bytes) {
  kormelin::Serializer reader;
  return reader.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()),
                                      kormelin::Serializer::kBUFFER_TYPE_IMAGE);
}

class SchemaFramework : public kormelin_test::StreamFramework {
protected:
  // Writes root with the handler of path's extension into a file of the test's folder and
  // gives the file's bytes.
  Bytes writeFile(kormelin::Object* root, const std::string& name) {
    const std::string path = _dir.file(name);
    kormelin::Serializer writer;
    EXPECT_TRUE(writer.serialize(root, path.c_str(), nullptr, nullptr)) << name;
    FILE* f = std::fopen(path.c_str(), "rb");
    Bytes bytes;
    if (f == nullptr) return bytes;
    unsigned char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
  }

  // Reads a file of the test's folder by its extension; the root with the caller's reference.
  kormelin::Object* readFile(const std::string& name) {
    kormelin::Serializer reader;
    return reader.deserialize(_dir.file(name).c_str(), nullptr);
  }

  const vantortest::TempDir _dir{"schema-test-"};
};

// The fields of one class, in list order.
inline std::vector<const kormelin::FieldObject*> fieldsOf(const kormelin::ClassObject* c) {
  std::vector<const kormelin::FieldObject*> fields;
  for (const kormelin::FieldObject* f = c != nullptr ? c->_pFieldList : nullptr; f != nullptr; f = f->_pNextField) {
    fields.push_back(f);
  }
  return fields;
}

inline std::string text(const char* s) { return s != nullptr ? s : "(null)"; }

}  // namespace schema_test
