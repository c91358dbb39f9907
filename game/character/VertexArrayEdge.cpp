// The outline vertex's stream form and field kinds, and the companions of its array class.
#include "game/character/VertexArrayEdge.h"

#include "engine/database/zirn_vertex_array_of.h"
#include "kormelin/PrimitiveOperator.h"

namespace _sSerial {

// Streams an outline vertex as its six vectors followed by its four words, and instantiates the
// array class built on it. Reading must mirror the writing order exactly.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const cVertexEdge& v) {
  for (const _sVectorStruct3d& vector : v.vector) op << vector;
  for (const uint32_t word : v.word) op << static_cast<unsigned int>(word);
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, cVertexEdge& v) {
  for (_sVectorStruct3d& vector : v.vector) op >> vector;
  for (uint32_t& word : v.word) {
    unsigned int stored = 0;
    // Each word is read through an unsigned int, the type it was written as, and starts from 0.
    op >> stored;
    word = stored;
  }
  return op;
}

}  // namespace _sSerial

KORMELIN_FIELD_KINDS(_sSerial::cVertexEdge)

template class _sSerial::_sVertexArrayOf<_sSerial::cVertexArrayEdge, _sSerial::cVertexEdge>;
// Supplies the instantiation that the header declares extern.
template class kormelin::MemberFieldClass<_sSerial::cVertexArrayEdge::arrayField>;
KORMELIN_DEFINE_CLASS(_sSerial, cVertexArrayEdge, _sSerial::Lib_sSerial)
