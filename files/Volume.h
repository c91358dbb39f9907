// gorlan::Volume: one mounted source of files (the plain file system, an archive). For a path
// inside it a volume reports the file's attributes and hands out the accessor that reads the
// file's sectors.
#pragma once

#include <cstdint>

#include "files/File.h"
#include "kormelin/NonCopyable.h"

namespace gorlan {

class FileAccessorADX;

class Volume : public kormelin::NonCopyable {
public:
  Volume();
  virtual ~Volume();

  virtual bool open(const char* path, uint32_t sectorSize) = 0;
  virtual void close() = 0;
  virtual bool setCurrentDirectory(const char* path) = 0;
  virtual char* getCurrentDirectory(char* buffer, int32_t size) = 0;
  // The accessor that requests read through; restricted with setRange by the caller and given
  // back with closeAsyncAccessor. Null when the path names no readable file.
  virtual FileAccessorADX* getAsyncAccessor(const char* path, File::ATTR_INFO* info) = 0;
  // A new accessor covering exactly this file, owned by the caller.
  virtual FileAccessorADX* createSyncAccessor(const char* path, File::ATTR_INFO* info) = 0;
  virtual void closeAsyncAccessor(FileAccessorADX* accessor) = 0;
  virtual FileAccessorADX* getCacheAccessor(const char* path, File::ATTR_INFO* info) = 0;
  virtual void closeCacheAccessor(FileAccessorADX* accessor) = 0;
  virtual bool getFileAttribute(const char* path, File::ATTR_INFO* info) = 0;
  // After a failed read: the volume retakes its host files; true when reading may go on.
  virtual bool reopenOnReadError() = 0;
  // Whether each accessor getAsyncAccessor hands out belongs to that one file alone, is given
  // back by closing and deleting it, and can tell whether its path still names its file: a
  // request handle may then keep the accessor its open made until its request starts.
  virtual bool makesAccessorPerFile() const { return false; }

  // Whether a sector size can serve reads: the kit reads 2048-byte sectors, and buffers sized
  // in any other unit would be too small or filled only partly.
  static bool isUsableSectorSize(uint32_t sectorSize);

  char _szPath[256];
  uint32_t _nSectorSize;
};

}  // namespace gorlan
