// The renderer utilities without a display: texture sizes and names, the colour packer, the
// BMP writer byte for byte, the frustum corners of a known camera, the screen depth, the
// debug vector's line and head as they are queued on a scene manager, and the renderer's
// class-wide matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "engine/tests/PrimitiveFakes.h"
#include "engine/tests/RecordingGL.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererUtility.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

class RendererUtilityTest : public ::testing::Test {
protected:
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  void TearDown() override { kormelin::System::terminateSystem(); }
};

template <class X>
X* make() {
  return static_cast<X*>(X::getClassObject()->_create());
}

TEST_F(RendererUtilityTest, TextureBytes) {
  struct Case {
    const char* name;
    uint16_t width, height;
    uint8_t format;
    uint8_t ownLevels;
    int imageLevels;  // -1: no image
    bool cube;
    uint32_t bytes;
  };
  const Case cases[] = {
      {"256 DXT1 with its chain", 256, 256, _sScene::kTEXTUREFORMAT_DXT1, 0, 8, false, 43704},
      {"4 x 4 RGBA8 cube", 4, 4, _sScene::kTEXTUREFORMAT_RGBA8, 0, -1, true, 384},
      {"own mip count without an image", 8, 2, _sScene::kTEXTUREFORMAT_RGBA8, 2, -1, false, 64 + 16 + 8},
      {"the image's count wins", 8, 8, _sScene::kTEXTUREFORMAT_A8, 5, 0, false, 64},
      {"a 1-byte level counts 8", 1, 1, _sScene::kTEXTUREFORMAT_I8, 0, -1, false, 8},
      {"CMPR has no size", 64, 64, _sScene::kTEXTUREFORMAT_CMPR, 0, -1, false, 8},
      {"a format beyond the table", 64, 64, 40, 1, -1, false, 16},
      {"A32B32G32R32F", 4, 4, _sScene::kTEXTUREFORMAT_A32B32G32R32F, 0, -1, false, 256},
      {"the widest texture stays in 32 bits", 65535, 65535, _sScene::kTEXTUREFORMAT_A32B32G32R32F, 0, -1, true,
       0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    auto* texture = make<_sSerial::_sTexture>();
    texture->width = c.width;
    texture->height = c.height;
    texture->format = c.format;
    texture->maxMipmapLevel = c.ownLevels;
    if (c.cube) texture->textureFlags |= _sSerial::_sTexture::kFLAG_CUBEMAP;
    _sSerial::_sTextureImage* image = nullptr;
    if (c.imageLevels >= 0) {
      image = make<_sSerial::_sTextureImage>();
      image->setMaxMipmapLevel(static_cast<unsigned char>(c.imageLevels));
      texture->setTextureImage(image);
    }
    EXPECT_EQ(cRendererUtility::getTextureBytes(texture), c.bytes) << c.name;
    texture->unlink();
    if (image != nullptr) image->unlink();
  }
  EXPECT_EQ(cRendererUtility::getTextureBytes(nullptr), 0u);
}

TEST_F(RendererUtilityTest, NamesAndColours) {
  EXPECT_STREQ(cRendererUtility::getTextureFormatName(0), "RGB565");
  EXPECT_STREQ(cRendererUtility::getTextureFormatName(10), "DXT5");
  EXPECT_STREQ(cRendererUtility::getTextureFormatName(20), "A16B16G16R16F");
  EXPECT_STREQ(cRendererUtility::getTextureFormatName(26), "G16R16");
  EXPECT_STREQ(cRendererUtility::getTextureFormatName(27), "UNKNOWN");
  EXPECT_STREQ(cRendererUtility::getTextureFormatName(-1), "UNKNOWN");
  EXPECT_STREQ(cRendererUtility::getTextureFilterName(2), "ANISOTROPIC");
  EXPECT_STREQ(cRendererUtility::getTextureFilterName(3), "NONE");
  EXPECT_STREQ(cRendererUtility::getTextureFilterName(4), "UNKNOWN");
  EXPECT_EQ(cRendererUtility::makeRGB565(255, 255, 255), 0xFFFF);
  EXPECT_EQ(cRendererUtility::makeRGB565(255, 0, 0), 0xF800);
  EXPECT_EQ(cRendererUtility::makeRGB565(0, 255, 0), 0x07E0);
  EXPECT_EQ(cRendererUtility::makeRGB565(0, 0, 255), 0x001F);
  EXPECT_EQ(cRendererUtility::makeRGB565(8, 4, 8), 0x0821);
  _sSerial::_sMatrix44 projection = _sSerial::_sMatrix44::unit;
  projection.m[2][3] = 2.0f;
  EXPECT_FLOAT_EQ(cRendererUtility::getScreenDepth(3.0f, 4.0f, projection), 0.5f);
}

TEST_F(RendererUtilityTest, BmpFile) {
  vantortest::TempDir dir("bmp-");
  ASSERT_TRUE(dir.made());
  const uint8_t pixels[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::string path = dir.file("s.bmp");
  ASSERT_TRUE(cRendererUtility::writeBMPFile(path.c_str(), pixels, 2, 2));
  std::ifstream in(path, std::ios::binary);
  const Bytes got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Bytes want = {'B', 'M', 70, 0, 0,  0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,  2,  0,  0, 0, 2, 0,
                      0,   0,   1,  0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0,  0, 0, 0,  0,  0,  0, 0, 0, 0,
                      0,   0,   0,  0, 0,  0, 1, 2, 3, 4, 5,  6, 0, 0, 7,  8, 9, 10, 11, 12, 0, 0};
  EXPECT_EQ(got, want);
  // A row already a multiple of 4 is not padded.
  const uint8_t four[12] = {};
  ASSERT_TRUE(cRendererUtility::writeBMPFile(path.c_str(), four, 4, 1));
  std::ifstream again(path, std::ios::binary);
  const Bytes unpadded((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_EQ(unpadded.size(), 54u + 12u);
  EXPECT_FALSE(cRendererUtility::writeBMPFile(dir.file("no/such/dir.bmp").c_str(), pixels, 2, 2));
  // The header scan reads and keeps nothing, for any file or none.
  cRendererUtility::dumpDDSHeader(path.c_str());
  cRendererUtility::dumpDDSHeader(dir.file("none").c_str());
}

TEST_F(RendererUtilityTest, FrustumCornersOfAKnownCamera) {
  // Eye at (1, 2, 3) looking down -z: right +x, up +y, back +z.
  _sCamera camera;
  camera.vPosition = {1, 2, 3};
  camera.vInterest = {1, 2, 0};
  camera.vUp = {0, 1, 0};
  camera.setLookAt();
  const float fov = 2.0f * std::atan(0.5f);  // tan(fov / 2) = 0.5
  _sSerial::_sVector3d corners[8];
  cRendererUtility::calcFrustumPos(camera.mtxView, camera.vPosition, fov, 2.0f, 10.0f, 2.0f, corners);
  // Near: half height 1, half width 2, centre (1, 2, 1); far: 5, 10, (1, 2, -7).
  const _sSerial::_sVector3d want[8] = {{3, 3, 1},   {3, 1, 1},    {-1, 3, 1},  {-1, 1, 1},
                                        {11, 7, -7}, {11, -3, -7}, {-9, 7, -7}, {-9, -3, -7}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(corners[i].x, want[i].x, 1e-4f) << i;
    EXPECT_NEAR(corners[i].y, want[i].y, 1e-4f) << i;
    EXPECT_NEAR(corners[i].z, want[i].z, 1e-4f) << i;
  }
}

// A scene manager with a camera whose projection times view is the identity, so that a point
// (x, y, z) lands at the screen fractions (0.5 + x / 2, 0.5 - y / 2) with depth z. The window
// (640 x 480) and the manager's viewport (320 x 240) differ on purpose: the head's direction
// is measured in window pixels and its corners placed in viewport pixels.
class RendererUtilityVector : public ::testing::Test {
protected:
  void SetUp() override {
    _sSystem::resetForTest();
    _sScene::resetForTest();
    _sRender::resetForTest();
    _sSystem::ulWindowSizeX = 640;
    _sSystem::ulWindowSizeY = 480;
    recgl::install();
    primfake::installImmediate();
    _sScene::pShaderManager = &shaders_;
    _sPrimitive::initializeWorkBuffer(4096, 8);
    camera_.mtxView = _sSerial::_sMatrix34::unit;
    camera_.mtxProjection = _sSerial::_sMatrix44::unit;
    manager_ = new _sSceneManager;
    manager_->initialize(5);
    manager_->attachCamera(&camera_);
    _sScreenCoord viewport;
    viewport.slWidth = 320;
    viewport.slHeight = 240;
    manager_->setViewport(&viewport);
    manager_->beginPacketList();
  }
  void TearDown() override {
    manager_->terminate();
    delete manager_;
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
    _sScene::pShaderManager = nullptr;
    primfake::uninstallImmediate();
    recgl::uninstall();
    _sScene::resetForTest();
    _sRender::resetForTest();
    _sSystem::resetForTest();
  }
  // The positions of packet i.
  std::vector<_sSerial::_sVector3d> positions(uint32_t i) const {
    const scenePacket* packet = manager_->getPacketList()[i];
    std::vector<_sSerial::_sVector3d> out(packet->usVertexNumber);
    std::memcpy(out.data(), packet->pVertexList, out.size() * sizeof out[0]);
    return out;
  }

  primfake::KeyManager shaders_;
  _sCamera camera_;
  _sSceneManager* manager_ = nullptr;
};

void expectPoint(const _sSerial::_sVector3d& got, const _sSerial::_sVector3d& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

TEST_F(RendererUtilityVector, LineAndHead) {
  // From the centre to half way to the right edge: on the window 160 pixels long (dx 160,
  // dy 0), so the base lies 16 / 160 of the way back from the tip. On the viewport the tip
  // is at (0.75 x 320, 0.5 x 240) = (240, 120) and the base at 0.1 x (160, 120) + 0.9 x
  // (240, 120) = (232, 120); the corners stand 3 pixels either side: (232, 117), (232, 123).
  const _sSerial::_sColor8 green = {0xFF00FF00u};
  cRendererUtility::drawVector({0, 0, 0.25f}, {0.5f, 0, 0.25f}, manager_, &green, true);
  struct Packet {
    const char* what;
    uint32_t type;
    uint32_t matrixMode;  // 0 world space, 1 screen space
    std::vector<_sSerial::_sVector3d> points;
  };
  const Packet packets[] = {
      {"the line", _sScene::kPRIMITIVETYPE_LINES, 0, {{0, 0, 0.25f}, {0.5f, 0, 0.25f}}},
      {"the head", 4, 1, {{240, 120, 0.25f}, {232, 117, 0.25f}, {232, 123, 0.25f}}},
  };
  ASSERT_EQ(manager_->getPacketNumber(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    const Packet& want = packets[i];
    const scenePacket* packet = manager_->getPacketList()[i];
    EXPECT_EQ(packet->usPrimitiveType, want.type) << want.what;
    EXPECT_EQ(packet->pAttribute->ulMatrixMode, want.matrixMode) << want.what;
    EXPECT_EQ(packet->pAttribute->ulVertexFormat, 0x1u) << want.what << ": positions only";
    EXPECT_EQ(packet->pAttribute->uColor, 0xFF00FF00u) << want.what;
    const auto points = positions(i);
    ASSERT_EQ(points.size(), want.points.size()) << want.what;
    for (size_t k = 0; k < points.size(); ++k) expectPoint(points[k], want.points[k], want.what);
  }
}

TEST_F(RendererUtilityVector, NoHeadWithoutTheFlagOrALength) {
  struct Case {
    const char* name;
    _sSerial::_sVector3d a, b;
    bool arrow;
  };
  const Case cases[] = {
      {"no arrow asked for", {0, 0, 0}, {0.5f, 0.5f, 0}, false},
      {"both ends project onto one point", {0.2f, 0.1f, 0}, {0.2f, 0.1f, 0.9f}, true},
      {"one point", {0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}, true},
  };
  for (const Case& c : cases) {
    manager_->beginPacketList();
    cRendererUtility::drawVector(c.a, c.b, manager_, nullptr, c.arrow);
    ASSERT_EQ(manager_->getPacketNumber(), 1u) << c.name;
    EXPECT_EQ(manager_->getPacketList()[0]->pAttribute->uColor, _sSerial::_sColor8::red.ulColor)
        << c.name << ": opaque red without a colour";
    EXPECT_EQ(_sPrimitive::pSceneManagerCurrent, manager_) << c.name;
  }
}

// The class-wide matrices as the program starts, taken before any test can have drawn: the
// other cases of this program may leave a camera's matrices there when they share its process.
struct StartMatrices {
  _sSerial::_sMatrix44 viewProj = cRenderer::s_m4ViewProj;
  _sSerial::_sMatrix44 worldViewProj = cRenderer::s_m4WorldViewProj;
  const _sSerial::_sMatrix34* world = cRenderer::s_pm3World;
};
const StartMatrices g_startMatrices;

TEST_F(RendererUtilityTest, RendererMatrices) {
  // Clip space corners land on texture space corners.
  const _sSerial::_sMatrix44& m = cRenderer::s_m4Proj2Texture;
  const float clip[2][4] = {{-1, -1, -1, 1}, {1, 1, 1, 1}};
  const float tex[2] = {0.0f, 1.0f};
  for (int k = 0; k < 2; ++k) {
    for (int r = 0; r < 3; ++r) {
      float v = 0;
      for (int c = 0; c < 4; ++c) v += m.m[r][c] * clip[k][c];
      EXPECT_FLOAT_EQ(v, tex[k]) << k << " " << r;
    }
  }
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(g_startMatrices.viewProj.m[r][c], r == c ? 1.0f : 0.0f);
      EXPECT_EQ(g_startMatrices.worldViewProj.m[r][c], r == c ? 1.0f : 0.0f);
    }
  }
  EXPECT_EQ(g_startMatrices.world, nullptr);
  EXPECT_EQ(cRenderer::getInstance(), nullptr);
  cRenderer::outputDebugString("compress time = %d [ms]", 3);
}

}  // namespace
