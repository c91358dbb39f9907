// A small schema of serialisable test classes, declared the way the game's schemas declare
// theirs: a library, a value class, a derived class with every reference kind, a class with
// one member of each primitive kind, and a class hierarchy whose records are made in an order
// unrelated to the hierarchy.
#pragma once

#include "kormelin/Reflection.h"

namespace TestSchema {

class LibTest : public kormelin::SchemaLibrary<LibTest> {
public:
  static inline int destroyed = 0;
  // Stand-ins for the handlers of the library's file extensions.
  static inline bool handlersIn = false;
  static inline int handlerRegistrations = 0;
  static void registerExtensions(bool unregister) {
    if (unregister) {
      handlersIn = false;
      return;
    }
    handlersIn = true;
    ++handlerRegistrations;
  }

  const char* getLibraryName() const override { return "TestSchema"; }
  int getVersion() const override { return 7; }
  bool testVersion(int version) const override { return version >= 5 && version <= 7; }
  ~LibTest() override { ++destroyed; }
};

// Values with declared defaults, and life-cycle hooks that record what they saw.
class cItem : public kormelin::Object {
  KORMELIN_CLASS(cItem, kormelin::Object)

public:
  static inline int alive = 0;
  static inline int preDestroyed = 0;

  float fWeight = -1.0f;
  kormelin::String name;
  unsigned int uTag = 99;

  // What the fields held when postCreate ran.
  float seenWeight = 0;
  bool seenName = false;
  // What userCopy saw: its source, and this copy's uTag (already copied by then).
  const kormelin::Object* copySource = nullptr;
  unsigned int tagAtUserCopy = 0;

  cItem() { ++alive; }
  ~cItem() override { --alive; }
  void postCreate() override {
    seenWeight = fWeight;
    seenName = name == "item";
  }
  void preDestroy() override { ++preDestroyed; }
  void userCopy(const kormelin::Object* source) override {
    copySource = source;
    tagAtUserCopy = uTag;
  }

  KORMELIN_FIELDS((VALUE, fWeight, "f32", 1, 2.5f),
                  (VALUE, name, "kormelin::String", 0, "item"),
                  (VALUE, uTag, "u32", 0))
};

// A derived class holding every kind of reference and a value array.
class cHolder : public cItem {
  KORMELIN_CLASS(cHolder, cItem)

public:
  cItem* pStrong = nullptr;
  cItem* pWeak = nullptr;
  kormelin::ObjectVector<cItem, true> items;
  kormelin::Vector<kormelin::u16> indices;

  KORMELIN_FIELDS((REF, pStrong, 1),
                  (WEAK_REF, pWeak, 0),
                  (REF_ARRAY, items, 0),
                  (ARRAY, indices, "u16", 0))
};

// A class with no C++ pure operation that the framework still treats as abstract.
class cShape : public kormelin::Object {
  KORMELIN_CLASS(cShape, kormelin::Object)

public:
  int nSides = 0;
  KORMELIN_FIELDS((VALUE, nSides, "s32", 0, 3))
};

// One member of each primitive kind, single and array.
class cAllKinds : public kormelin::Object {
  KORMELIN_CLASS(cAllKinds, kormelin::Object)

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
  kormelin::Vector<kormelin::s8> as8;
  kormelin::Vector<kormelin::u16> au16;
  kormelin::Vector<kormelin::s16> as16;
  kormelin::Vector<kormelin::u32> au32;
  kormelin::Vector<kormelin::s32> as32;
  kormelin::Vector<unsigned long> aul;
  kormelin::Vector<long> asl;
  kormelin::Vector<kormelin::String> astr;
  kormelin::Vector<kormelin::Image> aimg;

  KORMELIN_FIELDS((VALUE, b, "bool", 0), (VALUE, f, "f32", 0), (VALUE, u8v, "u8", 0), (VALUE, s8v, "s8", 0),
                  (VALUE, u16v, "u16", 0), (VALUE, s16v, "s16", 0), (VALUE, u32v, "u32", 0), (VALUE, s32v, "s32", 0),
                  (VALUE, ul, "u32", 0), (VALUE, sl, "s32", 0), (VALUE, str, "kormelin::String", 0),
                  (VALUE, img, "kormelin::Image", 0),
                  (ARRAY, ab, "bool", 0), (ARRAY, af, "f32", 0), (ARRAY, au8, "u8", 0), (ARRAY, as8, "s8", 0),
                  (ARRAY, au16, "u16", 0), (ARRAY, as16, "s16", 0), (ARRAY, au32, "u32", 0), (ARRAY, as32, "s32", 0),
                  (ARRAY, aul, "u32", 0), (ARRAY, asl, "s32", 0), (ARRAY, astr, "kormelin::String", 0),
                  (ARRAY, aimg, "kormelin::Image", 0))
};

// A chain cChainC -> cChainB -> cChainA -> Object whose records are defined C, A, B.
class cChainA : public kormelin::Object {
  KORMELIN_CLASS(cChainA, kormelin::Object)
};
class cChainB : public cChainA {
  KORMELIN_CLASS(cChainB, cChainA)
};
class cChainC : public cChainB {
  KORMELIN_CLASS(cChainC, cChainB)
};

// Two classes whose members share the name "label": both field classes are named
// "TestSchema::labelField".
class cLabelA : public kormelin::Object {
  KORMELIN_CLASS(cLabelA, kormelin::Object)

public:
  kormelin::String label;
  KORMELIN_FIELDS((VALUE, label, "kormelin::String", 0))
};
class cLabelB : public kormelin::Object {
  KORMELIN_CLASS(cLabelB, kormelin::Object)

public:
  kormelin::String label;
  KORMELIN_FIELDS((VALUE, label, "kormelin::String", 0))
};

// A node that refers to its own class: its registration meets itself again.
class cNode : public kormelin::Object {
  KORMELIN_CLASS(cNode, kormelin::Object)

public:
  cNode* pNext = nullptr;
  kormelin::ObjectVector<cNode, true> children;
  KORMELIN_FIELDS((REF, pNext, 0), (REF_ARRAY, children, 0))
};

}  // namespace TestSchema
