// The shader driver framework on the tests' Mesa, with a test driver of the two material types
// "add" and "ef" compiled from programs the test writes (one source, the include file's define
// choosing the text): the manager's attach and detach (first driver wins, an explicit name,
// a harmless detach, the write switches set once, a shared material prepared once, a
// re-attach reusing its shader state), textures on their sampler's unit and a quad drawn
// through the driver's callback read back from the frame, the cull sequence of loadState, and
// the presets built, shared and cloned on the driver.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "engine/tests/TestDisplay.h"
#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderPreset.h"
#include "game/renderer/ShaderState.h"
#include "game/renderer/ShaderUtility.h"
#include "game/tests/renderer/TestDrivers.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using _sSerial::_sSceneDatabase;
using _sSerial::_sState;
using mesa_test::readPixel;
using mesa_test::Rgba;

constexpr int kSide = 64;

// Position straight to clip space: the quad's -0.5 to 0.5 covers the middle half of the frame.
// "level", which the "add" pixel program reads too, is also a vertex program input; the
// engine binds its own constant vConstantColor by name until a driver's IDs replace it.
const char kVertexSource[] =
    "!!ARBvp1.0\n"
    "#var float4 _Input.Position : $vin.ATTR0 : ATTR0 : 0 : 1\n"
    "#var float4 level :  : c[4] : -1 : 1\n"
    "#var float4 vConstantColor :  : c[5] : -1 : 1\n"
    "#var float2 _Input.TexCoord0 : $vin.ATTR8 : ATTR8 : 0 : 1\n"
    "MOV result.position, vertex.attrib[0];\n"
    "MOV result.texcoord[0], vertex.attrib[8];\n"
    "END\n";
// "add": the colour map (compiled onto unit 2) times the tint; "ef": the glow colour alone.
const char kPixelSource[] =
    "!!ARBfp1.0\n"
    "#if CV_ADD == 1\n"
    "#var float4 tint :  : c[3] : -1 : 1\n"
    "#var float4 level :  : c[1] : -1 : 1\n"
    "#var sampler2D s2ColorMap :  : texunit 2 : -1 : 1\n"
    "#var sampler2D sSpecular :  : texunit 0 : -1 : 1\n"
    "PARAM c[4] = { program.env[0..3] };\n"
    "TEMP t;\n"
    "TEX t, fragment.texcoord[0], texture[2], 2D;\n"
    "MUL result.color, t, c[3];\n"
    "#else\n"
    "#var float4 glow :  : c[1] : -1 : 1\n"
    "PARAM c[2] = { program.env[0..1] };\n"
    "MOV result.color, c[1];\n"
    "#endif\n"
    "END\n";

// A driver of the material types it is given (each compiled from the base name of the type,
// so "add" reads add_inc.fx), recording what it is asked to prepare and draw. Its render
// callback keeps the contract every driver's does.
class TestDriver : public iShaderDriver {
public:
  struct Update {
    _sState* state;
    uint32_t option0;
    uint32_t option259;
  };

  TestDriver(const char* name, std::string dir, std::vector<std::string> types)
      : iShaderDriver(name), dir_(std::move(dir)), types_(std::move(types)) {}

  void initialize() override { compile(false); }
  void destroy() override {}
  void compile(bool force) override {
    writeStates.clear();
    std::vector<sSource> sources;
    for (const std::string& type : types_) {
      sWriteState write;
      write.isEnableWriteAlpha = type != "ef";  // something to tell the types apart by
      sources.emplace_back(type.c_str(), type.c_str(), "vd_PT", write);
    }
    addShaders((dir_ + "fx_v.fx").c_str(), (dir_ + "fx_p.fx").c_str(), dir_.c_str(), sources, nullptr,
               static_cast<CGprofile>(0), static_cast<CGprofile>(0), false, force);
    static const sParam kVertex[] = {{"level", 40}, {"absent", 41}};
    static const sParam kPixel[] = {{"tint", 43}, {"glow", 42}};
    assignShaderConstID(kVertex, 2, kPixel, 2);
  }
  void updateMaterial(_sState* state, const tShaderOptions* options) override {
    state->callBack = &TestDriver::draw;
    state->callBackArg = this;
    state->renderFlags |= _sState::kRENDERFLAG_CALLBACK_ONLY;
    // "tint" twice: the first entry counts.
    static const sParam kUser[] = {{"tint", 7}, {"glow", 8}, {"tint", 9}};
    updateShaderState(state, kUser, 3);
    updates.push_back({state, getShaderOption(options, 0), getShaderOption(options, 259)});
  }
  const char* getSamplerName(_sScene::TEXTURE_TYPE type) const override {
    if (type == _sScene::kTEXTURE_TYPE_BASE) return "s2ColorMap";
    if (type == _sScene::kTEXTURE_TYPE_SPECULAR) return "sSpecular";
    return nullptr;
  }

  // The render callback: cull mode, depth bias, textures, programs, constants, colour mask,
  // alpha blend and depth, and the display list, in this order.
  static void draw(void* data) {
    auto* driver = static_cast<TestDriver*>(data);
    const _sState* state = _sRender::getCurrentState();
    const cShaderState* shaderState = cShaderState::getShaderState(state);
    if (state == nullptr || shaderState == nullptr) return;
    ++driver->draws;
    _sRender::applyCullMode(static_cast<_sScene::CULL_MODE>(state->cullMode));
    loadDepthBias(state);
    shaderState->loadTextureArray();
    _sRender::loadShader(state->shader, 0);
    shaderState->loadVertexShaderConst();
    shaderState->loadPixelShaderConst();
    if (driver->isEnableWriteColor) {
      shaderState->loadWriteState();
    } else {
      _sRender::setColorMask(false, false, false, false);
    }
    shaderState->loadAlphaBlendState(state, _sRender::getCurrentModel(), driver->isEnableForcedWriteDepth);
    _sRender::loadDisplayList(_sRender::getCurrentDisplayList(), nullptr);
  }

  std::vector<Update> updates;
  int draws = 0;

private:
  std::string dir_;
  std::vector<std::string> types_;
};

void writeText(const vantortest::TempDir& dir, const std::string& name, const std::string& text) {
  ASSERT_FALSE(dir.write(name, std::vector<unsigned char>(text.begin(), text.end())).empty()) << name;
}

class ShaderDriverOnMesa : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SceneDatabaseFramework::SetUp();
    started_ = true;
    ASSERT_TRUE(graphics_.prepare(kSide, kSide, "shader drivers"));
    ASSERT_TRUE(graphics_.up());
    ASSERT_TRUE(dir_.made());
    writeText(dir_, "fx_v.fx", kVertexSource);
    writeText(dir_, "fx_p.fx", kPixelSource);
    writeText(dir_, "add_inc.fx", "#define CV_ADD 1\n");
    writeText(dir_, "ef_inc.fx", "#define CV_ADD 0\n");
    camera_.vPosition = {0, 0, 2};
    camera_.vInterest = {0, 0, 0};
    camera_.vUp = {0, 1, 0};
    camera_.setLookAt();
    camera_.setPerspective(1.0f, 1.0f, 0.5f, 100.0f);
  }
  void TearDown() override {
    if (!started_) return;
    for (_sModel* m : models_) delete m;
    models_.clear();
    for (_sSceneManager* m : managers_) {
      m->terminate();
      delete m;
    }
    managers_.clear();
    SceneDatabaseFramework::TearDown();
    graphics_.down();
  }

  // A driver of the types, compiled and handed to the manager.
  TestDriver* addDriver(cShaderDriverManager& manager, const char* name, std::vector<std::string> types) {
    auto* driver = new TestDriver(name, dir_.path() + "/", std::move(types));
    driver->initialize();
    manager.addShaderDriver(driver);
    return driver;
  }
  // The quad database loaded for drawing, its one material named shaderName.
  _sSceneDatabase* quad(const char* shaderName) {
    _sSceneDatabase* made = mkscenedb::makeQuad(false);
    made->getState(0)->shaderName.set(shaderName);
    images_.push_back(scenedb_test::image(made));
    made->unlink();
    _sSceneDatabase* db = scenedb_test::load(images_.back());
    EXPECT_NE(db, nullptr);
    return db;
  }
  _sModel* model(_sSceneDatabase* db) {
    auto* m = new _sStandardModel;
    m->initialize(db, 0);
    m->entryWorldMatrix(&world_);
    models_.push_back(m);
    return m;
  }
  // One frame drawing the models through scene manager 5 into the window, cleared to black.
  void frame(const std::vector<_sModel*>& models) {
    if (managers_.empty()) {
      auto* m = new _sSceneManager;
      m->initialize(5);
      m->attachCamera(&camera_);
      m->setViewportClearMode(true, true, _sSerial::_sColor8{0xFF000000u});
      managers_.push_back(m);
    }
    managers_[0]->beginPacketList();
    for (_sModel* m : models) managers_[0]->addModel(m);
    _sScene::execute();
  }
  static _sState* material(const char* shaderName) {
    _sState* state = schema_test::make<_sState>();
    state->shaderName.set(shaderName);
    return state;
  }

  mesa_test::SceneGraphics graphics_;
  vantortest::TempDir dir_{"shader-driver-"};
  _sCamera camera_;
  _sSerial::_sMatrix34 world_ = _sSerial::_sMatrix34::unit;
  std::vector<scenedb_test::Bytes> images_;
  std::vector<_sModel*> models_;
  std::vector<_sSceneManager*> managers_;
  bool started_ = false;
};

int32_t indexIn(const _sShaderConstantTable* table, const char* name) {
  return cShaderUtility::getConstantIndex(table, name);
}

TEST_F(ShaderDriverOnMesa, TheDriverCompilesItsTypesFromTheIncludeDefines) {
  cShaderDriverManager manager;
  TestDriver* driver = addDriver(manager, "test", {"add", "ef"});
  _sShader* add = driver->getShader("add");
  _sShader* ef = driver->getShader("ef");
  ASSERT_NE(add, nullptr);
  ASSERT_NE(ef, nullptr);
  EXPECT_EQ(driver->getShader("efA"), nullptr);
  EXPECT_TRUE(driver->isExist(add));
  EXPECT_EQ(driver->getShaders().size(), 2u);
  // The programs "v" and "p" + base name, each compiled with its own include's define.
  auto* engine = cShaderUtility::getShaderManager();
  ASSERT_NE(engine->getVertexShaderByName("vadd"), nullptr);
  ASSERT_NE(engine->getPixelShaderByName("pef"), nullptr);
  EXPECT_EQ(add->getPixelShader(), engine->getPixelShaderByName("padd"));
  EXPECT_EQ(indexIn(add->getPixelShader()->getShaderConstTable(), "tint"), 3);
  EXPECT_EQ(indexIn(ef->getPixelShader()->getShaderConstTable(), "tint"), -1);
  EXPECT_EQ(indexIn(ef->getPixelShader()->getShaderConstTable(), "glow"), 1);
  // The constant IDs: the vertex program's engine IDs unbound first, then the driver's bound
  // where the program has the name.
  const _sShaderConstantTable* vertexTable = add->getVertexShader()->getShaderConstTable();
  const _sShaderConstantTable* addPixel = add->getPixelShader()->getShaderConstTable();
  const _sShaderConstantTable* efPixel = ef->getPixelShader()->getShaderConstTable();
  struct Slot {
    const _sShaderConstantTable* table;
    uint32_t id;
    int32_t index;
  };
  const Slot slots[] = {
      {vertexTable, 14, -1},  // vConstantColor's engine ID
      {vertexTable, 40, 4},   // level
      {vertexTable, 41, -1},  // a name the program lacks
      {addPixel, 43, 3},      // tint
      {addPixel, 42, -1},     // glow, which "add" lacks
      {efPixel, 42, 1},       // glow
  };
  for (const Slot& slot : slots) {
    ASSERT_NE(slot.table->getSlot(slot.id), nullptr) << slot.id;
    EXPECT_EQ(slot.table->getSlot(slot.id)->index, slot.index) << slot.id;
  }
  // The unit of a texture type's sampler in a pixel program; -1 for a type without one, and
  // the table's own "not found" for a sampler the program lacks.
  EXPECT_EQ(driver->getSamplerIndexByTextureType(addPixel, _sScene::kTEXTURE_TYPE_BASE), 2);
  EXPECT_EQ(driver->getSamplerIndexByTextureType(addPixel, _sScene::kTEXTURE_TYPE_SPECULAR), 0);
  EXPECT_EQ(driver->getSamplerIndexByTextureType(addPixel, _sScene::kTEXTURE_TYPE_NORMAL), -1);
  EXPECT_LT(driver->getSamplerIndexByTextureType(efPixel, _sScene::kTEXTURE_TYPE_BASE), 0);
  // The write states by engine shader, as the sources gave them.
  ASSERT_EQ(driver->getWriteStates().count(ef->getID()), 1u);
  EXPECT_FALSE(driver->getWriteStates().at(ef->getID()).isEnableWriteAlpha);
  EXPECT_TRUE(driver->getWriteStates().at(add->getID()).isEnableWriteAlpha);
  // Compiling again clears the write states and registers both types again.
  driver->compile(false);
  EXPECT_EQ(driver->getWriteStates().size(), 2u);
  EXPECT_EQ(driver->getShader("add"), add) << "one engine shader per name";
}

TEST_F(ShaderDriverOnMesa, TheFirstDriverThatKnowsANameWins) {
  // "second" knows "add" too (the same engine shader), "ef" only "first" knows.
  for (const bool firstFirst : {true, false}) {
    cShaderDriverManager manager;
    TestDriver* first = nullptr;
    TestDriver* second = nullptr;
    if (firstFirst) {
      first = addDriver(manager, "first", {"add", "ef"});
      second = addDriver(manager, "second", {"add"});
    } else {
      second = addDriver(manager, "second", {"add"});
      first = addDriver(manager, "first", {"add", "ef"});
    }
    TestDriver* addOwner = firstFirst ? first : second;
    EXPECT_EQ(manager.getShaderDriverByShaderName("add"), addOwner);
    EXPECT_EQ(manager.getShaderDriverByShaderName("ef"), first);
    EXPECT_EQ(manager.getShaderDriver(first->getShader("add")), addOwner);
    EXPECT_EQ(manager.getShaderDriverByName("second"), second);
    EXPECT_EQ(manager.getShaderDriverByName("third"), nullptr);
    EXPECT_TRUE(manager.isExist("ef"));
    EXPECT_FALSE(manager.isExist("efA"));

    _sState* add = material("add");
    _sState* ef = material("ef");
    manager.attachShaderDriver(add, nullptr);
    manager.attachShaderDriver(ef, nullptr);
    EXPECT_EQ(add->callBackArg, addOwner);
    EXPECT_EQ(ef->callBackArg, first);
    EXPECT_EQ(addOwner->updates.size(), firstFirst ? 2u : 1u);
    // Detach goes by any driver knowing the name.
    manager.detachShaderDriver(add);
    EXPECT_EQ(cShaderState::getShaderState(add), nullptr);
    EXPECT_EQ(add->callBack, nullptr);
    manager.detachShaderDriver(ef);
    add->unlink();
    ef->unlink();
  }
}

TEST_F(ShaderDriverOnMesa, AttachingPreparesTheMaterialAndAnExplicitNameOverridesItsOwn) {
  cShaderDriverManager manager;
  TestDriver* driver = addDriver(manager, "test", {"add", "ef"});
  const tShaderOptions dry = {{259u, 0u}};
  const tShaderOptions wet = {{259u, 1u}, {0u, 1u}};

  // A material named "add" attached as "ef": the driver and the shader of "ef", its own name
  // left as it was.
  _sState* state = material("add");
  cShaderUtility::setShaderState(state, "glow", {0.5f, 0.25f, 1.0f, 1.0f});
  manager.attachShaderDriver(state, &dry, "ef");
  EXPECT_EQ(state->shader, driver->getShader("ef"));
  EXPECT_STREQ(state->shaderName.getText(), "add");
  EXPECT_EQ(state->callBack, &TestDriver::draw);
  EXPECT_EQ(state->callBackArg, driver);
  EXPECT_NE(state->renderFlags & _sState::kRENDERFLAG_CALLBACK_ONLY, 0u);
  cShaderState* shaderState = cShaderState::getShaderState(state);
  ASSERT_NE(shaderState, nullptr);
  EXPECT_FALSE(shaderState->getEnableWriteAlpha()) << "the write state of \"ef\"";
  ASSERT_EQ(shaderState->getPixelConst().getBlocks().size(), 1u);
  EXPECT_EQ(shaderState->getPixelConst().getBlocks()[0].ulRegister, 1u);
  EXPECT_EQ(shaderState->getPixelConst().getBlocks()[0].data, (std::vector<float>{0.5f, 0.25f, 1.0f, 1.0f}));
  EXPECT_EQ(shaderState->getUserParamIndex(8), 0) << "glow is parameter 0";
  EXPECT_EQ(shaderState->getUserParamIndex(7), -1) << "no tint on the material";
  ASSERT_EQ(driver->updates.size(), 1u);
  EXPECT_EQ(driver->updates[0].option259, 0u);

  // Again with other options: the same shader state, prepared afresh with the new options.
  manager.attachShaderDriver(state, &wet, "ef");
  EXPECT_EQ(cShaderState::getShaderState(state), shaderState);
  ASSERT_EQ(driver->updates.size(), 2u);
  EXPECT_EQ(driver->updates[1].option259, 1u);
  EXPECT_EQ(driver->updates[1].option0, 1u);
  manager.attachShaderDriver(state, nullptr);  // by its own name now, without options
  EXPECT_EQ(state->shader, driver->getShader("add"));
  EXPECT_EQ(cShaderState::getShaderState(state), shaderState);
  EXPECT_EQ(driver->updates.back().option259, 0u) << "null options read as 0";
  EXPECT_TRUE(shaderState->getEnableWriteAlpha()) << "the write state of \"add\"";

  // A name no driver knows leaves the material alone.
  _sState* stranger = material("unknown");
  manager.attachShaderDriver(stranger, &wet);
  EXPECT_EQ(stranger->shader, nullptr);
  EXPECT_EQ(cShaderState::getShaderState(stranger), nullptr);
  EXPECT_EQ(stranger->callBack, nullptr);
  EXPECT_EQ(driver->updates.size(), 3u);

  manager.detachShaderDriver(state);
  EXPECT_EQ(cShaderState::getShaderState(state), nullptr);
  EXPECT_EQ(state->callBack, nullptr);
  EXPECT_EQ(state->callBackArg, nullptr);
  EXPECT_EQ(state->shader, driver->getShader("add")) << "the shader stays";
  EXPECT_NE(state->renderFlags & _sState::kRENDERFLAG_CALLBACK_ONLY, 0u) << "the flags stay";
  state->unlink();
  stranger->unlink();
}

TEST_F(ShaderDriverOnMesa, AShaderWithoutAWriteStateGetsTheDefaultOne) {
  cShaderDriverManager manager;
  TestDriver* driver = addDriver(manager, "test", {"add", "ef"});
  _sState* state = material("ef");
  manager.attachShaderDriver(state, nullptr);
  cShaderState* shaderState = cShaderState::getShaderState(state);
  ASSERT_NE(shaderState, nullptr);
  shaderState->setEnableSeparateBlend(true);
  ASSERT_FALSE(shaderState->getEnableWriteAlpha()) << "the write state of \"ef\"";
  // A driver that never registered "ef" prepares it with the default write state, and keeps
  // that default under the shader's ID from then on.
  renderer_test::PlainDriver other("other");
  EXPECT_TRUE(other.getWriteStates().empty());
  other.updateShaderState(state, nullptr, 0);
  EXPECT_TRUE(shaderState->getEnableWriteColor());
  EXPECT_TRUE(shaderState->getEnableWriteAlpha());
  EXPECT_FALSE(shaderState->getEnableSeparateBlend());
  ASSERT_EQ(other.getWriteStates().count(state->shader->getID()), 1u);
  const iShaderDriver::sWriteState& kept = other.getWriteStates().at(state->shader->getID());
  EXPECT_TRUE(kept.isEnableWriteColor && kept.isEnableWriteAlpha && !kept.isEnableSeparateBlend);
  EXPECT_EQ(kept.blendMode, _sScene::kBLENDMODE_ADD);
  EXPECT_EQ(kept.blendSrc, _sScene::kBLENDFACTOR_SRCALPHA);
  EXPECT_EQ(kept.blendDst, _sScene::kBLENDFACTOR_INVSRCALPHA);
  EXPECT_EQ(driver->getWriteStates().size(), 2u) << "the registering driver's own are untouched";
  manager.detachShaderDriver(state);
  state->unlink();
}

TEST_F(ShaderDriverOnMesa, DetachOfAMaterialNeverAttachedIsHarmless) {
  cShaderDriverManager manager;
  addDriver(manager, "test", {"add", "ef"});
  struct Case {
    const char* name;
    bool known;
  };
  for (const Case& c : {Case{"ef", true}, Case{"other", false}}) {
    _sState* state = material(c.name);
    int marker = 0;
    state->callBack = [](void*) {};
    state->callBackArg = &marker;
    manager.detachShaderDriver(state);
    EXPECT_EQ(cShaderState::getShaderState(state), nullptr) << c.name;
    // The callback goes only where a driver knows the name.
    EXPECT_EQ(state->callBack == nullptr, c.known) << c.name;
    EXPECT_EQ(state->callBackArg == nullptr, c.known) << c.name;
    state->unlink();
  }
  manager.detachShaderDriver(static_cast<_sState*>(nullptr));
  manager.attachShaderDriver(static_cast<_sState*>(nullptr), nullptr);
}

TEST_F(ShaderDriverOnMesa, TheWriteSwitchesReachEveryDriverOnlyWhenTheyChange) {
  cShaderDriverManager manager;
  TestDriver* first = addDriver(manager, "first", {"add"});
  manager.setEnableWriteColor(false);
  EXPECT_FALSE(first->isEnableWriteColor);
  // A second call with the same value touches no driver: a driver's own change stays.
  first->isEnableWriteColor = true;
  manager.setEnableWriteColor(false);
  EXPECT_TRUE(first->isEnableWriteColor);
  // A driver registered afterwards starts with the manager's switches.
  manager.setEnableForcedWriteDepth(true);
  TestDriver* later = addDriver(manager, "later", {"ef"});
  EXPECT_FALSE(later->isEnableWriteColor);
  EXPECT_TRUE(later->isEnableForcedWriteDepth);
  EXPECT_TRUE(first->isEnableForcedWriteDepth);
  manager.setEnableWriteColor(true);
  EXPECT_TRUE(first->isEnableWriteColor);
  EXPECT_TRUE(later->isEnableWriteColor);
  EXPECT_TRUE(manager.getEnableWriteColor());
  EXPECT_TRUE(manager.getEnableForcedWriteDepth());
}

TEST_F(ShaderDriverOnMesa, AQuadIsDrawnThroughTheCallbackWithItsTextureOnTheSamplersUnit) {
  cShaderDriverManager manager;
  TestDriver* driver = addDriver(manager, "test", {"add", "ef"});
  _sSceneDatabase* db = quad("add");
  ASSERT_NE(db, nullptr);
  _sState* state = db->getState(0);
  _sSerial::_sTexture* texture = state->getTexture(0);
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(texture->textureType, _sScene::kTEXTURE_TYPE_BASE);
  // tint is the pixel program's register 3; "unused" no program knows; "level" both programs
  // know: it goes to the vertex program alone, and as a float it loads four zeros.
  cShaderUtility::setShaderState(state, "tint", {1.0f, 0.5f, 0.25f, 1.0f});
  cShaderUtility::setShaderState(state, "unused", {9, 9, 9, 9});
  _sSerial::_sParameter level;
  level.setName("level");
  level.setValue(_sSerial::_sVariant(2.0f));
  cShaderUtility::setUserParameter(state, level);
  manager.attachShaderDriver(db, nullptr);

  const cShaderState* shaderState = cShaderState::getShaderState(state);
  ASSERT_NE(shaderState, nullptr);
  // The colour map's sampler is compiled onto unit 2: the texture goes there.
  ASSERT_EQ(shaderState->getTextureNumber(), 1u);
  EXPECT_EQ(shaderState->getTexture(2), texture);
  EXPECT_EQ(cShaderUtility::getTextureBySamplerName(state, "s2ColorMap"), nullptr) << "slot 2 of the material is empty";
  EXPECT_EQ(cShaderUtility::getTextureBySamplerName(state, "sSpecular"), texture) << "unit 0, the material's slot 0";
  EXPECT_EQ(cShaderUtility::getTextureBySamplerName(state, "sNone"), nullptr);
  const auto& blocks = shaderState->getPixelConst().getBlocks();
  ASSERT_EQ(blocks.size(), 1u) << "register 3 alone";
  EXPECT_EQ(blocks[0].ulRegister, 3u);
  EXPECT_EQ(blocks[0].data, (std::vector<float>{1.0f, 0.5f, 0.25f, 1.0f}));
  const auto& vertexBlocks = shaderState->getVertexConst().getBlocks();
  ASSERT_EQ(vertexBlocks.size(), 1u);
  EXPECT_EQ(vertexBlocks[0].ulRegister, 4u);
  EXPECT_EQ(vertexBlocks[0].data, (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(shaderState->getUserParamIndex(7), 0) << "the first table entry of tint";
  EXPECT_EQ(shaderState->getUserParamIndex(9), -1);

  // Something other than zeros where the vertex constant goes, to see the upload.
  const zirn::glh_helper& h = zirn::g_glh_helper;
  ASSERT_NE(h.glProgramEnvParameter4fv, nullptr);
  const GLfloat sevens[4] = {7, 7, 7, 7};
  h.glProgramEnvParameter4fv(GL_VERTEX_PROGRAM_ARB, 4, sevens);

  _sModel* m = model(db);
  frame({m});
  EXPECT_EQ(driver->draws, 1);
  GLfloat env[4] = {1, 1, 1, 1};
  reinterpret_cast<PFNGLGETPROGRAMENVPARAMETERFVARBPROC>(h.glGetProgramEnvParameterfv)(GL_VERTEX_PROGRAM_ARB, 4, env);
  EXPECT_EQ(std::vector<GLfloat>(env, env + 4), (std::vector<GLfloat>{0, 0, 0, 0})) << "the vertex program's level";
  reinterpret_cast<PFNGLGETPROGRAMENVPARAMETERFVARBPROC>(h.glGetProgramEnvParameterfv)(GL_FRAGMENT_PROGRAM_ARB, 3, env);
  EXPECT_EQ(std::vector<GLfloat>(env, env + 4), (std::vector<GLfloat>{1.0f, 0.5f, 0.25f, 1.0f})) << "the tint";
  // The quad's texel 0xFF3399CC times the tint (1, 0.5, 0.25).
  const Rgba centre = readPixel(kSide / 2, kSide / 2);
  EXPECT_NEAR(centre.r, 0x33, 2);
  EXPECT_NEAR(centre.g, 0x99 / 2, 2);
  EXPECT_NEAR(centre.b, 0xCC / 4, 2);
  const Rgba corner = readPixel(2, 2);
  EXPECT_EQ(corner.r + corner.g + corner.b, 0) << "outside the quad";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // With colour writes off for all drivers the quad leaves the frame black.
  manager.setEnableWriteColor(false);
  frame({m});
  EXPECT_EQ(driver->draws, 2);
  const Rgba masked = readPixel(kSide / 2, kSide / 2);
  EXPECT_EQ(masked.r + masked.g + masked.b, 0);
  manager.setEnableWriteColor(true);
  _sRender::setColorMask(true, true, true, true);

  // Detached, the engine draws it itself again: the callback is not called.
  manager.detachShaderDriver(db);
  EXPECT_EQ(state->callBack, nullptr);
  EXPECT_EQ(cShaderState::getShaderState(state), nullptr);
}

TEST_F(ShaderDriverOnMesa, AMaterialSharedByModelsIsPreparedOnce) {
  cShaderDriverManager manager;
  TestDriver* driver = addDriver(manager, "test", {"add", "ef"});
  _sSceneDatabase* db = quad("ef");
  ASSERT_NE(db, nullptr);
  const std::vector<_sModel*> models = {model(db), model(db), nullptr};
  std::set<_sState*> states;
  manager.enumState(models, states);
  EXPECT_EQ(states, (std::set<_sState*>{db->getState(0)}));
  manager.attachShaderDriver(models, nullptr);
  ASSERT_EQ(driver->updates.size(), 1u);
  EXPECT_EQ(driver->updates[0].state, db->getState(0));
  cShaderUtility::setShaderState(db->getState(0), "glow", {0.0f, 1.0f, 0.0f, 1.0f});
  manager.attachShaderDriver(models, nullptr);  // the new glow reaches the constants
  frame({models[0]});
  const Rgba centre = readPixel(kSide / 2, kSide / 2);
  EXPECT_EQ(centre.r, 0);
  EXPECT_EQ(centre.g, 255);
  manager.detachShaderDriver(models);
  EXPECT_EQ(cShaderState::getShaderState(db->getState(0)), nullptr);
}

TEST_F(ShaderDriverOnMesa, LoadStateFollowsTheCullSequence) {
  struct Step {
    unsigned char cullMode;
    bool culling;
    GLint face;
  };
  // 0 (front faces culled), 2 (off), 1 (back faces): switched on again with GL_BACK.
  const Step steps[] = {{0, true, GL_FRONT}, {2, false, 0}, {1, true, GL_BACK}, {1, true, GL_BACK}};
  _sState* state = material("none");
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  for (const Step& s : steps) {
    state->cullMode = s.cullMode;
    cShaderUtility::loadState(state);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, s.culling) << int(s.cullMode);
    EXPECT_EQ(_sRender::bk_CullMode, s.cullMode);
    if (s.culling) {
      GLint face = 0;
      glGetIntegerv(GL_CULL_FACE_MODE, &face);
      EXPECT_EQ(face, s.face) << int(s.cullMode);
    }
  }
  // The textures by slot and the depth bias with them.
  _sSerial::_sTexture* texture = schema_test::make<_sSerial::_sTexture>();
  _sScene::createRenderTexture(texture, 4, 4, _sScene::kTEXTUREFORMAT_RGBA8);
  state->texture.setArraySize(2);
  state->texture.set(1, texture);
  state->depthBias = 2;
  cShaderUtility::loadState(state);
  GLint bound = 0;
  _sRender::setActiveTexture(1);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), texture->getGLTexture());
  GLfloat units = 0;
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
  EXPECT_FLOAT_EQ(units, -4.0f);
  state->texture.setArraySize(0);
  _sScene::destroyRenderTexture(texture);
  texture->unlink();
  state->unlink();
}

// The presets on a driver of "add" and "ef", the two of the fourteen types it knows.
class ShaderPresetOnMesa : public ShaderDriverOnMesa {
protected:
  void SetUp() override {
    ShaderDriverOnMesa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    driver_ = addDriver(manager_, "effect", {"add", "ef"});
    presets_.initialize(&manager_);
  }
  void TearDown() override {
    presets_.destroy();
    manager_.destroy();
    ShaderDriverOnMesa::TearDown();
  }
  cShaderDriverManager manager_;
  cShaderPreset presets_;
  TestDriver* driver_ = nullptr;
};

TEST_F(ShaderPresetOnMesa, FourteenStatesWithTheTableNames) {
  ASSERT_EQ(presets_.getPresetNumber(), 14u);
  const char* const names[14] = {"add",       "addGg",   "addGgA",      "ef",      "efA",   "efGg",    "efGgAdd",
                                 "efGgBlend", "shimmer", "YUVComposer", "smokeL2", "efAL2", "cubeDev", "borer"};
  for (int id = 0; id < 14; ++id) {
    const _sState* state = presets_.getState(id);
    ASSERT_NE(state, nullptr) << id;
    EXPECT_STREQ(state->shaderName.getText(), names[id]) << id;
    EXPECT_STREQ(cShaderPreset::getShaderName(id), names[id]) << id;
    // Only the types the driver has are attached; the others are kept all the same.
    const bool known = id == cShaderPreset::kSHADER_ID_ADD || id == cShaderPreset::kSHADER_ID_EF;
    EXPECT_EQ(cShaderState::getShaderState(state) != nullptr, known) << id;
    EXPECT_EQ(state->shader, known ? driver_->getShader(names[id]) : nullptr) << id;
    EXPECT_EQ(state->callBackArg, known ? driver_ : nullptr) << id;
  }
  EXPECT_STREQ(presets_.getState(3)->shaderName.getText(), "ef");
  // Outside 0 to 13: nothing.
  EXPECT_EQ(presets_.getState(-1), nullptr);
  EXPECT_EQ(presets_.getState(14), nullptr);
  EXPECT_EQ(presets_.createClonedState(14), nullptr);
  EXPECT_EQ(presets_.createClonedState(-1), nullptr);
  EXPECT_EQ(cShaderPreset::getShaderName(14), nullptr);
  // Every preset is attached with {0 -> 1}.
  ASSERT_EQ(driver_->updates.size(), 2u);
  for (const TestDriver::Update& u : driver_->updates) EXPECT_EQ(u.option0, 1u);
}

TEST_F(ShaderPresetOnMesa, TwoClonesAreIndependentMaterials) {
  _sState* preset = presets_.getState(cShaderPreset::kSHADER_ID_EF);
  _sState* a = presets_.createClonedState(cShaderPreset::kSHADER_ID_EF);
  _sState* b = presets_.createClonedState(cShaderPreset::kSHADER_ID_EF);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_NE(a, preset);
  EXPECT_STREQ(a->shaderName.getText(), "ef");
  EXPECT_EQ(a->shader, preset->shader);
  EXPECT_EQ(a->callBackArg, driver_);
  // Each with a shader state of its own, attached with {0 -> 1} as the presets are.
  ASSERT_NE(cShaderState::getShaderState(a), nullptr);
  EXPECT_NE(cShaderState::getShaderState(a), cShaderState::getShaderState(b));
  EXPECT_NE(cShaderState::getShaderState(a), cShaderState::getShaderState(preset));
  ASSERT_EQ(driver_->updates.size(), 4u);
  EXPECT_EQ(driver_->updates[2].state, a);
  EXPECT_EQ(driver_->updates[3].option0, 1u);
  // A parameter of one reaches neither the other nor the preset.
  cShaderUtility::setShaderState(a, "glow", {1, 0, 0, 1});
  manager_.attachShaderDriver(a, nullptr);
  EXPECT_EQ(a->userParameter.getSize(), 1);
  EXPECT_EQ(b->userParameter.getSize(), 0);
  EXPECT_EQ(preset->userParameter.getSize(), 0);
  EXPECT_EQ(cShaderState::getShaderState(a)->getPixelConst().getBlocks().size(), 1u);
  EXPECT_TRUE(cShaderState::getShaderState(b)->getPixelConst().getBlocks().empty());
  EXPECT_TRUE(cShaderState::getShaderState(preset)->getPixelConst().getBlocks().empty());
  // Given back: detached, and freed with the last reference (ours, taken to look).
  a->link();
  presets_.destroyClonedState(a);
  EXPECT_EQ(cShaderState::getShaderState(a), nullptr);
  EXPECT_EQ(a->callBack, nullptr);
  EXPECT_EQ(a->getRefCount(), 1);
  a->unlink();
  presets_.destroyClonedState(b);
  EXPECT_NE(cShaderState::getShaderState(preset), nullptr) << "the preset stays attached";
}

TEST_F(ShaderPresetOnMesa, InitializeTwiceReleasesTheFirstSet) {
  _sState* first = presets_.getState(cShaderPreset::kSHADER_ID_EF);
  first->link();
  presets_.initialize(&manager_);
  EXPECT_EQ(presets_.getPresetNumber(), 14u);
  EXPECT_NE(presets_.getState(cShaderPreset::kSHADER_ID_EF), first);
  EXPECT_EQ(cShaderState::getShaderState(first), nullptr) << "detached";
  EXPECT_EQ(first->getRefCount(), 1) << "only the reference taken here";
  first->unlink();
  EXPECT_NE(cShaderState::getShaderState(presets_.getState(cShaderPreset::kSHADER_ID_EF)), nullptr);
  EXPECT_EQ(driver_->updates.size(), 4u) << "the second set attached as the first was";
}

TEST_F(ShaderPresetOnMesa, DestroyReleasesThemAndWithoutInitializeDoesNothing) {
  _sState* kept = presets_.getState(cShaderPreset::kSHADER_ID_ADD);
  kept->link();
  presets_.destroy();
  EXPECT_EQ(presets_.getPresetNumber(), 0u);
  EXPECT_EQ(presets_.getState(0), nullptr);
  EXPECT_EQ(cShaderState::getShaderState(kept), nullptr);
  EXPECT_EQ(kept->callBack, nullptr);
  EXPECT_EQ(kept->getRefCount(), 1);
  kept->unlink();
  presets_.destroy();  // again: nothing left to do
  EXPECT_EQ(presets_.getPresetNumber(), 0u);
  cShaderPreset never;
  never.destroy();
  EXPECT_EQ(never.getPresetNumber(), 0u);
  EXPECT_EQ(never.getState(0), nullptr);
  EXPECT_EQ(driver_->updates.size(), 2u) << "nothing attached by either";
}

}  // namespace
