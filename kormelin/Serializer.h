// kormelin::Serializer: the one entry through which loaders read their data files and tools
// write them. The extension of a file's name selects a registered handler, which builds the
// stream chain (a file, possibly under a compressor) and the chunk processor; the serializer
// runs the processor and hands back the root object, its imports resolved against other
// loaded databases. The handler registry is global and guarded by the platform's process
// lock; a Serializer object itself serves one thread at a time.
#pragma once

#include <cstdint>

#include "kormelin/Extensible.h"
#include "kormelin/NonCopyable.h"

namespace kormelin {

class ChunkProcessor;
class Object;
class ObjectDatabase;
class SerializeHandler;
class Stream;

class Serializer : public NonCopyable {
public:
  enum BUFFER_TYPE : int32_t {
    kBUFFER_TYPE_AUTO = 0,    // a binary object stream when the buffer starts with its magic
    kBUFFER_TYPE_BINARY = 1,  // a binary object stream
    // A stored image in any form that its header names (StreamChain): a binary object
    // stream as it is, or under the LZSS or LZW compressor.
    kBUFFER_TYPE_IMAGE = 2,
  };

  // One registry entry; the handler is null after unregistering.
  struct Handler {
    char extension[4];
    const SerializeHandler* pHandler;
  };

  // Longest extension of the registry, and longest extension or base name of a path.
  static constexpr unsigned kExtensionLimit = 3;
  static constexpr unsigned kNameLimit = 255;

  Serializer();
  ~Serializer();

  // Registry (each call under the platform's process lock). An extension of more than three
  // characters is refused (false, with a report).
  static bool registerHandler(const SerializeHandler* handler, const char* extension);
  static void unregisterHandler(const SerializeHandler* handler);
  static const SerializeHandler* getHandlerByExtension(const char* extension);
  static int getNumHandler();
  static const SerializeHandler* getHandler(int index);
  // The entry's extension text; "" for an index out of range.
  static const char* getHandlerExtension(int index);
  static void initializeSerializer();
  // Deletes every handler still registered, then the registry.
  static void terminateSerializer();
  // The handlers of the framework library's extensions "kbo", "kbl", "kbb" and "kbz":
  // registered (false) or withdrawn and deleted (true).
  static void registerFrameworkExtensions(bool unregister);
  // The reading checks that the framework's start flags choose.
  static void setStreamChecks(bool verifyClass, bool verifyCRC);

  // Names: dst holds kNameLimit + 1 bytes; longer texts are cut.
  // The text after the last "." of path (directories included).
  static void getExtension(char* dst, const char* path);
  // The base name: after the last "/" or "\", up to the first "." after it.
  static void getBody(char* dst, const char* path);

  // The stream chain that the handler of path's extension makes; null, with a report, when
  // no handler takes the extension.
  static Stream* createStreamChain(const char* path, bool write, Stream* stream);

  // Writes root and everything it reaches to path (or to stream), in the format of path's
  // extension; the database is named databaseName, else keeps its name, else takes path's
  // base name.
  bool serialize(Object* root, const char* path, const char* databaseName, Stream* stream);
  // Reads the file (or stream) and returns its root with one reference for the caller; null
  // when nothing could be read, the stream holds no object or an import stays unresolved.
  Object* deserialize(const char* path, Stream* stream);
  // The same from a stream image in memory, which must stay valid during the call. The
  // automatic type reads only a plain object stream of more than four bytes and gives null,
  // silently, for anything else; the image type reads every stored form through its chain
  // and reports an image that it cannot take.
  Object* deserializeFromMemory(const unsigned char* buffer, unsigned int size, BUFFER_TYPE type);
  // Read only the stream's header (meta texts and name) into a new database and keep the
  // stream open for the deserialize that follows; null when nothing could be read.
  ObjectDatabase* deserializeHeaderOnly(const char* path, Stream* stream);
  ObjectDatabase* deserializeFromMemoryHeaderOnly(const unsigned char* buffer, unsigned int size, BUFFER_TYPE type);
  // The preparations of a read.
  void preDeserialize(const char* path, Stream* stream);
  void preDeserialize(const unsigned char* buffer, unsigned int size, BUFFER_TYPE type);
  // Abandons a prepared read.
  void postDeserialize();

  // Reference databases, against which imports are resolved; not owned.
  void appendReferenceDatabase(const ObjectDatabase* database);
  bool removeReferenceDatabase(const ObjectDatabase* database);
  void clearReferenceDatabase();
  int getNumReferenceDatabases() const { return static_cast<int>(_references.getSize()); }
  // Resolves the imports again and returns the root with one more reference, or null.
  Object* resolve();

  ObjectDatabase* getDatabase() const { return _pDatabase; }
  // Takes ownership of database, deleting the current one.
  void setDatabase(ObjectDatabase* database);

  static Extensible<Handler, 64>* _pHandlerList;

  ObjectDatabase* _pDatabase = nullptr;
  bool _bOwnStream = false;
  bool _bInProgress = false;
  ChunkProcessor* _pChunkProcessor = nullptr;
  Stream* _pStream = nullptr;
  Extensible<const ObjectDatabase*, 64> _references;

private:
  // Parses the prepared stream and cleans up.
  Object* _runDeserialize();
  // Lets go of a prepared processor and owned stream.
  void _releaseStream();
};

}  // namespace kormelin
