// pelu::CustomParameterSet: the run-time evaluator of one custom parameter set for one playing
// animation: it answers a parameter's value by index or by name, at a frame of the caller's or
// at the frame its animation stamped on it last (0 until then). It borrows the set property
// (the animation database owns it and outlives the evaluator) and owns a name index built at
// construction, in which a name shared by several parameters names the first of them.
//
// An index at or past the set's count, and a name the set does not hold, give 0.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace pelu {

class CustomParameterSetProperty;

class CustomParameterSet {
public:
  // The index that never names a parameter: a set holds at most 65535.
  static constexpr uint16_t kNoIndex = 0xFFFF;
  using IndexMap = std::map<std::string, uint16_t, std::less<>>;

  // An evaluator of no set (every value 0): storage that a clone fills.
  CustomParameterSet();
  explicit CustomParameterSet(CustomParameterSetProperty* property);
  CustomParameterSet(const CustomParameterSet&) = delete;
  CustomParameterSet& operator=(const CustomParameterSet&) = delete;
  // Frees the name index; the set property is not touched.
  ~CustomParameterSet();

  // Makes target an equivalent evaluator: the same set property and frame and a copy of the
  // name index (what target held is let go).
  void clone(CustomParameterSet* target) const;

  float getValue(uint16_t index, float frame) const;
  float getValue(uint16_t index) const { return getValue(index, _frame); }
  float getValue(const char* name, float frame) const;
  float getValue(const char* name) const { return getValue(name, _frame); }
  // The index of the first parameter of that name; kNoIndex when there is none.
  uint16_t getIndex(const char* name) const;

  CustomParameterSetProperty* _pProperty = nullptr;
  float _frame = 0.0f;
  IndexMap* _pIndexMap = nullptr;
};

}  // namespace pelu
