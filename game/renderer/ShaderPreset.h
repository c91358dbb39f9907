// cShaderPreset: ready materials for geometry that does not come from a scene database
// (particles, flares, shimmer, rain, smoke, the movie composer, the cube-map view, the 2D
// kit's primitives): one preset material per SHADER_ID, attached to its driver with the
// options {0 -> 1}. Users draw with the shared preset (getState) or take a private deep copy
// (createClonedState) whose values they may change, and give it back with destroyClonedState.
#pragma once

#include <cstdint>
#include <vector>

class cShaderDriverManager;
namespace _sSerial {
class _sState;
}

class cShaderPreset {
public:
  // The material type of each: "add", "addGg", "addGgA", "ef", "efA", "efGg", "efGgAdd",
  // "efGgBlend", "shimmer", "YUVComposer", "smokeL2", "efAL2", "cubeDev", "borer".
  enum SHADER_ID : int32_t {
    kSHADER_ID_ADD = 0,
    kSHADER_ID_ADD_GG = 1,
    kSHADER_ID_ADD_GG_A = 2,
    kSHADER_ID_EF = 3,
    kSHADER_ID_EF_A = 4,
    kSHADER_ID_EF_GG = 5,
    kSHADER_ID_EF_GG_ADD = 6,
    kSHADER_ID_EF_GG_BLEND = 7,
    kSHADER_ID_SHIMMER = 8,
    kSHADER_ID_YUV_COMPOSER = 9,
    kSHADER_ID_SMOKE_L2 = 10,
    kSHADER_ID_EF_A_L2 = 11,
    kSHADER_ID_CUBE_DEV = 12,
    kSHADER_ID_BORER = 13,
  };
  static constexpr int32_t kSHADER_ID_COUNT = 14;

  // The material type of an ID, null outside 0 to 13.
  static const char* getShaderName(int32_t id);

  cShaderPreset() = default;
  ~cShaderPreset() { destroy(); }
  cShaderPreset(const cShaderPreset&) = delete;
  cShaderPreset& operator=(const cShaderPreset&) = delete;

  // The 14 presets, the ones of an earlier call released first.
  void initialize(cShaderDriverManager* manager);
  // The shared preset (not the caller's to release); null for an ID outside 0 to 13.
  _sSerial::_sState* getState(int32_t id) const;
  // A new deep copy with a cShaderState of its own, owned by the caller; null for an ID
  // outside 0 to 13.
  _sSerial::_sState* createClonedState(int32_t id) const;
  // Detaches the copy and drops the caller's reference.
  void destroyClonedState(_sSerial::_sState* state) const;
  // Detaches and releases every preset.
  void destroy();
  uint32_t getPresetNumber() const { return static_cast<uint32_t>(presets.size()); }

private:
  cShaderDriverManager* pManager = nullptr;
  std::vector<_sSerial::_sState*> presets;  // one reference each
};
