// _sSerial::_sFile: a whole file held in memory, an owned byte blob with a size and a name: the
// image file of a texture image and the user files of a scene database. The blob owns its
// buffer (platform heap): the destructor, destroy, assignment, attach and every read free the
// buffer they replace. Size 0 goes with a null buffer, except after the plain setters
// setFileSize and setBuffer.
//
// Stream form: the size as a signed 32-bit count, then the bytes, unpadded; the name is not
// streamed. Its field kinds, "kormelin::PrimitiveField<_sSerial::_sFile>" and
// "kormelin::ArrayField<_sSerial::_sFile>" in the library _sSerial, give a member the storage
// size of the blob's in-memory layout on the cabinet's 32-bit machine, 24 bytes (size word,
// a framework string of 16 bytes, buffer pointer), which streams record in their class tables.
#pragma once

#include <cstdint>

#include "engine/scene/Lib_sSerial.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/String.h"

namespace kormelin {
class PrimitiveOperator;
}

namespace _sSerial {

class _sFile {
public:
  static constexpr int kStorageSize = 24;

  _sFile() = default;
  // A source of size 0 gives an empty blob; otherwise its size, a copy of its name and of its
  // bytes. The name is copied only with bytes.
  _sFile(const _sFile& other);
  // Empties the target (its name stays), then takes the source as the copy constructor does.
  _sFile& operator=(const _sFile& other);
  ~_sFile();

  // The source's size, name and a copy of its bytes, the held buffer freed first; a source of
  // size 0 changes nothing.
  void copy(const _sFile& other);
  // Frees the buffer: size 0, buffer null; the name stays.
  void destroy();
  // Frees the held buffer, then owns bytes (a block of zuvo::Platform::raw_malloc) as they are.
  void attach(unsigned char* bytes, unsigned long size);
  // Loads the whole file: the path itself must open, then it is read through the engine
  // storage (_sStorage, whose current directory prefixes the path). False when it cannot be
  // opened, its size cannot be had or fewer bytes than its size are read; the blob is then
  // unchanged. On success the held buffer is replaced.
  bool readFile(const char* path);
  // A copy of size bytes, the held buffer freed first; false (blob unchanged) for null bytes
  // or a size a 32-bit count cannot hold.
  bool readFileFromMemory(const void* bytes, unsigned long size);

  void setFileName(const char* name) { _fileName.set(name); }
  const char* getFileName() const { return _fileName.getText(); }
  // Plain write and read of the size word.
  void setFileSize(unsigned long size) { _fileSize = static_cast<uint32_t>(size); }
  unsigned long getFileSize() const { return _fileSize; }
  // Plain write and read of the buffer pointer: setBuffer neither frees nor copies.
  void setBuffer(void* buffer) { _pBuffer = static_cast<unsigned char*>(buffer); }
  void* getBuffer() const { return _pBuffer; }

  // Stream read: the old buffer is freed, then the bytes read are held.
  void adoptStreamed(void* block, uint32_t size);

private:
  // Replaces the held buffer by a new copy of n bytes; false (blob unchanged) when no block.
  bool _replaceWithCopy(const void* bytes, uint32_t n);

  uint32_t _fileSize = 0;
  kormelin::String _fileName;
  unsigned char* _pBuffer = nullptr;
};

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sFile& file);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sFile& file);

}  // namespace _sSerial

KORMELIN_FIELD_TYPE(_sSerial::_sFile, "_sSerial::_sFile", _sSerial::_sFile::kStorageSize,
                    _sSerial::_sFile::kStorageSize, _sSerial::Lib_sSerial)
KORMELIN_EXTERN_FIELD_KINDS(_sSerial::_sFile)
