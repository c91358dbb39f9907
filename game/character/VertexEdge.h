// _sSerial::cVertexEdge: one vertex of a character's ink outline, 88 bytes, laid out alike in
// memory, in the edge file and in the vertex buffer (the edge driver's declaration "vd_edge"):
// six vectors of three floats, then four words of four bytes.
//
// The outline is quads of four such vertices, each quad standing on one edge of the outlined
// mesh. When the character model refreshes the outline of a blended mesh it writes into every
// vertex of a quad, with k the mesh vertices its table lists for the quad (two to four), the
// positions of those vertices into vectors 0 to k-1 and the normals of the first two into
// vectors k and k+1; the words always stay as the edge file gave them. The words of this
// project's outlines (the edge writer and the edge program agree on them): word 0 picks the
// quad's corner (byte 0: the edge's first or second end, byte 1: on the mesh or pushed out)
// and byte 2 repeats k; word 2 holds the two blend weights and the two bone numbers of the
// skinned W2 programs; word 3 is the line colour, red, green, blue, alpha in byte order.
//
// The record is the element of two field kinds of the _sSerial library,
// "kormelin::PrimitiveField<_sSerial::cVertexEdge>" and
// "kormelin::ArrayField<_sSerial::cVertexEdge>", whose stored form is the record's stream form:
// the six vectors as three floats each, then the four words as unsigned 32-bit integers.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "engine/scene/Lib_sSerial.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"

namespace kormelin {
class PrimitiveOperator;
}

namespace _sSerial {

struct cVertexEdge {
  static constexpr uint32_t kVectorCount = 6;
  static constexpr uint32_t kWordCount = 4;
  static constexpr const char* kName = "cVertexEdge";
  static constexpr uint32_t kSize = 88;

  _sVectorStruct3d vector[kVectorCount];
  uint32_t word[kWordCount];
};
static_assert(sizeof(cVertexEdge) == cVertexEdge::kSize, "an outline vertex has no gaps");

// The stream form; reading reports the operator's failure through its error flag.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const cVertexEdge& v);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, cVertexEdge& v);

}  // namespace _sSerial

KORMELIN_FIELD_TYPE(_sSerial::cVertexEdge, "_sSerial::cVertexEdge", _sSerial::cVertexEdge::kSize,
                    _sSerial::cVertexEdge::kSize, _sSerial::Lib_sSerial)
KORMELIN_EXTERN_FIELD_KINDS(_sSerial::cVertexEdge)
