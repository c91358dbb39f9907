// The animation database writer: full-form properties, compact records and their curves from a
// description, and the stream of a database.
#include "tools/peluwriter/PeluWriter.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <type_traits>

#include "animation/AnimCurveFloat.h"
#include "animation/AnimCurveFloatPlot.h"
#include "animation/AnimCurveShort.h"
#include "animation/AnimCurveShortPlot.h"
#include "animation/CompactCurveKinds.h"
#include "animation/ModelNodeProperty.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"

namespace peluwriter {

using _sSerial::_sVector3d;
using pelu::AnimCurvePrimitive;
using pelu::AnimSplineKey;
using pelu::AnimSplineKeyShort;

// Any form other than kSHORT_KEYS becomes kKEYS, so a sample form passed by mistake cannot label a
// channel that holds keys. For example, keyed(keys, kSAMPLES) yields a kKEYS channel.
Channel Channel::keyed(std::vector<Key> keys, Form form) {
  Channel c;
  c.form = form == kSHORT_KEYS ? kSHORT_KEYS : kKEYS;
  c.keys = std::move(keys);
  return c;
}

// Mirrors keyed(): a key form falls back to kSAMPLES, which keeps the form in step with the vector
// that is filled.
Channel Channel::sampled(std::vector<float> samples, Form form) {
  Channel c;
  c.form = form == kSHORT_SAMPLES ? kSHORT_SAMPLES : kSAMPLES;
  c.samples = std::move(samples);
  return c;
}

namespace {

// Creates an object through its framework class object instead of new. The caller holds the
// resulting reference and must hand it on or unlink it.
template <class X>
X* make() {
  return static_cast<X*>(X::getClassObject()->_create());
}

std::vector<AnimSplineKey> floatKeys(const Channel& c) {
  std::vector<AnimSplineKey> keys;
  for (const Key& k : c.keys) keys.emplace_back(k.frame, k.value, k.tangent, k.attribute);
  return keys;
}

// Takes the same float inputs as floatKeys; the 16-bit conversion happens in the key's
// constructor.
std::vector<AnimSplineKeyShort> shortKeys(const Channel& c) {
  std::vector<AnimSplineKeyShort> keys;
  for (const Key& k : c.keys) keys.emplace_back(k.frame, k.value, k.tangent, k.attribute);
  return keys;
}

// Borrows the 16-bit key's constructor to convert one sample, so that sampled and keyed curves
// share one value encoding. Frame, tangent and attribute are fillers, as just the value is read
// back.
int16_t shortSample(float v) { return AnimSplineKeyShort(0, v, 0.0f, AnimSplineKey::kSPLINE).value; }

// The channel, or the one key of the static component for an empty one.
Channel orStatic(const Channel& c, float staticValue) { return c.empty() ? Channel::keyed({Key{0, staticValue}}) : c; }

// ---- Full form ----------------------------------------------------------------------------

// The curve object of a channel (null when empty), one reference for the caller.
pelu::AnimCurve* fullCurve(const Channel& c) {
  // Null tells fillSlots to leave the slot empty, so the static component applies. No one-key
  // curve is made here, unlike in the compact groups.
  if (c.empty()) return nullptr;
  switch (c.form) {
    case Channel::kKEYS: {
      auto* curve = make<pelu::AnimCurveFloat>();
      const auto keys = floatKeys(c);
      curve->_vecKeys.setArraySize(static_cast<int32_t>(keys.size()));
      for (size_t i = 0; i < keys.size(); ++i) curve->_vecKeys[static_cast<int32_t>(i)] = keys[i];
      return curve;
    }
    case Channel::kSHORT_KEYS: {
      auto* curve = make<pelu::AnimCurveShort>();
      const auto keys = shortKeys(c);
      curve->_vecKeys.setArraySize(static_cast<int32_t>(keys.size()));
      for (size_t i = 0; i < keys.size(); ++i) curve->_vecKeys[static_cast<int32_t>(i)] = keys[i];
      return curve;
    }
    // A sample's index is its frame, so the values are copied in order and no frame numbers are
    // stored.
    case Channel::kSAMPLES: {
      auto* curve = make<pelu::AnimCurveFloatPlot>();
      curve->_vecVals.setArraySize(static_cast<int32_t>(c.samples.size()));
      for (size_t i = 0; i < c.samples.size(); ++i) curve->_vecVals[static_cast<int32_t>(i)] = c.samples[i];
      return curve;
    }
    case Channel::kSHORT_SAMPLES: {
      auto* curve = make<pelu::AnimCurveShortPlot>();
      curve->_vecVals.setArraySize(static_cast<int32_t>(c.samples.size()));
      for (size_t i = 0; i < c.samples.size(); ++i)
        curve->_vecVals[static_cast<int32_t>(i)] = shortSample(c.samples[i]);
      return curve;
    }
  }
  return nullptr;
}

// Fills the property's slots from the channels (in slot order) and sets its flag.
void fillSlots(pelu::SceneElementProperty* p, const std::vector<const Channel*>& channels) {
  // One slot per channel, animated or not, because a slot's position tells which component it
  // drives. The array must have its size before curves are set by index.
  p->_curveVector.setArraySize(static_cast<int32_t>(channels.size()));
  bool animated = false;
  for (size_t i = 0; i < channels.size(); ++i) {
    pelu::AnimCurve* curve = fullCurve(*channels[i]);
    // Skipping keeps the index, so later curves do not move up. With curves for channels 0 and 2
    // alone, slot 1 stays empty.
    if (curve == nullptr) continue;
    p->_curveVector.set(static_cast<int32_t>(i), curve);
    // The slot now holds the curve, so the reference that came from fullCurve is given up.
    curve->unlink();
    animated = true;
  }
  p->_bHasAnim = animated;
  // A property without any curve keeps no slots at all, rather than a row of empty ones; the flag
  // and the array size therefore agree.
  if (!animated) p->_curveVector.setArraySize(0);
}

pelu::SceneNodeProperty* fullNode(const NodeDesc& n) {
  // The same n.model test picks the class here and guards the downcast below; the two must stay in
  // step.
  pelu::SceneNodeProperty* p = n.model ? make<pelu::ModelNodeProperty>() : make<pelu::SceneNodeProperty>();
  p->_name = n.name.c_str();
  p->_translation = n.translation;
  p->_quaternion = n.rotation;
  p->_scale = n.scale;
  // The slot order is fixed: translation 0 to 2, rotation 3 to 6, scale 7 to 9, then four slots
  // per animated colour. The alpha of the second colour is thus slot 10 + 4 + 3 = 17. The pointers
  // refer into n and are used just during this call.
  std::vector<const Channel*> slots;
  for (const Channel& c : n.translationChannels) slots.push_back(&c);
  for (const Channel& c : n.rotationChannels) slots.push_back(&c);
  for (const Channel& c : n.scaleChannels) slots.push_back(&c);
  if (n.model) {
    for (const auto& colour : n.colorChannels) {
      for (const Channel& c : colour) slots.push_back(&c);
    }
  }
  fillSlots(p, slots);
  if (!n.model) return p;
  auto* m = static_cast<pelu::ModelNodeProperty*>(p);
  m->_shaderNameVec.setArraySize(static_cast<int32_t>(n.shaderNames.size()));
  for (size_t i = 0; i < n.shaderNames.size(); ++i)
    m->_shaderNameVec[static_cast<int32_t>(i)] = n.shaderNames[i].c_str();
  m->_defaultRGBAVec.setArraySize(static_cast<int32_t>(n.defaultColors.size()));
  for (size_t i = 0; i < n.defaultColors.size(); ++i) m->_defaultRGBAVec[static_cast<int32_t>(i)] = n.defaultColors[i];
  return p;
}

pelu::CameraProperty* fullCamera(const CameraDesc& c) {
  auto* p = make<pelu::CameraProperty>();
  p->_name = c.name.c_str();
  p->_position = c.position;
  p->_upVector = c.upVector;
  p->_target = c.target;
  p->_fovY = c.fovY;
  // The ten channels keep the order of the description, so the field of view, the last one, lands
  // in slot 9.
  std::vector<const Channel*> slots;
  for (const Channel& ch : c.channels) slots.push_back(&ch);
  fillSlots(p, slots);
  return p;
}

pelu::CustomParameterSetProperty* parameterSet(const ParameterSetDesc& s) {
  auto* set = make<pelu::CustomParameterSetProperty>();
  set->_name = s.name.c_str();
  set->_customParameterVector.setArraySize(static_cast<int32_t>(s.parameters.size()));
  for (size_t i = 0; i < s.parameters.size(); ++i) {
    const ParameterDesc& d = s.parameters[i];
    auto* p = make<pelu::CustomParameter>();
    p->_name = d.name.c_str();
    p->_defaultValue = d.defaultValue;
    // A parameter has a single slot. When its channel is empty, fillSlots shrinks the array to
    // zero and clears the flag, leaving the default value to apply.
    fillSlots(p, {&d.channel});
    set->_customParameterVector.set(static_cast<int32_t>(i), p);
    p->unlink();
  }
  return set;
}

// ---- Compact form -------------------------------------------------------------------------

// A one-float curve of the channel's kind (null when memory runs out).
AnimCurvePrimitive* compactScalar(const Channel& c) {
  // The channel's own form decides the curve class, with no conversion between float and 16-bit
  // kinds. Components of a group must therefore come through compactComponent, while a material's
  // alpha and the texture offsets come here directly.
  switch (c.form) {
    case Channel::kKEYS: {
      auto* curve = new (std::nothrow) pelu::AnimCurveFloatPrimitive;
      const auto keys = floatKeys(c);
      if (curve != nullptr && !curve->set(keys.data(), static_cast<uint32_t>(keys.size()))) curve = nullptr;
      return curve;
    }
    case Channel::kSHORT_KEYS: {
      auto* curve = new (std::nothrow) pelu::AnimCurveShortPrimitive;
      const auto keys = shortKeys(c);
      if (curve != nullptr && !curve->set(keys.data(), static_cast<uint32_t>(keys.size()))) curve = nullptr;
      return curve;
    }
    case Channel::kSAMPLES: {
      auto* curve = new (std::nothrow) pelu::AnimCurveFloatPlotPrimitive;
      if (curve != nullptr && !curve->set(c.samples.data(), static_cast<uint32_t>(c.samples.size()))) curve = nullptr;
      return curve;
    }
    case Channel::kSHORT_SAMPLES: {
      auto* curve = new (std::nothrow) pelu::AnimCurveShortPlotPrimitive;
      std::vector<int16_t> samples;
      // Uses the same conversion as the full form, so a sample gets the same 16-bit value in
      // either form.
      for (float v : c.samples) samples.push_back(shortSample(v));
      if (curve != nullptr && !curve->set(samples.data(), static_cast<uint32_t>(samples.size()))) curve = nullptr;
      return curve;
    }
  }
  return nullptr;
}

// A component of a vec3 compound (float kinds only) or of a rotation compound (16-bit kinds
// only): the channel's form brought to the compound's sort.
AnimCurvePrimitive* compactComponent(Channel c, bool shortValues) {
  // The channel is passed by value, so relabelling it does not touch the description. Just the
  // number width changes, never keyed to sampled, so the vector that compactScalar reads is still
  // the filled one. A kSHORT_KEYS translation component becomes kKEYS and its float values go
  // through unconverted.
  if (shortValues) {
    c.form = c.isKeyed() ? Channel::kSHORT_KEYS : Channel::kSHORT_SAMPLES;
  } else {
    c.form = c.isKeyed() ? Channel::kKEYS : Channel::kSAMPLES;
  }
  return compactScalar(c);
}

// The packed curve of a group whose components are all keyed: float keys for three
// components, 16-bit keys for a rotation. Null when the keys do not fit or memory runs out.
AnimCurvePrimitive* packedCurve(const std::array<Channel, 3>& c) {
  // Each component passes its own key count, so the three may differ in length, for example 20
  // keys for y and one each for x and z.
  auto* curve = new (std::nothrow) pelu::AnimCurveVec3Primitive;
  const auto x = floatKeys(c[0]), y = floatKeys(c[1]), z = floatKeys(c[2]);
  if (curve != nullptr && curve->set(x.data(), static_cast<uint32_t>(x.size()), y.data(),
                                     static_cast<uint32_t>(y.size()), z.data(), static_cast<uint32_t>(z.size()))) {
    return curve;
  }
  // Reached with a curve when set() refused the keys; it is released here because the caller sees
  // just null.
  if (curve != nullptr) curve->release();
  return nullptr;
}

// The rotation version of the above, with four components and 16-bit keys. Overload resolution
// picks it by the array's size, which lets compactGroup call packedCurve for either group.
AnimCurvePrimitive* packedCurve(const std::array<Channel, 4>& c) {
  auto* curve = new (std::nothrow) pelu::AnimCurveQuaternionPrimitive;
  const auto x = shortKeys(c[0]), y = shortKeys(c[1]), z = shortKeys(c[2]), w = shortKeys(c[3]);
  if (curve != nullptr &&
      curve->set(x.data(), static_cast<uint32_t>(x.size()), y.data(), static_cast<uint32_t>(y.size()), z.data(),
                 static_cast<uint32_t>(z.size()), w.data(), static_cast<uint32_t>(w.size()))) {
    return curve;
  }
  if (curve != nullptr) curve->release();
  return nullptr;
}

// The compound of a group: float components for three, 16-bit ones for a rotation.
template <size_t N>
using CompoundOf = std::conditional_t<N == 3, pelu::AnimCurveVec3Compound, pelu::AnimCurveQuaternionCompound>;

// The curve of a group of N channels (null for a group that is not animated; on failure null
// or a curve short of a component, with ok cleared).
template <size_t N>
AnimCurvePrimitive* compactGroup(const std::array<Channel, N>& channels, const std::array<float, N>& statics,
                                 Packing packing, bool& ok) {
  bool animated = false;
  // One animated component makes the whole group animated. A null return with ok untouched means
  // "not animated", not a failure.
  for (const Channel& c : channels) animated = animated || !c.empty();
  if (!animated) return nullptr;
  std::array<Channel, N> full;
  bool keyed = true;
  for (size_t i = 0; i < N; ++i) {
    // Gaps are filled from the static value. For a translation of (1, 2, 3) with keys on y alone,
    // x gets one key of value 1 at frame 0, z one of value 3, and y keeps its own. A filled
    // component counts as keyed, so keyed turns false just when a component brings samples itself.
    full[i] = orStatic(channels[i], statics[i]);
    keyed = keyed && full[i].isKeyed();
  }
  if (packing == Packing::kPACKED) {
    // One key array: every component keyed.
    AnimCurvePrimitive* curve = keyed ? packedCurve(full) : nullptr;
    // A packed group with a sampled component fails the build; it does not fall back to a
    // compound.
    if (curve == nullptr) ok = false;
    return curve;
  }
  auto* curve = new (std::nothrow) CompoundOf<N>;
  if (curve == nullptr) {
    ok = false;
    return nullptr;
  }
  for (size_t i = 0; i < N; ++i) {
    // N == 4 marks a rotation, whose compound takes 16-bit components; the three-component groups
    // take float ones.
    AnimCurvePrimitive* component = compactComponent(full[i], N == 4);
    // The loop goes on after a failure and the incomplete compound is still returned, so callers
    // must judge success by ok and not by the pointer.
    if (component == nullptr || !curve->setComponent(static_cast<int>(i), component)) ok = false;
  }
  return curve;
}

AnimCurvePrimitive* compactVector(const std::array<Channel, 3>& channels, const _sVector3d& v, Packing packing,
                                  bool& ok) {
  return compactGroup<3>(channels, {v.x, v.y, v.z}, packing, ok);
}

AnimCurvePrimitive* compactRotation(const std::array<Channel, 4>& channels, const _sSerial::_sQuaternion& q,
                                    Packing packing, bool& ok) {
  return compactGroup<4>(channels, {q.x, q.y, q.z, q.w}, packing, ok);
}

// Fills a record's holders with the curves of its animated groups, in group order; false on
// failure.
template <class RECORD>
bool holdCurves(RECORD& record, const std::vector<AnimCurvePrimitive*>& curves, bool ok) {
  // The holders are sized first, since the curves are then set by index. ok is passed through
  // unchanged: curves made before a failure are still placed in the record, and the caller learns
  // of the failure from the result.
  record.setCurveVectorSize(static_cast<unsigned int>(curves.size()));
  for (size_t i = 0; i < curves.size(); ++i) record.setPrimitiveCurve(static_cast<unsigned int>(i), curves[i]);
  return ok;
}

// Holders are given to animated groups alone, in the order translation, rotation, scale, and the
// flags tell which ones are present. With rotation and scale animated, rotation is curve 0 and
// scale is curve 1. Setting a flag and pushing its curve must therefore stay paired, and the order
// of the three blocks matters.
bool compactNode(const NodeDesc& n, pelu::SceneNodePropertyPrimitive& r) {
  r._name = n.name.c_str();
  r._translation = n.translation;
  r._scale = n.scale;
  r.setQuaternion(n.rotation);
  bool ok = true;
  std::vector<AnimCurvePrimitive*> curves;
  if (AnimCurvePrimitive* t = compactVector(n.translationChannels, n.translation, n.translationPacking, ok)) {
    r.setHasTranslationAnim(true);
    curves.push_back(t);
  }
  if (AnimCurvePrimitive* q = compactRotation(n.rotationChannels, n.rotation, n.rotationPacking, ok)) {
    r.setHasQuaternionAnim(true);
    curves.push_back(q);
  }
  if (AnimCurvePrimitive* s = compactVector(n.scaleChannels, n.scale, n.scalePacking, ok)) {
    r.setHasScaleAnim(true);
    curves.push_back(s);
  }
  return holdCurves(r, curves, ok);
}

bool compactMaterial(const MaterialDesc& m, pelu::MaterialColorPropertyPrimitive& r) {
  r._name = m.name.c_str();
  r._sameNameIndex = m.sameNameIndex;
  r._alpha = m.alpha;
  // The order matches MaterialDesc::colors, so one index serves for the static colour, its
  // channels and its flag bit.
  _sVector3d* const colours[5] = {&r._diffuseColor, &r._ambientColor, &r._specularColor, &r._constantColor,
                                  &r._emissionColor};
  for (int i = 0; i < 5; ++i) *colours[i] = m.colors[static_cast<size_t>(i)];
  bool ok = true;
  std::vector<AnimCurvePrimitive*> curves;
  // Alpha comes before the colours, so its curve, when there is one, is curve 0. It is a lone
  // scalar and keeps its channel's own form, whatever colorPacking says.
  if (!m.alphaChannel.empty()) {
    AnimCurvePrimitive* a = compactScalar(m.alphaChannel);
    if (a == nullptr) ok = false;
    if (a != nullptr) curves.push_back(a);
    r.setAlphaAnim(true);
  }
  for (int i = 0; i < 5; ++i) {
    AnimCurvePrimitive* c =
        compactVector(m.colorChannels[static_cast<size_t>(i)], m.colors[static_cast<size_t>(i)], m.colorPacking, ok);
    if (c == nullptr) continue;
    // The flag bit follows the colour index: diffuse (0) sets 0x02, specular (2) sets 0x08 and
    // emission (4) sets 0x20. The OR keeps the alpha flag set above.
    r._flags = static_cast<uint16_t>(r._flags | (0x02u << i));
    curves.push_back(c);
  }
  return holdCurves(r, curves, ok);
}

bool compactTexture(const TextureDesc& t, pelu::TexturePropertyPrimitive& r) {
  r._name = t.name.c_str();
  r._sameNameIndex = t.sameNameIndex;
  r._offsetU = t.offsetU;
  r._offsetV = t.offsetV;
  bool ok = true;
  std::vector<AnimCurvePrimitive*> curves;
  // U goes before V, so V is curve 1 when both are animated and curve 0 when it is alone.
  for (const Channel* c : {&t.u, &t.v}) {
    if (c->empty()) continue;
    AnimCurvePrimitive* curve = compactScalar(*c);
    if (curve == nullptr) {
      ok = false;
      continue;
    }
    // Compares addresses, not contents, to tell which channel this is; two equal channels are
    // still told apart.
    if (c == &t.u) {
      r.setHasOffsetUAnim(true);
    } else {
      r.setHasOffsetVAnim(true);
    }
    curves.push_back(curve);
  }
  return holdCurves(r, curves, ok);
}

// Looks at the transform channels alone. A model node with nothing but animated colours gets its
// _bHasAnim flag from fillSlots but is not counted as a transform animation in the header.
bool animated(const NodeDesc& n) {
  for (const Channel& c : n.translationChannels) {
    if (!c.empty()) return true;
  }
  for (const Channel& c : n.rotationChannels) {
    if (!c.empty()) return true;
  }
  for (const Channel& c : n.scaleChannels) {
    if (!c.empty()) return true;
  }
  return false;
}

}  // namespace

// Creates the database and its header, then fills one vector after another from the description.
// Compact records are filled in place inside their vectors, while full-form properties are built
// apart, set into a slot and then unlinked. A failed compact curve clears ok, and the whole
// database is then discarded at the end.
pelu::AnimDatabase* build(const AnimationDesc& d) {
  auto* db = make<pelu::AnimDatabase>();
  if (db == nullptr) return nullptr;
  auto* header = make<pelu::SceneProperty>();
  db->_pSceneProperty = header;
  header->_frameNumber = d.frames;
  header->_animationName = d.name.c_str();
  header->_cameraNumber = static_cast<int32_t>(d.cameras.size());
  header->_sceneNodeNumber = static_cast<int32_t>(d.nodes.size());
  header->_customParameterSetNumber = static_cast<uint16_t>(d.parameterSets.size());
  for (const NodeDesc& n : d.nodes) header->_transformAnimationNumber += animated(n) ? 1 : 0;

  db->_cameraPropertyVector.setArraySize(static_cast<int32_t>(d.cameras.size()));
  for (size_t i = 0; i < d.cameras.size(); ++i) {
    pelu::CameraProperty* c = fullCamera(d.cameras[i]);
    // Read after fullCamera, because fillSlots sets the flag there; this is why the camera
    // animation count is gathered here and not with the other header numbers.
    header->_cameraAnimationNumber += c->_bHasAnim ? 1 : 0;
    db->_cameraPropertyVector.set(static_cast<int32_t>(i), c);
    c->unlink();
  }
  bool ok = true;
  // Nodes go into one of the two vectors, never both; the header's node and transform counts are
  // the same for either choice.
  if (d.compactNodes) {
    db->_sceneNodePrimitiveVector.setArraySize(static_cast<int32_t>(d.nodes.size()));
    for (size_t i = 0; i < d.nodes.size(); ++i) {
      // The call stands left of && so that it still runs when an earlier node failed. Swapping the
      // operands would leave the remaining records unfilled. The material and texture loops below
      // follow the same pattern.
      ok = compactNode(d.nodes[i], db->_sceneNodePrimitiveVector[static_cast<int32_t>(i)]) && ok;
    }
  } else {
    db->_sceneNodePropertyVector.setArraySize(static_cast<int32_t>(d.nodes.size()));
    for (size_t i = 0; i < d.nodes.size(); ++i) {
      pelu::SceneNodeProperty* p = fullNode(d.nodes[i]);
      db->_sceneNodePropertyVector.set(static_cast<int32_t>(i), p);
      p->unlink();
    }
  }
  db->_customParameterSetVector.setArraySize(static_cast<int32_t>(d.parameterSets.size()));
  for (size_t i = 0; i < d.parameterSets.size(); ++i) {
    pelu::CustomParameterSetProperty* s = parameterSet(d.parameterSets[i]);
    db->_customParameterSetVector.set(static_cast<int32_t>(i), s);
    s->unlink();
  }
  db->_materialColorPrimitiveVector.setArraySize(static_cast<int32_t>(d.materials.size()));
  for (size_t i = 0; i < d.materials.size(); ++i) {
    ok = compactMaterial(d.materials[i], db->_materialColorPrimitiveVector[static_cast<int32_t>(i)]) && ok;
  }
  db->_texturePrimitiveVector.setArraySize(static_cast<int32_t>(d.textures.size()));
  for (size_t i = 0; i < d.textures.size(); ++i) {
    ok = compactTexture(d.textures[i], db->_texturePrimitiveVector[static_cast<int32_t>(i)]) && ok;
  }
  if (ok) return db;
  // Giving up the one reference drops the partly filled database, so the caller has nothing to
  // clean up when it gets null.
  db->unlink();
  return nullptr;
}

Bytes streamOf(pelu::AnimDatabase* database) {
  // Lets writeFile pass on the result of a failed build without a test of its own; the empty
  // result then stands for both kinds of failure.
  if (database == nullptr) return {};
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::Serializer writer;
  // The framework's plain binary handler: the form that the "plu" handler reads.
  if (!writer.serialize(database, "animation.kbo", database->getAnimationName(), &sink)) return {};
  // Copies the bytes out, since the sink and its buffer end with this function.
  return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

// The framework runs just around building and serializing. The database must be unlinked before
// terminateSystem, and the file work after it needs the copied bytes alone, so an early return
// there cannot leave the framework running.
bool writeFile(const std::string& path, const AnimationDesc& description) {
  namespace fs = std::filesystem;
  kormelin::System::initializeSystem(0, nullptr);
  pelu::AnimDatabase* db = build(description);
  const Bytes bytes = streamOf(db);
  if (db != nullptr) db->unlink();
  kormelin::System::terminateSystem();
  if (bytes.empty()) return false;
  const fs::path target(path);
  // The temporary file lies in the target's own folder, so the rename does not cross file systems:
  // "out/run.plu" is first written as "out/.run.plu.tmp". The folder must already exist, as it is
  // not created here.
  const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".tmp");
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the test so that the file is closed even after a short write. Its result
  // counts too, because buffered data may not fail until it is flushed on closing.
  if (std::fclose(f) != 0 || !whole) {
    std::remove(temp.c_str());
    return false;
  }
  std::error_code ec;
  // The target name is touched just here, after a complete write, so the failures above leave an
  // existing file as it was. With the error_code overload, a failed rename is reported as false
  // and not as an exception.
  fs::rename(temp, target, ec);
  return !ec;
}

}  // namespace peluwriter
