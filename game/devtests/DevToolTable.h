// The developer tools, one list: per tool the developer menu's mode id (or none), its class
// name and its factory. The menu's dispatch finds a tool by its mode id (an id without an entry
// creates nothing); the developer entry VANTOR_DEVELOPER_MENU finds one by its class name, also
// a tool that nothing else creates. Each tool that lands adds its line to the list.
#pragma once

#include <cstddef>
#include <cstdint>

class cSequence;

struct sDevTool {
  static constexpr int32_t kNoMode = -1;
  int32_t slMode;     // the menu's mode id, or kNoMode
  const char* szName;  // the class name
  cSequence* (*pfnCreate)();
};

namespace devtool {

// The whole list and its length.
const sDevTool* list();
size_t count();
// The entry of a mode id, or of a class name; null when there is none.
const sDevTool* byMode(int32_t mode);
const sDevTool* byName(const char* name);

}  // namespace devtool
