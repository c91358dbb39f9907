// kormelin::LibraryBase: one component that owns serialisable types. Streams record each
// library's name and version, and a reader asks the library whether it can read a version.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kormelin/Core.h"

namespace kormelin {

class LibraryBase : public Core {
public:
  // The number of libraries registered before this one; set by the object system.
  int32_t _nLibraryIndex = 0;

  LibraryBase() = default;
  LibraryBase(const LibraryBase&) = delete;
  LibraryBase& operator=(const LibraryBase&) = delete;

  virtual const char* getLibraryName() const = 0;
  virtual int getVersion() const = 0;
  virtual bool testVersion(int version) const = 0;
  virtual ~LibraryBase();

  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  int32_t getLibraryIndex() const { return _nLibraryIndex; }

  // The framework's system version; libraries built for it refuse anything older.
  static constexpr unsigned kSystemVersion = 0x10000;
  static unsigned getSystemVersion() { return kSystemVersion; }
};

}  // namespace kormelin
