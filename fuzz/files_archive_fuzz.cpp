// Archive directories from outside: the reader must refuse what does not fit and, for what it
// accepts, keep every lookup and every member read inside the archive. Members are also loaded
// through file handles, so that packed ones pass through the decoder: whatever their stored
// bytes, nothing may be written past the buffer that the handle asks for.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/File.h"
#include "files/FileAccessorADX.h"
#include "files/FileManager.h"
#include "files/OnMemoryXAF.h"
#include "files/VolumeXAF.h"
#include "platform/Platform.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;
// Members loaded through a handle are at most this large (a packed one may claim much more).
constexpr uint32_t kMaxLoad = 4 << 20;
constexpr const char* kVolumeName = "FUZZ";

// Loads a member synchronously into a buffer of exactly the size the handle reports.
void load(const std::string& path) {
  gorlan::File f;
  if (!f.open((std::string(kVolumeName) + ":" + path).c_str(), false)) return;
  if (f.getSize() <= kMaxLoad) {
    std::vector<unsigned char> buf(f.getSize() == 0 ? 1 : f.getSize());
    f.load(buf.data());
  }
  f.close();
}

// Looks up every listed path (and a few derived ones) and touches what the lookups give.
void walk(gorlan::VolumeXAF& v, bool readMembers) {
  char dir[512];
  v.getCurrentDirectory(dir, sizeof dir);
  const char* excluded[] = {"dds", "", nullptr};
  v.calculateTotalFileSizeInKB(excluded);
  if (!v.createFileList()) return;
  char** list = v.getFileList();
  const uint32_t count = v.headerFileCount();
  for (uint32_t i = 0; i < count && i < 4096; ++i) {
    const std::string path = list[i];
    gorlan::File::ATTR_INFO info{};
    if (v.getFileAttribute(path.c_str(), &info)) {
      v.getUserAttributeByPath(path.c_str());
      v.setUserAttributeByPath(path.c_str(), 1);
    }
    v.searchRecordByPath(("/" + path + "/..").c_str());
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && v.setCurrentDirectory(path.substr(0, slash).c_str())) {
      v.getCurrentDirectory(dir, sizeof dir);
      v.getCurrentDirectory(dir, 3);
      v.getFileAttribute(path.substr(slash + 1).c_str(), nullptr);
      v.setCurrentDirectory("/");
    }
    if (auto* image = dynamic_cast<gorlan::OnMemoryXAF*>(&v)) {
      uint32_t size = 0;
      const auto* bytes = static_cast<const unsigned char*>(image->getFileData(path.c_str(), size));
      // A plain member's bytes must all lie inside the image.
      if (bytes != nullptr && info.nCompressKind == 0) {
        volatile unsigned char sink = 0;
        for (uint32_t k = 0; k < size; k += 512) sink = sink + bytes[k];
        if (size != 0) sink = sink + bytes[size - 1];
      }
    }
    if (!readMembers) continue;
    // Read the member into a buffer sized as the file library sizes it.
    gorlan::FileAccessorADX* acc = v.createSyncAccessor(path.c_str(), &info);
    if (acc == nullptr) continue;
    const uint32_t sectors = (info.nStoredSize + 2047) / 2048;
    if (sectors <= 64) {
      std::vector<unsigned char> buf(static_cast<size_t>(sectors) * 2048 + 1);
      acc->read(buf.data(), static_cast<int32_t>(sectors));
    }
    delete acc;
    load(path);
  }
  v.destroyFileList();
}

}  // namespace

// A refused archive is named on the diagnosis stream; the fuzzer needs none of those lines.
static void quiet(zuvo::ErrorLevel, const char*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (zuvo::Platform::setDiagnosisHandler(quiet), true);
  (void)ready;
  if (size > kMaxInput) return 0;
  {
    auto* image = new unsigned char[size == 0 ? 1 : size];
    if (size != 0) std::memcpy(image, data, size);
    gorlan::OnMemoryXAF v;
    if (v.attachFileImage(image, static_cast<unsigned>(size))) walk(v, false);
  }
  static const std::string path = "/tmp/files_archive_fuzz_" + std::to_string(::getpid()) + ".xaf";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  if (size != 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  // One manager for the whole run; the handles decode on the calling thread.
  static gorlan::FileManager* fm = gorlan::FileManager::create(nullptr, 1, nullptr);
  {
    gorlan::VolumeXAF v;
    if (v.open(path.c_str(), 2048)) {
      const bool registered = fm != nullptr && fm->registerVolume(&v, kVolumeName);
      walk(v, true);
      if (registered) fm->unregisterVolume(kVolumeName);
    }
  }
  std::remove(path.c_str());
  return 0;
}
