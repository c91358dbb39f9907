// kormelin::ChunkProcessor: the format-independent engine between an object stream and an
// ObjectDatabase. It fixes the order of the passes of a parse and of a write, numbers the
// objects of one stream, keeps the stream's symbol tables while it is parsed and fills in
// references that point forward in the stream. A format (the binary object stream) derives
// from it and supplies the passes.
//
// On a stream an object reference is a signed 16-bit value: 0 null, 10001 to 32767 the object
// of local index value - 10001, -1 to -32768 the import of index -1 - value; 1 to 10000 are
// invalid.
#pragma once

#include <cstdint>

#include "kormelin/Extensible.h"
#include "kormelin/NonCopyable.h"
#include "kormelin/String.h"

namespace kormelin {

class FieldObject;
class Object;
class ObjectArrayFieldAbstract;
class ObjectDatabase;
class ObjectFieldAbstract;
class PrimitiveOperator;
class Stream;

class ChunkProcessor : public NonCopyable {
public:
  // The reference value of local index 0.
  static constexpr int32_t kLocalIdBase = 10001;
  // A stream numbers at most this many objects (global ids up to 32767).
  static constexpr int32_t kMaxStreamObjects = 32767 - kLocalIdBase + 1;

  struct SymbolEntry {
    String name;
    int32_t localIndex = 0;
  };

  // One object of the stream: the object once created, the chain of reference slots that
  // wait for it, and how many of those hold strong links.
  struct LocalObject {
    Object* object;
    void* chain;
    int32_t strongCount;
  };

  ChunkProcessor() = default;
  virtual ~ChunkProcessor();

  // Reads a whole stream into a new database that the caller owns; null when it failed.
  ObjectDatabase* parse(Stream* stream);
  // Reads only the stream's header into a new database; a following parse on this processor
  // reads the rest into the same database.
  ObjectDatabase* parseHeaderOnly(Stream* stream);
  // Writes the database to the stream; false for a missing argument or when the stream did
  // not take the bytes.
  bool write(Stream* stream, ObjectDatabase* database);

  // The passes, in slot order.
  virtual void preParsing() = 0;
  virtual bool doParsing() = 0;
  virtual void postParsing() = 0;
  // The size of the stream about to be parsed, when known; the base ignores it.
  virtual void hintStreamSize(unsigned size);
  virtual void preWriting() = 0;
  virtual void postWriting() = 0;
  virtual void writeObjectBegin(int id) = 0;
  virtual void writeObjectEnd() = 0;
  virtual void writeFieldBegin() = 0;
  virtual void writeFieldEnd() = 0;
  virtual void writePrimitiveValue() = 0;
  virtual void writeObjectValue() = 0;
  virtual void writePrimitiveArray() = 0;
  virtual void writeObjectArray() = 0;

  // Parsing helpers.
  void allocLocalObjectList(int n);
  int32_t getNumLocalObjects() const { return _nLocalObjects; }
  Object* getLocalObject(int i) const;
  bool setLocalObject(int i, Object* object);
  // Apply one reference value read from the stream to a field of owner. False (after a
  // report) for a value that names no object of the stream and no import.
  bool resolveObjectField(Object* owner, const ObjectFieldAbstract* field, int value);
  bool resolveObjectField(Object* owner, const ObjectArrayFieldAbstract* field, int index, int value);
  void chainUnresolvedLocalObject(int i, void** slot, bool strong);
  // Fills every waiting slot; false when an object of the stream was never created.
  bool resolveLocalObjectChain();
  void appendImportSymbol(const char* name, int i);
  const char* getImportSymbol(int i) const;
  int32_t getNumImportSymbols() const { return static_cast<int32_t>(_importList.getSize()); }
  void appendExportSymbol(const char* name, int localIndex);
  // Hands the export entries to the database; false when one names no object of the stream.
  bool registExportList();
  void unlinkLocalObjectAll();
  Object* getExternalObject(int id) const;

  // Writing helper: the reference value of an object of the database being written.
  int getGlobalId(const Object* object) const;

  ObjectDatabase* getDatabase() const { return _pDatabase; }
  Stream* getStream() const { return _pStream; }

  Stream* _pStream = nullptr;
  ObjectDatabase* _pDatabase = nullptr;
  PrimitiveOperator* _pOperator = nullptr;
  Object* _pCurrentObject = nullptr;
  FieldObject* _pCurrentField = nullptr;
  // The storage size of the field being written (its getStorageSize), found once per class.
  int32_t _currentStorageSize = 0;
  // The plain form of the current field's member when it is a value field (kPLAIN_NONE
  // otherwise), found once for a run of objects of one class.
  int32_t _currentPlainForm = 0;
  bool _bHeaderOnly = false;
  bool _bContinuation = false;
  LocalObject* _pLocalObjects = nullptr;
  int32_t _nLocalObjects = 0;
  Extensible<SymbolEntry, 64> _exportList;
  Extensible<String, 64> _importList;
  // Set by a format whose stream did not take the written bytes.
  bool _bWriteFailed = false;
  // A forward reference waited for its object during this parse.
  bool _bChained = false;
  // The objects whose references waited so, in the order of the stream (each once), and how
  // many waits there were in all and how many of them were made with their owner known:
  // where the two counts agree, only those owners can hold a reference that skipped the
  // type test of set.
  Extensible<Object*, 64> _forwardOwners;
  uint32_t _nChains = 0;
  uint32_t _nOwnedChains = 0;

protected:
  // Ends the process: an object numbering that a stream cannot hold.
  [[noreturn]] static void _overflow();

private:
  // Empties every slot that still waits for an object, so that a database destroyed after a
  // failed parse never releases a chain link as if it were an object.
  void _unwindLocalObjectChains();
  // Drops the references among the objects of a failed parse, which may form cycles.
  void _releaseLocalReferences();
};

}  // namespace kormelin
