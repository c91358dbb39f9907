// Scene databases on a real GL context (the tests' Xvfb, Mesa): the maker's quad through each
// loader (.zfo and .zfz files, memory, the worker pool) and its image as a separate image fed
// in pieces through the staged callbacks, each drawn with plain GL from the database's own
// buffers and texture (the texel at the centre, the clear colour at the corners); two separate
// images of one database fed at once and in part; a set-up that fails part-way frees the
// buffers it made; a geometry that cannot be set up leaves the others set up and drawn.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/database/seam/zirn_shader_seam.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/system/WorkerPool.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "engine/tests/ShaderTree.h"
#include "engine/tests/TestDisplay.h"
#include "engine/window/WinProc.h"
#include "platform/ThreadPool.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using namespace scenedb_test;
using Context = _sSceneDatabase::SeparateContext;

class GLSceneDatabase : public SceneDatabaseFramework {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SceneDatabaseFramework::SetUp();
    _sSystem::ulWindowSizeX = 64;
    _sSystem::ulWindowSizeY = 64;
    std::strcpy(_sSystem::strTitleName, "scene database test");
    _sScene::initializeGraph(nullptr);
    ASSERT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u) << "no GL context";
    _sSystem::pThreadPool = sWorkerPool_create(1);
    ASSERT_NE(_sSystem::pThreadPool, nullptr);
    for (uint32_t& unit : _sRender::bk_texture) unit = 0;
    _sRender::bk_activeTexture = -1;
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override {
    if (_sSystem::pThreadPool != nullptr) {
      _sSystem::pThreadPool->cancel();
      _sSystem::pThreadPool->waitIdle(-1);
      sWorkerPool_destroy(_sSystem::pThreadPool);
      _sSystem::pThreadPool = nullptr;
    }
    const bool up = (_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0;
    // Databases and their GL objects go before the context does.
    SceneDatabaseFramework::TearDown();
    if (up) _sScene::terminateGraph();
    sWinProc_DestroyWindow();
  }

  struct Pixels {
    unsigned char centre[4];
    unsigned char corner[4];
  };

  // The database's first shape drawn with plain GL from its buffers and texture.
  static Pixels draw(_sSceneDatabase* db) {
    Pixels p = {};
    const _sSerial::_sShape* shape = db->getShapeHeader(0)->shape[0];
    const _sSerial::_sDisplayList* list = shape->getDisplayList();
    const _sSerial::_sGeometry* geometry = list->geometry;
    const _sTexture* tex = shape->getState()->getTexture(0);
    EXPECT_NE(geometry->vertexBufferObjectID, 0u);
    EXPECT_NE(list->indexBufferObjectID, 0u);
    EXPECT_NE(tex->getGLTexture(), 0u);
    glViewport(0, 0, 64, 64);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex->getGLTexture());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindBuffer(GL_ARRAY_BUFFER, geometry->vertexBufferObjectID);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(geometry->strideSize), nullptr);
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(geometry->strideSize), reinterpret_cast<void*>(12));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, list->indexBufferObjectID);
    const _sSerial::_sPrimitiveList* strip = list->primitiveList[0];
    glDrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(strip->indexNumber), GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(strip->indexStart * 2));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.centre);
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.corner);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return p;
  }

  static void expectQuad(_sSceneDatabase* db, const char* what) {
    ASSERT_NE(db, nullptr) << what;
    EXPECT_NE(db->ulStatus & _sSceneDatabase::kSTATUS_UPDATED, 0u) << what;
    const Pixels p = draw(db);
    const uint32_t t = mkscenedb::kQuadTexel;
    EXPECT_EQ(p.centre[0], (t >> 16) & 0xFF) << what;
    EXPECT_EQ(p.centre[1], (t >> 8) & 0xFF) << what;
    EXPECT_EQ(p.centre[2], t & 0xFF) << what;
    EXPECT_EQ(p.corner[0], 0) << what;
    EXPECT_EQ(p.corner[1], 0) << what;
    EXPECT_EQ(p.corner[2], 0) << what;
  }

  std::string writeQuad(const char* name) {
    const std::string path = _dir.file(name);
    EXPECT_TRUE(mkscenedb::writeQuad(path, false)) << name;
    return path;
  }
};

// With the scene's shader manager running, a loaded database's render state gets the
// manager's shader for its description (the quad's state has no shader name), and the seam is
// gone again once the manager is.
TEST_F(GLSceneDatabase, StatesBindTheSceneShaderManagersShaders) {
  const std::string tree = shader_test::freshShaderTree();
  ASSERT_FALSE(tree.empty());
  const char* before = std::getenv("ZUVO_DIR");
  const std::string previous = before != nullptr ? before : "";
  setenv("ZUVO_DIR", tree.c_str(), 1);
  _sScene::initializeShader();
  ASSERT_NE(_sScene::pShaderManager, nullptr);
  auto* manager = static_cast<_sShaderManager*>(_sScene::pShaderManager);
  EXPECT_NE(sShaderSeam_get(), nullptr);

  const std::string zfo = writeQuad("quad.zfo");
  _sSceneDatabase* db = _sSceneDatabase::createFromFile(zfo.c_str(), 0, 0);
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->getStateNumber(), 1);
  _sShader* expected = manager->getShaderByDesc(db->getState(0)->shaderDesc);
  if (expected == nullptr) expected = manager->getReplacementShader(db->getState(0)->shaderDesc);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(db->getState(0)->shader, expected);
  db->destroy();

  _sScene::terminateShader();
  EXPECT_EQ(sShaderSeam_get(), nullptr);
  if (before != nullptr) {
    setenv("ZUVO_DIR", previous.c_str(), 1);
  } else {
    unsetenv("ZUVO_DIR");
  }
}

TEST_F(GLSceneDatabase, TheQuadThroughEachLoaderIsDrawn) {
  const std::string zfo = writeQuad("quad.zfo");
  const std::string zfz = writeQuad("quad.zfz");
  _sSceneDatabase* fromZfo = _sSceneDatabase::createFromFile(zfo.c_str(), 0, 0);
  expectQuad(fromZfo, "zfo");
  fromZfo->destroy();
  _sSceneDatabase* fromZfz = _sSceneDatabase::createFromFile(zfz.c_str(), 0, 0);
  expectQuad(fromZfz, "zfz");
  fromZfz->destroy();

  Bytes memory = mkscenedb::quadFile("zfo", false);
  _sSceneDatabase* fromMemory = load(memory);
  expectQuad(fromMemory, "memory");
  // Released at once: its buffers go.
  const GLuint vbo = fromMemory->getGeometry(0)->vertexBufferObjectID;
  const GLuint ibo = fromMemory->getDisplayList(0)->indexBufferObjectID;
  fromMemory->destroy();
  EXPECT_FALSE(glIsBuffer(vbo));
  EXPECT_FALSE(glIsBuffer(ibo));

  _sSceneDatabase::LoadObj request(memory.data(), memory.size(), 0, 0);
  ASSERT_TRUE(request.create());
  while (!request.isFinished()) std::this_thread::yield();
  _sSceneDatabase* fromPool = request.initialize(false);
  expectQuad(fromPool, "worker pool");
  fromPool->destroy();
}

// Feeds the reader's bytes to the stream callback in pieces, offering again what was not taken
// with the next piece; the last result.
int32_t feedPieces(Context* ctx, const Bytes& block, size_t piece) {
  size_t position = 0;
  size_t offered = 0;
  int32_t result = 0;
  for (int guard = 0; guard < 100000; ++guard) {
    offered = std::min(offered + piece, block.size() - position);
    result = _sSceneDatabase::readSeparateImageStreamCallback(ctx, const_cast<unsigned char*>(block.data() + position),
                                                              static_cast<long>(offered));
    if (result < 0) return result;
    position += static_cast<size_t>(result);
    offered -= std::min(offered, static_cast<size_t>(result));
    if (position >= block.size()) break;
  }
  return result;
}

// The staged load: header, stream (parsed on the pool), then the separate image in pieces.
TEST_F(GLSceneDatabase, TheSeparateImageFedInPiecesIsDrawn) {
  const Bytes file = mkscenedb::quadFile("zfo", true);
  Context ctx{nullptr, nullptr, 2};
  const int32_t streamSize =
      _sSceneDatabase::readSeparateImageHeaderCallback(&ctx, const_cast<unsigned char*>(file.data()), 16);
  ASSERT_GT(streamSize, 16);
  EXPECT_EQ(ctx.ulState, 4u);
  ASSERT_EQ(file.size(), static_cast<size_t>(streamSize) + mkscenedb::kSeparateBlockSize);
  int32_t follows = 0;
  while ((follows = _sSceneDatabase::readSeparateImageNormalCallback(&ctx, const_cast<unsigned char*>(file.data()),
                                                                     streamSize)) == 0) {
    std::this_thread::yield();
  }
  ASSERT_EQ(follows, static_cast<int32_t>(mkscenedb::kSeparateBlockSize));
  EXPECT_EQ(ctx.ulState, 8u);
  ASSERT_NE(ctx.pDatabase, nullptr);
  // Updated with the image still to come: the texture waits for it.
  EXPECT_NE(ctx.pDatabase->ulStatus & _sSceneDatabase::kSTATUS_UPDATED, 0u);
  EXPECT_EQ(ctx.pDatabase->getTexture(0)->getGLTexture(), 0u);

  const Bytes block(file.begin() + streamSize, file.end());
  EXPECT_EQ(feedPieces(&ctx, block, 50), -1);
  EXPECT_EQ(ctx.ulState, 16u);
  EXPECT_TRUE(ctx.pDatabase->isSeparateImageLoadFinish());
  expectQuad(ctx.pDatabase, "separate image");
  EXPECT_EQ(_sSceneDatabase::readSeparateImageCancelCallback(&ctx, nullptr, 0), 0);
  EXPECT_EQ(ctx.pDatabase, nullptr);
}

// A database of two separate images whose blocks are 1024 and 2048 bytes.
struct TwoImages {
  Bytes stream;
  Bytes blocks;
  static Bytes dds(uint32_t w, uint32_t h, uint32_t colour) {
    return ddswriter::bgra8File(ddswriter::bgra8(w, h, 1), [colour](uint32_t, uint32_t, uint32_t, uint32_t) {
      return colour;
    });
  }
  // first: a block it fills (16 x 14 texels: 128 + 896 bytes), or one of 8 x 8 texels and fill.
  explicit TwoImages(bool firstFilled) {
    const Bytes a = firstFilled ? dds(16, 14, 0xFF0000FF) : dds(8, 8, 0xFF0000FF);
    const Bytes b = dds(48, 10, 0xFF00FF00);  // 128 + 1920 bytes
    _sSceneDatabase* db = database("two", 1);
    db->setVersion(0x04112904);
    _sTextureImage* ia = image("a.dds");
    _sTextureImage* ib = image("b.dds");
    ia->setSeparateImageSize(1024);
    ib->setSeparateImageSize(2048);
    _sTexture* ta = texture("a", "a.dds");
    _sTexture* tb = texture("b", "b.dds");
    ta->setTextureImage(ia);
    tb->setTextureImage(ib);
    add(db, ta);
    add(db, tb);
    add(db, ia);
    add(db, ib);
    stream = image(db);
    ia->setSeparateImageOffset(stream.size());
    ib->setSeparateImageOffset(stream.size() + 1024);
    stream = image(db);
    db->unlink();
    blocks = a;
    blocks.resize(1024, 0);
    blocks.insert(blocks.end(), b.begin(), b.end());
    blocks.resize(3072, 0);
  }
};

_sSceneDatabase* loadStaged(Context* ctx, Bytes& stream) {
  int32_t follows = 0;
  while ((follows = _sSceneDatabase::readSeparateImageNormalCallback(ctx, stream.data(),
                                                                     static_cast<long>(stream.size()))) == 0) {
    std::this_thread::yield();
  }
  EXPECT_EQ(follows, 3072);
  EXPECT_EQ(ctx->ulState, 8u);
  return ctx->pDatabase;
}

TEST_F(GLSceneDatabase, TwoSeparateImagesAtOnceAndInPart) {
  {
    TwoImages two(true);
    Context ctx{nullptr, nullptr, 4};
    _sSceneDatabase* db = loadStaged(&ctx, two.stream);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(_sSceneDatabase::readSeparateImageStreamCallback(&ctx, two.blocks.data(), 3072), -1);
    EXPECT_EQ(ctx.ulState, 16u);
    EXPECT_NE(db->getTexture(0)->getGLTexture(), 0u);
    EXPECT_EQ(db->getTexture(1)->getGLTexture(), db->getTextureImage(1)->getGLTexture());
    db->destroy();
  }
  {
    // The first 1000 bytes alone: the first image takes whole texels of them, and nothing is
    // complete yet.
    TwoImages two(true);
    Context ctx{nullptr, nullptr, 4};
    _sSceneDatabase* db = loadStaged(&ctx, two.stream);
    ASSERT_NE(db, nullptr);
    const int32_t taken = _sSceneDatabase::readSeparateImageStreamCallback(&ctx, two.blocks.data(), 1000);
    EXPECT_GT(taken, 128);
    EXPECT_LE(taken, 1000);
    EXPECT_EQ(ctx.ulState, 8u);
    EXPECT_EQ(db->getTexture(0)->getGLTexture(), 0u);
    db->destroy();
  }
  {
    // A first image of 384 bytes in its 1024-byte block: 500 bytes complete it, and the result
    // 1024 runs past the piece; the caller skips the rest of the fill.
    TwoImages two(false);
    Context ctx{nullptr, nullptr, 4};
    _sSceneDatabase* db = loadStaged(&ctx, two.stream);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->readSeparateImage(two.blocks.data(), 500), 1024);
    EXPECT_TRUE(db->getTextureImage(0)->isSeparateImageLoadFinish());
    EXPECT_FALSE(db->getTextureImage(1)->isSeparateImageLoadFinish());
    EXPECT_EQ(db->readSeparateImage(two.blocks.data() + 1024, 2048), 2048);
    EXPECT_TRUE(db->isSeparateImageLoadFinish());
    EXPECT_EQ(db->getTexture(1)->getGLTexture(), db->getTextureImage(1)->getGLTexture());
    db->destroy();
  }
}

// A set-up that stops at a display list without indices keeps the vertex buffer it made, and
// release frees it though the database was never updated.
TEST_F(GLSceneDatabase, ASetUpThatFailsPartWayFreesWhatItMade) {
  _sSceneDatabase* src = mkscenedb::makeQuad(false);
  src->getDisplayList(0)->index.setArraySize(0);
  Bytes bytes = image(src);
  src->unlink();
  _sSceneDatabase* db = load(bytes);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->ulStatus & _sSceneDatabase::kSTATUS_UPDATED, 0u);
  EXPECT_EQ(_sSceneDatabase::getByName("quad"), db);
  const GLuint vbo = db->getGeometry(0)->vertexBufferObjectID;
  ASSERT_NE(vbo, 0u);
  EXPECT_TRUE(glIsBuffer(vbo));
  EXPECT_NE(db->getTextureImage(0)->getGLTexture(), 0u);
  db->destroy();
  EXPECT_FALSE(glIsBuffer(vbo));
}

// A geometry whose vertices cannot be uploaded (no vertex array) among good ones: the set-up
// warns naming it, gives it no buffer and goes on, so the database is complete and its quad
// is drawn; the broken geometry's list, drawn through the renderer's binding, draws nothing.
TEST_F(GLSceneDatabase, AGeometryThatCannotBeSetUpDrawsNothingAndTheRestIsDrawn) {
  _sSceneDatabase* src = mkscenedb::makeQuad(false);
  _sSerial::_sGeometry* quad = src->getGeometry(0);
  _sSerial::_sDisplayList* quadList = src->getDisplayList(0);
  quad->link();
  quadList->link();
  // The hollow geometry first, so that the quad's comes after it.
  src->createGeometry(2);
  src->geometry.set(1, quad);
  _sSerial::_sGeometry* hollow = src->getGeometry(0);
  hollow->setName("hollow");
  hollow->vertexDesc = quad->vertexDesc;
  hollow->vertexNumber = quad->vertexNumber;
  hollow->strideSize = quad->strideSize;
  hollow->vertexSize = quad->vertexSize;
  src->createDisplayList(2);
  src->displayList.set(1, quadList);
  _sSerial::_sDisplayList* hollowList = src->getDisplayList(0);
  hollowList->setName("hollow");
  hollowList->geometry = hollow;
  hollowList->index.setArraySize(4);
  for (int i = 0; i < 4; ++i) hollowList->index._pData[i] = static_cast<unsigned short>(i);
  hollowList->createPrimitiveList(1);
  _sSerial::_sPrimitiveList* strip = hollowList->primitiveList[0];
  strip->primitiveType = _sSerial::_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP;
  strip->primitiveNumber = 2;
  strip->indexNumber = 4;
  strip->endNumber = 3;
  strip->vertexNumber = 4;
  quad->unlink();
  quadList->unlink();
  Bytes bytes = image(src);
  src->unlink();

  testing::internal::CaptureStderr();
  _sSceneDatabase* db = load(bytes);
  const std::string warning = testing::internal::GetCapturedStderr();
  ASSERT_NE(db, nullptr);
  EXPECT_NE(warning.find("geometry hollow"), std::string::npos) << warning;
  EXPECT_NE(warning.find("quad"), std::string::npos) << "the database is named: " << warning;
  ASSERT_EQ(db->getGeometry(0)->vertexArray, nullptr);
  EXPECT_EQ(db->getGeometry(0)->vertexBufferObjectID, 0u);
  EXPECT_NE(db->getGeometry(1)->vertexBufferObjectID, 0u);
  EXPECT_NE(db->getDisplayList(0)->indexBufferObjectID, 0u) << "the lists after the geometries are set up";
  expectQuad(db, "the good quad");

  // The hollow list through the renderer: nothing drawn, and no GL error.
  const GLuint program = zirn::loadArbProgram(
      GL_VERTEX_PROGRAM_ARB, "!!ARBvp1.0\nMOV result.position, vertex.attrib[0];\nMOV result.color, 1;\nEND\n");
  ASSERT_NE(program, 0u);
  _sVertexAttribute attributes{};
  for (auto& e : attributes.entry) e.index = -1;
  attributes.entry[_sVertexAttribute::kPosition].index = 0;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_VERTEX_PROGRAM_ARB);
  zirn::g_glh_helper.glBindProgram(GL_VERTEX_PROGRAM_ARB, program);
  _sRender::loadDisplayList(db->getDisplayList(0), &attributes);
  glDisable(GL_VERTEX_PROGRAM_ARB);
  zirn::g_glh_helper.glDeletePrograms(1, &program);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  unsigned char centre[4] = {};
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
  EXPECT_EQ(centre[0], 0);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[2], 0);
  db->destroy();
}

// With primitive restart on, a list drawing from a buffer whose owner keeps its unconverted
// indices goes back to its own range, also a sharer converted before a later sharer turned the
// conversion off; without that flag the sharers keep their converted ranges.
TEST_F(GLSceneDatabase, RestartRollsBackEveryListOfABufferThatKeepsItsIndices) {
  _sSystem::ulFlags |= _sSystem::kFLAG_PRIMITIVE_RESTART;
  auto build = [](bool lastIsStrip) {
    _sSceneDatabase* db = database("restart", 1);
    db->setVersion(0x04112904);
    db->createDisplayList(3);
    _sSerial::_sDisplayList* owner = db->getDisplayList(0);
    // Two strips joined (3 3 4 4), a strip for the first sharer, three indices for the second.
    const unsigned short indices[] = {0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    owner->index.setArraySize(19);
    for (int i = 0; i < 19; ++i) owner->index._pData[i] = indices[i];
    struct Range {
      unsigned long type, start, number;
    };
    const Range ranges[3] = {{4, 0, 10}, {4, 10, 6}, {lastIsStrip ? 4ul : 3ul, 16, 3}};
    for (int l = 0; l < 3; ++l) {
      _sSerial::_sDisplayList* list = db->getDisplayList(l);
      if (l > 0) list->displayListRef = owner;
      list->createPrimitiveList(1);
      list->primitiveList[0]->primitiveType = ranges[l].type;
      list->primitiveList[0]->indexStart = ranges[l].start;
      list->primitiveList[0]->indexNumber = ranges[l].number;
    }
    Bytes bytes = image(db);
    db->unlink();
    return bytes;
  };

  Bytes disabled = build(false);
  _sSceneDatabase* db = load(disabled);
  ASSERT_NE(db, nullptr);
  EXPECT_NE(db->ulStatus & _sSceneDatabase::kSTATUS_UPDATED, 0u);
  EXPECT_EQ(db->getDisplayList(0)->restartDisabled, 1);
  const unsigned long expected[3][2] = {{0, 10}, {10, 6}, {16, 3}};
  for (int l = 0; l < 3; ++l) {
    EXPECT_EQ(db->getDisplayList(l)->primitiveList[0]->indexStart, expected[l][0]) << l;
    EXPECT_EQ(db->getDisplayList(l)->primitiveList[0]->indexNumber, expected[l][1]) << l;
  }
  db->destroy();

  // All strips: converted, the first sharer's range now lies behind the owner's shorter one.
  Bytes converted = build(true);
  db = load(converted);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->getDisplayList(0)->restartDisabled, 0);
  EXPECT_LT(db->getDisplayList(0)->primitiveList[0]->indexNumber, 10u);
  EXPECT_LT(db->getDisplayList(1)->primitiveList[0]->indexStart, 10u);
  db->destroy();
}

}  // namespace
