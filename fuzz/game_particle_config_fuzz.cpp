// Fuzzes the particle configuration reader: the bytes are read as the effect manager reads its
// file (a ".kbo" object stream through kormelin::Serializer::deserialize) and as a stored image
// in any form the framework knows (compressed ones too); a root that is a cConfig is taken, as
// the effect manager takes it. Then every getter is read for every id, as the emitters read
// them: nothing may crash or leak, every list holds at least its full length and no entry or
// range an emitter reads is null. The repaired configuration written and read again must write
// the same bytes: the repair leaves nothing for a second load to change.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/particles/LibParticle.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/Platform.h"

namespace {

using LibParticle::cConfig;

void check(bool condition) {
  if (!condition) std::abort();
}

void quiet(zuvo::ErrorLevel, const char*) {}

struct World {
  World() {
    kormelin::System::initializeSystem(0, nullptr);
    zuvo::Platform::setDiagnosisHandler(quiet);
    cConfig::registerClass();
  }
};

// Reads every value of a range, so that a wrong class or a freed range shows.
volatile float g_sink = 0.0f;

void read(const LibParticle::sRangeF32* r) {
  check(r != nullptr);
  g_sink = g_sink + r->fRef + r->fRange;
}
void read(const LibParticle::sRangeU32* r) {
  check(r != nullptr);
  g_sink = g_sink + static_cast<float>(r->ulMin & 0xFFu) + static_cast<float>(r->ulMax & 0xFFu);
}
void read(const LibParticle::sRangeVec2* r) {
  check(r != nullptr);
  g_sink = g_sink + r->v2Ref.x + r->v2Range.y;
}
void read(const LibParticle::sRangeVec3* r) {
  check(r != nullptr);
  g_sink = g_sink + r->v3Ref.z + r->v3Range.x;
}

template <class... R>
void readRanges(const R*... ranges) {
  (read(ranges), ...);
}

void readAll(const cConfig& c) {
  check(c._vpWayside._size >= cConfig::WAYSIDE_CONFIG_MAX && c._vpAura._size >= CAR_AURA_ID_MAX &&
        c._vpSmoke._size >= cConfig::SMOKE_CONFIG_MAX && c._vpSpark._size >= cConfig::SPARK_CONFIG_MAX);
  for (int32_t id = 0; id < cConfig::WAYSIDE_CONFIG_MAX; ++id) {
    const LibParticle::sWaysideConfig* w = c.getWayside(static_cast<cConfig::WAYSIDE_CONFIG_ID>(id));
    check(w != nullptr);
    readRanges(w->pVelocity, w->pAccelerate, w->pMovementScale, w->pSideScale, w->pAirAccelerate, w->pHalfSize,
               w->pThickness, w->pFriction, w->pFrictionScaler, w->pBrightColor, w->pDarkColor);
  }
  for (int32_t id = 0; id < CAR_AURA_ID_MAX; ++id) {
    const LibParticle::sAuraConfig* a = c.getAura(static_cast<CAR_AURA_ID>(id));
    check(a != nullptr);
    g_sink = g_sink + static_cast<float>(cConfig::toARGB(a->v4ColorMin) & 1u) +
             static_cast<float>(cConfig::toARGB(a->v4ColorMax) & 1u) + a->fSize;
  }
  for (int32_t id = 0; id < cConfig::SMOKE_CONFIG_MAX; ++id) {
    check(c.isEnableEmitSmoke(static_cast<cConfig::SMOKE_CONFIG_ID>(id)));
    const LibParticle::sSmokeConfig* s = c.getSmoke(static_cast<cConfig::SMOKE_CONFIG_ID>(id));
    check(s != nullptr);
    readRanges(s->pInitDensityScale, s->pInitSizeScale, s->pInitSizeBias, s->pInitMovementScale, s->pInitAngleVariation,
               s->pBrightColor, s->pDarkColor, s->pExpVelocity, s->pDensityScale, s->pAngleRate);
  }
  for (int32_t id = 0; id < cConfig::SPARK_CONFIG_MAX; ++id) {
    const LibParticle::sSparkConfig* p = c.getSpark(static_cast<cConfig::SPARK_CONFIG_ID>(id));
    check(p != nullptr);
    readRanges(p->pInitThickness, p->pInitMovementScale, p->pInitVelocity, p->pBrightColor, p->pDarkColor,
               p->pFrictionCoefficient, p->pFrictionScaler, p->pFrictionDensityScaler, p->pConstantScaler,
               p->pConstantDensityScaler);
  }
}

std::vector<uint8_t> bytesOf(cConfig* c) {
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::Serializer writer;
  check(writer.serialize(c, "ParticleConfig.kbo", "ParticleConfig", &sink));
  return std::vector<uint8_t>(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

cConfig* readStream(const uint8_t* data, size_t size) {
  kormelin::MemoryStream file;
  file.initializeReadBuffer(data, static_cast<unsigned>(size));
  kormelin::Serializer reader;
  kormelin::Object* root = reader.deserialize("ParticleConfig.kbo", &file);
  if (cConfig* c = cConfig::dynamicCast(root)) return c;
  if (root != nullptr) root->unlink();
  return nullptr;
}

void take(cConfig* c) {
  if (c == nullptr) return;
  readAll(*c);
  // A deep copy is as whole as its source.
  auto* copy = static_cast<cConfig*>(kormelin::ClassObject::clone(c, true));
  check(copy != nullptr);
  copy->postDeserialize(1000);
  readAll(*copy);
  copy->unlink();
  const std::vector<uint8_t> once = bytesOf(c);
  cConfig* again = readStream(once.data(), once.size());
  check(again != nullptr);
  readAll(*again);
  check(bytesOf(again) == once);
  again->unlink();
  c->unlink();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  (void)world;
  if (size > (1u << 20)) return 0;
  take(readStream(data, size));
  kormelin::Serializer image;
  kormelin::Object* root =
      image.deserializeFromMemory(data, static_cast<unsigned>(size), kormelin::Serializer::kBUFFER_TYPE_IMAGE);
  if (cConfig* c = cConfig::dynamicCast(root)) {
    take(c);
  } else if (root != nullptr) {
    root->unlink();
  }
  return 0;
}
