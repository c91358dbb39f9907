// The vertex arrays: the companions of the 113 classes (the bodies every format shares are in
// zirn_vertex_array_of.h). The base's registration record is defined first and then the
// formats' in table order, so that the framework's start (which runs the newest record first)
// registers S4x4 first and the base's record, last, finds it done.
#include "engine/database/zirn_vertex_array.h"

#include "engine/database/zirn_vertex_array_of.h"

namespace _sSerial {

_sVertexArray::~_sVertexArray() = default;

}  // namespace _sSerial

// ---------------------------------------------------------------------------------------------
// The companions, base first, then the formats in table order.

KORMELIN_DEFINE_ABSTRACT_CLASS(_sSerial, _sVertexArray, _sSerial::Lib_sSerial)

#define ZIRN_VERTEX_ARRAY_DEFINE_(code, ...)                                                      \
  template class _sSerial::_sVertexArrayOf<_sSerial::_sVertexArray##code, _sSerial::_sVertex##code>; \
  template class kormelin::MemberFieldClass<_sSerial::_sVertexArray##code::arrayField>;           \
  KORMELIN_DEFINE_CLASS(_sSerial, _sVertexArray##code, _sSerial::Lib_sSerial)
ZIRN_VERTEX_FORMATS(ZIRN_VERTEX_ARRAY_DEFINE_)
#undef ZIRN_VERTEX_ARRAY_DEFINE_
