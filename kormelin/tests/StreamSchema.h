// The serialisable classes of the object stream tests: a library with a file extension of
// its own, a class with every value kind, a node class with every reference kind, and pairs
// of classes whose names differ in one short word, so that a stream written with the first
// reads, once the word is patched, as if written by an older version of the second.
#pragma once

#include "kormelin/Reflection.h"

namespace kormelin {
class SerializeHandler;
}

namespace StreamTest {

// Registers "kbt" for big-endian binary streams at start-up.
class LibStream : public kormelin::SchemaLibrary<LibStream> {
public:
  static constexpr int kVersion = 3;
  static inline kormelin::SerializeHandler* handler = nullptr;
  static void registerExtensions(bool unregister);

  const char* getLibraryName() const override { return "StreamTest"; }
  int getVersion() const override { return kVersion; }
  bool testVersion(int version) const override { return version >= 2 && version <= kVersion; }
};

// One member of each value kind, single and array.
class cValues : public kormelin::Object {
  KORMELIN_CLASS(cValues, kormelin::Object)

public:
  bool b = false;
  float f = 0;
  kormelin::u8 u8v = 0;
  kormelin::s8 s8v = 0;
  kormelin::u16 u16v = 0;
  kormelin::s16 s16v = 0;
  kormelin::u32 u32v = 0;
  kormelin::s32 s32v = 0;
  unsigned long ul = 0;
  long sl = 0;
  kormelin::String str;
  kormelin::Image img;
  kormelin::Vector<bool> ab;
  kormelin::Vector<float> af;
  kormelin::Vector<kormelin::u8> au8;
  kormelin::Vector<kormelin::s16> as16;
  kormelin::Vector<kormelin::u32> au32;
  kormelin::Vector<long> asl;
  kormelin::Vector<kormelin::String> astr;
  kormelin::Vector<kormelin::Image> aimg;

  KORMELIN_FIELDS((VALUE, b, "bool", 0), (VALUE, f, "f32", 0), (VALUE, u8v, "u8", 0), (VALUE, s8v, "s8", 0),
                  (VALUE, u16v, "u16", 0), (VALUE, s16v, "s16", 0), (VALUE, u32v, "u32", 0), (VALUE, s32v, "s32", 0),
                  (VALUE, ul, "u32", 0), (VALUE, sl, "s32", 0), (VALUE, str, "kormelin::String", 0),
                  (VALUE, img, "kormelin::Image", 0), (ARRAY, ab, "bool", 0), (ARRAY, af, "f32", 0),
                  (ARRAY, au8, "u8", 0), (ARRAY, as16, "s16", 0), (ARRAY, au32, "u32", 0), (ARRAY, asl, "s32", 0),
                  (ARRAY, astr, "kormelin::String", 0), (ARRAY, aimg, "kormelin::Image", 0))
};

// A node of an object graph: strong and weak single references, a reference to any object
// and a strong reference array.
class cNode : public kormelin::Object {
  KORMELIN_CLASS(cNode, kormelin::Object)

public:
  kormelin::u32 id = 0;
  kormelin::String name;
  cNode* pNext = nullptr;
  cNode* pPeer = nullptr;
  kormelin::Object* pAny = nullptr;
  kormelin::ObjectVector<cNode, true> children;

  KORMELIN_FIELDS((VALUE, id, "u32", 1), (VALUE, name, "kormelin::String", 0), (REF, pNext, 0), (WEAK_REF, pPeer, 0),
                  (REF, pAny, 0), (REF_ARRAY, children, 0))
};

// A node class below cNode, so that records carry fields of two classes.
class cLeaf : public cNode {
  KORMELIN_CLASS(cLeaf, cNode)

public:
  float weight = 0.5f;
  KORMELIN_FIELDS((VALUE, weight, "f32", 0, 0.5f))
};

// Unrelated to cNode: a target that node fields must refuse.
class cOther : public kormelin::Object {
  KORMELIN_CLASS(cOther, kormelin::Object)

public:
  kormelin::u32 tag = 0;
  KORMELIN_FIELDS((VALUE, tag, "u32", 0))
};

// Gives itself a part when it is made (postCreate), as a class may that starts with parts of
// its own: a stream's null reference replaces it.
class cPrimed : public kormelin::Object {
  KORMELIN_CLASS(cPrimed, kormelin::Object)

public:
  cOther* pPart = nullptr;
  void postCreate() override { pPart = static_cast<cOther*>(cOther::getClassObject()->_create()); }
  KORMELIN_FIELDS((REF, pPart, 0))
};

// postDeserialize answers the stored flag and records the version it was given.
class cPicky : public kormelin::Object {
  KORMELIN_CLASS(cPicky, kormelin::Object)

public:
  static inline int seenVersion = -1;
  bool accept = true;
  bool postDeserialize(int version) override {
    seenVersion = version;
    return accept;
  }
  KORMELIN_FIELDS((VALUE, accept, "bool", 0, true))
};

// Schema evolution: an old and a new form of one class. The new form lost "removed" and
// "gone" and gained "added" and "extra".
class cEvoOld : public kormelin::Object {
  KORMELIN_CLASS(cEvoOld, kormelin::Object)

public:
  kormelin::s32 a = 0;
  kormelin::u32 removed = 0;
  kormelin::String title;
  kormelin::Vector<kormelin::u16> gone;
  kormelin::s32 b = 0;
  KORMELIN_FIELDS((VALUE, a, "s32", 0), (VALUE, removed, "u32", 0), (VALUE, title, "kormelin::String", 0),
                  (ARRAY, gone, "u16", 0), (VALUE, b, "s32", 0))
};

class cEvoNew : public kormelin::Object {
  KORMELIN_CLASS(cEvoNew, kormelin::Object)

public:
  kormelin::s32 a = 0;
  kormelin::String title;
  kormelin::u32 added = 0;
  kormelin::s32 b = 0;
  kormelin::Vector<kormelin::s16> extra;
  KORMELIN_FIELDS((VALUE, a, "s32", 0, -1), (VALUE, title, "kormelin::String", 0), (VALUE, added, "u32", 0, 55),
                  (VALUE, b, "s32", 0, -2), (ARRAY, extra, "s16", 0))
};

// A class inserted between a class and its parent: cLeafOld derives from cBase directly,
// cLeafNew from cMidNew, which derives from cBase.
class cBase : public kormelin::Object {
  KORMELIN_CLASS(cBase, kormelin::Object)

public:
  kormelin::u16 base = 0;
  KORMELIN_FIELDS((VALUE, base, "u16", 0))
};

class cLeafOld : public cBase {
  KORMELIN_CLASS(cLeafOld, cBase)

public:
  kormelin::u16 own = 0;
  KORMELIN_FIELDS((VALUE, own, "u16", 0))
};

class cMidNew : public cBase {
  KORMELIN_CLASS(cMidNew, cBase)

public:
  kormelin::u32 mid = 0;
  KORMELIN_FIELDS((VALUE, mid, "u32", 0, 77))
};

class cLeafNew : public cMidNew {
  KORMELIN_CLASS(cLeafNew, cMidNew)

public:
  kormelin::u16 own = 0;
  KORMELIN_FIELDS((VALUE, own, "u16", 0))
};

// A field whose type grew from 16 to 32 bits.
class cSizeOld : public kormelin::Object {
  KORMELIN_CLASS(cSizeOld, kormelin::Object)

public:
  kormelin::u16 v = 0;
  kormelin::u16 after = 0;
  KORMELIN_FIELDS((VALUE, v, "u16", 0), (VALUE, after, "u16", 0))
};

class cSizeNew : public kormelin::Object {
  KORMELIN_CLASS(cSizeNew, kormelin::Object)

public:
  kormelin::u32 v = 0;
  kormelin::u16 after = 0;
  KORMELIN_FIELDS((VALUE, v, "u32", 0), (VALUE, after, "u16", 0))
};

// A required field that a later version dropped.
class cReqOld : public kormelin::Object {
  KORMELIN_CLASS(cReqOld, kormelin::Object)

public:
  kormelin::u16 keep = 0;
  kormelin::u16 must = 0;
  KORMELIN_FIELDS((VALUE, keep, "u16", 0), (VALUE, must, "u16", 1))
};

class cReqNew : public kormelin::Object {
  KORMELIN_CLASS(cReqNew, kormelin::Object)

public:
  kormelin::u16 keep = 0;
  KORMELIN_FIELDS((VALUE, keep, "u16", 0))
};

// A new node with the given id and name, owned by the caller.
inline cNode* node(kormelin::u32 id, const char* name = "") {
  auto* n = static_cast<cNode*>(cNode::getClassObject()->_create());
  n->id = id;
  n->name.set(name);
  return n;
}

}  // namespace StreamTest
