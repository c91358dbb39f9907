// kormelin::ObjectAddressSet: the objects met in one pass over a stream or an object graph,
// found by their addresses. It tells an object met before from a new one without a search of
// a database's address index, so that a pass which fills an empty database can append its
// objects unindexed (ObjectDatabase::appendNewObject). Open addressing over at least twice as
// many slots as objects.
#pragma once

#include <cstdint>
#include <cstring>

#include "kormelin/Extensible.h"

namespace kormelin {

class Object;

class ObjectAddressSet {
public:
  // Room for expected objects without growing.
  explicit ObjectAddressSet(uint32_t expected = 0) { _resize(_capacityFor(expected)); }

  // Whether the object was added; never for null.
  bool contains(const Object* object) const {
    if (object == nullptr) return false;
    for (uint32_t slot = _home(object);; slot = (slot + 1) & _mask) {
      const Object* entry = _slots._pData[slot];
      if (entry == object) return true;
      if (entry == nullptr) return false;
    }
  }

  // False when the object is there already. Null is never added.
  bool add(Object* object) {
    if (object == nullptr) return false;
    if ((uint64_t(_count) + 1) * 2 > _slots.getSize()) _rehash(_slots.getSize() * 2);
    for (uint32_t slot = _home(object);; slot = (slot + 1) & _mask) {
      Object*& entry = _slots._pData[slot];
      if (entry == object) return false;
      if (entry == nullptr) {
        entry = object;
        ++_count;
        return true;
      }
    }
  }

  uint32_t getCount() const { return _count; }

private:
  static uint32_t _capacityFor(uint32_t objects) {
    uint32_t capacity = 16;
    while (capacity < uint64_t(objects) * 2) capacity *= 2;
    return capacity;
  }
  // Objects made one after another lie near each other: by their addresses they take
  // neighbouring slots, which keeps the lookups in few cache lines.
  uint32_t _home(const Object* object) const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object) >> 4) & _mask;
  }
  void _resize(uint32_t capacity) {
    _slots.setSize(capacity);
    std::memset(_slots._pData, 0, capacity * sizeof(Object*));
    _mask = capacity - 1;
  }
  // Moves the objects into a table of the given capacity (a power of two).
  void _rehash(uint32_t capacity);

  Extensible<Object*, 64> _slots;
  uint32_t _mask = 0;
  uint32_t _count = 0;
};

}  // namespace kormelin
