// The render state: its defaults (the fields' own against those after creation), the upgrade
// of older streams by the version the framework passes (the stream's own under class
// verification), the sort key, the copy of run-time members, and its texture lists.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/tests/SchemaSupport.h"
#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/System.h"

namespace {

using namespace schema_test;
using _sSerial::_sColor8;
using _sSerial::_sState;
using _sSerial::_sTexture;

// Tests that need other system flags call restart(), which replaces the running framework. Objects
// made before that call must be released first; streams held as Bytes survive it.
class RenderState : public SchemaFramework {
protected:
  // Starts the framework again with the given flags, as the game would with its own.
  void restart(unsigned flags) {
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
    // Strict field sizes, the empty log and the diagnosis handler are set after the start, so that
    // the new run reports as the tests expect.
    kormelin::System::initializeSystem(flags, nullptr);
    kormelin::ChunkProcessorBinary::_strictFieldSize = true;
    DiagnosisLog::entries.clear();
    zuvo::Platform::setDiagnosisHandler(DiagnosisLog::handler);
  }
};

// Two different functions, so that a copy which mixes up the callback before and the one after the
// draw is noticed.
void callBackA(void*) {}
void callBackB(void*) {}

// Sets the version word of the library "_sSerial" in a little-endian stream and mends the CRC.
Bytes withLibraryVersion(Bytes s, uint32_t version) {
  // The leading 9 is the length of the name with its closing zero: 8 characters plus 1. Searching
  // for the length as well avoids a hit on a longer name.
  const unsigned char pattern[] = {9, '_', 's', 'S', 'e', 'r', 'i', 'a', 'l', 0};
  size_t at = 0;
  while (at + sizeof pattern + 4 <= s.size() && std::memcmp(s.data() + at, pattern, sizeof pattern) != 0) ++at;
  EXPECT_LE(at + sizeof pattern + 4, s.size()) << "no library table entry";
  if (at + sizeof pattern + 4 > s.size()) return s;
  // The word after the name must hold the running version. This confirms that the place is right
  // before anything is overwritten.
  EXPECT_EQ(kormelin_test::word32(s, at + sizeof pattern), static_cast<uint32_t>(_sSerial::Lib_sSerial::kVersion));
  kormelin_test::setWord32(s, at + sizeof pattern, version);
  kormelin_test::fixCrc(s);
  return s;
}

}  // namespace

TEST_F(RenderState, DefaultsOfTheFieldsAndAfterCreation) {
  using Read = std::function<double(const _sState*)>;
  // The rows stand in the order in which the class lists its fields, because the loop below pairs
  // them by position. fieldDefault is what cultivate() writes and created is what a new object
  // holds; they differ, for example, for opacity (1 and 255) and emission.
  const struct {
    const char* name;
    Read read;
    double fieldDefault;
    double created;
  } rows[] = {
      {"fillType", [](const _sState* s) { return s->fillType; }, 0, 0},
      {"alphaRef", [](const _sState* s) { return s->alphaRef; }, 0, 0},
      {"depthTest", [](const _sState* s) { return s->depthTest; }, 1, 1},
      {"depthBias", [](const _sState* s) { return s->depthBias; }, 0, 0},
      {"depthBiasRate", [](const _sState* s) { return s->depthBiasRate; }, 1.0, 1.0},
      {"depthBiasSlope", [](const _sState* s) { return s->depthBiasSlope; }, 0.0, 0.0},
      {"cullMode", [](const _sState* s) { return s->cullMode; }, 1, _sScene::kCULLMODE_CCW},
      {"lightingModel", [](const _sState* s) { return s->lightingModel; }, 1, 1},
      {"maxInfluence", [](const _sState* s) { return s->maxInfluence; }, 0, 0},
      {"uvSet", [](const _sState* s) { return s->uvSet; }, 0, 0},
      {"blendMode", [](const _sState* s) { return s->blendMode; }, 0, _sScene::kBLENDMODE_ADD},
      {"blendSrc", [](const _sState* s) { return s->blendSrc; }, 4, _sScene::kBLENDFACTOR_SRCALPHA},
      {"blendDst", [](const _sState* s) { return s->blendDst; }, 5, _sScene::kBLENDFACTOR_INVSRCALPHA},
      {"shininess", [](const _sState* s) { return s->shininess; }, 20.0, 20.0},
      {"opacity", [](const _sState* s) { return s->opacity; }, 1, 255},
      {"ambient", [](const _sState* s) { return s->ambient.ulColor; }, 0xFFFFFFFFu, 0xFFC0C0C0u},
      {"diffuse", [](const _sState* s) { return s->diffuse.ulColor; }, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"specular", [](const _sState* s) { return s->specular.ulColor; }, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"emission", [](const _sState* s) { return s->emission.ulColor; }, 0x00000000u, 0xFF000000u},
      {"constant", [](const _sState* s) { return s->constant.ulColor; }, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"shaderDesc", [](const _sState* s) { return s->shaderDesc; }, 0, 0},
      {"extraShaderDesc", [](const _sState* s) { return s->extraShaderDesc; }, 0, 0},
      {"shaderName", [](const _sState* s) { return std::strlen(s->shaderName.getText()); }, 0, 0},
      {"texture", [](const _sState* s) { return s->texture._size; }, 0, 0},
      {"textureRef", [](const _sState* s) { return s->textureRef._size; }, 0, 0},
      {"shaderParameter0",
       [](const _sState* s) {
         // The sum of the magnitudes is 0 only if all four components are 0, so opposite signs
         // cannot cancel out.
         const auto& v = s->shaderParameter0;
         return std::abs(v.x) + std::abs(v.y) + std::abs(v.z) + std::abs(v.w);
       },
       0, 0},
      {"shaderParameter1",
       [](const _sState* s) {
         const auto& v = s->shaderParameter1;
         return std::abs(v.x) + std::abs(v.y) + std::abs(v.z) + std::abs(v.w);
       },
       0, 0},
      {"userParameter", [](const _sState* s) { return s->userParameter._size; }, 0, 0},
  };
  ASSERT_EQ(std::size(rows), 28u);
  _sState* created = make<_sState>();
  _sState* cultivated = make<_sState>();
  // Every field's own default, written over whatever creation left.
  for (const kormelin::FieldObject* f : fieldsOf(_sState::getClassObject())) f->cultivate(cultivated);
  size_t i = 0;
  for (const kormelin::FieldObject* f : fieldsOf(_sState::getClassObject())) {
    // Stops the test before a field without a row would read past the table.
    ASSERT_LT(i, std::size(rows));
    const auto& row = rows[i++];
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(f->getFieldName(), row.name);
    EXPECT_EQ(row.read(cultivated), row.fieldDefault);
    EXPECT_EQ(row.read(created), row.created);
  }
  // Run-time members.
  EXPECT_EQ(created->shader, nullptr);
  EXPECT_EQ(created->callBack, nullptr);
  EXPECT_EQ(created->callBackArg, nullptr);
  EXPECT_EQ(created->postCallBack, nullptr);
  EXPECT_EQ(created->postCallBackArg, nullptr);
  EXPECT_EQ(created->driverObject, nullptr);
  EXPECT_EQ(created->renderFlags, 0u);
  EXPECT_EQ(created->sortKey, 0);
  created->unlink();
  cultivated->unlink();
}

TEST_F(RenderState, OlderStreamsGetTheirConstantColourWhenTheReaderVerifiesClasses) {
  // Streams written now, then recorded as of each version.
  std::vector<std::pair<unsigned char, Bytes>> written;
  // The lighting model decides the upgrade: with 3 the constant colour becomes white, with 2 it
  // takes the emission colour. The two written colours differ from white and from each other, so
  // each outcome can be told apart.
  for (const unsigned char model : {2, 3}) {
    _sState* s = make<_sState>();
    s->lightingModel = model;
    s->emission = _sColor8{0xFF102030u};
    s->constant = _sColor8{0xFF445566u};
    s->setFullName("abc");
    // The stream is kept as bytes, because the restarts below end the framework under which the
    // object was made.
    written.emplace_back(model, writeMemory(s));
    s->unlink();
  }
  const struct {
    uint32_t version;
    bool upgraded;
  } versions[] = {{0x20050222, true}, {0x20061116, true}, {0x20061117, false}};

  // The same streams are read with and without class verification. Only the verifying reader
  // passes on the version stored in the stream, so only it can upgrade.
  for (const unsigned flags : {static_cast<unsigned>(kormelin::System::kFLAG_VERIFY_CLASS), 0u}) {
    restart(flags);
    for (const auto& [model, bytes] : written) {
      for (const auto& v : versions) {
        SCOPED_TRACE(std::to_string(flags) + " model " + std::to_string(model) + " version " +
                     std::to_string(v.version));
        kormelin::Object* back = readMemory(withLibraryVersion(bytes, v.version));
        ASSERT_NE(back, nullptr) << DiagnosisLog::all();
        const _sState* s = _sState::dynamicCast(back);
        ASSERT_NE(s, nullptr);
        // Without verification the reader passes the running version: nothing is upgraded.
        const bool upgraded = v.upgraded && flags != 0;
        // Three outcomes: the written colour if nothing is upgraded, white for model 3, and the
        // emission colour for model 2.
        const uint32_t want = !upgraded ? 0xFF445566u : model == 3 ? 0xFFFFFFFFu : 0xFF102030u;
        EXPECT_EQ(s->constant.ulColor, want);
        EXPECT_EQ(s->emission.ulColor, 0xFF102030u);
        // 294 is the sum of the bytes of "abc": 97 + 98 + 99.
        EXPECT_EQ(s->sortKey, 294);  // computed after every read
        back->unlink();
      }
    }
  }
  // A version outside the library's range is refused by the verifying reader.
  restart(kormelin::System::kFLAG_VERIFY_CLASS);
  // One below the lowest version in the table above, which is still accepted.
  EXPECT_EQ(readMemory(withLibraryVersion(written[0].second, 0x20050221)), nullptr);
}

TEST_F(RenderState, SortKeySumsTheFullNameAsSignedBytes) {
  const struct {
    const char* fullName;
    int32_t key;
  } cases[] = {{"abc", 294}, {"", 0}, {"\xFF", -1}, {"\x80\x7F", -1}, {"a\xFE", 95}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fullName);
    EXPECT_EQ(_sState::computeSortKey(c.fullName), c.key);
    _sState* s = make<_sState>();
    s->setFullName(c.fullName);
    EXPECT_EQ(s->sortKey, 0);  // not before postDeserialize
    // The key is computed here from the full name, so setting a name later does not bring it up to
    // date by itself.
    EXPECT_TRUE(s->postDeserialize(_sSerial::Lib_sSerial::kVersion));
    EXPECT_EQ(s->sortKey, c.key);
    kormelin::Object* clone = kormelin::ClassObject::clone(s, true);
    EXPECT_EQ(_sState::dynamicCast(clone)->sortKey, 0);  // a clone starts without one
    clone->unlink();
    s->unlink();
  }
}

TEST_F(RenderState, ACopyTakesTheShaderCallbacksAndFlagsButNotTheDriverObject) {
  _sState* s = make<_sState>();
  _sTexture* t0 = make<_sTexture>();
  _sTexture* t1 = make<_sTexture>();
  int shaderStandIn = 0;
  int driver = 0;
  int arg = 0;
  // Only the address matters: the test compares the pointer and never follows it.
  s->shader = reinterpret_cast<_sShader*>(&shaderStandIn);
  s->callBack = callBackA;
  s->callBackArg = &arg;
  s->postCallBack = callBackB;
  // The same address as driverObject on purpose: in the copy this argument must be kept while
  // driverObject comes out null.
  s->postCallBackArg = &driver;
  s->driverObject = &driver;
  s->renderFlags = _sState::kRENDERFLAG_CALLBACK_ONLY;
  s->sortKey = 7;
  s->fillType = 2;
  s->shaderName.set("phong");
  s->texture.setArraySize(2);
  s->texture.set(0, t0);
  s->texture.set(1, t1);
  s->userParameter.setArraySize(1);
  s->userParameter[0].setName("gain");
  s->userParameter[0].setUserID(9);
  // Both kinds of clone must give the same result. Even the deep one shares the textures and has
  // its own user parameters.
  for (const bool deep : {true, false}) {
    SCOPED_TRACE(deep);
    auto* c = _sState::dynamicCast(kormelin::ClassObject::clone(s, deep));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->shader, s->shader);
    EXPECT_EQ(c->callBack, &callBackA);
    EXPECT_EQ(c->callBackArg, &arg);
    EXPECT_EQ(c->postCallBack, &callBackB);
    EXPECT_EQ(c->postCallBackArg, &driver);
    EXPECT_EQ(c->renderFlags, 2u);
    EXPECT_EQ(c->driverObject, nullptr);
    EXPECT_EQ(c->sortKey, 0);
    EXPECT_EQ(c->fillType, 2);
    EXPECT_STREQ(c->shaderName.getText(), "phong");
    ASSERT_EQ(c->texture._size, 2);
    EXPECT_EQ(c->texture[0], t0);  // the same textures, no reference taken
    EXPECT_EQ(c->texture[1], t1);
    // Still 1 while the clone lists the texture too. The texture list takes no references, so
    // whoever made a texture must keep it alive as long as a state uses it.
    EXPECT_EQ(t0->getRefCount(), 1);
    ASSERT_EQ(c->userParameter._size, 1);
    EXPECT_EQ(c->userParameter[0].getUserID(), 9u);
    c->userParameter[0].setName("other");  // its own parameters
    EXPECT_STREQ(s->userParameter[0].getName(), "gain");
    c->unlink();
  }
  // A texture as the source, or none, changes nothing.
  _sState* plain = make<_sState>();
  plain->renderFlags = 4;
  // A source of another class must be recognized before its members are read. The flags value 4
  // shows that nothing was overwritten.
  plain->userCopy(t0);
  plain->userCopy(nullptr);
  EXPECT_EQ(plain->shader, nullptr);
  EXPECT_EQ(plain->callBack, nullptr);
  EXPECT_EQ(plain->renderFlags, 4u);
  plain->unlink();
  // Destroying the state leaves its textures as they were.
  s->unlink();
  // Each texture still has the one reference from make(), which the test itself gives back below.
  EXPECT_EQ(t0->getRefCount(), 1);
  EXPECT_EQ(t1->getRefCount(), 1);
  t0->unlink();
  t1->unlink();
}

TEST_F(RenderState, TextureListsAndStreamsWithoutAField) {
  _sState* s = make<_sState>();
  _sTexture* t = make<_sTexture>();
  t->setName("base");
  s->texture.setArraySize(1);
  s->texture.set(0, t);
  const auto* field =
      kormelin::ObjectArrayFieldAbstract::dynamicCast(_sState::getClassObject()->getFieldByName("texture"));
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->isStrongLink());
  // Resizing through the field object does not keep the old entries: the texture in slot 0 is gone
  // too, and all three slots are null.
  field->setArraySize(s, 3);
  ASSERT_EQ(s->texture._size, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s->texture[i], nullptr);
  EXPECT_EQ(t->getRefCount(), 1);

  // The count as the 8-bit users read it.
  const struct {
    int32_t count;
    int used;
  } counts[] = {{0, 0}, {16, 16}, {127, 127}, {128, 0}, {200, 0}, {255, 0}};
  for (const auto& c : counts) {
    s->texture.setArraySize(c.count);
    // The count is read as a signed byte: 127 is the largest that works, 128 reads as -128 and 255
    // as -1, and negative counts give 0.
    EXPECT_EQ(s->getTextureNumber(), c.used) << c.count;
  }
  // Empties the list again so that the stream written below holds no texture entries.
  s->texture.setArraySize(0);

  // A stream whose class table carries, with requirement 0, a field the reader lacks loads
  // and skips its values; with requirement 1 it is refused. Renaming shaderName with its flag
  // cleared gives a stream that lacks shaderName, which loads and leaves it "".
  s->shaderName.set("phong");
  s->shaderDesc = 0x1234;
  // Values other than the defaults, so that a field that was loaded can be told from one that was
  // left out.
  s->uvSet = 3;
  s->maxInfluence = 4;
  const Bytes bytes = writeMemory(s);
  // The text holds a zero byte, so its length is given: one length byte (11 for the name with its
  // zero), 10 letters, the zero and the requirement flag make 13.
  const std::string required("\x0bshaderName\0\x01", 13);
  // The replacement has the same length, so everything after it in the stream stays where it was.
  const Bytes refused = kormelin_test::patched(bytes, required, std::string("\x0bshaderNamX\0\x01", 13));
  EXPECT_EQ(readMemory(refused), nullptr);
  EXPECT_TRUE(
      DiagnosisLog::contains(zuvo::ERROR, "in class [_sSerial::_sState] : required field [shaderNamX] missing.\n"))
      << DiagnosisLog::all();
  for (const Bytes& lacking : {kormelin_test::patched(bytes, required, std::string("\x0bshaderNamX\0\x00", 13)),
                               kormelin_test::patched(bytes, "uvSet", "uvSeX")}) {
    kormelin::Object* back = readMemory(lacking);
    ASSERT_NE(back, nullptr) << DiagnosisLog::all();
    const _sState* got = _sState::dynamicCast(back);
    // Tells which of the two streams this is. In the first shaderName is lacking, in the second
    // uvSet; the other field must still arrive.
    const bool noName = std::strcmp(got->shaderName.getText(), "") == 0;
    EXPECT_EQ(got->uvSet, noName ? 3 : 0);  // the renamed field keeps its default
    EXPECT_STREQ(got->shaderName.getText(), noName ? "" : "phong");
    // Both patched streams must deliver this field and shaderDesc intact, which shows that the
    // unknown field was skipped by its proper size.
    EXPECT_EQ(got->maxInfluence, 4);
    EXPECT_EQ(got->shaderDesc, 0x1234u);
    back->unlink();
  }
  t->unlink();
  s->unlink();
}
