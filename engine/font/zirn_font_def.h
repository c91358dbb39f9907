// _sFontDef: the value types that the bitmap-font text takes from its users, and the schema
// library that owns their field kinds. The input encodings of byte strings (EncodingID), and
// the typed variables that a text box's markup inserts (Variant with its VariantTypeID). The
// 2D kit's text tables store variants; the kit registers their field kinds into this library
// and decodes their stored form (a type word and a 32-bit value word) field by field, so the
// in-memory record below may hold a real pointer.
#pragma once

#include <cstdint>

#include "kormelin/SchemaLibrary.h"

namespace _sFontDef {

// The encoding of byte strings given to the bitmap-font text objects.
enum EncodingID : int32_t {
  kENCODING_UTF8 = 0,
  kENCODING_SJIS = 1,
  kENCODING_EUC = 2,  // converted to Shift-JIS first
};

enum VariantTypeID : int32_t {
  kTYPE_SIGNED_INTEGER = 0,
  kTYPE_UNSIGNED_INTEGER = 1,
  kTYPE_FLOAT = 2,
  kTYPE_STRING = 3,  // a zero-terminated byte string in the bitmap fonts' encoding
  kTYPE_MAX = 4,
};

// One variable: a type word and one value.
struct Variant {
  VariantTypeID typeId = kTYPE_SIGNED_INTEGER;
  union {
    int32_t i;
    uint32_t u;
    float f;
    const char* s;
  } uValue = {0};

  static Variant ofSigned(int32_t v) {
    Variant r;
    r.typeId = kTYPE_SIGNED_INTEGER;
    r.uValue.i = v;
    return r;
  }
  static Variant ofUnsigned(uint32_t v) {
    Variant r;
    r.typeId = kTYPE_UNSIGNED_INTEGER;
    r.uValue.u = v;
    return r;
  }
  static Variant ofFloat(float v) {
    Variant r;
    r.typeId = kTYPE_FLOAT;
    r.uValue.f = v;
    return r;
  }
  static Variant ofString(const char* v) {
    Variant r;
    r.typeId = kTYPE_STRING;
    r.uValue.s = v;
    return r;
  }
};

// Whether the characters after "%" of a printf format are a conversion prefix the text
// layers take: flags "-+ #0", then a width and a precision of at most three digits each, nothing
// else. The conversion letter is the caller's; a "*", a length or a conversion here could read
// arguments that were never passed.
bool formatOk(const char* spec);

// The library "_sFontDef", version 0: it owns no file format.
class Lib_sFontDef : public kormelin::SchemaLibrary<Lib_sFontDef> {
public:
  // "_sFontDef".
  const char* getLibraryName() const override;
  int getVersion() const override;
  // Only version 0.
  bool testVersion(int version) const override;
  ~Lib_sFontDef() override;
};

// The library's registration record: registers it when the framework starts, withdraws it at
// exit while the framework still runs.
using Lib_sFontDefRegister = kormelin::LibraryRegister<Lib_sFontDef>;
extern Lib_sFontDefRegister __gLib_sFontDefRegister;

}  // namespace _sFontDef
