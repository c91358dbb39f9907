// Fuzzes the race-light configuration reader: the bytes are read as the race lighter reads its
// "RaceLight.kbo" (a ".kbo" object stream through kormelin::Serializer::deserialize), by the
// lighter's own loading. Whatever the bytes, the lighter must end with a configuration of the
// schema's class holding one reference, nothing may crash or leak, and a second load over the
// same bytes gives the same values.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/effect/LibRaceLighter.h"
#include "game/effect/RaceLighter.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/System.h"
#include "platform/Platform.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void quiet(zuvo::ErrorLevel, const char*) {}

struct World {
  World() {
    kormelin::System::initializeSystem(0, nullptr);
    zuvo::Platform::setDiagnosisHandler(quiet);
    LibRaceLighter::sConfig::registerClass();
  }
};

// The ten values, compared bit for bit (a NaN read from the file equals itself here).
void valuesOf(const LibRaceLighter::sConfig& c, float out[10]) {
  const float v[10] = {c.fCamAngleIn, c.fCamLengthIn, c.fCamAngleEx, c.fCamLengthEx, c.fCamLuminance,
                       c.fCarAngleIn, c.fCarLengthIn, c.fCarAngleEx, c.fCarLengthEx, c.fCarLuminance};
  std::memcpy(out, v, sizeof v);
}

void load(cRaceLighter& lighter, const uint8_t* data, size_t size, float out[10]) {
  kormelin::MemoryStream file;
  file.initializeReadBuffer(data, static_cast<unsigned>(size));
  lighter.loadConfig(&file);
  check(lighter.pConfig != nullptr);
  check(LibRaceLighter::sConfig::dynamicCast(lighter.pConfig) == lighter.pConfig);
  check(lighter.pConfig->getRefCount() == 1);
  valuesOf(*lighter.pConfig, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  (void)world;
  if (size > (1u << 20)) return 0;
  cRaceLighter lighter;
  float first[10], second[10];
  load(lighter, data, size, first);
  load(lighter, data, size, second);
  check(std::memcmp(first, second, sizeof first) == 0);
  lighter.destroy();
  check(lighter.pConfig == nullptr);
  return 0;
}
