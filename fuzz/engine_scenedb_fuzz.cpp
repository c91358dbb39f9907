// Fuzzes the scene database's reading of outside bytes: deserializeFromMemory with a fresh
// serializer gives a result code, and a database only with 0 or 3; the separate-image figures
// of that database (offset, sums, completeness) and the header callback on the input's first
// 16 bytes must hold for any input. The database is then killed as a loader's caller would,
// without ever having touched GL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "fuzz/kormelin_stream_fuzz.h"
#include "kormelin/Serializer.h"

namespace {
constexpr size_t kMaxInput = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kormelin_fuzz::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  std::vector<uint8_t> bytes(data, data + size);

  _sSerial::_sSceneDatabase::SeparateContext context{nullptr, nullptr, 2};
  const int32_t streamSize = _sSerial::_sSceneDatabase::readSeparateImageHeaderCallback(
      &context, bytes.data(), static_cast<long>(bytes.size() < 16 ? bytes.size() : 16));
  if (streamSize != -1 && (streamSize < 16 || context.ulState != 4)) std::abort();

  auto* serializer = new kormelin::Serializer;
  _sSerial::_sSceneDatabase* db = nullptr;
  const uint32_t code =
      _sSerial::_sSceneDatabase::deserializeFromMemory(&db, serializer, bytes.data(), bytes.size(), 0, 0);
  const bool hasDatabase = code == 0 || code == 3;
  if (code != 0 && code != 2 && code != 3 && code != 5) std::abort();
  if (hasDatabase != (db != nullptr)) std::abort();
  if (db == nullptr) {
    kormelin_fuzz::cutReferences(serializer->getDatabase());
    delete serializer;
    return 0;
  }
  const uint32_t sum = db->getSeparateImageSize();
  if (sum != 0xFFFFFFFFu && sum > 0x7FFFFFFFu) std::abort();
  if (db->isSeparateImage() != (db->getSeparateImageOffset() != 0)) std::abort();
  (void)db->isSeparateImageLoadFinish();
  (void)db->isDependencyComplete();
  (void)db->getTextureNumber();
  kormelin_fuzz::cutReferences(serializer->getDatabase());
  db->kill();  // frees the serializer with the loader's reference
  return 0;
}
