// Geometries and display lists on a real GL context (the tests' Xvfb, Mesa): a textured strip
// drawn by plain GL from the buffers they upload; the sizes, usages and lifetimes of those
// buffers; and the restart rewrite taken through the database's order (initialize, the
// rollback of owners whose conversion is off, updateIndexBuffer), drawn with core primitive
// restart and compared with the unconverted draw.
#define GL_GLEXT_PROTOTYPES 1
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/shader/opengl/zirn_vertex_declaration_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/tests/GLSchemaFixture.h"
#include "tools/ddswriter/DdsWriter.h"

namespace {

using _sSerial::_sDisplayList;
using _sSerial::_sGeometry;
using _sSerial::_sPrimitiveList;
using schema_test::make;
using Indices = std::vector<uint16_t>;
using Pixels = std::vector<unsigned char>;

constexpr uint16_t R = 0xFFFF;

class GLSchemaBuffers : public schema_test::GLSchemaFixture {
protected:
  void SetUp() override {
    GLSchemaFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    _flags = _sSystem::ulFlags;
  }
  void TearDown() override {
    if (!IsSkipped()) _sSystem::ulFlags = _flags;
    GLSchemaFixture::TearDown();
  }

  static void restart(bool on) {
    if (on) {
      _sSystem::ulFlags |= _sSystem::kFLAG_PRIMITIVE_RESTART;
    } else {
      _sSystem::ulFlags &= ~static_cast<uint32_t>(_sSystem::kFLAG_PRIMITIVE_RESTART);
    }
  }

  // A position-only geometry of the given x, y pairs, uploaded.
  static _sGeometry* positions(const std::vector<float>& xy) {
    auto* g = make<_sGeometry>();
    auto* v = static_cast<_sSerial::_sVertexArrayP*>(_sSerial::_sVertexArrayP::getClassObject()->_create());
    const size_t n = xy.size() / 2;
    v->setVertexNumber(n);
    auto* e = static_cast<_sSerial::_sVertexP*>(v->getBuffer());
    for (size_t i = 0; i < n; ++i) e[i].position = {xy[2 * i], xy[2 * i + 1], 0.0f};
    g->vertexArray = v;  // the geometry takes the creation's reference
    g->vertexDesc = _sGeometry::kDESC_POSITION;
    g->vertexNumber = n;
    g->strideSize = 12;
    g->vertexSize = n * 12;
    EXPECT_TRUE(g->initialize());
    return g;
  }

  static _sPrimitiveList* list(unsigned long type, unsigned long start, unsigned long number) {
    auto* p = make<_sPrimitiveList>();
    p->primitiveType = type;
    p->indexStart = start;
    p->indexNumber = number;
    return p;
  }

  static _sDisplayList* displayList(_sGeometry* g, const Indices& indices, std::vector<_sPrimitiveList*> lists) {
    auto* d = make<_sDisplayList>();
    d->geometry = g;
    d->index.setArraySize(static_cast<int32_t>(indices.size()));
    for (size_t i = 0; i < indices.size(); ++i) d->index[static_cast<int32_t>(i)] = indices[i];
    d->primitiveList.setArraySize(static_cast<int32_t>(lists.size()));
    for (size_t i = 0; i < lists.size(); ++i) d->primitiveList._pData[i] = lists[i];
    return d;
  }

  // The database's order over its display lists.
  static bool initializeAll(const std::vector<_sDisplayList*>& lists) {
    for (_sDisplayList* d : lists) {
      if (!d->initialize()) return false;
    }
    for (_sDisplayList* d : lists) {
      if (d->restartDisabled != 0) d->rollbackIndexBuffer();
    }
    for (_sDisplayList* d : lists) d->updateIndexBuffer();
    return true;
  }

  static GLint bufferParameter(GLenum target, GLuint name, GLenum parameter) {
    glBindBuffer(target, name);
    GLint value = -1;
    glGetBufferParameteriv(target, parameter, &value);
    glBindBuffer(target, 0);
    return value;
  }

  static Indices bufferIndices(GLuint name) {
    const GLint bytes = bufferParameter(GL_ELEMENT_ARRAY_BUFFER, name, GL_BUFFER_SIZE);
    Indices out(bytes > 0 ? static_cast<size_t>(bytes) / 2 : 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    if (!out.empty()) glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, bytes, out.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return out;
  }

  // Clears to black and draws a white triangle strip from the buffers with plain GL, back
  // faces culled when cull is set (or the primitives of mode); the window's pixels, RGBA.
  static Pixels draw(GLuint vbo, GLuint ibo, GLuint first, GLsizei count, bool withRestart, bool cull,
                     GLenum mode = GL_TRIANGLE_STRIP) {
    glUseProgram(0);
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    if (cull) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(GL_CCW);
    } else {
      glDisable(GL_CULL_FACE);
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 12, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    if (withRestart) {
      glEnable(GL_PRIMITIVE_RESTART);
      glPrimitiveRestartIndex(0xFFFF);
    }
    glDrawRangeElements(mode, 0, withRestart ? 0xFFFF : 0xFFFE, count, GL_UNSIGNED_SHORT,
                        reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * 2));
    glDisable(GL_PRIMITIVE_RESTART);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_CULL_FACE);
    Pixels out(64 * 64 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
  }

  static unsigned red(const Pixels& p, int x, int y) { return p[static_cast<size_t>((y * 64 + x) * 4)]; }

  // An unconverted index buffer of the given indices.
  static GLuint plainBuffer(const Indices& indices) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return name;
  }

  uint32_t _flags = 0;
};

class GLGeometry : public GLSchemaBuffers {};
class GLDisplayList : public GLSchemaBuffers {};

// Two quads, left and right, a gap between; as strips 0 1 2 3 and 4 5 6 7 (each front-facing),
// joined by the doubled pair 3 3 4 4.
const std::vector<float> kTwoQuads = {-0.9f, -0.5f, -0.1f, -0.5f, -0.9f, 0.5f, -0.1f, 0.5f,
                                      0.1f,  -0.5f, 0.9f,  -0.5f, 0.1f,  0.5f, 0.9f,  0.5f};
const Indices kJoined = {0, 1, 2, 3, 3, 4, 4, 5, 6, 7};

}  // namespace

TEST_F(GLGeometry, ATexturedStripDrawnFromItsVertexAndIndexBuffers) {
  // The 4 x 4 texture, each texel its own colour.
  const auto texel = [](uint32_t, uint32_t, uint32_t x, uint32_t y) {
    return 0xFF000000u | (x * 60 + 10) << 16 | (y * 60 + 10) << 8 | 0x40u;
  };
  const ddswriter::Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1), texel);
  auto* image = make<_sSerial::_sTextureImage>();
  ASSERT_TRUE(image->readFileFromMemory(const_cast<unsigned char*>(dds.data()), dds.size()));
  ASSERT_TRUE(image->initialize());

  auto* g = make<_sGeometry>();
  auto* v = static_cast<_sSerial::_sVertexArrayPT*>(_sSerial::_sVertexArrayPT::getClassObject()->_create());
  v->setVertexNumber(4);
  auto* e = static_cast<_sSerial::_sVertexPT*>(v->getBuffer());
  const float corners[4][4] = {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    e[i].position = {corners[i][0], corners[i][1], 0.0f};
    e[i].uv0 = {corners[i][2], corners[i][3]};
  }
  g->vertexArray = v;
  g->vertexDesc = _sGeometry::kDESC_POSITION | _sGeometry::kDESC_UV0;
  g->vertexNumber = 4;
  g->strideSize = _sGeometry::getVertexElementSize(g->vertexDesc);
  g->vertexSize = 4 * g->strideSize;
  ASSERT_EQ(g->strideSize, 20u);
  ASSERT_TRUE(g->initialize());
  ASSERT_NE(g->vertexBufferObjectID, 0u);
  _sDisplayList* d = displayList(g, {0, 1, 2, 3}, {list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 0, 4)});
  restart(false);
  ASSERT_TRUE(d->initialize());
  EXPECT_EQ(d->restartIndexBuffer, nullptr);  // restart off: no work area
  EXPECT_EQ(bufferIndices(d->indexBufferObjectID), (Indices{0, 1, 2, 3}));
  EXPECT_EQ(d->primitiveList[0]->endNumber, 3u);
  const GLuint ibo = d->indexBufferObjectID;
  d->updateIndexBuffer();  // returns at once
  EXPECT_EQ(d->indexBufferObjectID, ibo);

  // Plain GL, the attributes where vertexDesc puts them: position at 0, uv set 0 at 12.
  glUseProgram(0);
  glViewport(0, 0, 64, 64);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, image->glTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_TEXTURE_2D);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindBuffer(GL_ARRAY_BUFFER, g->vertexBufferObjectID);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(g->strideSize), nullptr);
  glClientActiveTexture(GL_TEXTURE0);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  const uintptr_t uvOffset = _sGeometry::getVertexElementOffset(g->vertexDesc, _sGeometry::kDESC_UV0);
  EXPECT_EQ(uvOffset, 12u);
  glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(g->strideSize), reinterpret_cast<const void*>(uvOffset));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d->indexBufferObjectID);
  const _sPrimitiveList* p = d->primitiveList[0];
  glDrawRangeElements(GL_TRIANGLE_STRIP, static_cast<GLuint>(p->startNumber), static_cast<GLuint>(p->endNumber),
                      static_cast<GLsizei>(p->indexNumber), GL_UNSIGNED_SHORT,
                      reinterpret_cast<const void*>(static_cast<uintptr_t>(p->indexStart) * 2));
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisable(GL_TEXTURE_2D);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  unsigned char centre[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
  // Window pixel 32 lies at uv 0.52: texel (2, 2).
  const uint32_t want = texel(0, 0, 2, 2);
  EXPECT_EQ(centre[0], (want >> 16) & 0xFF);
  EXPECT_EQ(centre[1], (want >> 8) & 0xFF);
  EXPECT_EQ(centre[2], want & 0xFF);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{63, 0}, std::pair{0, 63}, std::pair{63, 63}}) {
    unsigned char corner[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[1], 0);
    EXPECT_EQ(corner[2], 255) << x << "," << y;
  }

  d->terminate();
  g->terminate();
  d->unlink();
  g->unlink();
  image->unlink();
}

// A vertex colour is a colour word 0xAARRGGBB: drawn by the renderer from a display list, by
// the geometry's description bits and by a vertex declaration, pure red is red and the bytes
// of 0x80FF4020 are red 0xFF, green 0x40, blue 0x20, alpha 0x80.
TEST_F(GLGeometry, VertexColourWordsDrawnThroughTheRenderersBinding) {
  const GLuint program = zirn::loadArbProgram(
      GL_VERTEX_PROGRAM_ARB,
      "!!ARBvp1.0\nMOV result.position, vertex.attrib[0];\nMOV result.color, vertex.attrib[3];\nEND\n");
  ASSERT_NE(program, 0u);
  _sVertexAttribute attributes{};
  for (auto& e : attributes.entry) e.index = -1;
  attributes.entry[_sVertexAttribute::kPosition].index = 0;
  attributes.entry[_sVertexAttribute::kColor].index = 3;
  const ZIRNVERTEXDECL elements[] = {{0, 2, 0, 0}, {12, 4, 0, 10}, ZIRNDECL_END()};
  _sVertexDeclarationBase base("pc", elements, 16);
  _sVertexDeclaration declaration(&base);
  struct Case {
    const char* what;
    bool declared;
    uint32_t word;
    unsigned char r, g, b, a;
  };
  const Case cases[] = {
      {"description, pure red", false, 0xFFFF0000u, 255, 0, 0, 255},
      {"description, every channel its own", false, 0x80FF4020u, 255, 0x40, 0x20, 0x80},
      {"declaration, pure red", true, 0xFFFF0000u, 255, 0, 0, 255},
      {"declaration, every channel its own", true, 0x80FF4020u, 255, 0x40, 0x20, 0x80},
  };
  for (const Case& c : cases) {
    auto* g = make<_sGeometry>();
    auto* v = static_cast<_sSerial::_sVertexArrayPC*>(_sSerial::_sVertexArrayPC::getClassObject()->_create());
    v->setVertexNumber(4);
    auto* e = static_cast<_sSerial::_sVertexPC*>(v->getBuffer());
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
      e[i].position = {corners[i][0], corners[i][1], 0.0f};
      e[i].color = c.word;
    }
    g->vertexArray = v;
    g->vertexDesc = _sGeometry::kDESC_POSITION | _sGeometry::kDESC_COLOR;
    g->vertexNumber = 4;
    g->strideSize = 16;
    g->vertexSize = 64;
    if (c.declared) g->vertexDeclaration = &declaration;
    ASSERT_TRUE(g->initialize());
    _sDisplayList* d = displayList(g, {0, 1, 2, 3}, {list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 0, 4)});
    restart(false);
    ASSERT_TRUE(d->initialize());

    glViewport(0, 0, 64, 64);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_VERTEX_PROGRAM_ARB);
    zirn::g_glh_helper.glBindProgram(GL_VERTEX_PROGRAM_ARB, program);
    _sRender::loadDisplayList(d, &attributes);
    glDisable(GL_VERTEX_PROGRAM_ARB);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
    unsigned char centre[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    EXPECT_EQ(centre[0], c.r) << c.what;
    EXPECT_EQ(centre[1], c.g) << c.what;
    EXPECT_EQ(centre[2], c.b) << c.what;
    EXPECT_NEAR(centre[3], c.a, 1) << c.what;
    unsigned char corner[4] = {};
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_EQ(corner[0], 0) << c.what << ": only where the quad lies";

    g->vertexDeclaration = nullptr;
    d->terminate();
    g->terminate();
    d->unlink();
    g->unlink();
  }
  zirn::g_glh_helper.glDeletePrograms(1, &program);
}

TEST_F(GLGeometry, BufferSizesUsagesAndLifetimes) {
  // A dynamic buffer of vertexNumber x strideSize bytes, without data.
  auto* g = make<_sGeometry>();
  ASSERT_TRUE(g->initialize(nullptr, 10, 32, 0x21));
  EXPECT_EQ(g->vertexSize, 320u);
  EXPECT_EQ(g->vertexNumber, 10u);
  EXPECT_EQ(g->strideSize, 32u);
  EXPECT_EQ(g->vertexDesc, 0x21u);
  const GLuint first = g->vertexBufferObjectID;
  ASSERT_NE(first, 0u);
  EXPECT_EQ(bufferParameter(GL_ARRAY_BUFFER, first, GL_BUFFER_SIZE), 320);
  EXPECT_EQ(bufferParameter(GL_ARRAY_BUFFER, first, GL_BUFFER_USAGE), GL_DYNAMIC_DRAW);
  // A second initialize replaces the buffer: the first is gone (or its name reused).
  ASSERT_TRUE(g->initialize(nullptr, 2, 16, 0x1));
  EXPECT_TRUE(g->vertexBufferObjectID == first || !glIsBuffer(first));
  EXPECT_EQ(bufferParameter(GL_ARRAY_BUFFER, g->vertexBufferObjectID, GL_BUFFER_SIZE), 32);
  // terminate twice deletes once.
  const GLuint name = g->vertexBufferObjectID;
  g->terminate();
  EXPECT_EQ(g->vertexBufferObjectID, 0u);
  EXPECT_FALSE(glIsBuffer(name));
  GLuint other = 0;
  glGenBuffers(1, &other);  // a name the second terminate must not touch, whatever it is
  glBindBuffer(GL_ARRAY_BUFFER, other);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  g->terminate();
  EXPECT_TRUE(glIsBuffer(other));
  glDeleteBuffers(1, &other);

  // Flag 0x04: no buffer, and true; without it a missing array or one too small is refused.
  g->flag = _sGeometry::kFLAG_NO_BUFFER;
  EXPECT_TRUE(g->initialize());
  EXPECT_EQ(g->vertexBufferObjectID, 0u);
  g->flag = 0;
  EXPECT_FALSE(g->initialize());
  EXPECT_EQ(g->vertexBufferObjectID, 0u);
  g->unlink();

  _sGeometry* quad = positions({0, 0, 1, 0, 0, 1, 1, 1});  // 48 bytes
  EXPECT_EQ(bufferParameter(GL_ARRAY_BUFFER, quad->vertexBufferObjectID, GL_BUFFER_SIZE), 48);
  EXPECT_EQ(bufferParameter(GL_ARRAY_BUFFER, quad->vertexBufferObjectID, GL_BUFFER_USAGE), GL_STATIC_DRAW);
  // The stored size, not the product, even when they differ.
  quad->vertexSize = 36;
  ASSERT_TRUE(quad->initialize());
  EXPECT_EQ(bufferParameter(GL_ARRAY_BUFFER, quad->vertexBufferObjectID, GL_BUFFER_SIZE), 36);
  quad->vertexSize = 49;  // past the array's 48 bytes
  EXPECT_FALSE(quad->initialize());
  // Emptying the CPU copy keeps the buffer.
  quad->vertexSize = 48;
  ASSERT_TRUE(quad->initialize());
  const GLuint kept = quad->vertexBufferObjectID;
  quad->deleteVertexArray();
  EXPECT_EQ(quad->vertexArray->getVertexNumber(), 0u);
  EXPECT_EQ(bufferParameter(GL_ARRAY_BUFFER, kept, GL_BUFFER_SIZE), 48);
  EXPECT_FALSE(quad->initialize());  // nothing left to upload
  quad->unlink();                    // the destructor makes no GL call
  EXPECT_TRUE(glIsBuffer(kept));
  glDeleteBuffers(1, &kept);
  // Layouts: sizes, and where elements begin.
  EXPECT_EQ(_sGeometry::getVertexElementSize(0x0629), 28u);
  EXPECT_EQ(_sGeometry::getVertexElementSize(0x0429), 24u);  // one bit of the blend word only
  EXPECT_EQ(_sGeometry::getVertexElementOffset(0x0629, _sGeometry::kDESC_COLOR), 12u);
  EXPECT_EQ(_sGeometry::getVertexElementOffset(0x0629, _sGeometry::kDESC_UV0), 16u);
  EXPECT_EQ(_sGeometry::getVertexElementOffset(0x0629, _sGeometry::kDESC_BLEND0), 24u);
  EXPECT_EQ(_sGeometry::getVertexElementOffset(0x7FEF, _sGeometry::kDESC_BLEND1), 12u + 12 + 8 + 16 + 8 + 4 + 32 + 4);
  EXPECT_EQ(_sGeometry::getVertexElementSize(0x7FEF), 12u + 12 + 8 + 16 + 8 + 4 + 32 + 4 + 4);
}

TEST_F(GLDisplayList, JoinedQuadsConvertedDrawAsTheUnconvertedStrip) {
  _sGeometry* g = positions(kTwoQuads);
  _sDisplayList* d = displayList(g, kJoined, {list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 0, 10)});
  restart(true);
  ASSERT_TRUE(initializeAll({d}));
  EXPECT_EQ(d->restartDisabled, 0);
  EXPECT_EQ(d->restartIndexBuffer, nullptr);
  // Three indices before the pair: the next strip begins with one 4.
  const Indices converted = {0, 1, 2, 3, R, 4, 5, 6, 7};
  EXPECT_EQ(bufferIndices(d->indexBufferObjectID), converted);
  EXPECT_EQ(d->indexBufferSize, 9u);
  const _sPrimitiveList* p = d->primitiveList[0];
  EXPECT_EQ(p->indexStart, 0u);
  EXPECT_EQ(p->indexNumber, 9u);
  EXPECT_EQ(p->endNumber, 7u);
  EXPECT_EQ(d->savedIndexNumber, 10u);
  // The CPU copy holds the converted indices at its beginning; its count stays.
  ASSERT_EQ(d->index._size, 10);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(d->index[i], converted[static_cast<size_t>(i)]);

  const GLuint plain = plainBuffer(kJoined);
  for (const bool cull : {false, true}) {
    SCOPED_TRACE(cull);
    const Pixels want = draw(g->vertexBufferObjectID, plain, 0, 10, false, cull);
    const Pixels got = draw(g->vertexBufferObjectID, d->indexBufferObjectID, static_cast<GLuint>(p->indexStart),
                            static_cast<GLsizei>(p->indexNumber), true, cull);
    EXPECT_EQ(got, want);
    EXPECT_EQ(red(got, 32, 32), 0u);  // the gap stays clear
    if (!cull) {
      EXPECT_EQ(red(got, 16, 32), 255u);
      EXPECT_EQ(red(got, 48, 32), 255u);
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDeleteBuffers(1, &plain);
  d->terminate();
  g->terminate();
  d->unlink();
  g->unlink();
}

TEST_F(GLDisplayList, ATriangleListKeepsItsBufferAndRangeAndACopyDrawsFromItsSource) {
  _sGeometry* g = positions(kTwoQuads);
  const Indices triangles = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
  _sDisplayList* d = displayList(g, triangles,
                                 {list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLES, 0, 12),
                                  list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 6, 6)});
  auto* copy = _sDisplayList::dynamicCast(kormelin::ClassObject::clone(d, true));
  ASSERT_NE(copy, nullptr);
  restart(true);
  ASSERT_TRUE(initializeAll({d, copy}));
  EXPECT_EQ(d->restartDisabled, 1);
  const _sPrimitiveList* p = d->primitiveList[0];
  EXPECT_EQ(p->indexStart, 0u);
  EXPECT_EQ(p->indexNumber, 12u);
  EXPECT_EQ(d->primitiveList[1]->indexStart, 6u);  // only the first is ever converted
  EXPECT_EQ(bufferIndices(d->indexBufferObjectID), triangles);
  EXPECT_EQ(d->restartIndexBuffer, nullptr);

  // The copy has no buffer of its own and draws from its source's.
  EXPECT_EQ(copy->displayListRef, d);
  EXPECT_EQ(copy->indexBufferObjectID, 0u);
  EXPECT_EQ(copy->getIndexBufferObjectID(), d->indexBufferObjectID);
  const GLuint shared = copy->displayListRef->getIndexBufferObjectID();
  const GLuint plain = plainBuffer(triangles);
  const _sPrimitiveList* q = copy->primitiveList[0];
  const Pixels fromCopy = draw(g->vertexBufferObjectID, shared, static_cast<GLuint>(q->indexStart),
                               static_cast<GLsizei>(q->indexNumber), false, false, GL_TRIANGLES);
  EXPECT_EQ(fromCopy, draw(g->vertexBufferObjectID, plain, 0, 12, false, false, GL_TRIANGLES));
  EXPECT_EQ(red(fromCopy, 16, 32), 255u);
  EXPECT_EQ(red(fromCopy, 48, 32), 255u);
  glDeleteBuffers(1, &plain);
  copy->terminate();  // nothing of its own to delete
  EXPECT_TRUE(glIsBuffer(shared));
  EXPECT_EQ(bufferIndices(shared), triangles);
  copy->unlink();
  d->terminate();
  EXPECT_FALSE(glIsBuffer(shared));
  g->terminate();
  d->unlink();
  g->unlink();
}

TEST_F(GLDisplayList, ASharerThatIsNoStripTurnsTheWholeBufferOff) {
  _sGeometry* g = positions(kTwoQuads);
  // The owner's own strip, then two sharers of its buffer: a strip, and a triangle list.
  const Indices all = {0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 0, 1, 2, 2, 3, 3, 3, 4, 5, 4, 5, 6};
  _sDisplayList* owner = displayList(g, all, {list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 0, 10)});
  _sDisplayList* strip = displayList(g, {}, {list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 10, 9)});
  _sDisplayList* tris = displayList(g, {}, {list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLES, 19, 3)});
  strip->displayListRef = owner;
  tris->displayListRef = owner;
  restart(true);
  for (_sDisplayList* d : {owner, strip, tris}) ASSERT_TRUE(d->initialize());
  EXPECT_EQ(owner->restartDisabled, 1);
  EXPECT_EQ(owner->restartIndexNumber, 9u + 7u);  // both strips converted before the flag
  EXPECT_EQ(strip->primitiveList[0]->indexStart, 9u);
  EXPECT_EQ(strip->primitiveList[0]->indexNumber, 7u);
  EXPECT_EQ(strip->savedIndexStart, 10u);
  EXPECT_EQ(strip->savedIndexNumber, 9u);
  // The database's pass rolls all three back; the buffer keeps its indices.
  for (_sDisplayList* d : {owner, strip, tris}) d->rollbackIndexBuffer();
  const GLuint name = owner->indexBufferObjectID;
  for (_sDisplayList* d : {owner, strip, tris}) d->updateIndexBuffer();
  EXPECT_EQ(owner->indexBufferObjectID, name);
  EXPECT_EQ(bufferIndices(name), all);
  EXPECT_EQ(strip->primitiveList[0]->indexNumber, 9u);
  EXPECT_EQ(tris->primitiveList[0]->indexStart, 19u);
  EXPECT_EQ(owner->restartIndexBuffer, nullptr);
  owner->terminate();

  // A range past the mapped buffer converts nothing and keeps the buffer.
  _sDisplayList* past = displayList(g, {0, 1, 2, 3}, {list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 2, 10)});
  ASSERT_TRUE(initializeAll({past}));
  EXPECT_EQ(past->restartDisabled, 1);
  EXPECT_EQ(past->primitiveList[0]->indexStart, 2u);
  EXPECT_EQ(bufferIndices(past->indexBufferObjectID), (Indices{0, 1, 2, 3}));
  past->terminate();

  // A sharer after its owner is updated finds no work area: the owner's conversion is off.
  _sDisplayList* late = displayList(g, {}, {list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 0, 4)});
  late->displayListRef = past;
  past->restartDisabled = 0;
  EXPECT_TRUE(late->initialize());
  EXPECT_EQ(past->restartDisabled, 1);

  // Without indices or a reference, initialize fails and makes nothing.
  _sDisplayList* none = displayList(g, {}, {});
  EXPECT_FALSE(none->initialize());
  EXPECT_EQ(none->indexBufferObjectID, 0u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  for (_sDisplayList* d : {owner, strip, tris, past, late, none}) d->unlink();
  g->terminate();
  g->unlink();
}

TEST_F(GLDisplayList, ASharerThatWouldOverflowTheWorkAreaAndASecondInitialize) {
  _sGeometry* g = positions(kTwoQuads);
  // The owner's strip fills its whole work area; the sharer's strip would be written past it.
  _sDisplayList* owner = displayList(g, {0, 1, 2, 3}, {list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 0, 4)});
  _sDisplayList* sharer = displayList(g, {}, {list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 1, 3)});
  sharer->displayListRef = owner;
  restart(true);
  ASSERT_TRUE(owner->initialize());
  EXPECT_EQ(owner->restartIndexNumber, 4u);
  ASSERT_TRUE(sharer->initialize());
  EXPECT_EQ(owner->restartDisabled, 1);
  EXPECT_EQ(owner->restartIndexNumber, 4u);  // nothing of the sharer's was added
  EXPECT_EQ(sharer->primitiveList[0]->indexStart, 1u);
  EXPECT_EQ(sharer->primitiveList[0]->indexNumber, 3u);
  for (_sDisplayList* d : {owner, sharer}) d->rollbackIndexBuffer();
  const GLuint name = owner->indexBufferObjectID;
  for (_sDisplayList* d : {owner, sharer}) d->updateIndexBuffer();
  EXPECT_EQ(owner->indexBufferObjectID, name);
  EXPECT_EQ(bufferIndices(name), (Indices{0, 1, 2, 3}));
  EXPECT_EQ(owner->restartIndexBuffer, nullptr);

  // A second initialize (the database's set-up run again before its pass) replaces the buffer
  // and the work area it made before; the sanitizer build's leak check sees the work area.
  owner->restartDisabled = 0;
  ASSERT_TRUE(owner->initialize());
  const GLuint first = owner->indexBufferObjectID;
  ASSERT_NE(owner->restartIndexBuffer, nullptr);
  ASSERT_TRUE(owner->initialize());
  EXPECT_TRUE(owner->indexBufferObjectID == first || !glIsBuffer(first));
  EXPECT_EQ(owner->restartIndexNumber, 4u);
  EXPECT_EQ(bufferIndices(owner->indexBufferObjectID), (Indices{0, 1, 2, 3}));
  owner->updateIndexBuffer();
  EXPECT_EQ(bufferIndices(owner->indexBufferObjectID), (Indices{0, 1, 2, 3}));
  const GLuint last = owner->indexBufferObjectID;
  owner->terminate();
  EXPECT_FALSE(glIsBuffer(last));

  // Two strips in two primitive lists: the second would address indices the converted buffer
  // does not hold, so the buffer keeps them and both lists draw as stored. A further list
  // without indices does not stop the conversion.
  _sDisplayList* two = displayList(g, kJoined,
                                   {list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 0, 4),
                                    list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 6, 4)});
  _sDisplayList* empty = displayList(g, kJoined,
                                     {list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 0, 10),
                                      list(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 0, 0)});
  ASSERT_TRUE(initializeAll({two, empty}));
  EXPECT_EQ(two->restartDisabled, 1);
  EXPECT_EQ(bufferIndices(two->indexBufferObjectID), kJoined);
  const GLuint plain = plainBuffer(kJoined);
  const Pixels both = draw(g->vertexBufferObjectID, plain, 0, 10, false, false);
  glDeleteBuffers(1, &plain);
  const Pixels left = draw(g->vertexBufferObjectID, two->indexBufferObjectID, 0, 4, true, false);
  const Pixels right = draw(g->vertexBufferObjectID, two->indexBufferObjectID, 6, 4, true, false);
  EXPECT_EQ(red(left, 16, 32), 255u);
  EXPECT_EQ(red(right, 48, 32), 255u);
  EXPECT_EQ(red(both, 48, 32), 255u);
  EXPECT_EQ(empty->restartDisabled, 0);
  EXPECT_EQ(bufferIndices(empty->indexBufferObjectID), (Indices{0, 1, 2, 3, R, 4, 5, 6, 7}));
  two->terminate();
  empty->terminate();
  two->unlink();
  empty->unlink();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  for (_sDisplayList* d : {owner, sharer}) d->unlink();
  g->terminate();
  g->unlink();
}
