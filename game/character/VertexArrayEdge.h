// _sSerial::cVertexArrayEdge: the serialisable array of outline vertices, a vertex array of
// the engine's family (the same storage, sizing, copies and streamed member "array" as
// _sSerial::_sVertexArrayPNCT and the others, engine/database/zirn_vertex_array.h) whose
// element is _sSerial::cVertexEdge. Its class "_sSerial::cVertexArrayEdge" belongs to the
// _sSerial library under _sSerial::_sVertexArray; its companions are the framework's:
// cVertexArrayEdgeClass, the registration record cVertexArrayEdgeRegister, the member's field
// class cVertexArrayEdge::arrayField ("array", of type "Vector" with elements "cVertexEdge")
// and its class object cVertexArrayEdge::arrayFieldClass.
//
// Made through its class object, sized with setVertexNumber, written through getBuffer:
//
//   auto* a = static_cast<_sSerial::cVertexArrayEdge*>(_sSerial::cVertexArrayEdge::getClassObject()->_create());
//   a->setVertexNumber(4);
#pragma once

#include "engine/database/zirn_vertex_array.h"
#include "game/character/VertexEdge.h"

namespace _sSerial {

class cVertexArrayEdge;
extern template class _sVertexArrayOf<cVertexArrayEdge, cVertexEdge>;

class cVertexArrayEdge final : public _sVertexArrayOf<cVertexArrayEdge, cVertexEdge> {
  KORMELIN_CLASS(cVertexArrayEdge, _sVertexArray)
  KORMELIN_FIELDS((FIELD, array))
};

}  // namespace _sSerial

extern template class kormelin::MemberFieldClass<_sSerial::cVertexArrayEdge::arrayField>;
