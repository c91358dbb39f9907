// Fuzz target of the binary object stream reader. Each input is read several ways: from
// memory plain, with the CRC checked, with loose field sizes, in two parts header first, and
// through a stream of unknown size that hands out a few bytes per read (as an expander does).
// Whatever reads must write again and read back with as many objects: the writer and the
// reader agree on everything the reader accepts.
#include <cstdlib>

#include "fuzz/kormelin_stream_fuzz.h"
#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/MemoryStream.h"

namespace {

using kormelin::ChunkProcessorBinary;

// A stream of unknown size over the input, a few bytes per read.
class Trickle : public kormelin::Stream {
public:
  Trickle(const uint8_t* data, size_t size) : _data(data), _size(size) {
    _mode = kSTREAM_MODE_READ;
    _state = kSTREAM_STATE_OK;
  }
  bool isTerminated() const override { return _at >= _size; }
  unsigned _read(unsigned char* out, unsigned len) override {
    size_t n = 1 + (_at * 7 + len) % 5;
    if (n > len) n = len;
    if (n > _size - _at) n = _size - _at;
    for (size_t i = 0; i < n; ++i) out[i] = _data[_at + i];
    _at += n;
    return static_cast<unsigned>(n);
  }
  unsigned _write(const unsigned char*, unsigned) override { return 0; }
  void _flush() override {}

private:
  const uint8_t* _data;
  size_t _size;
  size_t _at = 0;
};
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
  for (int mode = 0; mode < 5; ++mode) {
    ChunkProcessorBinary::_verifyCRC = mode == 1;
    ChunkProcessorBinary::_strictFieldSize = mode != 2;
    kormelin::MemoryStream source;
    source.initializeReadBuffer(data, static_cast<unsigned>(size));
    Trickle trickle(data, size);
    ChunkProcessorBinary reader;
    ObjectDatabase* db = nullptr;
    if (mode == 4) {
      db = reader.parse(&trickle);
    } else if (mode == 3) {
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
