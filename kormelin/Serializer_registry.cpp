// kormelin::Serializer: the handler registry, the framework library's extensions and the
// name operations.
#include <cstring>

#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/Libkormelin.h"
#include "kormelin/SerializeHandler.h"
#include "kormelin/Serializer.h"

namespace kormelin {

// Keeps a process-wide list that maps short extension texts to handlers, and cuts paths into
// extension and base name. initializeSerializer must create the list before registerHandler can
// succeed; until then, and again after terminateSerializer, lookups answer null, zero or an empty
// text. Withdrawing a handler only clears its pointer, so entries keep their index and searches
// step over the gaps. A table ties each framework extension to its factory and to the Libkormelin
// pointer that holds its handler; withdrawal and terminateSerializer both reset that pointer.
Extensible<Serializer::Handler, 64>* Serializer::_pHandlerList = nullptr;

namespace {

// Holds the process lock for one registry operation.
class RegistryLock {
public:
  // The destructor releases the lock on each early return; copying is deleted because a copy would
  // unlock a second time.
  RegistryLock() { Platform::lock(); }
  ~RegistryLock() { Platform::unlock(); }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;
};

// Needs room for length + 1 bytes, at most 256: a 300-byte text keeps its first 255 bytes and the
// terminating zero.
void copyCut(char* dst, const char* begin, size_t length) {
  if (length > Serializer::kNameLimit) length = Serializer::kNameLimit;
  std::memcpy(dst, begin, length);
  dst[length] = 0;
}

}  // namespace

namespace {

// Gives each handler class a factory of one function type, so the table can name it and nothing is
// created before registration.
template <class H>
SerializeHandler* makeHandler() {
  return new H;
}

// The framework library's extensions, in registration order, with the pointers that keep
// their handlers.
struct FrameworkExtension {
  SerializeHandler** slot;
  SerializeHandler* (*make)();
  const char* extension;
};

const FrameworkExtension kFrameworkExtensions[] = {
    {&Libkormelin::_pHandlerBinary, makeHandler<SerializeHandlerBinary>, "kbo"},
    {&Libkormelin::_pHandlerBinaryLE, makeHandler<SerializeHandlerBinaryLE>, "kbl"},
    {&Libkormelin::_pHandlerBinaryBE, makeHandler<SerializeHandlerBinaryBE>, "kbb"},
    {&Libkormelin::_pHandlerBinaryLZW, makeHandler<SerializeHandlerBinaryLZW>, "kbz"},
};

}  // namespace

bool Serializer::registerHandler(const SerializeHandler* handler, const char* extension) {
  if (handler == nullptr || extension == nullptr) return false;
  const size_t length = std::strlen(extension);
  // Three characters plus the terminating zero fill the four bytes of Handler::extension, so the
  // copy of length + 1 below cannot overrun it.
  if (length > kExtensionLimit) {
    Platform::diagnosis(zuvo::ERROR, "Serializer : extension <.%s> is longer than %u characters.\n", extension,
                        kExtensionLimit);
    return false;
  }
  Handler entry{};
  std::memcpy(entry.extension, extension, length + 1);
  entry.pHandler = handler;
  RegistryLock lock;
  if (_pHandlerList == nullptr) return false;
  // No search for duplicates: when two live entries share an extension, the earlier one answers
  // lookups.
  _pHandlerList->append(entry);
  return true;
}

void Serializer::unregisterHandler(const SerializeHandler* handler) {
  if (handler == nullptr) return;
  RegistryLock lock;
  if (_pHandlerList == nullptr) return;
  for (uint32_t i = 0; i < _pHandlerList->getSize(); ++i) {
    Handler& entry = (*_pHandlerList)[i];
    if (entry.pHandler == handler) entry.pHandler = nullptr;
  }
}

const SerializeHandler* Serializer::getHandlerByExtension(const char* extension) {
  if (extension == nullptr) return nullptr;
  RegistryLock lock;
  if (_pHandlerList == nullptr) return nullptr;
  for (uint32_t i = 0; i < _pHandlerList->getSize(); ++i) {
    const Handler& entry = (*_pHandlerList)[i];
    // The match is exact and case-sensitive: "KBO" does not find "kbo".
    if (entry.pHandler != nullptr && std::strcmp(entry.extension, extension) == 0) return entry.pHandler;
  }
  return nullptr;
}

int Serializer::getNumHandler() {
  RegistryLock lock;
  return _pHandlerList != nullptr ? static_cast<int>(_pHandlerList->getSize()) : 0;
}

const SerializeHandler* Serializer::getHandler(int index) {
  RegistryLock lock;
  if (_pHandlerList == nullptr || index < 0 || static_cast<uint32_t>(index) >= _pHandlerList->getSize()) return nullptr;
  return (*_pHandlerList)[static_cast<uint32_t>(index)].pHandler;
}

const char* Serializer::getHandlerExtension(int index) {
  RegistryLock lock;
  if (_pHandlerList == nullptr || index < 0 || static_cast<uint32_t>(index) >= _pHandlerList->getSize()) return "";
  return (*_pHandlerList)[static_cast<uint32_t>(index)].extension;
}

void Serializer::initializeSerializer() {
  RegistryLock lock;
  if (_pHandlerList == nullptr) _pHandlerList = new Extensible<Handler, 64>;
}

void Serializer::terminateSerializer() {
  Extensible<Handler, 64>* list = _pHandlerList;
  if (list == nullptr) return;
  for (uint32_t i = 0; i < list->getSize(); ++i) {
    const SerializeHandler* handler = (*list)[i].pHandler;
    if (handler == nullptr) continue;
    // One handler may serve several extensions: it is deleted once.
    for (uint32_t k = i; k < list->getSize(); ++k) {
      if ((*list)[k].pHandler == handler) (*list)[k].pHandler = nullptr;
    }
    // The framework library's pointers must not keep a handler that is gone.
    for (const FrameworkExtension& e : kFrameworkExtensions) {
      if (*e.slot == handler) *e.slot = nullptr;
    }
    delete handler;
  }
  delete list;
  _pHandlerList = nullptr;
}

void Serializer::registerFrameworkExtensions(bool unregister) {
  // A filled slot makes a repeated registration do nothing, and an empty one a repeated
  // withdrawal.
  for (const FrameworkExtension& e : kFrameworkExtensions) {
    if (unregister) {
      if (*e.slot == nullptr) continue;
      // Cleared from the list before the delete, so that no later lookup returns the deleted
      // handler.
      unregisterHandler(*e.slot);
      delete *e.slot;
      *e.slot = nullptr;
    } else if (*e.slot == nullptr) {
      *e.slot = e.make();
      registerHandler(*e.slot, e.extension);
    }
  }
}

void Serializer::setStreamChecks(bool verifyClass, bool verifyCRC) {
  ChunkProcessorBinary::_verifyClass = verifyClass;
  ChunkProcessorBinary::_verifyCRC = verifyCRC;
}

void Serializer::getExtension(char* dst, const char* path) {
  dst[0] = 0;
  if (path == nullptr) return;
  // The last dot counts: "a.b.kbo" gives "kbo", and a path without a dot leaves the empty text.
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr) return;
  copyCut(dst, dot + 1, std::strlen(dot + 1));
}

void Serializer::getBody(char* dst, const char* path) {
  dst[0] = 0;
  if (path == nullptr) return;
  const char* begin = path;
  // Both separators count on every platform: "a/b\c.d.kbo" gives "c", as the dot is sought only
  // after the last separator.
  for (const char* p = path; *p != 0; ++p) {
    if (*p == '/' || *p == '\\') begin = p + 1;
  }
  const char* dot = std::strchr(begin, '.');
  copyCut(dst, begin, dot != nullptr ? static_cast<size_t>(dot - begin) : std::strlen(begin));
}

}  // namespace kormelin
