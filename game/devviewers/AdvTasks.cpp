// The demo clip's fade and overlay tasks.
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/Timer.h"
#include "game/devviewers/AdvTask.h"
#include "game/renderer/Renderer.h"
#include "game/util/ActionParam.h"
#include "game/util/FileUtil.h"
#include "game/util/Primitive.h"

namespace {

// Times the tasks, moves their values on and draws them as four-vertex polygons in the 2D scene.
// onUpdate takes the elapsed time from the game timer and advances the operators; onDraw then only
// reads what the last update left, so drawing twice between updates gives the same picture. The
// overlay tasks own their operators and delete them in their destructors, and an overlay lacking
// one of its four basic operators is skipped when drawing.
int32_t clampByte(int64_t v) { return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int32_t>(v)); }

// The plain overlay's depth: the 2D pass here keeps only depths up to 0.5 (a polygon at 1.0, or
// even 0.75, is clipped away), so it shares the textured overlay's depth; the fade stays in front
// at 0.
constexpr float kOverlayDepth = 0.5f;

_sSceneManager* scene2d() { return _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D); }

// Puts op into the slot. With destroyOld the old object is deleted, unless it is op itself, which
// would leave the slot pointing at a deleted object. Without it the old object is returned and the
// caller has to take care of it.
template <class T>
T* swapIn(T*& slot, T* op, bool destroyOld) {
  T* old = slot;
  slot = op;
  if (destroyOld) {
    if (old != op) delete old;
    return nullptr;
  }
  return old;
}

_sAttribute::BlendModeType blendOf(int32_t mode) {
  return mode == 1 ? _sAttribute::kBLENDMODE_ADDITIVE : _sAttribute::kBLENDMODE_ALPHA;
}

}  // namespace

// ---- cAdvTask ---------------------------------------------------------------------------------

cAdvTask::cAdvTask() : slStartTime(cTimer::getGameTime()) {}

void cAdvTask::onUpdate() {
  // The subtraction is unsigned so that it survives the timer passing the largest int32_t: with a
  // start of 2147483600 and a timer now at -2147483596, the result is still 100.
  slElapsed = static_cast<int32_t>(static_cast<uint32_t>(cTimer::getGameTime()) - static_cast<uint32_t>(slStartTime));
  // The comparison is strict: with a duration of 1000 the task is not yet finished at 1000 ms, but
  // is at 1001.
  if (slElapsed > slDuration) setFinished();
}

// ---- cAdvTaskFader ----------------------------------------------------------------------------

void cAdvTaskFader::initialize(_sSerial::_sColor8 from, _sSerial::_sColor8 to, int32_t duration) {
  colFrom = from;
  colTo = to;
  slDuration = duration;
  // The window size is read once here, so a fade already running does not follow a later change of
  // size.
  fWidth = static_cast<float>(_sSystem::ulWindowSizeX);
  fHeight = static_cast<float>(_sSystem::ulWindowSizeY);
}

int32_t cAdvTaskFader::fade(int32_t a, int32_t b, int32_t t) const {
  // Without a duration there is nothing to divide by: the value is a at time 0 and b from the
  // first millisecond on.
  if (slDuration == 0) return clampByte(t > 0 ? b : a);
  // From 0 to 255 over 1000 ms, t = 250 gives 63750 / 1000 = 63, the fraction being dropped. The
  // product is formed in 64 bits because 255 x t leaves the 32-bit range after about 8.4 million
  // ms.
  return clampByte(a + (static_cast<int64_t>(b) - a) * t / slDuration);
}

void cAdvTaskFader::onUpdate() { cAdvTask::onUpdate(); }

_sSerial::_sColor8 cAdvTaskFader::currentColor() const {
  const int32_t t = slElapsed;
  return _sSerial::_sColor8::fromARGB(static_cast<uint8_t>(fade(colFrom.getAlpha(), colTo.getAlpha(), t)),
                                      static_cast<uint8_t>(fade(colFrom.getRed(), colTo.getRed(), t)),
                                      static_cast<uint8_t>(fade(colFrom.getGreen(), colTo.getGreen(), t)),
                                      static_cast<uint8_t>(fade(colFrom.getBlue(), colTo.getBlue(), t)));
}

void cAdvTaskFader::onDraw() {
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
  cPrimitive::setColor(currentColor());
  cPrimitive::enableAlphaBlend(true);
  cPrimitive::setVertex(0.0f, 0.0f, 0.0f);
  cPrimitive::setVertex(fWidth, 0.0f, 0.0f);
  cPrimitive::setVertex(0.0f, fHeight, 0.0f);
  cPrimitive::setVertex(fWidth, fHeight, 0.0f);
  cPrimitive::end(scene2d());
}

// ---- cAdvTaskPoly2d ---------------------------------------------------------------------------

const float cAdvTaskPoly2d::_xMinCef[9] = {0.0f, 0.0f, 0.0f, -0.5f, -0.5f, -0.5f, -1.0f, -1.0f, -1.0f};
// The origin counts down the rows first and then across the columns, so the column is origin / 3
// and the row origin % 3. Origin 4 with x = 320 and w = 100 spans 270 to 370. Each maximum is its
// minimum plus 1, which keeps the width equal to w.
const float cAdvTaskPoly2d::_xMaxCef[9] = {1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f};
const float cAdvTaskPoly2d::_yMinCef[9] = {0.0f, -0.5f, -1.0f, 0.0f, -0.5f, -1.0f, 0.0f, -0.5f, -1.0f};
const float cAdvTaskPoly2d::_yMaxCef[9] = {1.0f, 0.5f, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.5f, 0.0f};

cAdvTaskPoly2d::~cAdvTaskPoly2d() {
  delete pColor;
  delete pPosition;
  delete pWidth;
  delete pHeight;
}

cActColor8* cAdvTaskPoly2d::attachColorOperator(cActColor8* op, bool destroyOld) {
  return swapIn(pColor, op, destroyOld);
}
cActVector2d* cAdvTaskPoly2d::attachPositionOperator(cActVector2d* op, bool destroyOld) {
  return swapIn(pPosition, op, destroyOld);
}
cActFloat* cAdvTaskPoly2d::attachWidthOperator(cActFloat* op, bool destroyOld) {
  return swapIn(pWidth, op, destroyOld);
}
cActFloat* cAdvTaskPoly2d::attachHeightOperator(cActFloat* op, bool destroyOld) {
  return swapIn(pHeight, op, destroyOld);
}

// With colour and position gone hasAllOperators() fails, so nothing is drawn until new ones are
// attached. Width and height are kept.
void cAdvTaskPoly2d::clearOperators() {
  attachColorOperator(nullptr, true);
  attachPositionOperator(nullptr, true);
}

bool cAdvTaskPoly2d::hasAllOperators() const {
  return pColor != nullptr && pPosition != nullptr && pWidth != nullptr && pHeight != nullptr;
}

void cAdvTaskPoly2d::calcCoordinate(float& x0, float& x1, float& y0, float& y1) const {
  x0 = x1 = y0 = y1 = 0.0f;
  if (pPosition == nullptr || pWidth == nullptr || pHeight == nullptr) return;
  // An origin outside the tables falls back to 0, the upper left, instead of reading past their
  // ends.
  const int32_t o = slOrigin >= 0 && slOrigin < 9 ? slOrigin : 0;
  const float x = pPosition->vecValue.x, y = pPosition->vecValue.y;
  const float w = pWidth->fValue, h = pHeight->fValue;
  x0 = x + w * _xMinCef[o];
  x1 = x + w * _xMaxCef[o];
  y0 = y + h * _yMinCef[o];
  y1 = y + h * _yMaxCef[o];
}

void cAdvTaskPoly2d::onUpdate() {
  cAdvTask::onUpdate();
  if (pColor != nullptr) pColor->update();
  if (pPosition != nullptr) pPosition->update();
  if (pWidth != nullptr) pWidth->update();
  if (pHeight != nullptr) pHeight->update();
}

void cAdvTaskPoly2d::onDraw() {
  if (!hasAllOperators()) return;
  float x0, x1, y0, y1;
  calcCoordinate(x0, x1, y0, y1);
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
  cPrimitive::setSortGroup(usSortGroup);
  cPrimitive::setBlendMode(blendOf(slBlendMode));
  cPrimitive::setColor(pColor->colValue);
  cPrimitive::enableAlphaBlend(pColor->colValue.getAlpha() < 255);
  cPrimitive::setVertex(x0, y0, kOverlayDepth);
  cPrimitive::setVertex(x1, y0, kOverlayDepth);
  cPrimitive::setVertex(x0, y1, kOverlayDepth);
  cPrimitive::setVertex(x1, y1, kOverlayDepth);
  cPrimitive::end(scene2d());
}

// ---- cAdvTaskPoly2dTex ------------------------------------------------------------------------

cAdvTaskPoly2dTex::~cAdvTaskPoly2dTex() {
  for (cActVector2d* op : apTexCoord) delete op;
  // The texture was fetched from this database, so it is not released separately.
  if (pDatabase != nullptr) pDatabase->destroy();
}

bool cAdvTaskPoly2dTex::loadTexture(const char* path) {
  // The old database goes before the path is looked at, so a null or empty path serves to unload.
  // pTexture is cleared with it, as it would otherwise point into the destroyed database.
  if (pDatabase != nullptr) pDatabase->destroy();
  pDatabase = nullptr;
  pTexture = nullptr;
  if (path == nullptr || path[0] == '\0') return false;
  pDatabase = cFileUtil::createSceneDatabaseFromFile(path);
  if (pDatabase != nullptr && pDatabase->getTextureNumber() > 0) pTexture = pDatabase->getTexture(0);
  return pTexture != nullptr;
}

void cAdvTaskPoly2dTex::attachTexCoordOperator(cActVector2d* ul, cActVector2d* ur, cActVector2d* ll, cActVector2d* lr,
                                               bool destroyOld) {
  cActVector2d* const ops[4] = {ul, ur, ll, lr};
  for (int32_t k = 0; k < 4; ++k) {
    // The destructor deletes each slot, so one operator must not be given for two corners.
    if (destroyOld && apTexCoord[k] != ops[k]) delete apTexCoord[k];
    apTexCoord[k] = ops[k];
  }
}

void cAdvTaskPoly2dTex::clearOperators() {
  cAdvTaskPoly2d::clearOperators();
  attachTexCoordOperator(nullptr, nullptr, nullptr, nullptr, true);
}

void cAdvTaskPoly2dTex::onUpdate() {
  cAdvTaskPoly2d::onUpdate();
  for (cActVector2d* op : apTexCoord) {
    if (op != nullptr) op->update();
  }
}

void cAdvTaskPoly2dTex::texCoord(int32_t k, float width, float height, float& u, float& v) const {
  // A missing operator stands for its corner of the unit square, in the same texel units.
  static constexpr float kUnitU[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr float kUnitV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  float cx = kUnitU[k], cy = kUnitV[k];
  if (apTexCoord[k] != nullptr) {
    cx = apTexCoord[k]->vecValue.x;
    cy = apTexCoord[k]->vecValue.y;
  }
  // Turns texels into the 0..1 range: an operator value of 128 on a texture 256 wide gives u =
  // 0.5.
  u = width > 0.0f ? cx / width : 0.0f;
  v = height > 0.0f ? cy / height : 0.0f;
}

void cAdvTaskPoly2dTex::onDraw() {
  if (!hasAllOperators() || pTexture == nullptr) return;
  float x0, x1, y0, y1;
  calcCoordinate(x0, x1, y0, y1);
  const float w = static_cast<float>(pTexture->width), h = static_cast<float>(pTexture->height);
  // Both arrays follow the corner order of apTexCoord (upper left, upper right, lower left, lower
  // right), so index k pairs a position with its own texture coordinate.
  const float xs[4] = {x0, x1, x0, x1};
  const float ys[4] = {y0, y0, y1, y1};
  cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_2D);
  cPrimitive::setSortGroup(usSortGroup);
  cPrimitive::setBlendMode(blendOf(slBlendMode));
  cPrimitive::setColor(pColor->colValue);
  cPrimitive::enableAlphaBlend(pColor->colValue.getAlpha() < 255);
  cPrimitive::setTexture(pTexture);
  for (int32_t k = 0; k < 4; ++k) {
    float u, v;
    texCoord(k, w, h, u, v);
    cPrimitive::setVertex(xs[k], ys[k], 0.5f, u, v);
  }
  cPrimitive::end(scene2d());
}
