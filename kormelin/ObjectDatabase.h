// kormelin::ObjectDatabase: the content of one object stream in memory. It numbers an object
// graph (objects, the classes they need with all ancestors, the libraries of those classes),
// keeps the stream's meta texts and name, the symbols under which it exports objects, the
// objects it imports from other databases and the references that still wait for an import.
// The database holds one reference on each of its objects and on each imported object.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

#include "kormelin/Extensible.h"
#include "kormelin/String.h"
#include "kormelin/Tree.h"

namespace kormelin {

class ClassObject;
class LibraryBase;
class Object;
class ObjectArrayFieldAbstract;
class ObjectFieldAbstract;

class ObjectDatabase {
public:
  enum METAINFO : int32_t {
    kMETA_NONE = 0,  // never used
    kMETA_COPYRIGHT = 1,
    kMETA_DATE = 2,
    kMETA_AUTHOR = 3,
    kMETA_TOOL = 4,
    kMETA_COMMENT = 5,
    kMETA_DEPEND = 6,
    kMETA_ROOTCLASS = 7,
    kMETA_COUNT = 8,
  };

  // A reference read from a stream that waits for an imported object. Resolved entries stay
  // with a null owner.
  struct UnsolvedEntry {
    String name;
    Object* owner = nullptr;
    const ObjectFieldAbstract* objectField = nullptr;
    const ObjectArrayFieldAbstract* arrayField = nullptr;
    int32_t index = 0;
  };

  // The object table takes at most this many objects.
  static constexpr int32_t kMaxObjects = 32768;
  // Import names, and the parts split from them, are cut to this many characters.
  static constexpr int32_t kNameLimit = 255;

  // The key texts of the meta entries, "" at 0.
  static const char* const _metaStringTable[kMETA_COUNT];

  ObjectDatabase();
  ObjectDatabase(const ObjectDatabase&) = delete;
  ObjectDatabase& operator=(const ObjectDatabase&) = delete;
  // Releases every object (clear), so that objects only the database held go with it.
  ~ObjectDatabase();

  // Objects, classes, libraries.
  int32_t getNumObjects() const { return _objectTable.getCount(); }
  Object* getObject(int32_t i) const {
    const auto* node = _objectTable.getNode(i);
    return node != nullptr ? node->_key : nullptr;
  }
  int32_t getObjectId(const Object* object) const;
  int32_t getNumClasses() const { return _classTable.getCount(); }
  const ClassObject* getClassObject(int32_t i) const;
  int32_t getClassId(const ClassObject* c) const;
  int32_t getNumLibraries() const { return _libraryTable.getCount(); }
  const LibraryBase* getLibrary(int32_t i) const;
  // The version recorded for the library; 0 when it is not listed.
  int getLocalLibraryVersion(const LibraryBase* library) const;

  // Symbols.
  int32_t getNumExportSymbols() const { return _exportTable.getCount(); }
  const char* getExportSymbol(int32_t i) const;
  Object* getExportObject(int32_t i) const;
  Object* getExportObject(const char* name) const;
  int32_t getNumImportSymbols() const { return _importTable.getCount(); }
  const char* getImportSymbol(int32_t i) const;
  Object* getImportObject(int32_t i) const;
  // The object's entry number in the import table, -1 when it is not imported.
  int32_t getImportObjectId(const Object* object) const;
  int32_t getNumUnsolvedSymbols() const { return static_cast<int32_t>(_unsolved.getSize()); }
  // The entry's name and the class that its waiting field expects.
  std::pair<String, const ClassObject*> getUnsolvedSymbol(int32_t i) const;
  const UnsolvedEntry* getUnsolvedEntry(int32_t i) const;

  // Object 0 while the database is resolved and not empty, else null.
  Object* getRootObject();
  // Whether a stream can number the objects: at most 22766.
  bool canSerialize() const;
  bool isResolved() const { return _bResolved; }

  const String& getName() const { return _name; }
  void setName(const char* name) { _name.set(name); }
  const String& getMetaInfo(METAINFO key) const;
  static const char* getMetaInfoName(METAINFO key);

  // Changing.
  bool addObjectOne(Object* object);
  // Adds an object that the caller knows is not listed and not imported (one it has just
  // made), as addObjectOne would, but leaves finding it by its address (getObjectId) to be
  // prepared on the first such search: a database read from a stream is mostly reached by
  // number and symbol, and many are never searched by object. False when the table is full.
  bool appendNewObject(Object* object);
  // Makes room for n objects in all, so that adding them moves no table.
  void reserveObjects(int32_t n) {
    if (n > 0) _objectTable._nodes.setReserve(static_cast<uint32_t>(n));
  }
  // Adds the object and, depth first in field order, everything its references reach.
  void addObjectRecursive(Object* object);
  // Adds the class after its ancestors, and its library.
  void addClassRecursive(const ClassObject* c);
  void addLibrary(const LibraryBase* library);
  void setLocalLibraryVersion(const LibraryBase* library, int version);
  // A key that is none of the seven key texts changes nothing.
  void setMetaInfo(const char* key, const char* text);
  void setMetaInfo(METAINFO key, const char* text);
  bool setExportSymbol(Object* object, const char* name);
  bool setImportSymbol(Object* object, const char* symbol, const char* database);
  void appendUnsolvedSymbol(const char* name, Object* owner, const ObjectFieldAbstract* field);
  void appendUnsolvedSymbol(const char* name, Object* owner, const ObjectArrayFieldAbstract* field, int index);
  // Links the waiting references to the exports of the given databases (null entries are
  // passed over); true when every entry found its target.
  bool resolve(const ObjectDatabase** databases, int n);
  // The distinct database parts of the import names, in order, joined with ";".
  String generateDependMetaString() const;
  // Releases the objects and imports and empties the object, class, export and import
  // tables; libraries, unsolved entries, meta texts, name and the resolved flag stay.
  void clear();

  // Splits an import name at its first "/" into a database part and a symbol (each cut to
  // kNameLimit characters); a name without "/" has the database part "*".
  static void splitImportName(const char* name, char* database, char* symbol);

  String _name;
  bool _bResolved = true;
  Extensible<UnsolvedEntry, 64> _unsolved;
  String _metaInfo[kMETA_COUNT];
  // Searches by object go through _indexObjects first: objects appended by appendNewObject
  // are placed in the tree then, in the order they came, under a lock so that two readers of
  // one database can search it at once.
  mutable _Tree<Object*, int32_t> _objectTable;
  mutable std::atomic<bool> _bUnindexed{false};
  mutable std::mutex _indexLock;
  void _indexObjects() const;
  // Off, addObjectRecursive inserts every object into the address index at once rather than
  // appending the objects of a walk into an empty database unindexed (the tests compare the
  // two ways; the tables are the same).
  bool _bDeferIndex = true;
  // The class of the object added last (listed in the class table with its ancestors).
  const ClassObject* _pLastNewClass = nullptr;
  _Tree<const ClassObject*, int32_t> _classTable;
  _Tree<const LibraryBase*, int32_t> _libraryTable;
  _Tree<String, Object*> _exportTable;
  _Tree<Object*, String> _importTable;
};

}  // namespace kormelin
