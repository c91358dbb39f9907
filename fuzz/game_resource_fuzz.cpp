// Fuzzes the loading service's readers. The first byte chooses: (even) the rest is a file read
// as a TGA image and as raw bytes, blocking and through the file manager's frames; each ends
// complete or failed, a failure looks up nothing, a raw read gives back exactly the file.
// (odd) the rest is a newline-separated list of names, each read as raw bytes from the
// temporary folder (where nothing but the TGA input lies) and as 2D kit data, which needs two
// files and no kit here: none completes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/FileManager.h"
#include "game/renderer/AsyncResource.h"
#include "game/util/TGAImage.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool isFinal(cAsyncResource::STATE s) {
  return s == cAsyncResource::kSTATE_COMPLETE || s == cAsyncResource::kSTATE_FAILED_TO_READ;
}

void run(cAsyncResource& r) {
  for (int i = 0; i < 1000 && !isFinal(r.getState()); ++i) {
    gorlan::FileManager::_pInstance->execute();
    r.updateLoadingState();
  }
  check(isFinal(r.getState()));
}

struct Environment {
  Environment() {
    kormelin::System::initializeSystem(0, nullptr);
    pool.initialize(1, 0);
    gorlan::FileManager::create(&pool, 0, nullptr);
  }
  tavlo::ThreadPool pool;
  vantortest::TempDir dir{"game-resource-fuzz-"};
};

void loadFile(const std::string& path, const std::vector<unsigned char>& content) {
  for (const bool block : {false, true}) {
    cAsyncTGAImage image;
    image.initialize(path.c_str());
    if (image.load(block)) run(image);
    check(isFinal(image.getState()));
    if (image.getState() == cAsyncResource::kSTATE_COMPLETE) {
      const cTGAImage* tga = image.getTGAImage();
      check(tga != nullptr);
      check(uint64_t{cTGAImage::kHeaderSize} + tga->getImageDataBufferBytes() <= content.size());
    } else {
      check(image.getTGAImage() == nullptr);
    }

    cAsyncBinary binary;
    binary.initialize(path.c_str());
    if (binary.load(block)) run(binary);
    check(binary.getState() == cAsyncResource::kSTATE_COMPLETE);
    check(binary.getBufferBytes() == static_cast<int32_t>(content.size()));
    if (!content.empty()) check(std::memcmp(binary.getBuffer(), content.data(), content.size()) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment env;
  if (size == 0) return 0;
  const std::vector<unsigned char> rest(data + 1, data + size);
  if ((data[0] & 1) == 0) {
    const std::string path = env.dir.write("input.tga", rest);
    if (!path.empty()) loadFile(path, rest);
    return 0;
  }
  size_t start = 0;
  for (int n = 0; n < 32 && start <= rest.size(); ++n) {
    size_t end = start;
    while (end < rest.size() && rest[end] != '\n') ++end;
    const std::string name(rest.begin() + static_cast<std::ptrdiff_t>(start), rest.begin() + static_cast<std::ptrdiff_t>(end));
    start = end + 1;
    if (name.find('\0') != std::string::npos) continue;
    cAsyncVelkDataInst kit;
    kit.initialize(name.c_str());
    check(kit.getFileName() != nullptr && name == kit.getFileName());
    if (kit.load(false)) run(kit);
    check(kit.getState() == cAsyncResource::kSTATE_FAILED_TO_READ && kit.getVelkDataInst() == nullptr);
    if (name.find("..") != std::string::npos) continue;
    const std::string path = env.dir.file("missing/" + name);
    cAsyncBinary binary;
    binary.initialize(path.c_str());
    if (binary.load(false)) run(binary);
    check(binary.getState() == cAsyncResource::kSTATE_FAILED_TO_READ && binary.getBuffer() == nullptr);
  }
  return 0;
}
