// The seed corpus of fuzz/animation_database: the data tree's animations, a database of every
// element and curve kind, and damaged or unusual records. With VANTOR_WRITE_ANIMATION_CORPUS=1
// the test writes the seeds; otherwise it checks that the committed ones are these. Every seed
// goes through what the fuzz target does with it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "animation/tests/AnimTestSupport.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "fuzz/animation_database_fuzz.h"
#include "tools/mkanimation/QuadLitSpin.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/peluwriter/PeluWriter.h"

namespace {

using namespace anim_test;
using peluwriter::Channel;
using peluwriter::Key;

// Builds the seeds as byte streams, then reads each one back and runs it the way the fuzz target
// does. A description goes through the writer to a database and on to bytes; some seeds then have
// a single byte changed, others are edited as live objects before they are streamed. The second
// test reads the widest description back and compares its evaluation with curves built by hand.
class AnimSchemaCorpus : public AnimFramework {};

// A description with every curve kind in nodes, a model node, a camera, parameters, materials
// and textures.
peluwriter::AnimationDesc everyKind(bool compact) {
  peluwriter::AnimationDesc d;
  d.name = compact ? "every_kind_compact" : "every_kind_full";
  d.frames = 40;
  d.compactNodes = compact;
  // Frames 0, 10, 25 and 40 give a spline segment, a held one and one that starts with its tangent
  // reversed. The evaluation test below repeats this table by hand, so a change here has to be
  // made there too.
  const std::vector<Key> keys = {{0, 0.25f, 0.01f},
                                 {10, -0.5f, 0.0f, pelu::AnimSplineKey::kCONSTANT},
                                 {25, 0.75f, -0.02f, pelu::AnimSplineKey::kREVERSE_SLOPE},
                                 {40, 0.25f}};
  // Five samples stand for frames 0 to 4.
  const std::vector<float> samples = {0.0f, 0.5f, 1.0f, 0.5f, -0.25f};
  peluwriter::NodeDesc a;
  a.name = "a";
  // The third channel stays empty, and the evaluation test expects z to be exactly 0 for it.
  a.translationChannels = {Channel::keyed(keys), Channel::sampled(samples), {}};
  a.rotationChannels = {
      Channel::keyed(keys, Channel::kSHORT_KEYS), {}, Channel::sampled(samples, Channel::kSHORT_SAMPLES), {}};
  a.scaleChannels = {Channel::keyed(keys), Channel::keyed(keys), Channel::keyed(keys)};
  a.scalePacking = peluwriter::Packing::kPACKED;
  // The copy brings along a's translation and packed scale; the lines below replace the name and
  // the rotation and add the model data.
  peluwriter::NodeDesc b = a;
  b.name = "b";
  b.rotationChannels = {Channel::keyed(keys), Channel::keyed(keys), Channel::keyed(keys), Channel::keyed(keys)};
  b.rotationPacking = peluwriter::Packing::kPACKED;
  // Only the full form gets a model node here, so in the compact database b is written without the
  // model mark.
  b.model = !compact;
  b.shaderNames = {"paint"};
  b.defaultColors = {{1, 1, 1, 1}};
  b.colorChannels = {{Channel::sampled(samples), {}, Channel::keyed(keys), Channel::sampled({1.0f})}};
  peluwriter::NodeDesc still;
  // It has no channels either: the database counts three nodes but only two transform animations.
  still.name = "a";  // a second node of the name
  d.nodes = {a, b, still};
  peluwriter::CameraDesc camera;
  camera.name = "camera";
  camera.fovY = 0.9f;
  camera.channels[0] = Channel::keyed(keys);
  camera.channels[9] = Channel::sampled(samples);
  d.cameras = {camera};
  // The set holds "p" twice, the second time without a curve, and a parameter whose name is empty.
  d.parameterSets = {
      {"set", {{"p", 1.0f, Channel::keyed(keys)}, {"p", 2.0f, {}}, {"", 3.0f, Channel::sampled(samples)}}}};
  peluwriter::MaterialDesc m;
  m.name = "paint";
  m.alphaChannel = Channel::sampled(samples, Channel::kSHORT_SAMPLES);
  m.colorChannels[0] = {Channel::keyed(keys), Channel::keyed(keys), Channel::keyed(keys)};
  m.colorChannels[4] = {Channel::sampled(samples), {}, {}};
  // A colour without a curve. The evaluation test reads it back as the constant colour, while
  // entry 4 above comes back as the emission colour.
  m.colors[3] = {0.1f, 0.2f, 0.3f};
  d.materials = {m};
  peluwriter::TextureDesc t;
  t.name = "scroll";
  t.v = Channel::keyed(keys, Channel::kSHORT_KEYS);
  d.textures = {t};
  return d;
}

// Returns the stream of a description and releases the database built for it. The bytes are taken
// before the unlink, as the database may be gone after it. A failed build is reported with EXPECT
// because ASSERT cannot be used in a function that returns a value.
Bytes streamOfDescription(const peluwriter::AnimationDesc& d) {
  pelu::AnimDatabase* db = peluwriter::build(d);
  EXPECT_NE(db, nullptr) << d.name;
  const Bytes bytes = peluwriter::streamOf(db);
  if (db != nullptr) db->unlink();
  return bytes;
}

// The stream with the bytes `from` (which stand in it once) made `to`, the checksum mended.
Bytes patchedOnce(Bytes s, const Bytes& from, size_t at, unsigned char to) {
  // The search gives the place of the whole pattern; `at` counts from its start, so callers can
  // name a byte inside a record without knowing where the record lies.
  const size_t where = find(s, std::string(from.begin(), from.end()));
  EXPECT_NE(where, std::string::npos);
  // The failure is already reported, so the stream goes back unchanged and the remaining seeds can
  // still be made.
  if (where == std::string::npos) return s;
  s[where + at] = to;
  // The checksum covers the changed byte. Left as it was, it would itself be wrong, and the seed
  // would no longer be about the patched field.
  kormelin_test::fixCrc(s);
  return s;
}

_sSerial::_sVector3d _sVector3dOf(float x, float y, float z) { return {x, y, z}; }

// One corpus file: its name within the corpus directory, its contents, and what reading it must
// give.
struct Seed {
  std::string name;
  Bytes bytes;
  bool reads;  // a database comes back
};

// Makes the seeds in a fixed order. The first entry matters to a later one: the curve count seed
// is patched from a copy of out[0].
std::vector<Seed> seeds() {
  std::vector<Seed> out;
  out.push_back({"quad_lit_spin.plu", streamOfDescription(mkanimation::quadLitSpin(false)), true});
  out.push_back({"quad_lit_spin_full.plu", streamOfDescription(mkanimation::quadLitSpin(true)), true});
  out.push_back({"every_kind_compact.plu", streamOfDescription(everyKind(true)), true});
  out.push_back({"every_kind_full.plu", streamOfDescription(everyKind(false)), true});
  // The spin's record of "quad_lit" claims four curves.
  const Bytes head = LE().text("quad_lit").u16(2).u8(0).u32(1).b;
  // The pattern ends in a 32-bit count stored low byte first, so size - 4 is its low byte and the
  // count goes from 1 to 4. Counting from the end avoids depending on how the text before it is
  // stored.
  out.push_back({"record_curve_count_4.plu", patchedOnce(out[0].bytes, head, head.size() - 4, 4), false});
  {
    // A material record whose one holder has identifier 9: consumed alone, the holder empty.
    peluwriter::AnimationDesc d;
    d.name = "holder_id_9";
    peluwriter::MaterialDesc m;
    m.name = "nine";
    m.alphaChannel = Channel::sampled({0.5f});
    d.materials = {m};
    const Bytes holder = LE().text("nine").u16(1).u8(0).u32(1).u8(2).u16(1).f32(0.5f).b;
    // The last 7 bytes are the identifier (1), a count (2) and a float (4), so size - 7 is the
    // identifier, which changes from 2 to 9. The stream must still give a database.
    out.push_back({"holder_id_9.plu", patchedOnce(streamOfDescription(d), holder, holder.size() - 7, 9), true});
  }
  {
    // A packed vec3 whose z range ends past its keys, and a packed rotation whose counts do.
    peluwriter::AnimationDesc d;
    d.name = "packed";
    d.compactNodes = true;
    peluwriter::NodeDesc n;
    n.name = "n";
    // One key for each axis, so the three packed range words are 1, 2 and 3, the pattern searched
    // for below.
    n.translationChannels = {Channel::keyed({{0, 1.0f}}), Channel::keyed({{0, 2.0f}}), Channel::keyed({{0, 3.0f}})};
    n.translationPacking = peluwriter::Packing::kPACKED;
    n.rotationChannels = {Channel::keyed({{0, 0.0f}}), Channel::keyed({{0, 0.0f}}), Channel::keyed({{0, 0.0f}}),
                          Channel::keyed({{0, 1.0f}})};
    n.rotationPacking = peluwriter::Packing::kPACKED;
    d.nodes = {n};
    const Bytes s = streamOfDescription(d);
    // The undamaged stream is a seed of its own, and both damaged ones are made from copies of it.
    out.push_back({"packed_ranges.plu", s, true});
    const Bytes vec3 = LE().u8(5).u16(1).u16(2).u16(3).b;
    // Byte 0 is the identifier and bytes 1 and 2 the first word, so offset 3 is the low byte of
    // the second: 1, 2, 3 becomes 1, 4, 3, with only three keys present.
    out.push_back({"packed_vec3_past_count.plu", patchedOnce(s, vec3, 3, 4), false});
    const Bytes quat = LE().u8(7).u32(1 | 1 << 10 | 1 << 20).u16(4).b;
    // Offset 1 is the low byte of the 32-bit word, whose lowest ten-bit field goes from 1 to 3.
    // The three fields then add up to 5, more than the 4 keys that follow.
    out.push_back({"packed_quaternion_past_count.plu", patchedOnce(s, quat, 1, 3), false});
  }
  {
    // Key and sample arrays without elements, in both forms.
    auto* db = make<pelu::AnimDatabase>();
    // This database is put together object by object instead of from a description, as its curves
    // are to hold no elements at all.
    db->_pSceneProperty = make<pelu::SceneProperty>();
    db->_pSceneProperty->_frameNumber = 10;
    auto* node = make<pelu::SceneNodeProperty>();
    node->_bHasAnim = true;
    node->_curveVector.setArraySize(10);
    pelu::AnimCurve* empties[] = {make<pelu::AnimCurveFloat>(), make<pelu::AnimCurveShort>(),
                                  make<pelu::AnimCurveFloatPlot>(), make<pelu::AnimCurveShortPlot>()};
    for (int i = 0; i < 4; ++i) {
      // The four curves go to slots 0, 2, 4 and 6 of ten; the slots between them and after them
      // are left unset. The local reference is dropped once the vector has the curve, which is
      // still needed for the streaming below.
      node->_curveVector.set(i * 2, empties[i]);
      empties[i]->unlink();
    }
    db->_sceneNodePropertyVector.setArraySize(1);
    db->_sceneNodePropertyVector.set(0, node);
    node->unlink();
    db->_sceneNodePrimitiveVector.setArraySize(1);
    // The reference is taken after the vector has its size, since resizing could move the elements
    // it points at.
    pelu::SceneNodePropertyPrimitive& r = db->_sceneNodePrimitiveVector[0];
    r._flags = 7;
    r.setCurveVectorSize(3);
    r.setPrimitiveCurve(0, new pelu::AnimCurveVec3Primitive);
    r.setPrimitiveCurve(1, new pelu::AnimCurveQuaternionPrimitive);
    r.setPrimitiveCurve(2, new pelu::AnimCurveVec3Compound);
    out.push_back({"empty_key_arrays.plu", streamOf(db), true});
    db->unlink();
  }
  {
    // A material record of a stream that records library version 1002.
    peluwriter::AnimationDesc d;
    d.name = "old_material";
    peluwriter::MaterialDesc m;
    m.name = "old";
    // Fifteen different numbers, so every component can be told from the others in the stream.
    m.colors = {_sVector3dOf(1, 2, 3), _sVector3dOf(4, 5, 6), _sVector3dOf(7, 8, 9), _sVector3dOf(10, 11, 12),
                _sVector3dOf(13, 14, 15)};
    d.materials = {m};
    // The description is streamed as usual and given the older version afterwards; a database must
    // still come back.
    out.push_back({"material_version_1002.plu", withPeluVersion(streamOfDescription(d), 1002), true});
  }
  // Databases that disagree with the lit square's trees ("root", "quad_lit"), in both node
  // forms: names the trees lack, one name twice, the other side's names, an empty name and one
  // too long to swap; same-name indexes past the nodes of a name; more elements than nodes,
  // model properties on nodes without a model, a header whose counts and frame count (past 16
  // bits) say otherwise.
  for (const bool compact : {true, false}) {
    peluwriter::AnimationDesc d;
    d.name = compact ? "disagree_compact" : "disagree_full";
    // 70001 does not fit 16 bits: cut to them it would be 4465.
    d.frames = 70001;
    d.compactNodes = compact;
    const std::vector<std::string> names = {"quad_lit", "quad_lit", "root_L", "quad_lit_R", "", std::string(200, 'w') + "_L",
                                            "missing", "root", "quad_lit", "root", "quad_lit", "root"};
    for (const std::string& name : names) {
      peluwriter::NodeDesc n;
      n.name = name;
      n.translationChannels[1] = Channel::sampled({0.0f, 0.5f, 1.0f});
      n.rotationChannels[3] = Channel::keyed({{0, 1.0f}, {5, -1.0f}}, Channel::kSHORT_KEYS);
      // Model properties are given only in the full form, and only to the two names the lit
      // square's trees have.
      n.model = !compact && (name == "root" || name == "quad_lit");
      if (n.model) n.shaderNames = {"quad_lit"};
      d.nodes.push_back(n);
    }
    // The first two materials share a name, and the third is named after nothing in the scene.
    for (const char* material : {"quad_lit", "quad_lit", "nothing"}) {
      d.materials.emplace_back();
      d.materials.back().name = material;
      d.materials.back().alphaChannel = Channel::sampled({0.25f, 2.0f});
    }
    d.textures.resize(1);
    d.textures[0].name = "quad_lit";
    d.textures[0].u = Channel::keyed({{0, 0.0f}, {4, 1.0f}});
    peluwriter::CameraDesc camera;
    camera.name = "eye";
    camera.channels[9] = Channel::sampled({0.5f, 1.0f});
    d.cameras = {camera, camera};
    pelu::AnimDatabase* db = peluwriter::build(d);
    EXPECT_NE(db, nullptr);
    // The header edits below go through the pointer, so a failed build skips this form and the
    // loop goes on with the other.
    if (db == nullptr) continue;
    // The header is changed after the build because the writer fills in the counts itself. Here 3
    // stands against the twelve nodes described above, and the camera count is negative.
    db->_pSceneProperty->_sceneNodeNumber = 3;
    db->_pSceneProperty->_transformAnimationNumber = 1000;
    db->_pSceneProperty->_cameraNumber = -4;
    for (int32_t i = 0; i < db->_sceneNodePrimitiveVector._size; ++i) {
      // The indexes run 0, 1, 255, 0, 1, 255 and so on. The "quad_lit" records at 0, 1, 8 and 10
      // thus get 0, 1, 255 and 1.
      db->_sceneNodePrimitiveVector[i]._sameNameIndex = static_cast<uint8_t>(i % 3 == 2 ? 255 : i % 3);
    }
    out.push_back({d.name + ".plu", streamOf(db), true});
    db->unlink();
  }
  return out;
}

TEST_F(AnimSchemaCorpus, Seeds) {
  const std::string dir = ANIMATION_CORPUS_DIR "/animation_database";
  const char* write = std::getenv("VANTOR_WRITE_ANIMATION_CORPUS");
  // Only the exact value "1" writes; "0", "true" or an empty value leaves the test comparing.
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  // The result is ignored, as the directory usually exists already. Only this last level is
  // created, so its parent must be there.
  if (writing) mkdir(dir.c_str(), 0755);
  // One scene serves every seed, so each plays on trees that the seeds before it have already
  // moved.
  _sSerial::_sSceneDatabase* scene = mkscenedb::makeQuadLit();
  ASSERT_NE(scene, nullptr);
  for (const Seed& seed : seeds()) {
    SCOPED_TRACE(seed.name);
    // An empty seed stops the test here, before its bytes are read or written.
    ASSERT_FALSE(seed.bytes.empty());
    kormelin::Object* root = rootOf(seed.bytes);
    // The cast looks at the type as well: an object of another class counts as no database. A
    // damaged seed must end in that result, with the collected diagnosis shown if it does not.
    EXPECT_EQ(pelu::AnimDatabase::dynamicCast(root) != nullptr, seed.reads) << DiagnosisLog::all();
    (void)animation_fuzz::exercise(root);
    if (root != nullptr) root->unlink();
    // What the fuzz target does with a database: the registry, the lit square's trees.
    if (seed.reads) (void)animation_fuzz::playOnScene(seed.bytes.data(), seed.bytes.size(), scene);
    const std::string path = dir + "/" + seed.name;
    if (writing) {
      // The stream is a temporary, so the file is flushed and closed at the end of this statement.
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The extra parentheses keep this from being parsed as a function declaration.
    const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // EXPECT lets the loop go on, so one run names every seed that is out of date, while an absent
    // file stops the test.
    EXPECT_EQ(stored, seed.bytes) << "seed " << path << " is out of date";
  }
  scene->unlink();
}

// The writer's databases evaluate as their descriptions say, in both node forms alike.
TEST_F(AnimSchemaCorpus, WrittenDatabasesEvaluateTheirDescriptions) {
  for (const bool compact : {false, true}) {
    SCOPED_TRACE(compact);
    kormelin::Object* root = rootOf(streamOfDescription(everyKind(compact)));
    const auto* db = pelu::AnimDatabase::dynamicCast(root);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->getFrameNumber(), 40);
    EXPECT_EQ(db->_pSceneProperty->_sceneNodeNumber, 3);
    EXPECT_EQ(db->_pSceneProperty->_transformAnimationNumber, 2);
    EXPECT_EQ(db->_pSceneProperty->_cameraAnimationNumber, 1);
    _sSerial::_sVector3d t, s;
    _sSerial::_sQuaternion q;
    // The frames fall on the first key, on the held key, inside its segment, on the reversed key
    // and between the last two keys. Only 33.5 is fractional, and the rotation is read at 33 for
    // it.
    for (const float frame : {0.0f, 10.0f, 12.0f, 25.0f, 33.5f}) {
      if (compact) {
        db->_sceneNodePrimitiveVector[0].calcTranslation(t, frame, false);
        // Rotation and scale come from node 1, where both are packed, and translation from node 0,
        // where the channels are separate.
        db->_sceneNodePrimitiveVector[1].calcQuaternion(q, std::trunc(frame), false);
        db->_sceneNodePrimitiveVector[1].calcScale(s, frame);
      } else {
        db->_sceneNodePropertyVector[0]->calcTranslation(t, frame, false);
        db->_sceneNodePropertyVector[1]->calcQuaternion(q, std::trunc(frame), false);
        db->_sceneNodePropertyVector[1]->calcScale(s, frame);
      }
      // The expected curves are plain full-form ones with the keys of everyKind. The slopes pass
      // through the key constructor because a key holds a coded word, not the tangent itself.
      auto* keyed = fullFloatCurve({{0, 0.25f, pelu::AnimSplineKey(0, 0, 0.01f, pelu::AnimSplineKey::kSPLINE).slope},
                                    {10, -0.5f, 0, pelu::AnimSplineKey::kCONSTANT},
                                    {25, 0.75f, pelu::AnimSplineKey(0, 0, -0.02f, pelu::AnimSplineKey::kSPLINE).slope,
                                     pelu::AnimSplineKey::kREVERSE_SLOPE},
                                    {40, 0.25f}});
      auto* sampled = fullFloatPlot({0.0f, 0.5f, 1.0f, 0.5f, -0.25f});
      // Translation and scale must match exactly, packed or not; only the quaternion is allowed a
      // tolerance.
      EXPECT_EQ(t.x, keyed->calcValue(frame)) << frame;
      EXPECT_EQ(t.y, sampled->calcValue(frame)) << frame;
      EXPECT_EQ(t.z, 0.0f) << frame;
      EXPECT_EQ(s.z, keyed->calcValue(frame)) << frame;
      EXPECT_NEAR(q.w, keyed->calcValue(std::trunc(frame)), 1e-4f) << frame;
      keyed->unlink();
      sampled->unlink();
    }
    const auto& m = db->_materialColorPrimitiveVector[0];
    // 0x23 has three bits set, and the material has three animated parts: alpha and colours 0 and
    // 4. The constant colour adds none.
    EXPECT_EQ(m._flags, 0x23);
    _sSerial::_sVector3d c;
    m.calcConstantColor(c, 3.0f);
    EXPECT_EQ(c.y, 0.2f);
    m.calcEmissionColor(c, 2.0f);
    // Emission runs on the five samples, and sample 2 is 1.0.
    EXPECT_EQ(c.x, 1.0f);
    _sSerial::_sVector2d uv;
    db->_texturePrimitiveVector[0].calcUVOffset(uv, 10.0f);
    // The 16-bit key codes -0.5 as -16383, since -16383.5 loses its fraction, so the value read
    // back is slightly off -0.5.
    EXPECT_EQ(uv.y, -16383.0f / 32767.0f);
    root->unlink();
  }
}

}  // namespace
