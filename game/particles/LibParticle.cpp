// The particle configuration schema: library, registration records, the entries' fresh ranges,
// the colour conversion and the loading of a configuration file.
#include "game/particles/LibParticle.h"

#include <cstdio>
#include <string>

#include "game/util/FileUtil.h"
#include "kormelin/Serializer.h"

namespace LibParticle {

const char* LibLibParticle::getLibraryName() const { return "LibParticle"; }

int LibLibParticle::getVersion() const { return kVersion; }

bool LibLibParticle::testVersion(int version) const { return version == kVersion; }

LibLibParticle::~LibLibParticle() = default;

// Construction order: library, the four ranges, wayside, aura, smoke, spark, the root (the class
// records follow from the KORMELIN_DEFINE_CLASS lines below, in this unit's order).
LibLibParticleRegister __gLibLibParticleRegister;

namespace {

// A new object of class T with one reference; null while T is not registered.
template <class T>
T* create() {
  kormelin::ClassObject* c = T::__pClassObject;
  return kormelin::ClassObject::isUsable(c) ? static_cast<T*>(c->_create()) : nullptr;
}

template <class T>
void release(T*& range) {
  T* old = range;
  range = nullptr;
  if (old != nullptr) old->unlink();
}

// Every range released first, then every field given a fresh one, in stored order.
template <class... T>
void renew(T*&... ranges) {
  (release(ranges), ...);
  ((ranges = create<T>()), ...);
}

}  // namespace

sRangeF32::~sRangeF32() = default;
sRangeU32::~sRangeU32() = default;
sRangeVec2::~sRangeVec2() = default;
sRangeVec3::~sRangeVec3() = default;
sAuraConfig::~sAuraConfig() = default;
sWaysideConfig::~sWaysideConfig() = default;
sSmokeConfig::~sSmokeConfig() = default;
sSparkConfig::~sSparkConfig() = default;
cConfig::~cConfig() = default;

void sWaysideConfig::initialize() {
  renew(pVelocity, pAccelerate, pMovementScale, pSideScale, pAirAccelerate, pHalfSize, pThickness, pFriction,
        pFrictionScaler, pBrightColor, pDarkColor);
}

void sSmokeConfig::initialize() {
  renew(pInitDensityScale, pInitSizeScale, pInitSizeBias, pInitMovementScale, pInitAngleVariation, pBrightColor,
        pDarkColor, pExpVelocity, pDensityScale, pAngleRate);
}

void sSparkConfig::initialize() {
  renew(pInitThickness, pInitMovementScale, pInitVelocity, pBrightColor, pDarkColor, pFrictionCoefficient,
        pFrictionScaler, pFrictionDensityScaler, pConstantScaler, pConstantDensityScaler);
}

namespace {

// One component: truncated toward zero, then read as unsigned. A value that no 32-bit integer
// holds (and not a number) gives what the conversion instruction gives, 0x80000000, so 255.
uint32_t channel(float component) {
  const float scaled = component * 255.0f;
  if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 255;
  const uint32_t value = static_cast<uint32_t>(static_cast<int32_t>(scaled));
  return value > 255 ? 255 : value;
}

}  // namespace

uint32_t cConfig::toARGB(const _sSerial::_sVector4d& color) {
  return channel(color.w) << 24 | channel(color.x) << 16 | channel(color.y) << 8 | channel(color.z);
}

cConfig* loadConfig(const char* path) {
  cConfig::registerClass();
  {
    kormelin::Serializer reader;
    kormelin::Object* root = path != nullptr ? reader.deserialize(path, nullptr) : nullptr;
    if (cConfig* config = cConfig::dynamicCast(root)) return config;
    if (path != nullptr) {
      const std::string why = root != nullptr ? "it holds another kind of object than a particle configuration"
                                              : cFileUtil::whyUnread(path, "particle configuration");
      std::fprintf(stderr, "ERROR: particle configuration %s cannot be used: %s; the particles take their defaults\n",
                   path, why.c_str());
    }
    if (root != nullptr) root->unlink();
  }
  cConfig* config = create<cConfig>();
  return config != nullptr ? config->initialize() : nullptr;
}

}  // namespace LibParticle

KORMELIN_DEFINE_CLASS(LibParticle, sRangeF32, LibParticle::LibLibParticle)
KORMELIN_DEFINE_CLASS(LibParticle, sRangeU32, LibParticle::LibLibParticle)
KORMELIN_DEFINE_CLASS(LibParticle, sRangeVec2, LibParticle::LibLibParticle)
KORMELIN_DEFINE_CLASS(LibParticle, sRangeVec3, LibParticle::LibLibParticle)
KORMELIN_DEFINE_CLASS(LibParticle, sWaysideConfig, LibParticle::LibLibParticle)
KORMELIN_DEFINE_CLASS(LibParticle, sAuraConfig, LibParticle::LibLibParticle)
KORMELIN_DEFINE_CLASS(LibParticle, sSmokeConfig, LibParticle::LibLibParticle)
KORMELIN_DEFINE_CLASS(LibParticle, sSparkConfig, LibParticle::LibLibParticle)
KORMELIN_DEFINE_CLASS(LibParticle, cConfig, LibParticle::LibLibParticle)
