// Stored forms of the 112 vertex element formats and the format table. Each member goes to
// the operator's typed operation for its type (vectors through their own operators, words as
// unsigned 32-bit values), in memory order, so an element's stored size is its record size and
// its byte order is the operator's. Nothing else is written. The formats' field kinds are
// compiled here once.
#include "engine/scene/zirn_vertex.h"

#include <bit>
#include <cstring>

#include "kormelin/PrimitiveOperator.h"

namespace _sSerial {

namespace {

// Reverses the byte order of every number of a member, in place.
void reverse(uint32_t& w) { w = __builtin_bswap32(w); }
void reverse(int16_t& s) { s = static_cast<int16_t>(__builtin_bswap16(static_cast<uint16_t>(s))); }
void reverse(float& f) { f = std::bit_cast<float>(__builtin_bswap32(std::bit_cast<uint32_t>(f))); }
void reverse(_sVectorStruct2d& v) { reverse(v.x); reverse(v.y); }
void reverse(_sVectorStruct3d& v) { reverse(v.x); reverse(v.y); reverse(v.z); }
void reverse(_sVectorStruct4d& v) { reverse(v.x); reverse(v.y); reverse(v.z); reverse(v.w); }
void reverse(_sShortVectorStruct3d& v) { reverse(v.x); reverse(v.y); reverse(v.z); reverse(v.w); }
void reverse(_sShortVectorStruct4d& v) { reverse(v.x); reverse(v.y); reverse(v.z); reverse(v.w); }

constexpr bool kHostBigEndian = std::endian::native == std::endian::big;

}  // namespace

#define ZIRN_VERTEX_WRITE_MEMBER_(type, member) op << v.member;
#define ZIRN_VERTEX_READ_MEMBER_(type, member) op >> v.member;
#define ZIRN_VERTEX_REVERSE_MEMBER_(type, member) reverse(v.member);
#define ZIRN_VERTEX_WRITE_GROUP_(g) ZIRN_VERTEX_GROUP_##g(ZIRN_VERTEX_WRITE_MEMBER_)
#define ZIRN_VERTEX_READ_GROUP_(g) ZIRN_VERTEX_GROUP_##g(ZIRN_VERTEX_READ_MEMBER_)
#define ZIRN_VERTEX_REVERSE_GROUP_(g) ZIRN_VERTEX_GROUP_##g(ZIRN_VERTEX_REVERSE_MEMBER_)

// Reading: where the reader lends the bytes of a whole record, the record is taken from them
// at once and each of its numbers turned from the stored order into the host's (the stored
// form is the members in memory order, every number whole); otherwise member by member
// through the operator.
#define ZIRN_VERTEX_STREAM_(code, ...)                                                            \
  kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVertex##code& v) { \
    ZIRN_VERTEX_FOR_GROUPS(ZIRN_VERTEX_WRITE_GROUP_, __VA_ARGS__)                                 \
    return op;                                                                                    \
  }                                                                                               \
  kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVertex##code& v) {    \
    if (const unsigned char* stored = op.takeInput(_sVertex##code::kSize)) {                      \
      std::memcpy(&v, stored, _sVertex##code::kSize);                                             \
      if (op.isBigEndian() != kHostBigEndian) {                                                   \
        ZIRN_VERTEX_FOR_GROUPS(ZIRN_VERTEX_REVERSE_GROUP_, __VA_ARGS__)                           \
      }                                                                                           \
      return op;                                                                                  \
    }                                                                                             \
    ZIRN_VERTEX_FOR_GROUPS(ZIRN_VERTEX_READ_GROUP_, __VA_ARGS__)                                  \
    return op;                                                                                    \
  }
ZIRN_VERTEX_FORMATS(ZIRN_VERTEX_STREAM_)
#undef ZIRN_VERTEX_STREAM_

namespace {

#define ZIRN_VERTEX_INFO_(code, ...) \
  {_sVertex##code::kCode, _sVertex##code::kSize, _sVertex##code::kDescription, _sVertex##code::kHasDescription},
constexpr _sVertexFormatInfo kFormats[] = {ZIRN_VERTEX_FORMATS(ZIRN_VERTEX_INFO_)};
#undef ZIRN_VERTEX_INFO_

static_assert(sizeof(kFormats) / sizeof(kFormats[0]) == kVERTEX_FORMAT_COUNT);

}  // namespace

const _sVertexFormatInfo* getVertexFormatTable() { return kFormats; }

const _sVertexFormatInfo* findVertexFormat(const char* code) {
  if (code == nullptr) return nullptr;
  for (const _sVertexFormatInfo& info : kFormats) {
    if (std::strcmp(info.code, code) == 0) return &info;
  }
  return nullptr;
}

const _sVertexFormatInfo* findVertexFormatByDescription(uint32_t description) {
  for (const _sVertexFormatInfo& info : kFormats) {
    if (info.hasDescription && info.description == description) return &info;
  }
  return nullptr;
}

}  // namespace _sSerial

#define ZIRN_VERTEX_FIELD_KINDS_(code, ...) KORMELIN_FIELD_KINDS(_sSerial::_sVertex##code)
ZIRN_VERTEX_FORMATS(ZIRN_VERTEX_FIELD_KINDS_)
#undef ZIRN_VERTEX_FIELD_KINDS_
