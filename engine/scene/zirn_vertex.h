// The 112 vertex element formats: the per-vertex records of the engine's geometry. A vertex
// array keeps its elements packed in one block that is uploaded unchanged as a GL vertex
// buffer, so every record is a plain struct without gaps whose size is the vertex stride.
//
// A format code is a run of component groups, each adding its members in this order:
//
//   group   members              member types                                   bytes
//   P       position             _sVectorStruct3d                               12
//   N       normal               _sVectorStruct3d                               12
//   n       normal               _sShortVectorStruct3d (x, y, z, w)             8
//   _n      normal               packed 32-bit word                             4
//   B       normal, tangent      _sVectorStruct3d, _sVectorStruct4d             28
//   b       normal, tangent      _sShortVectorStruct3d, _sShortVectorStruct4d   16
//   _b      normal, tangent      packed 32-bit words                            8
//   C       color                32-bit colour word 0xAARRGGBB (not a _sColor8)  4
//   T       uv0                  _sVectorStruct2d                               8
//   T2      uv0, uv1             _sVectorStruct2d                               16
//   W2      blend0               32-bit word                                    4
//   W4      blend0, blend1       32-bit words                                   8
//   S4xK    group0 .. groupK-1   _sShortVectorStruct4d                          8 K
//
// Every format but S4x1..S4x4 starts with P, then optionally one normal group, C, one texture
// group and one blend group, in that order; the normal-and-tangent groups (B, b, _b) always
// come with a texture group. ZIRN_VERTEX_FORMATS below is the one list of the family, in the
// order in which the vertex-array classes are built; everything per format is generated from it.
//
// Each format is also the element of two field kinds, kormelin::PrimitiveField<_sVertexPNCT>
// and kormelin::ArrayField<_sVertexPNCT> (classes "kormelin::ArrayField<_sSerial::_sVertexPNCT>"
// and so on, in the library _sSerial::Lib_sSerial), whose sizes are the record size and whose
// dump and restore are the record's stream operators.
#pragma once

#include <cstdint>

#include "engine/math/zirn_Vector2d.h"
#include "engine/math/zirn_vector3d.h"
#include "engine/math/zirn_vector4d.h"
#include "engine/scene/Lib_sSerial.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"

namespace kormelin {
class PrimitiveOperator;
}

// X(code, groups...) for each of the 112 formats.
#define ZIRN_VERTEX_FORMATS(X)                                                                   \
  X(P, P)                                                                                        \
  X(PN, P, N)                                                                                    \
  X(PC, P, C)                                                                                    \
  X(PT, P, T)                                                                                    \
  X(PT2, P, T2)                                                                                  \
  X(Pn, P, n)                                                                                    \
  X(P_n, P, _n)                                                                                  \
  X(PNC, P, N, C)                                                                                \
  X(PNT, P, N, T)                                                                                \
  X(PNT2, P, N, T2)                                                                              \
  X(PNCT, P, N, C, T)                                                                            \
  X(PNCT2, P, N, C, T2)                                                                          \
  X(PnC, P, n, C)                                                                                \
  X(PnT, P, n, T)                                                                                \
  X(PnT2, P, n, T2)                                                                              \
  X(PnCT, P, n, C, T)                                                                            \
  X(PnCT2, P, n, C, T2)                                                                          \
  X(P_nC, P, _n, C)                                                                              \
  X(P_nT, P, _n, T)                                                                              \
  X(P_nT2, P, _n, T2)                                                                            \
  X(P_nCT, P, _n, C, T)                                                                          \
  X(P_nCT2, P, _n, C, T2)                                                                        \
  X(PCT, P, C, T)                                                                                \
  X(PCT2, P, C, T2)                                                                              \
  X(PW2, P, W2)                                                                                  \
  X(PNW2, P, N, W2)                                                                              \
  X(PCW2, P, C, W2)                                                                              \
  X(PTW2, P, T, W2)                                                                              \
  X(PT2W2, P, T2, W2)                                                                            \
  X(PnW2, P, n, W2)                                                                              \
  X(P_nW2, P, _n, W2)                                                                            \
  X(PNCW2, P, N, C, W2)                                                                          \
  X(PNTW2, P, N, T, W2)                                                                          \
  X(PNT2W2, P, N, T2, W2)                                                                        \
  X(PNCTW2, P, N, C, T, W2)                                                                      \
  X(PNCT2W2, P, N, C, T2, W2)                                                                    \
  X(PnCW2, P, n, C, W2)                                                                          \
  X(PnTW2, P, n, T, W2)                                                                          \
  X(PnT2W2, P, n, T2, W2)                                                                        \
  X(PnCTW2, P, n, C, T, W2)                                                                      \
  X(PnCT2W2, P, n, C, T2, W2)                                                                    \
  X(P_nCW2, P, _n, C, W2)                                                                        \
  X(P_nTW2, P, _n, T, W2)                                                                        \
  X(P_nT2W2, P, _n, T2, W2)                                                                      \
  X(P_nCTW2, P, _n, C, T, W2)                                                                    \
  X(P_nCT2W2, P, _n, C, T2, W2)                                                                  \
  X(PCTW2, P, C, T, W2)                                                                          \
  X(PCT2W2, P, C, T2, W2)                                                                        \
  X(PW4, P, W4)                                                                                  \
  X(PNW4, P, N, W4)                                                                              \
  X(PCW4, P, C, W4)                                                                              \
  X(PTW4, P, T, W4)                                                                              \
  X(PT2W4, P, T2, W4)                                                                            \
  X(PnW4, P, n, W4)                                                                              \
  X(P_nW4, P, _n, W4)                                                                            \
  X(PNCW4, P, N, C, W4)                                                                          \
  X(PNTW4, P, N, T, W4)                                                                          \
  X(PNT2W4, P, N, T2, W4)                                                                        \
  X(PNCTW4, P, N, C, T, W4)                                                                      \
  X(PNCT2W4, P, N, C, T2, W4)                                                                    \
  X(PnCW4, P, n, C, W4)                                                                          \
  X(PnTW4, P, n, T, W4)                                                                          \
  X(PnT2W4, P, n, T2, W4)                                                                        \
  X(PnCTW4, P, n, C, T, W4)                                                                      \
  X(PnCT2W4, P, n, C, T2, W4)                                                                    \
  X(P_nCW4, P, _n, C, W4)                                                                        \
  X(P_nTW4, P, _n, T, W4)                                                                        \
  X(P_nT2W4, P, _n, T2, W4)                                                                      \
  X(P_nCTW4, P, _n, C, T, W4)                                                                    \
  X(P_nCT2W4, P, _n, C, T2, W4)                                                                  \
  X(PCTW4, P, C, T, W4)                                                                          \
  X(PCT2W4, P, C, T2, W4)                                                                        \
  X(PBT, P, B, T)                                                                                \
  X(PBT2, P, B, T2)                                                                              \
  X(PBCT, P, B, C, T)                                                                            \
  X(PBCT2, P, B, C, T2)                                                                          \
  X(PbT, P, b, T)                                                                                \
  X(PbT2, P, b, T2)                                                                              \
  X(PbCT, P, b, C, T)                                                                            \
  X(PbCT2, P, b, C, T2)                                                                          \
  X(P_bT, P, _b, T)                                                                              \
  X(P_bT2, P, _b, T2)                                                                            \
  X(P_bCT, P, _b, C, T)                                                                          \
  X(P_bCT2, P, _b, C, T2)                                                                        \
  X(PBTW2, P, B, T, W2)                                                                          \
  X(PBT2W2, P, B, T2, W2)                                                                        \
  X(PBCTW2, P, B, C, T, W2)                                                                      \
  X(PBCT2W2, P, B, C, T2, W2)                                                                    \
  X(PbTW2, P, b, T, W2)                                                                          \
  X(PbT2W2, P, b, T2, W2)                                                                        \
  X(PbCTW2, P, b, C, T, W2)                                                                      \
  X(PbCT2W2, P, b, C, T2, W2)                                                                    \
  X(P_bTW2, P, _b, T, W2)                                                                        \
  X(P_bT2W2, P, _b, T2, W2)                                                                      \
  X(P_bCTW2, P, _b, C, T, W2)                                                                    \
  X(P_bCT2W2, P, _b, C, T2, W2)                                                                  \
  X(PBTW4, P, B, T, W4)                                                                          \
  X(PBT2W4, P, B, T2, W4)                                                                        \
  X(PBCTW4, P, B, C, T, W4)                                                                      \
  X(PBCT2W4, P, B, C, T2, W4)                                                                    \
  X(PbTW4, P, b, T, W4)                                                                          \
  X(PbT2W4, P, b, T2, W4)                                                                        \
  X(PbCTW4, P, b, C, T, W4)                                                                      \
  X(PbCT2W4, P, b, C, T2, W4)                                                                    \
  X(P_bTW4, P, _b, T, W4)                                                                        \
  X(P_bT2W4, P, _b, T2, W4)                                                                      \
  X(P_bCTW4, P, _b, C, T, W4)                                                                    \
  X(P_bCT2W4, P, _b, C, T2, W4)                                                                  \
  X(S4x1, S4x1)                                                                                  \
  X(S4x2, S4x2)                                                                                  \
  X(S4x3, S4x3)                                                                                  \
  X(S4x4, S4x4)

// The members of each group: M(type, member) in memory order.
#define ZIRN_VERTEX_GROUP_P(M) M(::_sSerial::_sVectorStruct3d, position)
#define ZIRN_VERTEX_GROUP_N(M) M(::_sSerial::_sVectorStruct3d, normal)
#define ZIRN_VERTEX_GROUP_n(M) M(::_sSerial::_sShortVectorStruct3d, normal)
#define ZIRN_VERTEX_GROUP__n(M) M(uint32_t, normal)
#define ZIRN_VERTEX_GROUP_B(M) M(::_sSerial::_sVectorStruct3d, normal) M(::_sSerial::_sVectorStruct4d, tangent)
#define ZIRN_VERTEX_GROUP_b(M) \
  M(::_sSerial::_sShortVectorStruct3d, normal) M(::_sSerial::_sShortVectorStruct4d, tangent)
#define ZIRN_VERTEX_GROUP__b(M) M(uint32_t, normal) M(uint32_t, tangent)
#define ZIRN_VERTEX_GROUP_C(M) M(uint32_t, color)
#define ZIRN_VERTEX_GROUP_T(M) M(::_sSerial::_sVectorStruct2d, uv0)
#define ZIRN_VERTEX_GROUP_T2(M) M(::_sSerial::_sVectorStruct2d, uv0) M(::_sSerial::_sVectorStruct2d, uv1)
#define ZIRN_VERTEX_GROUP_W2(M) M(uint32_t, blend0)
#define ZIRN_VERTEX_GROUP_W4(M) M(uint32_t, blend0) M(uint32_t, blend1)
#define ZIRN_VERTEX_GROUP_S4x1(M) M(::_sSerial::_sShortVectorStruct4d, group0)
#define ZIRN_VERTEX_GROUP_S4x2(M) ZIRN_VERTEX_GROUP_S4x1(M) M(::_sSerial::_sShortVectorStruct4d, group1)
#define ZIRN_VERTEX_GROUP_S4x3(M) ZIRN_VERTEX_GROUP_S4x2(M) M(::_sSerial::_sShortVectorStruct4d, group2)
#define ZIRN_VERTEX_GROUP_S4x4(M) ZIRN_VERTEX_GROUP_S4x3(M) M(::_sSerial::_sShortVectorStruct4d, group3)

// The bits of each group in a geometry's vertex description word. The packed groups and the
// S4x groups have no bit: a format holding one has no description word.
#define ZIRN_VERTEX_BITS_P 0x1u
#define ZIRN_VERTEX_BITS_N 0x2u
#define ZIRN_VERTEX_BITS_n 0x2000u
#define ZIRN_VERTEX_BITS__n 0u
#define ZIRN_VERTEX_BITS_B 0x6u
#define ZIRN_VERTEX_BITS_b 0x6000u
#define ZIRN_VERTEX_BITS__b 0u
#define ZIRN_VERTEX_BITS_C 0x8u
#define ZIRN_VERTEX_BITS_T 0x20u
#define ZIRN_VERTEX_BITS_T2 0x60u
#define ZIRN_VERTEX_BITS_W2 0x600u
#define ZIRN_VERTEX_BITS_W4 0x1E00u
#define ZIRN_VERTEX_BITS_S4x1 0u
#define ZIRN_VERTEX_BITS_S4x2 0u
#define ZIRN_VERTEX_BITS_S4x3 0u
#define ZIRN_VERTEX_BITS_S4x4 0u

#define ZIRN_VERTEX_DESCRIBED_P 1
#define ZIRN_VERTEX_DESCRIBED_N 1
#define ZIRN_VERTEX_DESCRIBED_n 1
#define ZIRN_VERTEX_DESCRIBED__n 0
#define ZIRN_VERTEX_DESCRIBED_B 1
#define ZIRN_VERTEX_DESCRIBED_b 1
#define ZIRN_VERTEX_DESCRIBED__b 0
#define ZIRN_VERTEX_DESCRIBED_C 1
#define ZIRN_VERTEX_DESCRIBED_T 1
#define ZIRN_VERTEX_DESCRIBED_T2 1
#define ZIRN_VERTEX_DESCRIBED_W2 1
#define ZIRN_VERTEX_DESCRIBED_W4 1
#define ZIRN_VERTEX_DESCRIBED_S4x1 0
#define ZIRN_VERTEX_DESCRIBED_S4x2 0
#define ZIRN_VERTEX_DESCRIBED_S4x3 0
#define ZIRN_VERTEX_DESCRIBED_S4x4 0

// F(group) for each group of a table entry (one to five groups).
#define ZIRN_VERTEX_EACH1_(F, a) F(a)
#define ZIRN_VERTEX_EACH2_(F, a, ...) F(a) ZIRN_VERTEX_EACH1_(F, __VA_ARGS__)
#define ZIRN_VERTEX_EACH3_(F, a, ...) F(a) ZIRN_VERTEX_EACH2_(F, __VA_ARGS__)
#define ZIRN_VERTEX_EACH4_(F, a, ...) F(a) ZIRN_VERTEX_EACH3_(F, __VA_ARGS__)
#define ZIRN_VERTEX_EACH5_(F, a, ...) F(a) ZIRN_VERTEX_EACH4_(F, __VA_ARGS__)
#define ZIRN_VERTEX_PICK_(_1, _2, _3, _4, _5, NAME, ...) NAME
#define ZIRN_VERTEX_FOR_GROUPS(F, ...)                                                                    \
  ZIRN_VERTEX_PICK_(__VA_ARGS__, ZIRN_VERTEX_EACH5_, ZIRN_VERTEX_EACH4_, ZIRN_VERTEX_EACH3_, ZIRN_VERTEX_EACH2_, \
                    ZIRN_VERTEX_EACH1_)                                                                   \
  (F, __VA_ARGS__)

// M(type, member) over every member of a format, in memory order.
#define ZIRN_VERTEX_DECLARE_MEMBER_(type, member) type member;
#define ZIRN_VERTEX_SIZE_OF_MEMBER_(type, member) +sizeof(type)
#define ZIRN_VERTEX_DECLARE_GROUP_(g) ZIRN_VERTEX_GROUP_##g(ZIRN_VERTEX_DECLARE_MEMBER_)
#define ZIRN_VERTEX_SIZE_OF_GROUP_(g) ZIRN_VERTEX_GROUP_##g(ZIRN_VERTEX_SIZE_OF_MEMBER_)
#define ZIRN_VERTEX_BITS_OF_GROUP_(g) | ZIRN_VERTEX_BITS_##g
#define ZIRN_VERTEX_DESCRIBED_GROUP_(g) &&ZIRN_VERTEX_DESCRIBED_##g

namespace _sSerial {

// One record per format: the members of its groups and nothing else (no base, no virtual
// operation, no constructor). The static constants describe the format without taking room.
#define ZIRN_VERTEX_DEFINE_(code, ...)                                                                 \
  struct _sVertex##code {                                                                              \
    ZIRN_VERTEX_FOR_GROUPS(ZIRN_VERTEX_DECLARE_GROUP_, __VA_ARGS__)                                    \
    static constexpr const char* kCode = #code;                                                        \
    static constexpr const char* kName = "_sVertex" #code;                                             \
    static constexpr uint32_t kSize = 0 ZIRN_VERTEX_FOR_GROUPS(ZIRN_VERTEX_SIZE_OF_GROUP_, __VA_ARGS__); \
    static constexpr uint32_t kDescription = 0u ZIRN_VERTEX_FOR_GROUPS(ZIRN_VERTEX_BITS_OF_GROUP_, __VA_ARGS__); \
    static constexpr bool kHasDescription = 1 ZIRN_VERTEX_FOR_GROUPS(ZIRN_VERTEX_DESCRIBED_GROUP_, __VA_ARGS__); \
  };                                                                                                   \
  static_assert(sizeof(_sVertex##code) == _sVertex##code::kSize, "a vertex record has no gaps");       \
  kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVertex##code& v);    \
  kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVertex##code& v);
ZIRN_VERTEX_FORMATS(ZIRN_VERTEX_DEFINE_)
#undef ZIRN_VERTEX_DEFINE_

// The family as data, in table order: for code that picks a format at run time.
struct _sVertexFormatInfo {
  const char* code;         // "PNCT"
  uint32_t size;            // bytes of one element: the vertex stride
  uint32_t description;     // the description word (0 when the format has none)
  bool hasDescription;      // false for the packed and S4x formats
};

constexpr int32_t kVERTEX_FORMAT_COUNT = 112;

// The 112 formats in table order.
const _sVertexFormatInfo* getVertexFormatTable();
// The format with that code, or null.
const _sVertexFormatInfo* findVertexFormat(const char* code);
// The format whose description word is description, or null (the packed and S4x formats
// have none, and not every combination of bits names a format).
const _sVertexFormatInfo* findVertexFormatByDescription(uint32_t description);

}  // namespace _sSerial

// The field kinds of every format (compiled once, in zirn_vertex.cpp).
#define ZIRN_VERTEX_FIELD_TYPE_(code, ...)                                                                  \
  KORMELIN_FIELD_TYPE(_sSerial::_sVertex##code, "_sSerial::_sVertex" #code, _sSerial::_sVertex##code::kSize, \
                      _sSerial::_sVertex##code::kSize, _sSerial::Lib_sSerial)                               \
  KORMELIN_EXTERN_FIELD_KINDS(_sSerial::_sVertex##code)
ZIRN_VERTEX_FORMATS(ZIRN_VERTEX_FIELD_TYPE_)
#undef ZIRN_VERTEX_FIELD_TYPE_
