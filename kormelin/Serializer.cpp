// kormelin::Serializer: writing and reading object trees by file name or from memory, and the
// reference databases against which imports are resolved.
#include "kormelin/Serializer.h"

#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/ClassObject.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/SerializeHandler.h"
#include "kormelin/Stream.h"
#include "kormelin/StreamChain.h"
#include "kormelin/StreamHeader.h"

namespace kormelin {

// Writes object trees through the handler chosen by a path's extension, and reads them back from a
// path, a stream or memory. A read has two stages: preDeserialize sets up the stream and the chunk
// processor, then _runDeserialize parses, resolves against the reference databases, links the root
// and releases both. The header-only calls stop after the header and set _bInProgress, so that the
// next deserialize call continues with the prepared stream. The serializer owns _pDatabase and
// deletes it when a new read is prepared, when another database is set and at destruction.
Serializer::Serializer() : _pDatabase(new ObjectDatabase) {}

Serializer::~Serializer() {
  _releaseStream();
  delete _pDatabase;
}

void Serializer::_releaseStream() {
  delete _pChunkProcessor;
  _pChunkProcessor = nullptr;
  // A stream lent by the caller is only forgotten here. Clearing the pointers and the flag makes a
  // repeated call harmless, which the destructor and preDeserialize rely on.
  if (_bOwnStream) delete _pStream;
  _pStream = nullptr;
  _bOwnStream = false;
}

Stream* Serializer::createStreamChain(const char* path, bool write, Stream* stream) {
  char extension[kNameLimit + 1];
  getExtension(extension, path);
  const SerializeHandler* handler = getHandlerByExtension(extension);
  if (handler == nullptr) {
    Platform::diagnosis(zuvo::ERROR, "Serializer : Don't know how to handle <.%s>.\n", extension);
    return nullptr;
  }
  return handler->createStream(path, write, stream);
}

bool Serializer::serialize(Object* root, const char* path, const char* databaseName, Stream* stream) {
  // A failed read leaves no database; a write starts a new one.
  if (_pDatabase == nullptr) _pDatabase = new ObjectDatabase;
  char extension[kNameLimit + 1];
  getExtension(extension, path);
  const SerializeHandler* handler = getHandlerByExtension(extension);

  // A given name wins, then a name the database already has, and only then the body of the path.
  // This runs before the handler is tested, so the name is set even when the extension is unknown
  // and the call returns false.
  if (databaseName != nullptr) {
    _pDatabase->setName(databaseName);
  } else if (_pDatabase->getName().getLength() == 0) {
    char body[kNameLimit + 1];
    getBody(body, path);
    _pDatabase->setName(body);
  }
  if (handler == nullptr) return false;

  bool ownStream = false;
  if (stream == nullptr) {
    stream = handler->createStream(path, true, nullptr);
    ownStream = true;
  }
  ChunkProcessor* processor = handler->createChunkProcessor();

  bool result = false;
  if (stream != nullptr && processor != nullptr) {
    // With a null root the database is written with what it already holds.
    if (root != nullptr) _pDatabase->addObjectRecursive(root);
    if (const Object* top = _pDatabase->getRootObject()) {
      _pDatabase->setMetaInfo(ObjectDatabase::kMETA_ROOTCLASS,
                              top->_pRTTI != nullptr ? top->_pRTTI->getClassName() : nullptr);
    }
    // Taken after the tree has been added, so that the objects just added are in the database when
    // the dependencies are gathered.
    const String depend = _pDatabase->generateDependMetaString();
    if (depend.getLength() != 0) _pDatabase->setMetaInfo(ObjectDatabase::kMETA_DEPEND, depend.getText());
    if (!_pDatabase->canSerialize()) {
      Platform::diagnosis(zuvo::ERROR, "Serializer : cannot serialize. [too many objects]\n");
    } else {
      result = processor->write(stream, _pDatabase);
    }
  }
  delete processor;
  // Deleting the chain finishes a compression and closes the file.
  if (ownStream) delete stream;
  return result;
}

void Serializer::preDeserialize(const char* path, Stream* stream) {
  // A read prepared earlier and never continued is abandoned, not leaked.
  _releaseStream();
  // Preparing a read ends the previous database, so a pointer obtained from an earlier read must
  // not be used after this.
  delete _pDatabase;
  _pDatabase = nullptr;
  _bOwnStream = false;
  _pStream = stream;
  char extension[kNameLimit + 1];
  getExtension(extension, path);
  const SerializeHandler* handler = getHandlerByExtension(extension);
  // Without a handler there is no processor, and _runDeserialize then returns null.
  if (handler == nullptr) return;
  if (stream == nullptr) {
    _pStream = handler->createStream(path, false, nullptr);
    _bOwnStream = true;
  }
  _pChunkProcessor = handler->createChunkProcessor();
  if (_pStream != nullptr && _pChunkProcessor != nullptr) _pChunkProcessor->hintStreamSize(_pStream->getStreamSize());
}

void Serializer::preDeserialize(const unsigned char* buffer, unsigned int size, BUFFER_TYPE type) {
  _releaseStream();
  delete _pDatabase;
  _pDatabase = nullptr;
  // A null buffer counts as empty, whatever size the caller gave.
  if (buffer == nullptr) size = 0;
  if (type == kBUFFER_TYPE_IMAGE) {
    _pStream = StreamChain::openImage(buffer, size, StreamChain::kANY_FORM);
    // The chain that openImage returns belongs to the serializer. If it is null, no processor is
    // made and the read yields null.
    _bOwnStream = _pStream != nullptr;
    if (_pStream != nullptr) _pChunkProcessor = new ChunkProcessorBinary(ChunkProcessorBinary::kBYTE_ORDER_AUTO);
    return;
  }
  MemoryStream* memory = new MemoryStream;
  memory->initializeReadBuffer(buffer, size);
  _pStream = memory;
  _bOwnStream = true;
  bool binary = type == kBUFFER_TYPE_BINARY;
  // With kBUFFER_TYPE_AUTO, a buffer of 4 bytes or fewer is not examined: it gets no processor, so
  // the read gives a null root.
  if (type == kBUFFER_TYPE_AUTO && size > 4) {
    binary = StreamHeader::recognise(buffer, size) == StreamHeader::kFORM_OBJECT_STREAM;
  }
  if (binary) _pChunkProcessor = new ChunkProcessorBinary(ChunkProcessorBinary::kBYTE_ORDER_AUTO);
}

void Serializer::postDeserialize() {
  _releaseStream();
  _bInProgress = false;
}

Object* Serializer::_runDeserialize() {
  Object* root = nullptr;
  if (_pStream != nullptr && _pChunkProcessor != nullptr) {
    // A failed parse leaves _pDatabase null; serialize makes a new database when it finds it so.
    _pDatabase = _pChunkProcessor->parse(_pStream);
    if (_pDatabase != nullptr) {
      const uint32_t count = _references.getSize();
      if (count != 0) {
        // resolve takes a plain array of the databases.
        void* block = raw_malloc(count * static_cast<unsigned>(sizeof(const ObjectDatabase*)));
        if (block != nullptr) {
          const ObjectDatabase** list = static_cast<const ObjectDatabase**>(block);
          // An entry may be null, because removeReferenceDatabase clears slots without closing the
          // gap.
          for (uint32_t i = 0; i < count; ++i) list[i] = _references[i];
          _pDatabase->resolve(list, static_cast<int>(count));
          raw_free(block);
        }
      }
      root = _pDatabase->getRootObject();
      // Linking comes after resolve, so imports from the reference databases have been handled
      // before the root is linked.
      if (root != nullptr) root->link();
    }
  }
  _releaseStream();
  _bInProgress = false;
  return root;
}

Object* Serializer::deserialize(const char* path, Stream* stream) {
  // After deserializeHeaderOnly the stream and processor are already in place, so path and stream
  // are ignored. The flag is cleared at once: it serves for one continuation.
  if (_bInProgress) {
    _bInProgress = false;
  } else {
    preDeserialize(path, stream);
  }
  return _runDeserialize();
}

Object* Serializer::deserializeFromMemory(const unsigned char* buffer, unsigned int size, BUFFER_TYPE type) {
  if (_bInProgress) {
    _bInProgress = false;
  } else {
    preDeserialize(buffer, size, type);
  }
  return _runDeserialize();
}

ObjectDatabase* Serializer::deserializeHeaderOnly(const char* path, Stream* stream) {
  preDeserialize(path, stream);
  // Set even if the preparation failed. The next deserialize then does not open the path again but
  // finds no stream or processor and returns null.
  _bInProgress = true;
  if (_pStream == nullptr || _pChunkProcessor == nullptr) return _pDatabase;
  _pDatabase = _pChunkProcessor->parseHeaderOnly(_pStream);
  return _pDatabase;
}

ObjectDatabase* Serializer::deserializeFromMemoryHeaderOnly(const unsigned char* buffer, unsigned int size,
                                                            BUFFER_TYPE type) {
  preDeserialize(buffer, size, type);
  _bInProgress = true;
  if (_pChunkProcessor == nullptr) return _pDatabase;
  // The memory form of preDeserialize gives no size hint, unlike the path form, so it is given
  // here. A processor exists only where a stream does, so _pStream needs no test.
  _pChunkProcessor->hintStreamSize(_pStream->getStreamSize());
  _pDatabase = _pChunkProcessor->parseHeaderOnly(_pStream);
  return _pDatabase;
}

void Serializer::appendReferenceDatabase(const ObjectDatabase* database) {
  if (database == nullptr) return;
  // A database is listed once; appending it again changes nothing.
  for (uint32_t i = 0; i < _references.getSize(); ++i) {
    if (_references[i] == database) return;
  }
  _references.append(database);
}

bool Serializer::removeReferenceDatabase(const ObjectDatabase* database) {
  bool found = false;
  for (uint32_t i = 0; i < _references.getSize(); ++i) {
    if (_references[i] != database) continue;
    // The slot is emptied but stays: removing B from A, B, C leaves A, null, C and a size of 3.
    // Appending B again puts it at the end.
    _references[i] = nullptr;
    found = true;
  }
  return found;
}

void Serializer::clearReferenceDatabase() { _references.trunc(); }

// Repeats the resolve and link steps on the database already held, for instance after more
// reference databases were appended. With no references it still links the root.
Object* Serializer::resolve() {
  if (_pDatabase == nullptr) return nullptr;
  if (_references.getSize() != 0) {
    _pDatabase->resolve(_references._pData, static_cast<int>(_references.getSize()));
  }
  Object* root = _pDatabase->getRootObject();
  if (root != nullptr) root->link();
  return root;
}

void Serializer::setDatabase(ObjectDatabase* database) {
  // Without this test, setting the current database again would delete the one being kept.
  // Otherwise the old database is deleted and the new one becomes the serializer's to delete; null
  // is accepted and leaves none.
  if (database == _pDatabase) return;
  delete _pDatabase;
  _pDatabase = database;
}

}  // namespace kormelin
