// The simple sprite.
#include "game/util/SimpleSprite.h"

#include <cstring>

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"

namespace {
// Handed to setup as the vertex format; draw copies aVertex into the list as it stands, so the
// format has to match Vertex's x, y, z, u, v.
constexpr uint32_t kFormatPT = 0x21;
}

cSimpleSprite::cSimpleSprite() : pPrimitive(new _sPrimitive) {
  std::memset(aVertex, 0, sizeof aVertex);
  uv();
}

cSimpleSprite::~cSimpleSprite() { delete pPrimitive; }

// The corners follow triangle-strip order: rect(10, 20, 100, 50) gives (10, 20), (10, 70), (110,
// 20), (110, 70). The depth is copied into the vertices here, so fDepth has to be set before this
// call; a later change doesn't reach the next draw.
void cSimpleSprite::rect(int x, int y, int w, int h) {
  const float x0 = static_cast<float>(x);
  const float y0 = static_cast<float>(y);
  const float x1 = static_cast<float>(x + w);
  const float y1 = static_cast<float>(y + h);
  const float xs[4] = {x0, x0, x1, x1};
  const float ys[4] = {y0, y1, y0, y1};
  for (int i = 0; i < 4; ++i) {
    aVertex[i].x = xs[i];
    aVertex[i].y = ys[i];
    aVertex[i].z = fDepth;
  }
}

void cSimpleSprite::uv(float u0, float v0, float u1, float v1) {
  const float us[4] = {u0, u0, u1, u1};
  const float vs[4] = {v0, v1, v0, v1};
  for (int i = 0; i < 4; ++i) {
    aVertex[i].u = us[i];
    aVertex[i].v = vs[i];
  }
}

// With on false the type and alpha arguments are ignored: alpha returns to opaque and eBlendMode
// keeps its old value, which draw reads only while blending is on.
void cSimpleSprite::blendmode(bool on, _sAttribute::BlendModeType type, unsigned char alpha) {
  bAlphaBlend = on;
  if (on) {
    eBlendMode = type;
    ucAlpha = alpha;
  } else {
    ucAlpha = 255;
  }
}

void cSimpleSprite::color(unsigned char r, unsigned char g, unsigned char b) {
  ucRed = r;
  ucGreen = g;
  ucBlue = b;
}

void cSimpleSprite::draw() {
  static_assert(sizeof aVertex == 80, "four vertices of position and u, v");
  _sSceneManager* manager = _sSceneManager::get(k2DSceneManager);
  // Without the 2D manager nothing is reserved or queued.
  if (manager != nullptr && pPrimitive->setup(_sScene::kPRIMITIVETYPE_TRIANGLESTRIP, kFormatPT, 4)) {
    _sAttribute& a = pPrimitive->attribute;
    a.ulMatrixMode = 1;
    if (slSortGroup >= 0) a.usSortGroup = static_cast<uint16_t>(slSortGroup);
    a.ulCullMode = _sScene::kCULLMODE_NONE;
    a.bEnableAlphaBlend = bAlphaBlend;
    // Packed as alpha, red, green, blue from the top byte down: an opaque 255, 128, 0 becomes
    // 0xFFFF8000.
    a.uColor = (static_cast<uint32_t>(ucAlpha) << 24) | (static_cast<uint32_t>(ucRed) << 16) |
               (static_cast<uint32_t>(ucGreen) << 8) | ucBlue;
    if (bAlphaBlend) a.uBlendMode = eBlendMode;
    // A null texture leaves the attribute's texture field as it is.
    if (pTexture != nullptr) a.pTexture = pTexture;
    std::memcpy(pPrimitive->getVertexList(), aVertex, sizeof aVertex);
    manager->addPrimitive(pPrimitive);
  }
  // The reset also runs when nothing was queued, so one sprite's settings can't leak into the next
  // draw. Positions and texture coordinates stay as they are.
  pTexture = nullptr;
  slSortGroup = -1;
  fDepth = 0.0f;
  bAlphaBlend = false;
  ucRed = ucGreen = ucBlue = 255;
}
