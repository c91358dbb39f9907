// Animation databases built from a description and written as binary object streams (the form
// of ".plu" files). A description gives per scene node its static transform and the channels
// that animate its translation, rotation and scale, each channel in any curve kind (float or
// 16-bit keys, float or 16-bit samples); the cameras; the custom parameter sets; the material
// colour and texture-offset records. Nodes become full-form properties (curve objects in their
// slots) or compact records, as the description asks; cameras and custom parameters have the
// full form only, material and texture records the compact one.
//
// A channel without keys or samples is not animated: a full-form slot stays empty (the static
// component applies); in a compact record whose group (translation, rotation, scale, a colour)
// is animated it gets a one-key curve of the static component, since a compact group takes all
// its components from its curve.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "animation/AnimDatabase.h"
#include "animation/AnimSplineKey.h"

namespace peluwriter {

using Bytes = std::vector<uint8_t>;

struct Key {
  uint16_t frame = 0;
  float value = 0.0f;
  float tangent = 0.0f;  // value units per frame
  pelu::AnimSplineKey::KEY_ATTRIBUTE attribute = pelu::AnimSplineKey::kSPLINE;
};

// One animated scalar.
struct Channel {
  enum Form {
    kKEYS,           // float keys (a 16-bit-only curve takes them as 16-bit keys)
    kSHORT_KEYS,     // 16-bit keys (a float-only curve takes them as float keys)
    kSAMPLES,        // one float sample per frame
    kSHORT_SAMPLES,  // one 16-bit sample per frame
  };
  Form form = kKEYS;
  std::vector<Key> keys;
  std::vector<float> samples;

  static Channel keyed(std::vector<Key> keys, Form form = kKEYS);
  static Channel sampled(std::vector<float> samples, Form form = kSAMPLES);
  bool empty() const { return keys.empty() && samples.empty(); }
  bool isKeyed() const { return form == kKEYS || form == kSHORT_KEYS; }
};

// How a compact group keeps its components: one curve per component (the compounds), or all
// keys in one array (the packed vec3 of float keys, the packed rotation of 16-bit keys; every
// component keyed).
enum class Packing { kCOMPOUND, kPACKED };

struct NodeDesc {
  std::string name;
  _sSerial::_sVector3d translation = {0.0f, 0.0f, 0.0f};
  _sSerial::_sQuaternion rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  _sSerial::_sVector3d scale = {1.0f, 1.0f, 1.0f};
  std::array<Channel, 3> translationChannels;
  std::array<Channel, 4> rotationChannels;
  std::array<Channel, 3> scaleChannels;
  Packing translationPacking = Packing::kCOMPOUND;
  Packing rotationPacking = Packing::kCOMPOUND;
  Packing scalePacking = Packing::kCOMPOUND;
  // A model node (full form only): its shaders, their default colours and the red, green,
  // blue and alpha channels of its animated colours.
  bool model = false;
  std::vector<std::string> shaderNames;
  std::vector<_sSerial::_sVector4d> defaultColors;
  std::vector<std::array<Channel, 4>> colorChannels;
};

struct CameraDesc {
  std::string name;
  _sSerial::_sVector3d position = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d upVector = {0.0f, 1.0f, 0.0f};
  _sSerial::_sVector3d target = {0.0f, 0.0f, 0.0f};
  float fovY = 0.0f;
  std::array<Channel, 10> channels;  // position, up vector, target, field of view
};

struct ParameterDesc {
  std::string name;
  float defaultValue = 0.0f;
  Channel channel;
};

struct ParameterSetDesc {
  std::string name;
  std::vector<ParameterDesc> parameters;
};

struct MaterialDesc {
  std::string name;
  uint8_t sameNameIndex = 0;
  float alpha = 1.0f;
  // Diffuse, ambient, specular, constant, emission.
  std::array<_sSerial::_sVector3d, 5> colors = {};
  Channel alphaChannel;
  std::array<std::array<Channel, 3>, 5> colorChannels;
  Packing colorPacking = Packing::kCOMPOUND;
};

struct TextureDesc {
  std::string name;
  uint8_t sameNameIndex = 0;
  float offsetU = 0.0f;
  float offsetV = 0.0f;
  Channel u;
  Channel v;
};

struct AnimationDesc {
  std::string name;
  int32_t frames = 0;
  bool compactNodes = false;  // the nodes as compact records rather than properties
  std::vector<NodeDesc> nodes;
  std::vector<CameraDesc> cameras;
  std::vector<ParameterSetDesc> parameterSets;
  std::vector<MaterialDesc> materials;
  std::vector<TextureDesc> textures;
};

// The database of the description (one reference for the caller); the framework must run.
// Null when a packed group's keys do not fit its curve (a rotation component of more than
// 1023 keys, a group of more than 65535) or memory runs out.
pelu::AnimDatabase* build(const AnimationDesc& description);
// The database's object stream, plain and little-endian (empty when the serializer fails).
Bytes streamOf(pelu::AnimDatabase* database);
// Builds and writes the description to path, through a temporary name beside it; runs the
// framework for the call. False when it cannot be built or written.
bool writeFile(const std::string& path, const AnimationDesc& description);

}  // namespace peluwriter
