// kormelin::EnumTag: looking entries up in an enumeration's description.
#include "kormelin/EnumTag.h"

#include <cstring>

namespace kormelin {

const EnumTag* EnumTag::find(const EnumTag* table, int32_t value) {
  if (table == nullptr) return nullptr;
  for (const EnumTag* tag = table; tag->name != nullptr; ++tag) {
    if (tag->value == value) return tag;
  }
  return nullptr;
}

const EnumTag* EnumTag::findByName(const EnumTag* table, const char* name) {
  if (table == nullptr || name == nullptr) return nullptr;
  for (const EnumTag* tag = table; tag->name != nullptr; ++tag) {
    if (std::strcmp(tag->name, name) == 0) return tag;
  }
  return nullptr;
}

}  // namespace kormelin
