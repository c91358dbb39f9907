// gorlan::VolumeISO: the plain file system as a volume; paths go to the media kit as they are.
// The file manager mounts one at start as its built-in default volume "ISO".
#pragma once

#include "files/Volume.h"

namespace gorlan {

class VolumeISO : public Volume {
public:
  VolumeISO();
  ~VolumeISO() override;

  bool open(const char* path, uint32_t sectorSize) override;
  void close() override;
  bool setCurrentDirectory(const char* path) override;
  char* getCurrentDirectory(char* buffer, int32_t size) override;
  FileAccessorADX* getAsyncAccessor(const char* path, File::ATTR_INFO* info) override;
  FileAccessorADX* createSyncAccessor(const char* path, File::ATTR_INFO* info) override;
  void closeAsyncAccessor(FileAccessorADX* accessor) override;
  FileAccessorADX* getCacheAccessor(const char* path, File::ATTR_INFO* info) override;
  void closeCacheAccessor(FileAccessorADX* accessor) override;
  bool getFileAttribute(const char* path, File::ATTR_INFO* info) override;
  bool reopenOnReadError() override;
  bool makesAccessorPerFile() const override { return true; }

private:
  FileAccessorADX* openAccessor(const char* path, File::ATTR_INFO* info);
};

}  // namespace gorlan
