// Fuzz target of the binary object stream reader. Each input is read three ways (plain, with
// the CRC checked, with loose field sizes) and, in two parts, header first. Whatever reads
// must write again and read back with as many objects: the writer and the reader agree on
// everything the reader accepts.
#include <cstdlib>

#include "fuzz/kormelin_stream_fuzz.h"
#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/MemoryStream.h"

namespace {

using kormelin::ChunkProcessorBinary;
using kormelin::ObjectDatabase;

void checkRoundTrip(ObjectDatabase* db) {
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  ChunkProcessorBinary writer;
  if (!writer.write(&sink, db)) std::abort();
  ChunkProcessorBinary::_verifyCRC = true;
  ChunkProcessorBinary::_strictFieldSize = true;
  kormelin::MemoryStream source;
  source.initializeReadBuffer(sink.getWriteData(), sink.getWriteSize());
  ChunkProcessorBinary reader;
  ObjectDatabase* again = reader.parse(&source);
  if (again == nullptr || again->getNumObjects() != db->getNumObjects()) std::abort();
  kormelin_fuzz::cutReferences(again);
  delete again;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kormelin_fuzz::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int mode = 0; mode < 4; ++mode) {
    ChunkProcessorBinary::_verifyCRC = mode == 1;
    ChunkProcessorBinary::_strictFieldSize = mode != 2;
    kormelin::MemoryStream source;
    source.initializeReadBuffer(data, static_cast<unsigned>(size));
    ChunkProcessorBinary reader;
    ObjectDatabase* db = nullptr;
    if (mode == 3) {
      // A header first, then the rest into the same database.
      ObjectDatabase* header = reader.parseHeaderOnly(&source);
      if (header == nullptr) continue;
      db = reader.parse(nullptr);
      if (db != nullptr && db != header) std::abort();
    } else {
      db = reader.parse(&source);
    }
    if (db == nullptr) continue;
    checkRoundTrip(db);
    kormelin_fuzz::cutReferences(db);
    delete db;
  }
  ChunkProcessorBinary::_verifyCRC = false;
  ChunkProcessorBinary::_strictFieldSize = true;
  return 0;
}
