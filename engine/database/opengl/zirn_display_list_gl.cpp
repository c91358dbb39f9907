// The display list: registration, the index buffer, the restart conversion and its two passes,
// the primitive lists' end numbers and replacement.
#define GL_GLEXT_PROTOTYPES 1
#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/scene/GL/zirn_gl_objects.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "engine/system/System.h"
#include "platform/Platform.h"
#include "platform/Trace.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

KORMELIN_DEFINE_CLASS(_sSerial, _sDisplayList, _sSerial::Lib_sSerial)

namespace _sSerial {

namespace {

// The conversion, with the output bounded (CHECKED) or known to hold the whole source.
template <bool CHECKED>
size_t convert(const uint16_t* s, size_t n, uint16_t* out, size_t capacity) {
  constexpr uint16_t R = _sDisplayList::kRESTART_INDEX;
  size_t i = 0;
  size_t w = 0;
  bool parity = true;  // an even number of source indices consumed
  auto room = [&](size_t k) { return !CHECKED || w + k <= capacity; };
  while (i < n) {
    // No pair pending: copy up to the next index that equals the one after it.
#if defined(__SSE2__)
    if constexpr (!CHECKED) {
      // Eight at a time: the lanes are stored whatever they hold and overwritten from the
      // first equal pair on. The output holds the source's count and never runs ahead of it,
      // so the eight stores stay inside it while nine source indices remain.
      while (i + 9 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w), v);
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, next)));
        if (mask == 0) {
          i += 8;
          w += 8;
          continue;
        }
        const unsigned k = static_cast<unsigned>(__builtin_ctz(mask)) / 2;
        i += k;
        w += k;
        if ((k & 1) != 0) parity = !parity;
        break;
      }
    }
#endif
    while (i < n && !(i + 1 < n && s[i] == s[i + 1])) {
      if (!room(1)) return _sDisplayList::kRESTART_OVERFLOW;
      out[w++] = s[i++];
      parity = !parity;
    }
    if (i >= n) break;
    // A pair a a: consumed, the parity unchanged.
    const uint16_t a = s[i];
    i += 2;
    if (i >= n) {
      if (!room(2)) return _sDisplayList::kRESTART_OVERFLOW;
      out[w++] = a;
      out[w++] = a;
      break;
    }
    const uint16_t b = s[i];
    if (!(i + 1 < n && s[i + 1] == b)) {
      // A lone doubled index stays as it was.
      if (!room(3)) return _sDisplayList::kRESTART_OVERFLOW;
      out[w++] = a;
      out[w++] = a;
      out[w++] = b;
      i += 1;
      parity = !parity;
      continue;
    }
    const bool triple = i + 2 < n && s[i + 2] == b;
    // Two copies of b start the next strip when its first triangle must keep its winding.
    const bool twice = parity != triple;
    if (!room(twice ? 4 : 3)) return _sDisplayList::kRESTART_OVERFLOW;
    out[w++] = a;
    out[w++] = R;
    out[w++] = b;
    if (twice) out[w++] = b;
    if (triple) {
      i += 3;
      parity = !parity;
    } else {
      i += 2;
    }
  }
  return w;
}

}  // namespace

size_t _sDisplayList::convertRestartIndex(std::span<const uint16_t> source, std::span<uint16_t> output) {
  if (output.size() >= source.size()) return convert<false>(source.data(), source.size(), output.data(), output.size());
  return convert<true>(source.data(), source.size(), output.data(), output.size());
}

void _sDisplayList::blendGeometryField::setByIndex(kormelin::Object* obj, int i, kormelin::Object* target) const {
  const void* list = static_cast<_sDisplayList*>(obj);
  zuvo::trace("<< %sField::setByIndex(%p) index=%d", "blendGeometry", list, i);
  ReferenceArrayMemberField::setByIndex(obj, i, target);
  zuvo::trace(">> %sField::setByIndex(%p) index=%d", "blendGeometry", list, i);
}

_sDisplayList::~_sDisplayList() { _freeWorkArea(); }

void _sDisplayList::postCreate() {
  indexBufferSize = 0;
  indexBufferObjectID = 0;
  restartIndexBuffer = nullptr;
  restartIndexNumber = 0;
  restartDisabled = 0;
  savedIndexStart = 0;
  savedIndexNumber = 0;
}

void _sDisplayList::userCopy(const kormelin::Object* source) {
  indexBufferSize = 0;
  indexBufferObjectID = 0;
  displayListRef = const_cast<_sDisplayList*>(dynamicCast(source));
}

void _sDisplayList::_freeWorkArea() {
  delete[] restartIndexBuffer;
  restartIndexBuffer = nullptr;
  restartIndexNumber = 0;
}

void _sDisplayList::initializePrimitiveList() {
  const kormelin::Vector<unsigned short>& source = displayListRef != nullptr ? displayListRef->index : index;
  const uint64_t count = source._size > 0 ? static_cast<uint64_t>(source._size) : 0;
  for (int32_t p = 0; p < primitiveList._size; ++p) {
    _sPrimitiveList* list = primitiveList._pData[p];
    if (list == nullptr || list->endNumber != 0) continue;
    // A range past the indices is read only as far as they go.
    const uint64_t start = static_cast<uint32_t>(list->indexStart);
    uint64_t end = start + static_cast<uint32_t>(list->indexNumber);
    if (end > count) end = count;
    unsigned long highest = 0;
    for (uint64_t i = start; i < end; ++i) {
      const unsigned short v = source._pData[i];
      if (v != kRESTART_INDEX && v > highest) highest = v;
    }
    list->endNumber = highest;
  }
}

void _sDisplayList::createPrimitiveList(unsigned long n) {
  primitiveList.setArraySize(0);
  if (n == 0 || n > static_cast<unsigned long>(INT32_MAX)) return;
  primitiveList.setArraySize(static_cast<int32_t>(n));
  kormelin::ClassObject* c = _sPrimitiveList::getClassObject();
  for (int32_t i = 0; i < primitiveList._size; ++i) {
    kormelin::Object* made = c->_create();
    _sPrimitiveList* list = _sPrimitiveList::dynamicCast(made);
    if (list == nullptr) {
      if (made != nullptr) made->unlink();
      continue;
    }
    primitiveList._pData[i] = list;  // the creation's reference is the slot's
  }
}

bool _sDisplayList::initialize() {
  initializePrimitiveList();
  const bool restart = (_sSystem::ulFlags & _sSystem::kFLAG_PRIMITIVE_RESTART) != 0;
  if (displayListRef == nullptr) {
    if (index._size <= 0) return false;
    // The database runs its set-up again while it is not complete: the earlier buffer and
    // work area go.
    terminate();
    indexBufferSize = static_cast<uint32_t>(index._size);
    glGenBuffers(1, &indexBufferObjectID);
    zirn::gl_object_made(zirn::gl_object::buffer, indexBufferObjectID);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBufferObjectID);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBufferSize * 2), index._pData, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (restart) {
      restartIndexNumber = 0;
      restartIndexBuffer = new unsigned short[indexBufferSize];
      restartIndexNumber = insertRestartIndex();
    }
    return true;
  }
  if (restart) {
    const unsigned long written = insertRestartIndex();
    displayListRef->restartIndexNumber += written;
  }
  return true;
}

unsigned long _sDisplayList::insertRestartIndex() {
  if (primitiveList._size <= 0 || primitiveList._pData[0] == nullptr) return 0;
  _sPrimitiveList* first = primitiveList._pData[0];
  savedIndexStart = first->indexStart;
  savedIndexNumber = first->indexNumber;

  _sDisplayList* owner = indexBufferObjectID != 0 ? this : displayListRef;
  if (owner == nullptr || owner->restartDisabled != 0) return 0;
  const bool own = owner == this;
  // Off for the whole buffer: a list of it that does not begin with a strip, a sharer whose
  // owner holds no work area (not initialised yet, already updated, or sharing itself), or a
  // part that cannot be read or would not fit. The buffer then keeps its indices.
  auto disable = [owner]() -> unsigned long {
    owner->restartDisabled = 1;
    return 0;
  };
  if (first->primitiveType != _sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP) return disable();
  // Only the first primitive list is converted, and the replaced buffer holds nothing but the
  // converted ranges: further lists with indices would then draw past it.
  for (int32_t p = 1; p < primitiveList._size; ++p) {
    const _sPrimitiveList* further = primitiveList._pData[p];
    if (further != nullptr && further->indexNumber != 0) return disable();
  }
  if (owner->restartIndexBuffer == nullptr) return disable();
  const GLuint name =
      own ? indexBufferObjectID
          : (owner->displayListRef != nullptr ? owner->getIndexBufferObjectID() : owner->indexBufferObjectID);
  if (name == 0) return disable();
  const uint64_t base = owner->restartIndexNumber;
  const uint64_t capacity = owner->indexBufferSize;
  if (base > capacity) return disable();

  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
  GLint bytes = 0;
  glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
  const auto* mapped = static_cast<const uint16_t*>(glMapBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_READ_ONLY));
  const uint64_t start = static_cast<uint32_t>(first->indexStart);
  const uint64_t number = static_cast<uint32_t>(first->indexNumber);
  const uint64_t available = bytes > 0 ? static_cast<uint64_t>(bytes) / 2 : 0;
  size_t written = kRESTART_OVERFLOW;
  if (mapped != nullptr && start + number <= available) {
    written = convertRestartIndex(
        std::span<const uint16_t>(mapped + start, static_cast<size_t>(number)),
        std::span<uint16_t>(owner->restartIndexBuffer + base, static_cast<size_t>(capacity - base)));
  }
  if (mapped != nullptr) glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  if (written == kRESTART_OVERFLOW) return disable();

  if (own) restartIndexNumber = static_cast<uint32_t>(base + written);
  first->indexStart = static_cast<uint32_t>(base);
  first->indexNumber = static_cast<uint32_t>(written);
  return static_cast<unsigned long>(written);
}

void _sDisplayList::updateIndexBuffer() {
  if (restartIndexBuffer == nullptr) return;
  if (restartDisabled == 0) {
    indexBufferSize = restartIndexNumber;
    // The converted primitive lists address this layout, also in the CPU copy.
    const uint64_t keep = index._size > 0 ? static_cast<uint64_t>(index._size) : 0;
    const uint64_t copy = restartIndexNumber < keep ? restartIndexNumber : keep;
    if (copy > 0) std::memcpy(index._pData, restartIndexBuffer, static_cast<size_t>(copy) * 2);
    glDeleteBuffers(1, &indexBufferObjectID);
    zirn::gl_object_deleted(zirn::gl_object::buffer, indexBufferObjectID);
    glGenBuffers(1, &indexBufferObjectID);
    zirn::gl_object_made(zirn::gl_object::buffer, indexBufferObjectID);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBufferObjectID);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(restartIndexNumber * 2), restartIndexBuffer,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  _freeWorkArea();
}

void _sDisplayList::rollbackIndexBuffer() {
  if (primitiveList._size <= 0 || primitiveList._pData[0] == nullptr) return;
  primitiveList._pData[0]->indexStart = savedIndexStart;
  primitiveList._pData[0]->indexNumber = savedIndexNumber;
}

unsigned int _sDisplayList::getIndexBufferObjectID() const {
  // Two walkers, one twice as fast: they meet only on a chain that loops.
  const _sDisplayList* slow = this;
  const _sDisplayList* fast = this;
  while (fast->displayListRef != nullptr) {
    fast = fast->displayListRef;
    if (fast->displayListRef == nullptr) break;
    fast = fast->displayListRef;
    slow = slow->displayListRef;
    if (fast == slow) return 0;
  }
  return fast->indexBufferObjectID;
}

void _sDisplayList::terminate() {
  if (indexBufferObjectID != 0) {
    glDeleteBuffers(1, &indexBufferObjectID);
    zirn::gl_object_deleted(zirn::gl_object::buffer, indexBufferObjectID);
    indexBufferObjectID = 0;
  }
  _freeWorkArea();
}

}  // namespace _sSerial
