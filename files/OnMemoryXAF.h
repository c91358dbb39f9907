// gorlan::OnMemoryXAF: an archive held whole in memory, the image. Members are handed out as
// pointers into the image, without copies and without disc access; the volume serves no
// accessors, so the file manager cannot read from it. Split archives cannot be images.
#pragma once

#include <cstdint>

#include "files/VolumeXAF.h"

namespace gorlan {

class OnMemoryXAF : public VolumeXAF {
public:
  OnMemoryXAF();
  ~OnMemoryXAF() override;

  static OnMemoryXAF* create();
  static OnMemoryXAF* createArray(unsigned n);
  static void destroy(OnMemoryXAF* v);
  static void destroyArray(OnMemoryXAF* v);

  bool open(const char* path, uint32_t sectorSize) override;
  void close() override;
  // Takes `image` (from the array new) as the volume's image; it belongs to the volume from
  // this call on, also when attaching fails.
  bool attachFileImage(void* image, unsigned int length);
  // The stored bytes of a member and its delivered size; null for no member.
  void* getFileData(const char* path, uint32_t& size);

  FileAccessorADX* getAsyncAccessor(const char* path, File::ATTR_INFO* info) override;
  FileAccessorADX* createSyncAccessor(const char* path, File::ATTR_INFO* info) override;
  void closeAsyncAccessor(FileAccessorADX* accessor) override;
  FileAccessorADX* getCacheAccessor(const char* path, File::ATTR_INFO* info) override;
  void closeCacheAccessor(FileAccessorADX* accessor) override;
  bool reopenOnReadError() override;
  bool cachedOpen() override;
  void cachedClose() override;
  bool readHeader() override;
  bool solveRecord_v1() override;
  bool solveRecord_v2() override;

  unsigned char* _pImage;
  XAF_RECORD* _pRecordTable;

private:
  bool parseImage();
  bool solveFromImage(uint32_t recordSize);
  void setPseudoPath();
  uint32_t _nImageLength;
};

}  // namespace gorlan
