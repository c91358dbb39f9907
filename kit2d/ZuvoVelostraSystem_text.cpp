// The binding's registry of text tables, by name and data instance.
#include "kit2d/DastelTextTable.h"
#include "kit2d/ZuvoVelostraSystem.h"

namespace {

// Keys hold a std::string, which must not be built from a null pointer.
const char* textOf(const char* name) { return name != nullptr ? name : ""; }

}  // namespace

// The key copies the name as it is now, so renaming the table later does not move its entry. The
// map holds a bare pointer: remove the entry before the table is destroyed, or later lookups and
// clears reach a dead object.
void ZuvoVelostraSystem::addDastelTextTable(VelkDataInst* inst, DastelTextTable* table) {
  if (_pTextTableMap == nullptr || table == nullptr) return;
  // emplace keeps the entry filed first under the key.
  _pTextTableMap->emplace(TextTableKey{textOf(table->_strName.getText()), inst}, table);
}

ZuvoVelostraSystem::DastelTextTable* ZuvoVelostraSystem::getDastelTextTable(const char* name,
                                                                            VelkDataInst* inst) const {
  if (_pTextTableMap == nullptr) return nullptr;
  const auto it = _pTextTableMap->find(TextTableKey{textOf(name), inst});
  return it != _pTextTableMap->end() ? it->second : nullptr;
}

void ZuvoVelostraSystem::removeDastelTextTable(const char* name, VelkDataInst* inst) {
  if (_pTextTableMap != nullptr) _pTextTableMap->erase(TextTableKey{textOf(name), inst});
}

void ZuvoVelostraSystem::clearDastelTextTableContents(VelkDataInst* inst) {
  if (_pTextTableMap == nullptr) return;
  // Names sort before instances, so one instance's tables are not adjacent and the whole map is
  // scanned. Only the tables' contents change, never the entries being iterated.
  for (auto& [key, table] : *_pTextTableMap) {
    if (key.instance != inst || table == nullptr) continue;
    if (table->_pUserData != nullptr) table->_pUserData->clear();
    if (table->_pUserDataNum != nullptr) table->_pUserDataNum->clear();
  }
}
