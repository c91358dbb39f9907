// The custom parameter evaluator: the name index and the value queries.
#include "animation/CustomParameterSet.h"

#include <new>
#include <string_view>

#include "animation/CustomParameterSetProperty.h"

namespace pelu {

CustomParameterSet::CustomParameterSet() = default;

CustomParameterSet::CustomParameterSet(CustomParameterSetProperty* property)
    : _pProperty(property), _pIndexMap(new (std::nothrow) IndexMap) {
  if (_pProperty == nullptr || _pIndexMap == nullptr) return;
  const int32_t count = _pProperty->_customParameterVector._size;
  for (int32_t i = 0; i < count && i < kNoIndex; ++i) {
    const CustomParameter* p = _pProperty->_customParameterVector._pData[i];
    // An empty slot (a null reference in the stream) has no name: it must not take the empty
    // name from a parameter after it.
    if (p == nullptr) continue;
    // emplace keeps an entry already there: the first parameter of a name is the one it names.
    _pIndexMap->emplace(p->_name.getText(), static_cast<uint16_t>(i));
  }
}

CustomParameterSet::~CustomParameterSet() {
  delete _pIndexMap;
  _pIndexMap = nullptr;
  _pProperty = nullptr;
}

void CustomParameterSet::clone(CustomParameterSet* target) const {
  if (target == nullptr || target == this) return;
  delete target->_pIndexMap;
  target->_pProperty = _pProperty;
  target->_frame = _frame;
  target->_pIndexMap = _pIndexMap != nullptr ? new (std::nothrow) IndexMap(*_pIndexMap) : nullptr;
}

float CustomParameterSet::getValue(uint16_t index, float frame) const {
  if (_pProperty == nullptr || index >= _pProperty->_customParameterVector._size) return 0.0f;
  const CustomParameter* p = _pProperty->_customParameterVector._pData[index];
  return p != nullptr ? p->calcValue(frame) : 0.0f;
}

uint16_t CustomParameterSet::getIndex(const char* name) const {
  if (_pIndexMap == nullptr || name == nullptr) return kNoIndex;
  const auto found = _pIndexMap->find(std::string_view(name));
  return found != _pIndexMap->end() ? found->second : kNoIndex;
}

float CustomParameterSet::getValue(const char* name, float frame) const {
  const uint16_t index = getIndex(name);
  return index != kNoIndex ? getValue(index, frame) : 0.0f;
}

}  // namespace pelu
