// kormelin::ChunkProcessor: the order of the passes, the local object table, forward
// references and the stream's symbol lists.
#include "kormelin/ChunkProcessor.h"

#include <cstdlib>
#include <cstring>

#include "kormelin/ArrayField.h"
#include "kormelin/ClassObject.h"
#include "kormelin/Extensible.h"
#include "kormelin/FieldObject.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/ObjectField.h"
#include "kormelin/PrimitiveField.h"

namespace kormelin {

// Frees the table's memory only; the objects it points to are not touched.
ChunkProcessor::~ChunkProcessor() { unlinkLocalObjectAll(); }

void ChunkProcessor::hintStreamSize(unsigned) {}

// After a successful `parseHeaderOnly` this call carries on with the stream and database kept from
// there, and its own argument is ignored. Otherwise it starts a new database. On success the
// database passes to the caller; on failure the result is null.
ObjectDatabase* ChunkProcessor::parse(Stream* stream) {
  _bHeaderOnly = false;
  if (!_bContinuation) {
    if (stream == nullptr) return nullptr;
    _pStream = stream;
    _pDatabase = new ObjectDatabase;
    preParsing();
  }
  if (!doParsing()) {
    // The order matters. Unresolved slots hold links to other slots, not objects, and releasing a
    // reference through such a slot would treat the link as an object. So the links are nulled
    // first, then the references dropped, then the database deleted.
    _unwindLocalObjectChains();
    _releaseLocalReferences();
    delete _pDatabase;
    _pDatabase = nullptr;
  }
  _bContinuation = false;
  // Runs after success and failure alike, with `_pStream` still set; after a failure `_pDatabase`
  // is already null here.
  postParsing();
  ObjectDatabase* database = _pDatabase;
  _pDatabase = nullptr;
  _pStream = nullptr;
  return database;
}

// On success the processor keeps the stream and the returned database for the following `parse`,
// which returns that same database. If that parse fails it deletes the database, and the pointer
// handed out here must no longer be used.
ObjectDatabase* ChunkProcessor::parseHeaderOnly(Stream* stream) {
  _bHeaderOnly = true;
  _bContinuation = false;
  if (stream == nullptr) return nullptr;
  _pStream = stream;
  _pDatabase = new ObjectDatabase;
  preParsing();
  if (!doParsing()) {
    delete _pDatabase;
    _pDatabase = nullptr;
  }
  // Set only after success, so a `parse` following a failed header read starts afresh with its own
  // stream argument.
  _bContinuation = _pDatabase != nullptr;
  return _pDatabase;
}

// The database is only borrowed for the call: it is neither deleted nor kept. The format hooks
// take their input from the members set here, so each must be set before the hook that reads it.
bool ChunkProcessor::write(Stream* stream, ObjectDatabase* database) {
  if (stream == nullptr || database == nullptr) return false;
  _pStream = stream;
  _pDatabase = database;
  _bWriteFailed = false;
  preWriting();
  // The fields of a class with their kinds and storage sizes, in writing order (the class
  // first, then each ancestor), found once for a run of objects of one class rather than by
  // up to four class-chain walks per field and object.
  enum : uint8_t { kPrimitive, kObject, kArray, kObjectArray, kOther };
  struct Step {
    FieldObject* field;
    int32_t storageSize;
    int32_t plainForm;
    uint8_t kind;
  };
  const ClassObject* stepsOf = nullptr;
  Extensible<Step, 16> steps;
  for (int32_t i = 0; i < database->getNumObjects(); ++i) {
    Object* object = database->getObject(i);
    _pCurrentObject = object;
    // Called before anything of the object is written, so that changes it makes to its own fields
    // still reach the stream.
    object->preSerialize();
    const int32_t id = i + kLocalIdBase;
    // Ids have to fit in 15 bits, because a stored reference is signed and a negative one means an
    // import. 32767 still passes; 32768 has bit 15 set and ends the process.
    if ((id & 0x8000) != 0) _overflow();
    writeObjectBegin(id);
    // Only the last class is remembered. For objects of classes A, A, B, A the list is built three
    // times, for A, B and A again.
    if (stepsOf == nullptr || object->_pRTTI != stepsOf) {
      steps.trunc();
      stepsOf = object->_pRTTI;
      for (const ClassObject* c = stepsOf; c != nullptr; c = c->_pSuperClass) {
        for (FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField) {
          // Tested in this order: a field class may descend from more than one kind.
          uint8_t kind = kOther;
          // Stays at this value for every kind but the primitive one, so no field inherits the
          // form of the one before it.
          int32_t plainForm = PrimitiveOperator::kPLAIN_NONE;
          if (const auto* primitive = PrimitiveFieldAbstract::dynamicCast(f)) {
            kind = kPrimitive;
            plainForm = primitive->getPlainForm();
          } else if (ObjectFieldAbstract::dynamicCast(f) != nullptr) {
            kind = kObject;
          } else if (ArrayFieldAbstract::dynamicCast(f) != nullptr) {
            kind = kArray;
          } else if (ObjectArrayFieldAbstract::dynamicCast(f) != nullptr) {
            kind = kObjectArray;
          }
          steps.append(Step{f, f->getStorageSize(), plainForm, kind});
        }
      }
    }
    const Step* const last = steps._pData + steps.getSize();
    for (const Step* step = steps._pData; step != last; ++step) {
      // The four values below are the arguments of the write hooks and must be complete before
      // `writeFieldBegin`.
      _pCurrentField = step->field;
      _currentStorageSize = step->storageSize;
      _currentPlainForm = step->plainForm;
      writeFieldBegin();
      switch (step->kind) {
        case kPrimitive:
          writePrimitiveValue();
          break;
        case kObject:
          writeObjectValue();
          break;
        case kArray:
          writePrimitiveArray();
          break;
        case kObjectArray:
          writeObjectArray();
          break;
        // A field of no known kind still gets its begin and end calls, with no value between them.
        default:
          break;
      }
      writeFieldEnd();
    }
    writeObjectEnd();
  }
  // The members are cleared only afterwards, so the hook can still use the stream and the
  // database.
  postWriting();
  _pCurrentObject = nullptr;
  _pCurrentField = nullptr;
  _pDatabase = nullptr;
  _pStream = nullptr;
  return !_bWriteFailed;
}

// Drops the old table and all chain bookkeeping before making n empty entries. With n of 0 or
// less, or when memory runs out, the table stays empty, and every later index is then refused as
// out of range.
void ChunkProcessor::allocLocalObjectList(int n) {
  unlinkLocalObjectAll();
  _bChained = false;
  _forwardOwners.trunc();
  _nChains = 0;
  _nOwnedChains = 0;
  if (n <= 0) return;
  void* block = raw_malloc(static_cast<unsigned>(n) * static_cast<unsigned>(sizeof(LocalObject)));
  if (block == nullptr) return;
  // All zero is the starting state of an entry: no object, an empty chain and no strong references
  // owed.
  std::memset(block, 0, static_cast<size_t>(n) * sizeof(LocalObject));
  _pLocalObjects = static_cast<LocalObject*>(block);
  _nLocalObjects = n;
}

Object* ChunkProcessor::getLocalObject(int i) const {
  if (i < 0 || i >= _nLocalObjects) {
    Platform::diagnosis(zuvo::ERROR, "ChunkProcessor : get-id(%d) is out of range.\n", i);
    return nullptr;
  }
  return _pLocalObjects[i].object;
}

// Each index can be filled once; a second object for it is refused and the first one stays. The
// table takes no reference on the object.
bool ChunkProcessor::setLocalObject(int i, Object* object) {
  if (i < 0 || i >= _nLocalObjects) {
    Platform::diagnosis(zuvo::ERROR, "ChunkProcessor : set-id(%d) is out of range.\n", i);
    return false;
  }
  if (_pLocalObjects[i].object != nullptr) {
    Platform::diagnosis(zuvo::ERROR, "ChunkProcessor : duplicate id(%d)\n", i);
    return false;
  }
  _pLocalObjects[i].object = object;
  return true;
}

namespace {

// The slot that one stored reference fills: a single reference field of an object, or one
// element of a reference array.
struct FieldSlot {
  // This struct and `ElementSlot` offer the same operations, so that `resolveReference` can be
  // written once for single fields and array elements.
  const ObjectFieldAbstract* field;
  void set(Object* owner, Object* target) const { field->set(owner, target); }
  Object** pointer(Object* owner) const { return field->getFieldPointer(owner); }
  bool isStrong() const { return field->isStrongLink(); }
  void awaitImport(ObjectDatabase* db, const char* name, Object* owner) const {
    db->appendUnsolvedSymbol(name, owner, field);
  }
};

struct ElementSlot {
  const ObjectArrayFieldAbstract* field;
  int index;
  void set(Object* owner, Object* target) const { field->setByIndex(owner, index, target); }
  Object** pointer(Object* owner) const { return field->getFieldPointerByIndex(owner, index); }
  bool isStrong() const { return field->isStrongLink(); }
  void awaitImport(ObjectDatabase* db, const char* name, Object* owner) const {
    db->appendUnsolvedSymbol(name, owner, field, index);
  }
};

// A stored reference value: an import, which waits for resolution; null; or an object of the
// stream, set at once when it exists and chained until it is created otherwise.
template <class SLOT>
bool resolveReference(ChunkProcessor& p, Object* owner, const SLOT& slot, int value) {
  if (value < 0) {
    // Imports are stored from -1 downwards: -1 is import 0 and -3 is import 2. Zero is left for
    // null.
    const int import = -1 - value;
    if (import >= p.getNumImportSymbols()) {
      Platform::diagnosis(zuvo::ERROR, "ChunkProcessor : import-id(%d) is out of range.\n", import);
      return false;
    }
    // The database notes which slot waits for the name, and the slot itself reads as null until
    // the import is resolved.
    slot.awaitImport(p._pDatabase, p.getImportSymbol(import), owner);
    slot.set(owner, nullptr);
    return true;
  }
  if (value == 0) {
    slot.set(owner, nullptr);
    return true;
  }
  // Object ids start at `kLocalIdBase`, so a value equal to that base is table entry 0.
  const int local = value - ChunkProcessor::kLocalIdBase;
  if (local < 0 || local >= p._nLocalObjects) {
    Platform::diagnosis(zuvo::ERROR, "ChunkProcessor : get-id(%d) is out of range.\n", local);
    return false;
  }
  // When the object exists already, `set` does all the work, and neither a chain nor a later
  // reference count is needed.
  if (Object* target = p._pLocalObjects[local].object) {
    slot.set(owner, target);
    return true;
  }
  // The slot will hold a chain link: release whatever the object's creation put there.
  slot.set(owner, nullptr);
  Object** pointer = slot.pointer(owner);
  // The chain is threaded through the slot's own memory, so a slot without an address cannot wait
  // for its object.
  if (pointer == nullptr) return false;
  // The local index lies in the table and the slot exists (both checked above): it is chained.
  p.chainUnresolvedLocalObject(local, reinterpret_cast<void**>(pointer), slot.isStrong());
  // Each link made here raises both this count and `_nChains`. A slot chained by a direct call
  // raises only `_nChains`, so a difference shows links whose owner is not listed.
  ++p._nOwnedChains;
  const uint32_t owners = p._forwardOwners.getSize();
  // Only the last entry is compared, which removes repeats from one object's consecutive fields.
  // Owners A, A, B, A are kept as A, B, A, so an owner may be listed more than once.
  if (owners == 0 || p._forwardOwners._pData[owners - 1] != owner) p._forwardOwners.append(owner);
  return true;
}

}  // namespace

bool ChunkProcessor::resolveObjectField(Object* owner, const ObjectFieldAbstract* field, int value) {
  return resolveReference(*this, owner, FieldSlot{field}, value);
}

bool ChunkProcessor::resolveObjectField(Object* owner, const ObjectArrayFieldAbstract* field, int index, int value) {
  return resolveReference(*this, owner, ElementSlot{field, index}, value);
}

// Builds a linked list inside the waiting slots: each new slot stores the former head and becomes
// the head. After s1 and then s2, the entry points to s2, s2 holds s1, and s1 holds null. The
// slots must not move until the chain is resolved or unwound, so an array with waiting elements
// must not be resized.
void ChunkProcessor::chainUnresolvedLocalObject(int i, void** slot, bool strong) {
  if (i < 0 || i >= _nLocalObjects || slot == nullptr) return;
  LocalObject& entry = _pLocalObjects[i];
  *slot = entry.chain;
  entry.chain = slot;
  // The slot is later filled by a plain write, which takes no reference, so the ones owed are
  // counted here.
  if (strong) ++entry.strongCount;
  _bChained = true;
  ++_nChains;
}

// Every entry must have its object by now, even one that nothing refers to. On failure, earlier
// entries are already resolved while the rest keep their links, which then have to be unwound
// before the slots are read as objects.
bool ChunkProcessor::resolveLocalObjectChain() {
  for (int32_t i = 0; i < _nLocalObjects; ++i) {
    LocalObject& entry = _pLocalObjects[i];
    if (entry.object == nullptr) {
      Platform::diagnosis(zuvo::ERROR, "ChunkProcessor : local object #%d missing.\n", i);
      return false;
    }
    void* slot = entry.chain;
    while (slot != nullptr) {
      // The link has to be read first, because the next write replaces it with the object.
      void* next = *static_cast<void**>(slot);
      *static_cast<Object**>(slot) = entry.object;
      slot = next;
    }
    entry.chain = nullptr;
    // The references that set would have taken, had the object existed.
    for (int32_t k = 0; k < entry.strongCount; ++k) entry.object->link();
    // Cleared with the chain, so a second call would not take the same references again.
    entry.strongCount = 0;
  }
  return true;
}

// Nulls the slots still waiting. No reference is released, since none was taken for them yet;
// resolved entries have an empty chain and are passed over.
void ChunkProcessor::_unwindLocalObjectChains() {
  for (int32_t i = 0; i < _nLocalObjects; ++i) {
    LocalObject& entry = _pLocalObjects[i];
    void* slot = entry.chain;
    while (slot != nullptr) {
      void* next = *static_cast<void**>(slot);
      *static_cast<void**>(slot) = nullptr;
      slot = next;
    }
    entry.chain = nullptr;
    entry.strongCount = 0;
  }
}

void ChunkProcessor::_releaseLocalReferences() {
  // The objects of a failed parse go with the database. References among them (a stream may
  // make them circular) are dropped first, so that none keeps another alive.
  for (int32_t i = 0; i < _nLocalObjects; ++i) {
    Object* object = _pLocalObjects[i].object;
    if (object == nullptr) continue;
    for (const ClassObject* c = object->_pRTTI; c != nullptr; c = c->_pSuperClass) {
      for (const FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField) {
        if (const ObjectFieldAbstract* of = ObjectFieldAbstract::dynamicCast(f)) {
          of->set(object, nullptr);
        } else if (const ObjectArrayFieldAbstract* af = ObjectArrayFieldAbstract::dynamicCast(f)) {
          // Shrinking the array to nothing drops all its element references in one step.
          af->setArraySize(object, 0);
        }
      }
    }
  }
}

void ChunkProcessor::appendImportSymbol(const char* name, int i) {
  if (i < 0) return;
  _importList[static_cast<uint32_t>(i)].set(name);
}

const char* ChunkProcessor::getImportSymbol(int i) const {
  // An index outside the list gives an empty text, not null, so callers can use the result as a
  // string without a test.
  if (i < 0 || static_cast<uint32_t>(i) >= _importList.getSize()) return "";
  return _importList[static_cast<uint32_t>(i)].getText();
}

// Only notes the name and index: the object need not exist yet and is looked up in
// `registExportList`.
void ChunkProcessor::appendExportSymbol(const char* name, int localIndex) {
  SymbolEntry entry;
  entry.name.set(name);
  entry.localIndex = localIndex;
  _exportList.append(entry);
}

// Has to run once the objects are in the table and while `_pDatabase` is set. An entry without an
// object makes the result false, but the remaining exports are still registered.
bool ChunkProcessor::registExportList() {
  bool ok = true;
  for (uint32_t k = 0; k < _exportList.getSize(); ++k) {
    const SymbolEntry& entry = _exportList[k];
    Object* object = getLocalObject(entry.localIndex);
    if (object == nullptr) {
      ok = false;
      continue;
    }
    _pDatabase->setExportSymbol(object, entry.name.getText());
  }
  return ok;
}

// The pointer and count are reset together, so calling this again is harmless and later index
// checks refuse every access.
void ChunkProcessor::unlinkLocalObjectAll() {
  if (_pLocalObjects != nullptr) raw_free(_pLocalObjects);
  _pLocalObjects = nullptr;
  _nLocalObjects = 0;
}

Object* ChunkProcessor::getExternalObject(int) const {
  Platform::diagnosis(zuvo::WARNING, "getExternalObject : not implemented yet.\n");
  return nullptr;
}

int ChunkProcessor::getGlobalId(const Object* object) const {
  if (object == nullptr) return 0;
  const int32_t id = _pDatabase != nullptr ? _pDatabase->getObjectId(object) : -1;
  const int16_t value = static_cast<int16_t>(static_cast<uint16_t>(id + kLocalIdBase));
  // The sum is cut to 16 bits, so 32768 turns into -32768 and shows up as negative. Such a value
  // would read back as an import.
  if (value < 0) _overflow();
  return value;
}

// Does not return: the process exits with status 1, so callers need no path for an id that does
// not fit.
void ChunkProcessor::_overflow() {
  Platform::diagnosis(zuvo::ERROR, "localID was overflow.\n");
  std::exit(1);
}

}  // namespace kormelin
