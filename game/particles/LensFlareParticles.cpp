// The lens flare: its authored chain of discs and their screen quads for one light.
#include "game/particles/LensFlareParticles.h"

#include <cmath>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_screen_coord.h"
#include "engine/scene/zirn_vertex.h"
#include "game/particles/ParticleMath.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Strip.h"

using namespace particle_math;

namespace {

// Scales the authored chain into elements once, in initialize, then rebuilds the screen quads from
// them on each call of chain. The light comes from setLight and stays until the next call; as the
// intensity starts at 0, chain produces nothing before the first one. The intensity sets the
// starting strength, and each disc in turn can only lower it, so the order of the table matters.
// Positions are projected to pixels here on the CPU, and the vertices carry a depth of 0.
constexpr unsigned long kVertexFormat = 41;  // position, colour, texture
// The plane of the discs, in front of the eye.
constexpr float kPlaneDistance = 5.0f;
constexpr float kFullStrength = 0.8f;
constexpr float kFullIntensity = 0.3f;
constexpr float kExtent = 0.5f * 3.2000003f;
// Discs fade from an eighth to a quarter of the screen's height.
constexpr float kFadeStart = 0.125f;
constexpr float kFadeRate = 8.0f;

// The chain in layout units: x, y, s and colour.
struct Authored {
  // Here y is the place along the light, not a screen height, and x the sideways offset;
  // initialize scales them into sElement.
  float x, y, s;
  uint32_t colour;
};
constexpr Authored kChain[cLensFlareParticles::kElementNumber] = {
    {0, 173, 14, 0x10C0FFFFu},   {0, 200, 25, 0x10C0FFC0u},    {0, 215, 21, 0x10FFC0C0u},
    {0, 236, 25, 0x10C0C0FFu},   {0, 303, 31, 0x10FFC0C0u},    {13, 352, 180, 0x40A0FF80u},
    {18, 361, 155, 0x408080FFu}, {20, 492, 38, 0x40FF8080u},   {-4, 530, 250, 0x40804040u},
    {-4, 556, 250, 0x4060FF60u}, {13, 569, 170, 0x40FF8080u},  {13, 600, 170, 0x40A0FF80u},
    {-10, 624, 130, 0x406050FFu}, {-52, 710, 20, 0x80A0FF80u}, {-52, 712, 17, 0x8080FFFFu},
};
constexpr float kOffsetScale = 0.002f;
constexpr float kPositionOrigin = 310.0f;
constexpr float kPositionScale = 0.007f;
constexpr float kSizeScale = 0.4f;

constexpr cLensFlareParticles::sRect kRects[cLensFlareParticles::kRectNumber] = {
    {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.333f, 1.0f, 0.666f}, {0.0f, 0.666f, 1.0f, 1.0f}};

}  // namespace

cLensFlareParticles::~cLensFlareParticles() { destroy(); }

void cLensFlareParticles::initialize(uint32_t count, _sSerial::_sTexture* texture, const _sCamera* camera,
                                     bool night) {
  (void)count;
  (void)camera;
  (void)night;
  // Makes a repeated initialize start from released storage.
  destroy();
  ulCapacity = kCapacity;
  pElements = std::make_unique<sElement[]>(kCapacity);
  setAdditiveScreen(setUpDrawing(cShaderPreset::kSHADER_ID_EF_A, kVertexFormat, texture));
  ulValidVertexNumber = 0;
  for (uint32_t i = 0; i < kElementNumber; ++i) {
    const Authored& e = kChain[i];
    // Layout y 310 becomes position 0, the point straight ahead of the eye; smaller values lie on
    // the side away from the light. The first entry, y 173 and s 14, gives position -0.959 and
    // size 5.6. All discs take rectangle 0.
    pElements[i] = {e.x * kOffsetScale, (e.y - kPositionOrigin) * kPositionScale, e.s * kSizeScale, 0u, e.colour};
  }
  ulParticleNumber = kElementNumber;
  for (uint32_t i = 0; i < kRectNumber; ++i) aRect[i] = kRects[i];
}

void cLensFlareParticles::destroy() {
  pElements.reset();
  iParticles::destroy();
}

void cLensFlareParticles::update(const cForceField* field) { (void)field; }

void cLensFlareParticles::clear() {}

void cLensFlareParticles::setLight(const _sSerial::_sVector3d& light, float intensity, float scale) {
  vLight = light;
  fIntensity = intensity;
  fScale = scale;
}

float cLensFlareParticles::getBaseStrength(float intensity) {
  // An intensity of 0.15 is half of the full one, so the result is 0.4.
  const float ratio = intensity / kFullIntensity;
  return ratio >= 1.0f ? kFullStrength : kFullStrength * ratio;
}

uint32_t cLensFlareParticles::getFlicker(float intensity) {
  return static_cast<uint32_t>(integerPart(intensity * 1000.0f)) % 8u;
}

float cLensFlareParticles::getStartStrength(float intensity) {
  // At intensity 0.15 the base is 0.4 and the flicker 150 modulo 8, or 6, which gives about 0.286.
  // The result cannot exceed 0.5, reached with full base strength and flicker 7.
  return (getBaseStrength(intensity) + 0.2f * static_cast<float>(getFlicker(intensity)) / 7.0f) * 0.5f;
}

void cLensFlareParticles::chain(const _sCamera& camera, const _sSerial::_sVector3d& light,
                                const _sScreenCoord& viewport, bool cut) {
  (void)light;
  (void)cut;
  // 1.
  if (fIntensity < kMinIntensity || pStrip == nullptr || pElements == nullptr) {
    ulValidVertexNumber = 0;
    return;
  }
  // 2.
  float strength = getStartStrength(fIntensity);
  // 3.
  const _sVector3d& eye = camera.vPosition;
  const _sVector3d& d = camera.vDirection;
  // Left unnormalised: its length shrinks as the light nears the centre of the view, so the
  // sideways offsets close up and the discs fall into line.
  const _sVector3d across = cross(d, vLight);
  _sSerial::_sMatrix44 viewProj;
  viewProj.setMul(camera.mtxProjection, camera.mtxView);
  const float t = std::tan(camera.fFovY * 0.5f);
  const float width = static_cast<float>(viewport.slWidth);
  const float height = static_cast<float>(viewport.slHeight);
  const float r = width / height;
  const float a = camera.fAspect;
  const float u = fScale;
  auto* strip = static_cast<_sSerial::_sVertexPCT*>(pStrip->getVertexArray()->getBuffer());
  uint32_t count = 0;
  // 4.
  for (uint32_t i = 0; i < kElementNumber; ++i) {
    const sElement& e = pElements[i];
    // a. and b.
    const _sVector3d q =
        add(add(eye, scale(d, kPlaneDistance)), scale(add(scale(across, e.fOffset), scale(vLight, e.fPosition)), u));
    // The view looks down its negative z axis, so the negated third row is the depth in front of
    // the eye.
    const float c = -row(camera.mtxView, 2, q);
    // Skipped before the fade is worked out, so a disc nearer than the near plane does not dim the
    // later ones.
    if (camera.fNear >= c) continue;
    // c. to e. The fade carries on to every later disc.
    const float m = u * (e.fSize / (t * c) * kExtent);
    const float n = (m / height - kFadeStart) * kFadeRate;
    const float o = n < 0.0f ? 1.0f : (n > 1.0f ? 0.0f : 1.0f - n);
    // With a height of 720 and m at 135 the share is 0.1875, n is 0.5, and this disc and all later
    // ones lose half their strength. At a quarter of the height the factor is 0 and nothing after
    // it can show.
    strength *= o;
    // f.
    const int32_t alpha = integerPart(static_cast<float>(e.ulColor >> 24) * strength);
    // Truncation drops faint discs early: one with alpha 0x10 vanishes once the strength falls
    // below 1/16, while one with 0x80 lasts down to 1/128.
    if (alpha <= 0) continue;
    const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | (e.ulColor & 0x00FFFFFFu);
    // g.
    const float w = row(viewProj, 3, q);
    const float x = (row(viewProj, 0, q) / w * width + width) * 0.5f;
    // Clip space points up and pixel rows count down, hence the subtraction: y / w of 1 lands on
    // row 0 and -1 on the bottom edge.
    const float y = (height - row(viewProj, 1, q) / w * height) * 0.5f;
    // h. and i.
    const sRect& rect = aRect[e.ulRect % kRectNumber];
    // Width is scaled by the viewport's ratio and height by the camera's aspect, so a disc is as
    // wide as it is high in pixels when the two agree.
    const _sSerial::_sVertexPCT quad[4] = {
        {{x - m * r, y + m * a, 0.0f}, colour, {rect.fU0, rect.fV0}},
        {{x + m * r, y + m * a, 0.0f}, colour, {rect.fU0, rect.fV1}},
        {{x - m * r, y - m * a, 0.0f}, colour, {rect.fU1, rect.fV0}},
        {{x + m * r, y - m * a, 0.0f}, colour, {rect.fU1, rect.fV1}},
    };
    count = appendQuad(strip, count, quad);
  }
  // 5.
  ulValidVertexNumber = count;
}
