// The developer entry: the menu or the named tool.
#include "game/devtests/DeveloperEntry.h"

#include <cstdio>

#include "game/devtests/DevToolTable.h"
#include "game/devtests/SeqTest.h"
#include "game/util/DeveloperSwitch.h"

namespace developer_entry {

cSequence* makeSequence() {
  const char* value = developer_switch::value();
  if (value == nullptr) return nullptr;
  // Tested before the table, so the menu's value is never looked up as a tool name.
  if (developer_switch::isMenu()) return new seqTest;
  if (const sDevTool* tool = devtool::byName(value)) {
    return tool->pfnCreate();
  }
  // A mistyped name still yields a sequence, so null from this function means only that the
  // variable is not set.
  std::fprintf(stderr, "ERROR: %s=%s names no developer tool; the developer menu starts\n", developer_switch::kName,
               value);
  return new seqTest;
}

}  // namespace developer_entry
