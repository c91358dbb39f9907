// kormelin::ObjectDatabase: numbering object graphs, symbols between databases, resolution.
#include "kormelin/ObjectDatabase.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "kormelin/ClassObject.h"
#include "kormelin/FieldObject.h"
#include "kormelin/LibraryBase.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectAddressSet.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectField.h"

namespace kormelin {

// Numbers an object graph for a stream and ties its open references to other databases. An
// object's number is the table's count at the moment it is added, and its class, that class's
// ancestors and their libraries are listed along with it. References that name an object elsewhere
// are queued and keep the database unresolved until resolve finds targets among other databases'
// exports and records the foreign ones as imports. Listed objects and imports each hold one link,
// taken on entry and given back in clear. Searches by object address first complete an index that
// bulk adding may have left pending.
const char* const ObjectDatabase::_metaStringTable[kMETA_COUNT] = {
    "", "copyright", "date", "author", "tool", "comment", "depend", "rootclass",
};

ObjectDatabase::ObjectDatabase() = default;

ObjectDatabase::~ObjectDatabase() { clear(); }

// Places the objects added by appendNewObject in the address index, once, before a search needs
// them. The first test costs a reader no lock when nothing is pending.
void ObjectDatabase::_indexObjects() const {
  if (!_bUnindexed.load(std::memory_order_acquire)) return;
  const std::lock_guard<std::mutex> hold(_indexLock);
  // A second reader may have waited on the lock while the first one did the work, so the flag is
  // asked again. The lock already orders the memory here, hence the relaxed load.
  if (!_bUnindexed.load(std::memory_order_relaxed)) return;
  _objectTable.linkPending();
  // Cleared only after the linking, with release order, so that a reader who sees false in the
  // unlocked test also sees the finished tree.
  _bUnindexed.store(false, std::memory_order_release);
}

int32_t ObjectDatabase::getObjectId(const Object* object) const {
  if (object == nullptr) return -1;
  _indexObjects();
  // The cast only fits the table's key type; the object is not changed.
  return _objectTable.find(const_cast<Object*>(object));
}

const ClassObject* ObjectDatabase::getClassObject(int32_t i) const {
  const auto* node = _classTable.getNode(i);
  return node != nullptr ? node->_key : nullptr;
}

int32_t ObjectDatabase::getClassId(const ClassObject* c) const {
  if (c == nullptr) return -1;
  return _classTable.find(c);
}

const LibraryBase* ObjectDatabase::getLibrary(int32_t i) const {
  const auto* node = _libraryTable.getNode(i);
  return node != nullptr ? node->_key : nullptr;
}

// Answers the version stored in the table, which setLocalLibraryVersion may have changed since
// addLibrary took it from the library itself.
int ObjectDatabase::getLocalLibraryVersion(const LibraryBase* library) const {
  if (library == nullptr) return 0;
  const auto* node = _libraryTable.getNode(_libraryTable.find(library));
  return node != nullptr ? node->_value : 0;
}

const char* ObjectDatabase::getExportSymbol(int32_t i) const {
  const auto* node = _exportTable.getNode(i);
  return node != nullptr ? node->_key.getText() : "";
}

Object* ObjectDatabase::getExportObject(int32_t i) const {
  const auto* node = _exportTable.getNode(i);
  return node != nullptr ? node->_value : nullptr;
}

Object* ObjectDatabase::getExportObject(const char* name) const {
  if (name == nullptr) return nullptr;
  const auto* node = _exportTable.getNode(_exportTable.find(String(name)));
  return node != nullptr ? node->_value : nullptr;
}

const char* ObjectDatabase::getImportSymbol(int32_t i) const {
  const auto* node = _importTable.getNode(i);
  return node != nullptr ? node->_value.getText() : "";
}

Object* ObjectDatabase::getImportObject(int32_t i) const {
  const auto* node = _importTable.getNode(i);
  return node != nullptr ? node->_key : nullptr;
}

int32_t ObjectDatabase::getImportObjectId(const Object* object) const {
  if (object == nullptr) return -1;
  return _importTable.find(const_cast<Object*>(object));
}

// The field pointers stay in an entry after resolve, so the expected class can still be asked
// then. It is null for an unknown index and for an entry with neither kind of field.
std::pair<String, const ClassObject*> ObjectDatabase::getUnsolvedSymbol(int32_t i) const {
  const UnsolvedEntry* entry = getUnsolvedEntry(i);
  if (entry == nullptr) return {String(), nullptr};
  const ClassObject* expected = nullptr;
  if (entry->objectField != nullptr) {
    expected = entry->objectField->getFieldClass();
  } else if (entry->arrayField != nullptr) {
    expected = entry->arrayField->getArgClass();
  }
  return {entry->name, expected};
}

const ObjectDatabase::UnsolvedEntry* ObjectDatabase::getUnsolvedEntry(int32_t i) const {
  if (i < 0) return nullptr;
  return _unsolved.getPtr(static_cast<uint32_t>(i));
}

// Object 0 is the first one added, so after addObjectRecursive on an empty database it is the
// object the walk started from.
Object* ObjectDatabase::getRootObject() {
  if (!_bResolved || _objectTable.getCount() == 0) return nullptr;
  return getObject(0);
}

// The sum is narrowed on purpose: 22766 objects give 32767, which passes, while 22767 give 32768,
// which turns into -32768 as a signed 16-bit value. The table's limit of 32768 objects keeps the
// sum at or below 42769, so it cannot wrap round to positive again.
bool ObjectDatabase::canSerialize() const {
  // The stream's id of the last object, 10000 + count, must stay a positive 16-bit value.
  return static_cast<int16_t>(static_cast<uint16_t>(getNumObjects() + 10001)) > 0;
}

const String& ObjectDatabase::getMetaInfo(METAINFO key) const {
  // The answer is a reference, so a key out of range needs a string that outlives the call.
  static const String empty;
  if (key <= kMETA_NONE || key >= kMETA_COUNT) return empty;
  return _metaInfo[key];
}

const char* ObjectDatabase::getMetaInfoName(METAINFO key) {
  if (key < kMETA_NONE || key >= kMETA_COUNT) return "";
  return _metaStringTable[key];
}

// Answers true only when the object is new to the table. An imported object is refused, since it
// belongs to another database and must not get a number here.
bool ObjectDatabase::addObjectOne(Object* object) {
  if (object == nullptr) return false;
  if (_importTable.getCount() != 0 && getImportObjectId(object) >= 0) return false;
  if (_objectTable.getCount() >= kMaxObjects) {
    // An object that is listed already is no overflow, so the full table is reported only for a
    // new one.
    if (getObjectId(object) >= 0) return false;
    Platform::diagnosis(zuvo::ERROR, "ObjectId is overflow \n");
    return false;
  }
  // One search: insert finds a listed object and then adds nothing.
  _indexObjects();
  bool created = false;
  // The count before the insert becomes the new object's number: the first gets 0, the next 1.
  _objectTable.insert(object, _objectTable.getCount(), &created);
  if (!created) return false;
  // Linked only when really added, because clear gives back exactly one link for each entry.
  object->link();
  if (object->_pRTTI != _pLastNewClass || _pLastNewClass == nullptr) {
    addClassRecursive(object->_pRTTI);
    _pLastNewClass = object->_pRTTI;
  }
  return true;
}

// Makes no search for duplicates. An object passed twice would get two numbers and two links, so
// the caller must rule that out, as addObjectRecursive does with its address set.
bool ObjectDatabase::appendNewObject(Object* object) {
  if (object == nullptr) return false;
  if (_objectTable.getCount() >= kMaxObjects) {
    Platform::diagnosis(zuvo::ERROR, "ObjectId is overflow \n");
    return false;
  }
  _objectTable.appendUnlinked(object, _objectTable.getCount());
  // Set after the append, with release order, so that a reader who sees the flag also finds the
  // pending entry.
  _bUnindexed.store(true, std::memory_order_release);
  object->link();
  // Objects come in runs of one class: the class listed for the one before needs no search.
  if (object->_pRTTI != _pLastNewClass || _pLastNewClass == nullptr) {
    addClassRecursive(object->_pRTTI);
    _pLastNewClass = object->_pRTTI;
  }
  return true;
}

namespace {

// One object whose references are being followed: the class and field reached, and the
// element reached in an object array field.
struct Visit {
  Object* object;
  const ClassObject* cls;
  const FieldObject* field;
  int32_t element;
};

// The reference kinds of fields, remembered for the walk: finding a field's kind walks class
// chains, and every object of a class (every element of an array) asks again.
class FieldKinds {
public:
  enum : uint8_t { kNone, kSingle, kArray };

  // A small direct-mapped cache: the field's address picks one slot, and a field that lands on a
  // taken slot replaces the older one. Addresses 0x1230 and 0x1630 both give slot 35 (291 and 355
  // modulo 64), so they would take turns there; that costs a new lookup but never a wrong answer,
  // as the whole address is compared.
  uint8_t of(const FieldObject* f) {
    const size_t slot = (reinterpret_cast<uintptr_t>(f) >> 4) % kSlots;
    if (_key[slot] == f) return _kind[slot];
    uint8_t kind = kNone;
    if (ObjectFieldAbstract::dynamicCast(f) != nullptr) {
      kind = kSingle;
    } else if (ObjectArrayFieldAbstract::dynamicCast(f) != nullptr) {
      kind = kArray;
    }
    _key[slot] = f;
    _kind[slot] = kind;
    return kind;
  }

private:
  static constexpr size_t kSlots = 64;
  const FieldObject* _key[kSlots] = {};
  uint8_t _kind[kSlots] = {};
};

// Moves the visit to the next reference it holds, in field order (own class first, then each
// ancestor); answers that reference (possibly null), or false when the object is done.
bool nextReference(Visit& v, Object*& target, FieldKinds& kinds) {
  while (v.cls != nullptr) {
    while (v.field != nullptr) {
      const FieldObject* f = v.field;
      const uint8_t kind = kinds.of(f);
      if (kind == FieldKinds::kSingle) {
        // Advanced before the answer, or the next call would give the same reference again.
        v.field = f->_pNextField;
        target = static_cast<const ObjectFieldAbstract*>(f)->get(v.object);
        return true;
      }
      if (kind == FieldKinds::kArray) {
        const auto* af = static_cast<const ObjectArrayFieldAbstract*>(f);
        // The field stays current while elements remain; the size is asked anew each time. Once
        // the elements run out, or for a field without references, control falls through to the
        // next field.
        if (v.element < af->getArraySize(v.object)) {
          target = af->getByIndex(v.object, v.element++);
          return true;
        }
      }
      v.field = f->_pNextField;
      v.element = 0;
    }
    v.cls = v.cls->_pSuperClass;
    v.field = v.cls != nullptr ? v.cls->_pFieldList : nullptr;
    v.element = 0;
  }
  return false;
}

}  // namespace

void ObjectDatabase::addObjectRecursive(Object* object) {
  // A database that holds nothing and imports nothing gets only the walk's own objects:
  // whether one is listed already is told by the set of them, and the new ones are appended
  // unindexed (appendNewObject), the address index completed on the first search by object
  // as the inserts would have built it. A writer that finds its references by number never
  // searches.
  const bool fresh = _bDeferIndex && getNumObjects() == 0 && _importTable.getCount() == 0;
  // Built only for a fresh walk, so that the ordinary path does not pay for a table of addresses.
  std::optional<ObjectAddressSet> listed;
  if (fresh) listed.emplace(1024);
  auto add = [this, fresh, &listed](Object* o) {
    // A full table is addObjectOne's to refuse: it reports each object it cannot take.
    if (!fresh || getNumObjects() >= kMaxObjects) return addObjectOne(o);
    // The set stands in for the address index here: it refuses an object met before, which also
    // ends cycles in the graph.
    if (o == nullptr || !listed->add(o)) return false;
    return appendNewObject(o);
  };
  // The walk keeps its own stack: a long chain of references must not exhaust the thread's.
  if (!add(object)) return;
  Extensible<Visit, 64> stack;
  FieldKinds kinds;
  const ClassObject* c = object->_pRTTI;
  stack.append(Visit{object, c, c != nullptr ? c->_pFieldList : nullptr, 0});
  while (stack.getSize() != 0) {
    // This reference points into the stack's storage, which the append below may move, so it must
    // not be used after that.
    Visit& top = stack[stack.getSize() - 1];
    Object* target = nullptr;
    if (!nextReference(top, target, kinds)) {
      stack.setSize(stack.getSize() - 1);
      continue;
    }
    // A null reference adds nothing: addObjectOne would refuse it.
    if (target == nullptr || !add(target)) continue;
    const ClassObject* tc = target->_pRTTI;
    stack.append(Visit{target, tc, tc != nullptr ? tc->_pFieldList : nullptr, 0});
  }
}

// The recursion goes up to the root or to the first listed ancestor and inserts on the way back,
// so a class always has a higher number than its superclass.
void ObjectDatabase::addClassRecursive(const ClassObject* c) {
  // A listed class has its ancestors listed already.
  if (c == nullptr || _classTable.find(c) >= 0) return;
  addClassRecursive(c->_pSuperClass);
  _classTable.insert(c, _classTable.getCount());
  addLibrary(c->_pOwnerLibrary);
}

void ObjectDatabase::addLibrary(const LibraryBase* library) {
  if (library == nullptr) return;
  if (_libraryTable.find(library) >= 0) return;
  _libraryTable.insert(library, library->getVersion());
}

void ObjectDatabase::setLocalLibraryVersion(const LibraryBase* library, int version) {
  if (library == nullptr) return;
  auto* node = _libraryTable.getNode(_libraryTable.find(library));
  if (node != nullptr) node->_value = version;
}

void ObjectDatabase::setMetaInfo(const char* key, const char* text) {
  if (key == nullptr) return;
  for (int32_t k = kMETA_COPYRIGHT; k < kMETA_COUNT; ++k) {
    if (std::strcmp(key, _metaStringTable[k]) == 0) {
      _metaInfo[k].set(text);
      return;
    }
  }
}

void ObjectDatabase::setMetaInfo(METAINFO key, const char* text) {
  if (key <= kMETA_NONE || key >= kMETA_COUNT) return;
  _metaInfo[key].set(text);
}

// The export table takes no link of its own, so only an object that this database lists, and
// thereby holds, can be exported. A name in use is moved to the new object; a null name changes
// nothing and counts as success.
bool ObjectDatabase::setExportSymbol(Object* object, const char* name) {
  if (name == nullptr) return true;
  if (getObjectId(object) < 0) return false;
  const String key(name);
  auto* node = _exportTable.getNode(_exportTable.find(key));
  if (node != nullptr) {
    node->_value = object;
  } else {
    _exportTable.insert(key, object);
  }
  return true;
}

bool ObjectDatabase::setImportSymbol(Object* object, const char* symbol, const char* database) {
  if (symbol == nullptr) return true;
  if (object == nullptr || getObjectId(object) >= 0) return false;
  String name;
  if (database != nullptr) {
    name.format("%s/%s", database, symbol);
  } else {
    name.format("*/%s", symbol);
  }
  auto* node = _importTable.getNode(_importTable.find(object));
  // A second import of the same object only renames the entry. Another link would be one more than
  // clear gives back.
  if (node != nullptr) {
    node->_value = name;
    return true;
  }
  object->link();
  _importTable.insert(object, name);
  return true;
}

// Which of the two field pointers is set tells resolve how to store the target. The entry takes no
// link on the owner, which must therefore stay alive until it is resolved.
void ObjectDatabase::appendUnsolvedSymbol(const char* name, Object* owner, const ObjectFieldAbstract* field) {
  UnsolvedEntry entry;
  entry.name.set(name);
  entry.owner = owner;
  entry.objectField = field;
  _unsolved.append(entry);
  _bResolved = false;
}

void ObjectDatabase::appendUnsolvedSymbol(const char* name, Object* owner, const ObjectArrayFieldAbstract* field,
                                          int index) {
  UnsolvedEntry entry;
  entry.name.set(name);
  entry.owner = owner;
  entry.arrayField = field;
  entry.index = index;
  _unsolved.append(entry);
  _bResolved = false;
}

// Both buffers must hold kNameLimit + 1 characters. Only the first slash splits: "props/lamp/red"
// gives "props" and "lamp/red". A null name is treated as empty.
void ObjectDatabase::splitImportName(const char* name, char* database, char* symbol) {
  if (name == nullptr) name = "";
  const char* slash = std::strchr(name, '/');
  if (slash == nullptr) {
    std::snprintf(database, kNameLimit + 1, "*");
    std::snprintf(symbol, kNameLimit + 1, "%s", name);
    return;
  }
  const size_t length = static_cast<size_t>(slash - name);
  // The precision keeps the copy from running on past the slash, and is limited before the cast to
  // int.
  const int cut = length > static_cast<size_t>(kNameLimit) ? kNameLimit : static_cast<int>(length);
  std::snprintf(database, kNameLimit + 1, "%.*s", cut, name);
  std::snprintf(symbol, kNameLimit + 1, "%s", slash + 1);
}

namespace {

const char* classNameOf(const ClassObject* c) { return c != nullptr && c->_pName != nullptr ? c->_pName : ""; }

}  // namespace

// Goes through all entries even after a miss, so that whatever can be linked is linked. The
// databases are asked in the order given, and the first one with a matching export wins.
bool ObjectDatabase::resolve(const ObjectDatabase** databases, int n) {
  bool result = true;
  char database[kNameLimit + 1];
  char symbol[kNameLimit + 1];
  for (uint32_t e = 0; e < _unsolved.getSize(); ++e) {
    UnsolvedEntry& entry = _unsolved[e];
    splitImportName(entry.name.getText(), database, symbol);

    Object* target = nullptr;
    for (int k = 0; k < n && databases != nullptr && target == nullptr; ++k) {
      const ObjectDatabase* d = databases[k];
      if (d == nullptr) continue;
      // A database part that starts with "*" fits every database; otherwise the names must be
      // equal.
      if (database[0] != '*' && std::strcmp(database, d->_name.getText()) != 0) continue;
      target = d->getExportObject(symbol);
    }
    if (target == nullptr) {
      result = false;
      continue;
    }

    if (entry.owner != nullptr && entry.objectField != nullptr) {
      const ClassObject* expected = entry.objectField->getFieldClass();
      if (target->_pRTTI == nullptr || !target->_pRTTI->isSubClassOf(expected)) {
        Platform::diagnosis(zuvo::ERROR, "ObjectDatabase : type mismatch %s = class <%s>, expected <%s>\n",
                            entry.name.getText(), classNameOf(target->_pRTTI), classNameOf(expected));
      } else {
        entry.objectField->set(entry.owner, target);
      }
    } else if (entry.owner != nullptr && entry.arrayField != nullptr) {
      const ClassObject* expected = entry.arrayField->getArgClass();
      if (target->_pRTTI == nullptr || !target->_pRTTI->isSubClassOf(expected)) {
        Platform::diagnosis(zuvo::ERROR, "ObjectDatabase : type mismatch %s = class <%s>, expected <%s>\n",
                            entry.name.getText(), classNameOf(target->_pRTTI), classNameOf(expected));
      } else {
        entry.arrayField->setByIndex(entry.owner, entry.index, target);
      }
    }

    // A null owner keeps a later call from writing the field again. That call still looks the
    // entry up and needs to find its target to answer true.
    entry.owner = nullptr;
    if (getObjectId(target) >= 0) continue;  // one of our own objects
    String name;
    name.format("%s/%s", database, symbol);
    auto* node = _importTable.getNode(_importTable.find(target));
    if (node != nullptr) {
      node->_value = name;
    } else {
      target->link();
      _importTable.insert(target, name);
    }
  }
  // The flag is left as it was on a miss, so getRootObject goes on answering null while a queued
  // reference is open.
  if (!result) return false;
  _bResolved = true;
  return true;
}

String ObjectDatabase::generateDependMetaString() const {
  Extensible<String, 16> parts;
  char database[kNameLimit + 1];
  char symbol[kNameLimit + 1];
  for (int32_t i = 0; i < _importTable.getCount(); ++i) {
    splitImportName(getImportSymbol(i), database, symbol);
    const String part(database);
    bool seen = false;
    for (uint32_t k = 0; k < parts.getSize() && !seen; ++k) seen = parts[k] == part;
    if (!seen) parts.append(part);
  }
  String result;
  const String separator(";");
  for (uint32_t k = 0; k < parts.getSize(); ++k) {
    if (k != 0) result += separator;
    result += parts[k];
  }
  return result;
}

void ObjectDatabase::clear() {
  // The tables are emptied only after every release: a destructor that runs meanwhile may
  // still ask the database about its objects.
  for (int32_t i = 0; i < _objectTable.getCount(); ++i) {
    if (Object* o = getObject(i)) o->unlink();
  }
  for (int32_t i = 0; i < _importTable.getCount(); ++i) {
    if (Object* o = getImportObject(i)) o->unlink();
  }
  _objectTable.clear();
  // The emptied table has nothing left to place in the index.
  _bUnindexed.store(false, std::memory_order_release);
  _classTable.clear();
  // Must go along with the class table: if it stayed, the next object of that same class would be
  // added without its class being listed.
  _pLastNewClass = nullptr;
  _exportTable.clear();
  _importTable.clear();
}

}  // namespace kormelin
