// _sSerial::_sPrimitiveList: one draw of a display list, one primitive type over a contiguous
// run of the display list's 16-bit index array, with the vertex range the run touches. Seven
// unsigned 32-bit numbers after the resource base, nothing else. The renderer draws it with one
// ranged indexed draw: mode _sRender::getNativePrimitiveType(primitiveType), vertices
// startNumber to endNumber (0xFFFF with primitive restart), indexNumber 16-bit indices from
// byte indexStart x 2 of the bound index buffer. primitiveNumber and vertexNumber are the
// writer's figures; the draw does not read them.
#pragma once

#include "engine/database/zirn_resource.h"

namespace _sSerial {

class _sPrimitiveList : public _sResource {
  KORMELIN_CLASS(_sPrimitiveList, _sResource)

public:
  // Engine primitive types (the renderer's g_PrimitiveTypeList).
  enum PRIMITIVE_TYPE : unsigned long {
    kPRIMITIVETYPE_POINTS = 0,
    kPRIMITIVETYPE_LINES = 1,
    kPRIMITIVETYPE_LINESTRIP = 2,
    kPRIMITIVETYPE_TRIANGLES = 3,
    kPRIMITIVETYPE_TRIANGLESTRIP = 4,
    kPRIMITIVETYPE_TRIANGLEFAN = 5,
    kPRIMITIVETYPE_QUADS = 6,
    kPRIMITIVETYPE_LINELOOP = 7,
    kPRIMITIVETYPE_QUADSTRIP = 8,
  };

  unsigned long primitiveType = 0;    // 0 to 8
  unsigned long primitiveNumber = 0;  // primitives the run forms
  unsigned long indexStart = 0;       // first index of the run, in indices
  unsigned long indexNumber = 0;      // indices in the run
  unsigned long startNumber = 0;      // lowest vertex index the run references
  unsigned long endNumber = 0;        // highest one; 0: still to be computed by the display list
  unsigned long vertexNumber = 0;     // vertices in the run's range

  KORMELIN_FIELDS((VALUE, primitiveType, "u32", 0), (VALUE, primitiveNumber, "u32", 0),
                  (VALUE, indexStart, "u32", 0), (VALUE, indexNumber, "u32", 0), (VALUE, startNumber, "u32", 0),
                  (VALUE, endNumber, "u32", 0), (VALUE, vertexNumber, "u32", 0))
};

}  // namespace _sSerial
