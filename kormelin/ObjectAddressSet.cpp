// kormelin::ObjectAddressSet: growing the table, kept out of the inline lookups.
#include "kormelin/ObjectAddressSet.h"

#include <utility>

namespace kormelin {

void ObjectAddressSet::_rehash(uint32_t capacity) {
  // The old table's block moves over whole, to be read back from.
  Extensible<Object*, 64> old;
  std::swap(old._pData, _slots._pData);
  std::swap(old._reserve, _slots._reserve);
  std::swap(old._used, _slots._used);
  _resize(capacity);
  _count = 0;
  for (uint32_t i = 0; i < old.getSize(); ++i) add(old._pData[i]);
}

}  // namespace kormelin
