// kormelin::EnumTag: one entry of an enumeration's description, a value and its name. A
// description is an array of entries closed by one whose name is null. The binary operators
// store enumerations as plain integers and do not look at it.
#pragma once

#include <cstdint>

namespace kormelin {

struct EnumTag {
  int32_t value;
  const char* name;

  // The entry of value in the description at table, or null.
  static const EnumTag* find(const EnumTag* table, int32_t value);
  // The entry named name in the description at table, or null.
  static const EnumTag* findByName(const EnumTag* table, const char* name);
};

}  // namespace kormelin
