/*
 * Sends the bytes through an LZW writer into a memory stream, flushes, and returns what the stream
 * received; empty input skips the write but still goes through initialisation and flush.
 */
#include "files/tests/Lzw.h"

#include "kormelin/MemoryStream.h"
#include "kormelin/StreamAdapterLZW.h"

namespace gorlan::test {

Bytes lzwPack(const Bytes& data) {
  kormelin::MemoryStream memory;
  memory.initializeWriteBuffer(static_cast<unsigned>(data.size() / 2 + 64));
  {
    kormelin::StreamAdapterLZW lzw;
    lzw.initialize(kormelin::Stream::kSTREAM_MODE_NONE);
    lzw.attach(&memory, false);
    lzw.initializeWrite();
    if (!data.empty()) lzw.write(data.data(), static_cast<unsigned>(data.size()));
    lzw.flush();
  }
  return Bytes(memory.getWriteData(), memory.getWriteData() + memory.getWriteSize());
}

}  // namespace gorlan::test
