// State, texture and geometry binding, and model rendering, without a display: the recording
// GL table shows what reaches GL, the layer's own constant block what reaches the programs.
// Binding cases run from one table; the file's hostile values (enumerations past their
// tables, 40 or "-56" textures, index ranges past the buffer) skip their settings.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_render_model_gl.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/system/System.h"
#include "engine/tests/RecordingGL.h"
#include "engine/tests/SchemaSupport.h"

namespace {

using _sSerial::_sColor8;
using _sSerial::_sDisplayList;
using _sSerial::_sGeometry;
using _sSerial::_sPrimitiveList;
using _sSerial::_sState;
using _sSerial::_sTexture;
using _sSerial::_sTextureImage;
using schema_test::make;

// Runs the binding and model-rendering tests against the renderer's static state. Since _sRender,
// _sScene and _sSystem outlive a test, they are reset both before and after it, and objects made
// through owned() live until TearDown.
class BindingFixture : public schema_test::SchemaFramework {
public:
  void SetUp() override {
    SchemaFramework::SetUp();
    _sSystem::resetForTest();
    _sScene::resetForTest();
    _sRender::resetForTest();
    // This switch lives in a global helper, so its value is kept here and written back in
    // TearDown. It is forced on because the cases use texture units above 0.
    _savedMultitexture = zirn::g_glh_helper.is_multitexture;
    zirn::g_glh_helper.is_multitexture = true;
    _sRender::getShaderConstant() = _sShaderConstant();
    // Index -1 means that the program has no such attribute. A test then gives a location only to
    // the attributes it wants laid out.
    for (auto& e : _attributes.entry) e = {0, 0, -1};
    _sShaderManager::setVertexAttr(nullptr);
    // Installed without forwarding, so calls are written down and none reaches GL. That is what
    // lets these tests run without a context.
    recgl::install();
  }
  void TearDown() override {
    recgl::uninstall();
    zirn::g_glh_helper.is_multitexture = _savedMultitexture;
    // The objects are released while the schema framework is still up. SchemaFramework::TearDown
    // has to stay last.
    for (kormelin::Object* o : _owned) o->unlink();
    _sRender::resetForTest();
    _sScene::resetForTest();
    _sSystem::resetForTest();
    SchemaFramework::TearDown();
  }
  // Makes an object and leaves the reference from make() with _owned. TearDown gives it back, so a
  // test must not unlink such an object itself.
  template <class X>
  X* owned() {
    X* x = make<X>();
    _owned.push_back(x);
    return x;
  }
  _sTexture* texture(uint32_t name, _sTextureImage* image = nullptr) {
    auto* t = owned<_sTexture>();
    // The GL name is written in directly, so no texture has to be created. The same number then
    // turns up in bk_texture and in the "bindTexture" lines.
    t->glTexture = name;
    t->glTarget = GL_TEXTURE_2D;
    t->textureImage = image;
    return t;
  }
  // The fill is a raw byte, not an enumeration, so that a test can also pass values past the
  // table, such as 200.
  _sState* state(unsigned char fill, std::vector<_sTexture*> textures = {}) {
    auto* s = owned<_sState>();
    s->fillType = fill;
    s->texture.setArraySize(static_cast<int32_t>(textures.size()));
    for (size_t i = 0; i < textures.size(); ++i) s->texture.set(static_cast<int32_t>(i), textures[i]);
    return s;
  }
  // A display list of `indices` 16-bit indices in buffer 7 over geometry buffer 5.
  _sDisplayList* list(uint32_t indices, unsigned long desc, unsigned long stride) {
    auto* g = owned<_sGeometry>();
    g->vertexDesc = desc;
    g->strideSize = stride;
    // The buffer names 5 and 7 are arbitrary but distinct, so a "bindBuffer" line tells the vertex
    // buffer from the index buffer.
    g->vertexBufferObjectID = 5;
    auto* l = owned<_sDisplayList>();
    l->geometry = g;
    l->indexBufferObjectID = 7;
    l->indexBufferSize = indices;
    return l;
  }
  static void addRun(_sDisplayList* l, unsigned long type, unsigned long start, unsigned long number,
                     unsigned long first, unsigned long last) {
    // The old size is the slot of the new run, so it has to be read before setArraySize changes
    // _size.
    const int32_t n = l->primitiveList._size;
    l->primitiveList.setArraySize(n + 1);
    auto* p = make<_sPrimitiveList>();
    p->primitiveType = type;
    p->indexStart = start;
    p->indexNumber = number;
    p->startNumber = first;
    p->endNumber = last;
    l->primitiveList.set(n, p);
    // Gives up the reference from make(). From here the run lives by the display list's own
    // reference, which is why addRun does not put it into _owned.
    p->unlink();
  }
  // Counts calls by name, whatever their arguments. called() below compares the whole line,
  // arguments included, so its text must match the recorded form exactly.
  static size_t count(const std::string& name) { return recgl::callsTo(name).size(); }
  static bool called(const std::string& line) {
    return std::find(recgl::g_calls.begin(), recgl::g_calls.end(), line) != recgl::g_calls.end();
  }

  bool _savedMultitexture = false;
  // Carries an image from a case's setup to its act step: the lambdas in the table capture nothing
  // and share data only through the fixture.
  _sTextureImage* _shared = nullptr;
  _sVertexAttribute _attributes{};
  std::vector<kormelin::Object*> _owned;
};

using RenderBinding = BindingFixture;

// Each case runs in three steps on the same fixture: before builds the earlier state, act makes
// the calls under test, and check reads the recorded lines, the bk_ members and the constants.
TEST_F(RenderBinding, StatesTexturesAndGeometryAsOneTable) {
  struct Case {
    const char* what;
    std::function<void(BindingFixture&)> before;  // sets up; its GL calls are not looked at
    std::function<void(BindingFixture&)> act;
    std::function<void(BindingFixture&)> check;
  };
  const Case cases[] = {
      {"two textures after five: units 2 to 4 off, 5 on its own",
       [](BindingFixture& f) {
         _sRender::bk_texture[6] = 66;  // past the first free unit: the loop never reaches it
         // Five textures fill units 0 to 4. The two textures of the act step then take units 0 and
         // 1, which leaves 2, 3 and 4 to be switched off.
         _sRender::executeTexture(f.state(0, {f.texture(1), f.texture(2), f.texture(3), f.texture(4), f.texture(5)}));
       },
       [](BindingFixture& f) { _sRender::executeTexture(f.state(0, {f.texture(8), f.texture(9)})); },
       [](BindingFixture&) {
         EXPECT_EQ(_sRender::bk_texture[0], 8u);
         EXPECT_EQ(_sRender::bk_texture[1], 9u);
         for (int u = 2; u <= 5; ++u) EXPECT_EQ(_sRender::bk_texture[u], 0u) << u;
         // The 66 survives because switching off stops at the first unit with nothing recorded,
         // here unit 5. A loop over all units would have cleared it.
         EXPECT_EQ(_sRender::bk_texture[6], 66u);
         // One disable each for units 2, 3 and 4. Unit 5 was never bound and costs no call.
         EXPECT_EQ(count("disable"), 3u);
       }},
      {"punch-through with reference 0 after opaque: the test on, no alpha function",
       [](BindingFixture& f) { _sRender::loadState(f.state(_sScene::kFILL_OPAQUE), nullptr); },
       [](BindingFixture& f) { _sRender::loadState(f.state(_sScene::kFILL_PUNCHTHROUGH), nullptr); },
       [](BindingFixture&) {
         // 0xbc0 is GL_ALPHA_TEST. The opaque state was loaded before the recording was cleared,
         // so this enable comes from the change of fill alone. Neither state sets alphaRef, which
         // is 0 after creation.
         EXPECT_TRUE(called("enable 0xbc0"));
         EXPECT_EQ(count("alphaFunc"), 0u);
         EXPECT_TRUE(_sRender::bk_isPunchThrough);
       }},
      {"a state without depth test under an opaque fill still tests depth",
       [](BindingFixture&) {},
       [](BindingFixture& f) {
         _sState* s = f.state(_sScene::kFILL_OPAQUE);
         // The state asks for no depth test, but the opaque fill decides: test and depth writing
         // are both expected on, with the less-or-equal comparison.
         s->depthTest = 0;
         _sRender::loadState(s, nullptr);
       },
       [](BindingFixture&) {
         EXPECT_TRUE(_sRender::bk_isEnableDepthTest);
         EXPECT_TRUE(_sRender::bk_isWriteDepth);
         EXPECT_EQ(_sRender::bk_DepthCompareKind, _sScene::kCMPKIND_LESSEQUAL);
       }},
      {"forced alpha keeps the state's choice of no depth test",
       [](BindingFixture&) {},
       [](BindingFixture& f) {
         _sState* s = f.state(_sScene::kFILL_OPAQUE);
         s->depthTest = 0;
         _sStandardModel m;
         // Forced alpha makes the opaque fill count as alpha blended, so the opaque rule of the
         // case above no longer overrides depthTest.
         m.enableForcedAlpha(true);
         // Recorded as on beforehand, so that the false found in the check must come from
         // loadState and not from the reset.
         _sRender::bk_isEnableDepthTest = true;
         _sRender::loadState(s, &m);
       },
       [](BindingFixture&) {
         EXPECT_FALSE(_sRender::bk_isEnableDepthTest);
         EXPECT_TRUE(_sRender::bk_isAlphaBlend);
       }},
      {"stride 24: position at 0, colour at 12, texture coordinates at 16",
       [](BindingFixture& f) {
         // The locations 0, 3 and 8 leave gaps on purpose: the first number in each pointer line
         // must be the program's location, not the attribute's place in the vertex.
         f._attributes.entry[_sVertexAttribute::kPosition].index = 0;
         f._attributes.entry[_sVertexAttribute::kColor].index = 3;
         f._attributes.entry[_sVertexAttribute::kTexCoord0].index = 8;
       },
       [](BindingFixture& f) { _sRender::setVertexAttr(&f._attributes, 0x0029, 24, nullptr); },
       [](BindingFixture&) {
         // The offsets are running sums: the position takes 3 floats (0 to 12), the colour 4 bytes
         // (12 to 16) and the texture coordinates 2 floats (16 to 24), which just fills the stride
         // of 24.
         EXPECT_EQ(recgl::callsTo("vertexAttribPointer"),
                   (std::vector<std::string>{"vertexAttribPointer 0 3 0x1406 0 24 0",
                                             // a colour word: GL_BGRA in place of the count
                                             "vertexAttribPointer 3 32993 0x1401 1 24 12",
                                             "vertexAttribPointer 8 2 0x1406 0 24 16"}));
         // The mask has one bit per attribute location in use, here 1 + 8 + 256 = 265.
         EXPECT_EQ(_sRender::bk_index_mask, (1u << 0) | (1u << 3) | (1u << 8));
       }},
      {"half a blend pair lays out nothing",
       [](BindingFixture& f) {
         f._attributes.entry[_sVertexAttribute::kPosition].index = 0;
         // The program does have a weight attribute, so a missing pointer for location 1 is due to
         // the description, which names just one of the pair's two parts.
         f._attributes.entry[_sVertexAttribute::kWeight0].index = 1;
       },
       [](BindingFixture& f) { _sRender::setVertexAttr(&f._attributes, 0x0201, 16, nullptr); },
       [](BindingFixture&) {
         EXPECT_EQ(recgl::callsTo("vertexAttribPointer"), (std::vector<std::string>{"vertexAttribPointer 0 3 0x1406 0 16 0"}));
       }},
      {"an attribute the program lacks still advances the offset",
       [](BindingFixture& f) {
         f._attributes.entry[_sVertexAttribute::kNormal].index = -1;
         f._attributes.entry[_sVertexAttribute::kTexCoord0].index = 8;
       },
       [](BindingFixture& f) { _sRender::setVertexAttr(&f._attributes, 0x0023, 32, reinterpret_cast<void*>(64)); },
       [](BindingFixture&) {
         // The offset is the base 64 plus 12 bytes of position plus 12 of normal, which makes 88.
         // Both are in the vertex though the program reads neither; leaving them out of the sum
         // would make the texture coordinates read position data.
         EXPECT_EQ(recgl::callsTo("vertexAttribPointer"), (std::vector<std::string>{"vertexAttribPointer 8 2 0x1406 0 32 88"}));
       }},
      {"with restart the range ends at 0xFFFF",
       [](BindingFixture&) { _sSystem::ulFlags |= _sSystem::kFLAG_PRIMITIVE_RESTART; },
       [](BindingFixture& f) {
         // The list has 400 indices, so the run of 20 from index 10 lies well inside it and the
         // check for the buffer's end plays no part.
         _sDisplayList* l = f.list(400, 0x1, 12);
         addRun(l, _sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 10, 20, 2, 300);
         _sRender::loadDisplayList(l, &f._attributes);
       },
       [](BindingFixture&) {
         // The run's own last vertex, 300, gives way to 65535, since glDrawRangeElements wants
         // every index within the stated range and the restart index is 0xFFFF. The final 20 is a
         // byte offset: start index 10 times 2 bytes.
         EXPECT_EQ(recgl::callsTo("drawRangeElements"), (std::vector<std::string>{"drawRangeElements 0x5 2 65535 20 0x1403 20"}));
         EXPECT_TRUE(called("bindBuffer 0x8892 5"));
         EXPECT_TRUE(called("bindBuffer 0x8893 7"));
       }},
      {"two textures sharing an image with equal values: the second sets no parameters",
       [](BindingFixture& f) {
         f._shared = f.owned<_sTextureImage>();
         // The first load sets the parameters. In GL they belong to the texture object and not to
         // the unit, so a second _sTexture with the same name, image and values has nothing to add
         // on unit 1.
         _sRender::loadTexture(0, f.texture(3, f._shared));
       },
       [](BindingFixture& f) { _sRender::loadTexture(1, f.texture(3, f._shared)); },
       [](BindingFixture&) {
         EXPECT_EQ(count("texParameteri"), 0u);
         EXPECT_EQ(count("texParameterf"), 0u);
       }},
      {"no texture on a unit with nothing recorded: no call and no constants",
       [](BindingFixture&) { _sRender::getShaderConstant().aTextureUVScale[3] = {7, 7, 7, 7}; },
       [](BindingFixture&) { _sRender::loadTexture(3, nullptr); },
       [](BindingFixture&) {
         // Unit 3 has nothing recorded after the reset, so there is nothing to switch off either.
         EXPECT_TRUE(recgl::g_calls.empty());
         // The 7 written beforehand is a marker: had loadTexture filled in values for an absent
         // texture, it would be gone.
         EXPECT_EQ(_sRender::getShaderConstant().aTextureUVScale[3].x, 7.0f);
       }},
      {"a texture's UV constants reach its unit",
       [](BindingFixture&) {},
       [](BindingFixture& f) {
         _sTexture* t = f.texture(4);
         t->uvScale = {2, 3};
         t->uvOffset = {0.5f, 0.25f};
         // Scale, offset and set index all differ from each other, so a value that lands in the
         // wrong constant shows in the check.
         t->uvSetIndex = 1;
         _sRender::loadTexture(2, t);
       },
       [](BindingFixture&) {
         const _sShaderConstant& k = _sRender::getShaderConstant();
         EXPECT_EQ(k.aTextureUVScale[2].y, 3.0f);
         EXPECT_EQ(k.aTextureUVOffset[2].x, 0.5f);
         EXPECT_EQ(k.aUVSetIndex[2], 1);
         EXPECT_TRUE(called("bindTexture 0xde1 4"));
         // 0x84c2 is GL_TEXTURE0 (0x84c0) plus unit 2.
         EXPECT_TRUE(called("activeTexture 0x84c2"));
       }},
      {"depth bias: bias x rate + sort group x 128",
       [](BindingFixture&) {},
       [](BindingFixture& f) {
         _sState* s = f.state(_sScene::kFILL_OPAQUE);
         s->depthBias = -3;
         s->depthBiasRate = 1.5f;
         _sStandardModel m;
         m.setSortGroup(2);
         _sRender::loadState(s, &m);
       },
       [](BindingFixture&) {
         // -3 x 1.5 + 2 x 128 = 251.5, which is kept as the integer 251.
         EXPECT_EQ(_sRender::bk_slDepthBias, 251);
         // GL gets the bias negated and doubled: 251 becomes -502. The slope of 0 is negated as
         // well and is printed as -0.
         EXPECT_TRUE(called("polygonOffset -0 -502"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole table, so the loop restores the render state, system flags,
    // constants and attribute locations itself. Without this the restart flag or a bound texture
    // would carry over into the next case.
    _sRender::resetForTest();
    recgl::install();
    _sSystem::ulFlags = 0;
    _sRender::getShaderConstant() = _sShaderConstant();
    for (auto& e : _attributes.entry) e = {0, 0, -1};
    c.before(*this);
    // Drops the lines of the setup step, so that the counts in check cover the act step only.
    recgl::g_calls.clear();
    c.act(*this);
    c.check(*this);
  }
}

TEST_F(RenderBinding, HostileStateValuesSkipTheirSettings) {
  // Enumerations past their tables: cull, blend mode and factors, fill type.
  _sState* s = state(200);
  s->cullMode = 200;
  s->blendMode = 200;
  // Only the source factor is out of range here. One bad factor is enough to hold back the whole
  // blend function, as GL takes the factors in one call.
  s->blendSrc = 40;
  // 1 x NaN is NaN, and converting that to an integer is undefined in C++. The layer has to catch
  // it before the conversion and records 0.
  s->depthBiasRate = std::nanf("");
  s->depthBias = 1;
  _sRender::loadState(s, nullptr);
  EXPECT_EQ(count("cullFace"), 0u);
  EXPECT_EQ(count("blendEquation"), 0u);
  EXPECT_EQ(count("blendFuncSeparate"), 0u);
  EXPECT_EQ(count("alphaFunc"), 0u);
  EXPECT_EQ(_sRender::bk_slDepthBias, 0) << "a NaN product is no integer";

  // 40 textures bind 16 units; a count whose low byte reads negative binds none.
  std::vector<_sTexture*> many;
  // The names run from 100 to 139, so unit n holds 100 + n and the last of the 16 units holds 115.
  for (uint32_t i = 0; i < 40; ++i) many.push_back(texture(100 + i));
  _sRender::executeTexture(state(0, many));
  EXPECT_EQ(count("bindTexture"), 16u);
  EXPECT_EQ(_sRender::bk_texture[15], 115u);
  recgl::g_calls.clear();
  _sState* negative = state(0);
  // As a signed byte 200 reads as -56, so no texture is bound, and the units filled just above
  // have to be switched off.
  negative->texture.setArraySize(200);
  _sRender::executeTexture(negative);
  EXPECT_EQ(count("bindTexture"), 0u);
  EXPECT_EQ(_sRender::bk_texture[0], 0u) << "every unit switched off";

  // Wrap and filter values past their tables set nothing.
  recgl::g_calls.clear();
  _sTexture* t = texture(9);
  t->wrapU = 7;
  t->minFilter = 9;
  t->magFilter = 9;
  // This value is kept small while minFilter is out of range. GL has a single minification setting
  // for both, so the bad half alone must hold it back.
  t->mipFilter = 1;
  _sRender::loadTexture(0, t);
  // The calls are searched by parameter rather than counted, because settings that were left valid
  // may still be sent.
  for (const std::string& call : recgl::callsTo("texParameteri")) {
    EXPECT_EQ(call.find(" 0x2802 "), std::string::npos) << call;  // WRAP_S
    EXPECT_EQ(call.find(" 0x2800 "), std::string::npos) << call;  // MAG_FILTER
    EXPECT_EQ(call.find(" 0x2801 "), std::string::npos) << call;  // MIN_FILTER
  }

  // Runs past the buffer, of no known type, or with a reversed range are not drawn.
  recgl::g_calls.clear();
  _attributes.entry[_sVertexAttribute::kPosition].index = 0;
  _sDisplayList* l = list(8, 0x1, 12);
  // 4 + 6 = 10 passes the end of the 8 indices.
  addRun(l, _sPrimitiveList::kPRIMITIVETYPE_TRIANGLES, 4, 6, 0, 3);
  addRun(l, 200, 0, 3, 0, 2);
  // In 32 bits, 0xFFFFFFFF + 2 wraps round to 1, which would pass a plain comparison of the sum
  // with the buffer size.
  addRun(l, _sPrimitiveList::kPRIMITIVETYPE_TRIANGLES, 0xFFFFFFFFul, 2, 0, 2);
  // The range is reversed: the first vertex, 5, is greater than the last, 2.
  addRun(l, _sPrimitiveList::kPRIMITIVETYPE_TRIANGLES, 0, 3, 5, 2);
  // 2 + 6 = 8 ends exactly at the buffer's end, so this is the one run that is drawn. Its byte
  // offset is 2 x 2 = 4.
  addRun(l, _sPrimitiveList::kPRIMITIVETYPE_TRIANGLES, 2, 6, 0, 3);
  _sRender::loadDisplayList(l, &_attributes);
  EXPECT_EQ(recgl::callsTo("drawRangeElements"), (std::vector<std::string>{"drawRangeElements 0x4 0 3 6 0x1403 4"}));
  // The position array is switched off again after the runs, once for the list and not once for
  // each run.
  EXPECT_EQ(recgl::callsTo("disableVertexAttribArray"), (std::vector<std::string>{"disableVertexAttribArray 0"}));
}

TEST_F(RenderBinding, InstancesDrawOncePerMatrixAndTheHookOwnsTheArrays) {
  _attributes.entry[_sVertexAttribute::kPosition].index = 0;
  _sDisplayList* l = list(4, 0x1, 12);
  addRun(l, _sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 0, 4, 0, 3);
  _sStandardModel model;
  // Makes room for three matrices. This has to come before the matrix list is written and sets the
  // limit that the count of 10 below runs into.
  model.setInstanceMaxNumber(3);
  model.getInstanceWorldMatrixList()[2].m[0][3] = 5.0f;
  model.setInstanceNumber(3);
  _sRender::setCurrentModel(&model);
  _sRender::loadDisplayList(l, &_attributes);
  EXPECT_EQ(count("drawRangeElements"), 3u);
  // The constants still hold the matrix of the last instance, the one at index 2. Its inverse
  // undoes the translation of 5 with -5.
  EXPECT_EQ(_sRender::getShaderConstant().mtxWorld.m[0][3], 5.0f);
  EXPECT_EQ(_sRender::getShaderConstant().mtxWorldInverse.m[0][3], -5.0f);
  // More instances than matrices: only those there are.
  model.setInstanceNumber(10);
  recgl::g_calls.clear();
  _sRender::loadDisplayList(l, &_attributes);
  EXPECT_EQ(count("drawRangeElements"), 3u);
  // The renderer holds a bare pointer to this local model. Clearing it also makes the draws below
  // single ones, as there are no instances left to repeat.
  _sRender::setCurrentModel(nullptr);

  // Static, because the hook is a plain function pointer and its lambda cannot capture a local.
  static int hooked = 0;
  _sRender::setSetVertexElementCallBack([](void*) { ++hooked; }, nullptr);
  recgl::g_calls.clear();
  _sRender::loadDisplayList(l, &_attributes);
  EXPECT_EQ(hooked, 1);
  // The hook takes over the layout completely: the layer points no attribute itself but puts the
  // hook's work between a push and a pop of the client state.
  EXPECT_EQ(count("vertexAttribPointer"), 0u);
  EXPECT_EQ(count("pushClientAttrib"), 1u);
  EXPECT_TRUE(called("popClientAttrib"));
  // The hook is static renderer state, so it is taken out again once the test is done with it.
  _sRender::setSetVertexElementCallBack(nullptr, nullptr);
}

// A geometry without a buffer (one that could not be set up) has no arrays GL could read: its
// list draws nothing and points no attribute at a client address, unless the vertex-element
// hook places the arrays itself.
TEST_F(RenderBinding, AGeometryWithoutABufferDrawsOnlyThroughTheHook) {
  _attributes.entry[_sVertexAttribute::kPosition].index = 0;
  _sDisplayList* l = list(4, 0x1, 12);
  addRun(l, _sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 0, 4, 0, 3);
  // With no buffer bound, GL takes an attribute pointer as an address in client memory. The
  // offsets computed for a buffer would then be read as addresses near zero.
  l->geometry->vertexBufferObjectID = 0;
  recgl::g_calls.clear();
  _sRender::loadDisplayList(l, &_attributes);
  EXPECT_EQ(count("drawRangeElements"), 0u);
  EXPECT_EQ(count("vertexAttribPointer"), 0u);
  EXPECT_EQ(count("enableVertexAttribArray"), 0u);

  static int hooked = 0;
  hooked = 0;
  _sRender::setSetVertexElementCallBack([](void*) { ++hooked; }, nullptr);
  // The recording is not cleared before this second load. The single draw counted below therefore
  // also confirms that the first load drew nothing.
  _sRender::loadDisplayList(l, &_attributes);
  _sRender::setSetVertexElementCallBack(nullptr, nullptr);
  EXPECT_EQ(hooked, 1);
  EXPECT_EQ(count("drawRangeElements"), 1u);
}

TEST_F(RenderBinding, TheInverseWorldMatrixAndTheScreenMatrices) {
  _sSerial::_sMatrix34 world = _sSerial::_sMatrix34::unit;
  world.m[0][0] = 2.0f;
  world.m[0][3] = 4.0f;
  world.m[1][3] = -1.0f;
  _sRender::setMatrix(world, _sSerial::_sMatrix34::unit, _sSerial::_sMatrix44::unit);
  // A reference to the live constant block, so each check below sees the result of the latest
  // call.
  const _sShaderConstant& k = _sRender::getShaderConstant();
  EXPECT_FLOAT_EQ(k.mtxWorldInverse.m[0][0], 0.5f);
  // The inverse first undoes the scale and then the translation: -(4 x 0.5) = -2. On the unscaled
  // y axis -1 simply becomes 1.
  EXPECT_FLOAT_EQ(k.mtxWorldInverse.m[0][3], -2.0f);
  EXPECT_FLOAT_EQ(k.mtxWorldInverse.m[1][3], 1.0f);
  // A near-singular rotation: identity, and the translation undone.
  world = _sSerial::_sMatrix34::unit;
  world.m[0][0] = world.m[1][1] = world.m[2][2] = 0.001f;  // determinant 1e-9
  world.m[2][3] = 3.0f;
  _sRender::setMatrix(world, _sSerial::_sMatrix34::unit, _sSerial::_sMatrix44::unit);
  // A true inverse would have 1000 here. Below the determinant limit the rotation part becomes the
  // identity and only the translation is negated, 3 to -3.
  EXPECT_EQ(k.mtxWorldInverse.m[0][0], 1.0f);
  EXPECT_EQ(k.mtxWorldInverse.m[2][3], -3.0f);

  // The 2D screen matrix of a 640 x 480 window without a manager.
  _sSystem::ulWindowSizeX = 640;
  _sSystem::ulWindowSizeY = 480;
  _sRender::set2DScreenMatrix();
  EXPECT_FLOAT_EQ(k.mtxProjection.m[0][0], 2.0f / 640.0f);
  // The negative y scale with the offset of 1 puts the origin at the top left: y = 0 maps to 1 and
  // y = 480 to -1.
  EXPECT_FLOAT_EQ(k.mtxProjection.m[1][1], -2.0f / 480.0f);
  EXPECT_EQ(k.mtxProjection.m[1][3], 1.0f);
  _sSerial::_sMatrix34 view = _sSerial::_sMatrix34::unit;
  view.m[2][3] = -10.0f;
  _sSerial::_sMatrix44 projection = _sSerial::_sMatrix44::unit;
  projection.m[2][2] = 3.0f;
  for (_sCamera::PROJ_KIND kind : {_sCamera::kPERSPECTIVE, _sCamera::kORTHO}) {
    _sRender::setViewProjMatrix(view, projection, kind);
    // 3 x -10 = -30: the stored projection already contains the view, and it does so for both
    // projection kinds.
    EXPECT_EQ(k.mtxProjection.m[2][3], -30.0f);
    EXPECT_EQ(k.mtxWorld.m[0][3], 0.0f);
  }
}

TEST_F(RenderBinding, FogFollowsTheCurrentManager) {
  _sSceneManager m;
  m.initialize(5);
  // A bare pointer to a local object, which is why it is set back to null before the manager is
  // terminated.
  _sScene::pCurrentSceneManager = &m;
  _sRender::setEnableFog(true);
  EXPECT_TRUE(recgl::g_calls.empty()) << "no fog kind: nothing at all";
  m.setFog(_sScene::kFOGKIND_LINEAR, 0.0f, 10.0f, 50.0f, _sColor8{0xFF336699u});
  _sRender::setEnableFog(true);
  _sRender::setEnableFog(true);
  // The second call finds fog recorded as on and skips the enable, while the parameters go out
  // again, one fogi for each call.
  EXPECT_EQ(count("enable"), 1u);
  EXPECT_EQ(recgl::callsTo("fogi").size(), 2u) << "the parameters on every call";
  EXPECT_TRUE(called("fogi 0xb65 0x2601"));
  // 0xb64 is GL_FOG_END, and the line above sets the mode 0xb65 to GL_LINEAR.
  EXPECT_TRUE(called("fogf 0xb64 50"));
  EXPECT_TRUE(_sRender::bk_isFog);
  _sRender::setEnableFog(false);
  EXPECT_FALSE(_sRender::bk_isFog);
  _sScene::pCurrentSceneManager = nullptr;
  m.terminate();
}

// ---- Model rendering ----

using RenderModel = BindingFixture;

TEST_F(RenderModel, MaterialColoursAndOpacity) {
  _sState* s = state(0);
  s->emission = _sColor8{0xFFFF0000u};
  s->constant = _sColor8{0xFF0000FFu};
  s->diffuse = _sColor8{0xFFFFFFFFu};
  s->opacity = 255;
  _sStandardModel model;
  _sRenderModel::setMaterial(s, &model, -1);
  const _sShaderConstant& k = _sRender::getShaderConstant();
  // The colour words are laid out as alpha, red, green, blue from the top byte down, so 0xFF0000FF
  // is pure blue: x is 0 and z is 1.
  EXPECT_EQ(k.vConstantColor.x, 0.0f);
  EXPECT_EQ(k.vConstantColor.z, 1.0f);
  EXPECT_EQ(k.vConstantColor.w, 0.0f) << "a state colour carries no alpha";
  EXPECT_EQ(k.fOpacity, 1.0f);

  // The filter colour (128, 255, 255) scales red by 128 / 255.
  model.enableFilterColor(true);
  model.setFilterColor(_sColor8{0x0080FFFFu});
  _sRenderModel::setMaterialDiffuse(s, &model, -1);
  EXPECT_NEAR(k.vMaterialDiffuse.x, 0.502f, 1e-3f);
  EXPECT_EQ(k.vMaterialDiffuse.y, 1.0f);
  model.enableFilterColor(false);

  // Handler colours carry their alpha; forced alpha loses to an alpha handler.
  _sSerial::_sShapeHeader* h = owned<_sSerial::_sShapeHeader>();
  h->createShape(1);
  s->setName("paint");
  // The state has its name and its place in the shape before the header is initialized, and the
  // model comes last, built from the finished header.
  h->getShape(0)->state = s;
  h->initialize();
  model.initialize(h);
  model.setDiffuseColorByHandler(_sColor8{0x80FF0000u}, 0);
  _sRenderModel::setMaterialDiffuse(s, &model, 0);
  // The handler colour is 0x80FF0000, and its top byte 0x80 gives 128 / 255. A colour read from
  // the state would give 0 here.
  EXPECT_NEAR(k.vMaterialDiffuse.w, 128.0f / 255.0f, 1e-6f);
  _sRenderModel::setMaterialDiffuse(s, &model, 3);
  EXPECT_EQ(k.vMaterialDiffuse.w, 0.0f) << "an index past the tables reads the state";
  model.enableForcedAlpha(true);
  model.setTransparency(0.5f);
  _sRenderModel::setOpacity(s, &model, 0);
  // Half of 255 is 127.5, which is cut to 127 before it is divided again.
  EXPECT_NEAR(k.fOpacity, 127.0f / 255.0f, 1e-6f);
  model.setAlphaByHandler(51, 0);
  _sRenderModel::setOpacity(s, &model, 0);
  // 51 / 255 = 0.2. Forced alpha is still on, so this shows that the handler's alpha comes first.
  EXPECT_NEAR(k.fOpacity, 0.2f, 1e-6f);
}

// Outside the test because the callbacks are captureless lambdas. Tests clear it before use.
std::vector<std::string> g_order;

TEST_F(RenderModel, UserDrawRunsTheCallbacksOnly) {
  _sState* s = state(0);
  s->callBack = [](void*) { g_order.push_back("state pre"); };
  s->postCallBack = [](void*) { g_order.push_back("state post"); };
  s->diffuse = _sColor8{0xFF0000FFu};
  _sStandardModel model;
  model.enableUserDraw(true);
  model.setCallBack([](void*) { g_order.push_back("model pre"); }, nullptr);
  model.setPostCallBack([](void*) { g_order.push_back("model post"); }, nullptr);
  _attributes.entry[0].index = 0;
  _sDisplayList* l = list(4, 0x1, 12);
  addRun(l, _sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 0, 4, 0, 3);
  // Zeroed so that the state's blue diffuse would show in z if the material were set during a user
  // draw.
  _sRender::getShaderConstant().vMaterialDiffuse = {0, 0, 0, 0};
  g_order.clear();
  _sRenderModel::drawShapeOnes(&model, s, l, 0);
  EXPECT_EQ(g_order, (std::vector<std::string>{"model pre", "state pre", "state post", "model post"}));
  EXPECT_TRUE(recgl::g_calls.empty()) << "no state, no draw";
  EXPECT_EQ(_sRender::getShaderConstant().vMaterialDiffuse.z, 0.0f) << "no material";
  // The current model is set for the callbacks only and is cleared before drawShapeOnes returns;
  // the state index stays as it was given.
  EXPECT_EQ(_sRender::getCurrentModel(), nullptr);
  EXPECT_EQ(_sRender::getCurrentStateIndex(), 0);
  // Drawn for real: the state, then the draw between the hooks.
  model.enableUserDraw(false);
  g_order.clear();
  _sRenderModel::drawShapeOnes(&model, s, l, 0);
  EXPECT_EQ(count("drawRangeElements"), 1u);
  // SetUp left the renderer without an attribute record, so the list is drawn but no pointer is
  // set.
  EXPECT_EQ(count("vertexAttribPointer"), 0u) << "no vertex program: no attribute record";
  EXPECT_EQ(_sRender::getShaderConstant().vMaterialDiffuse.z, 1.0f);
  EXPECT_EQ(g_order.size(), 4u);
}

TEST_F(RenderModel, LightsOfTheQueuedModel) {
  _sLight a, b, other;
  a.initialize(1, 1);
  b.initialize(1, 2);
  other.initialize(2, 3);
  a.vAmbient[0] = 0.25f;
  a.vDirection = {0, -1, 0};
  b.vDirection = {1, 0, 0};
  a.vDiffuse[1] = 0.5f;
  other.enable(true);
  a.enable(true);
  b.enable(true);
  _sStandardModel model;
  // The light info is copied, as a queued model would hold it. Later changes to the lights do not
  // alter this list.
  model.getLightInfo() = _sLight::lightInfo;
  // Three lights are enabled, but the one initialized with 2 as its first argument does not count
  // as directional.
  ASSERT_EQ(model.getLightInfo().ucDirectionalNumber, 2);
  _sRender::setMatrix(_sSerial::_sMatrix34::unit, _sSerial::_sMatrix34::unit, _sSerial::_sMatrix44::unit);
  _sRenderModel::setLight(&model);
  const _sShaderConstant& k = _sRender::getShaderConstant();
  EXPECT_EQ(k.sLightNumber, 2);
  EXPECT_EQ(k.vAmbientLight.x, 0.25f);
  // The constants hold the negated direction: a light shining along (0, -1, 0) is stored with y =
  // 1.
  EXPECT_EQ(k.aLightDirection[0].y, 1.0f) << "toward the light";
  EXPECT_EQ(k.aLightDirection[0].w, 1.0f);
  EXPECT_EQ(k.aLightDirection[1].x, -1.0f);
  EXPECT_EQ(k.aLightDiffuse[0].y, 0.5f);
  // A light terminated since the model was queued is passed over.
  _sRender::getShaderConstant().aLightDirection[1] = {9, 9, 9, 9};
  b.terminate();
  _sRenderModel::setLight(&model);
  EXPECT_EQ(k.aLightDirection[1].x, 9.0f);
  a.terminate();
  other.terminate();
  // No lights at all: white ambient.
  _sStandardModel dark;
  _sRenderModel::setLight(&dark);
  EXPECT_EQ(k.vAmbientLight.x, 1.0f);
  EXPECT_EQ(k.sLightNumber, 0);
}

TEST_F(RenderModel, FogUVAnimationCameraAndBlendMatrices) {
  _sShaderConstant& k = _sRender::getShaderConstant();
  _sStandardModel model;
  model.enableUseFog(false);
  k.fFogOffset = 7.0f;
  _sRender::bk_isFog = true;
  _sRenderModel::setFog(&model, 1.0f, 2.0f);
  // With fog off for the model the constants are left alone, hence the old 7, and only the fog
  // switch recorded as on is turned off.
  EXPECT_EQ(k.fFogOffset, 7.0f);
  EXPECT_FALSE(_sRender::bk_isFog);
  model.enableUseFog(true);
  _sRenderModel::setFog(&model, 1.0f, 2.0f);
  EXPECT_EQ(k.fFogScale, 2.0f);

  // A state index outside the header's handler table: the plain offset.
  _sSerial::_sShapeHeader* h = owned<_sSerial::_sShapeHeader>();
  h->createShape(1);
  _sTexture* t = texture(1);
  t->setName("decal");
  h->getShape(0)->state = state(0, {t});
  h->initialize();
  model.initialize(h);
  model.setUVOffset({0.5f, 0.0f}, 0);
  model.setUVOffsetByHandler({0.25f, 0.0f}, 0);
  _sRenderModel::setUVAnim(h->getShape(0)->state, &model, 0);
  // The offset of the model and that of the handler add up: 0.5 + 0.25 = 0.75.
  EXPECT_FLOAT_EQ(k.aAnimUVOffset[0].x, 0.75f);
  _sRenderModel::setUVAnim(h->getShape(0)->state, &model, 4);
  EXPECT_FLOAT_EQ(k.aAnimUVOffset[0].x, 0.5f);

  // The camera in model space.
  _sSerial::_sMatrix34 world = _sSerial::_sMatrix34::unit;
  world.m[0][3] = 2.0f;
  _sRender::setMatrix(world, _sSerial::_sMatrix34::unit, _sSerial::_sMatrix44::unit);
  _sRenderModel::setCamera({2, 0, 5}, {0, 0, -3});
  // The camera stands at x = 2, and so does the model, which leaves 0 in model space.
  EXPECT_EQ(k.vCameraPosition.x, 0.0f);
  EXPECT_EQ(k.vCameraPosition.w, 1.0f);
  // The direction (0, 0, -3) is brought to unit length and negated.
  EXPECT_EQ(k.vCameraDirection.z, 1.0f);

  // At most 96 blend matrices.
  std::vector<_sSerial::_sMatrix34> bones(120, _sSerial::_sMatrix34::unit);
  // Index 95 is the last one that fits into the 96 constants, so this value shows that the limit
  // does not cut one matrix too many.
  bones[95].m[0][3] = 95.0f;
  _sVertexBlendModel skinned;
  skinned.setVertexBlendMtx(bones.data(), bones.size());
  _sRenderModel::setVertexBlend(&skinned);
  EXPECT_EQ(k.sBlendMatrixNumber, 96);
  EXPECT_EQ(k.aBlendMatrix[95].m[0][3], 95.0f);
}

}  // namespace
