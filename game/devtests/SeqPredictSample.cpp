/*
 * Compares a noisy 3D curve with its smoothed fit by splitting one buffer of points into x, y and
 * z and running each coordinate through its own fit. The tick copies the points into the fits and
 * transforms them; the draw step synthesizes in those same buffers and joins them back into
 * points, so it relies on the tick before it. These steps are reached through a table of member
 * functions, while the camera is added on create and removed on exit. A null point buffer makes
 * the wavelet tick and draw return early.
 */
#include "game/devtests/SeqPredictSample.h"

#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/XsiCamera.h"
#include "game/devtests/DevCamera.h"
#include "game/input/Ui.h"
#include "game/util/Primitive.h"

namespace {

constexpr unsigned long kMainSceneManager = 10;

void strip(const _sSerial::_sVector3d* points, int32_t count, uint32_t colour) {
  cPrimitive::begin(cPrimitive::kPRIM_LINE_3D);
  cPrimitive::setColor(_sSerial::_sColor8{colour});
  for (int32_t i = 0; i < count; ++i) cPrimitive::setVertex(points[i].x, points[i].y, points[i].z);
  cPrimitive::end(_sSceneManager::get(kMainSceneManager));
}

}  // namespace

const seqPredictSample::sModeDef seqPredictSample::modeDefTbl[1] = {
    {&seqPredictSample::initWavelet, &seqPredictSample::termWavelet, &seqPredictSample::tickWavelet,
     &seqPredictSample::drawWavelet}};

seqPredictSample::seqPredictSample() = default;

const seqPredictSample::sModeDef& seqPredictSample::mode() const {
  // The row count follows the table's size, here 1, so an slMode of 1 or -1 falls back to row 0.
  constexpr int32_t kModes = static_cast<int32_t>(sizeof modeDefTbl / sizeof modeDefTbl[0]);
  return modeDefTbl[slMode >= 0 && slMode < kModes ? slMode : 0];
}

seqPredictSample::~seqPredictSample() {
  // The fits are terminated here and not in termWavelet(). After a normal exit pSamples is already
  // null and the delete[] does nothing.
  for (cWavelet& f : fit) f.terminate();
  delete[] pSamples;
  pSamples = nullptr;
}

void seqPredictSample::onCreate(void*) {
  auto* camera = new cXsiCamera;
  camera->v3Position = {0.0f, 0.0f, 30.0f};
  camera->v3Interest = {0.0f, 0.0f, 0.0f};
  slCamera = devcamera::addActive(devcamera::current(), camera);
  (this->*modeDefTbl[0].init)();
}

void seqPredictSample::onTick(void*) {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  if (ui != nullptr && (ui->ulTrg & cUi::kBTN_ESCAPE) != 0) {
    kill();
    return;
  }
  // With one row in the table, the mode key can only select row 0 again.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, kKeyMode)) slMode = 0;
  const auto tick = mode().tick;
  (this->*tick)();
}

void seqPredictSample::onDraw(void*) {
  const auto draw = mode().draw;
  (this->*draw)();
  const cCameraChannel* channel = devcamera::current();
  const cCamera* camera = channel != nullptr ? channel->getCamera(slCamera) : nullptr;
  // Without a camera there is no interest point to mark, so only the cross is left out; the curves
  // are already queued.
  if (camera == nullptr) return;
  const _sSerial::_sVector3d p = camera->v3Interest;
  const _sSerial::_sVector3d x[2] = {{p.x + 0.5f, p.y, p.z}, {p.x - 0.5f, p.y, p.z}};
  const _sSerial::_sVector3d y[2] = {{p.x, p.y + 0.5f, p.z}, {p.x, p.y - 0.5f, p.z}};
  const _sSerial::_sVector3d z[2] = {{p.x, p.y, p.z + 0.5f}, {p.x, p.y, p.z - 0.5f}};
  strip(x, 2, 0xFFFF0000u);
  strip(y, 2, 0xFF00FF00u);
  strip(z, 2, 0xFF0000FFu);
}

void seqPredictSample::onExit(void*) {
  (this->*modeDefTbl[0].term)();
  devcamera::remove(devcamera::current(), slCamera);
  slCamera = 0;
}

void seqPredictSample::initWavelet() {
  initWavelet_createSample();
  for (cWavelet& f : fit) f.initialize(kScale, kSampleCount);
}

void seqPredictSample::initWavelet_createSample() {
  // The new-curve key calls this again while a buffer exists, so the old one goes first; on the
  // first call it is null.
  delete[] pSamples;
  pSamples = new _sSerial::_sVector3d[kSampleCount];
  int32_t c[13] = {};
  // Each coefficient lies in -7 to 7: the word 0xFFFFFFFF is -1 when signed and gives -1. Indices
  // 1-3 scale the cubes, 4-6 the squares, 7-9 the linear terms and 10-12 are the offsets, each
  // group in the order z, y, x.
  for (int32_t k = 1; k <= 12; ++k) c[k] = coefficient(_sRandom::getRandMT_U32());
  for (int32_t i = 0; i < kSampleCount; ++i) {
    // The parameter is i / 32, from 0 at the first point to 1.96875 at i = 63.
    const float t = static_cast<float>(2 * i) * 0.015625f;
    const float t2 = t * t;
    const float t3 = t2 * t;
    _sSerial::_sVector3d& p = pSamples[i];
    p.x = static_cast<float>(c[9]) * t + static_cast<float>(c[6]) * t2 + static_cast<float>(c[3]) * t3 + static_cast<float>(c[12]);
    p.y = static_cast<float>(c[8]) * t + static_cast<float>(c[5]) * t2 + static_cast<float>(c[2]) * t3 + static_cast<float>(c[11]);
    p.z = static_cast<float>(c[7]) * t + static_cast<float>(c[4]) * t2 + static_cast<float>(c[1]) * t3 + static_cast<float>(c[10]);
    // A draw of 0.5 leaves the point in place and one of 0.75 moves it by 0.1. Each axis takes its
    // own draw.
    p.x += _sRandom::getRandMT_F32() * 0.4f - kNoise;
    p.y += _sRandom::getRandMT_F32() * 0.4f - kNoise;
    p.z += _sRandom::getRandMT_F32() * 0.4f - kNoise;
  }
}

void seqPredictSample::tickWavelet() {
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, kKeyNewCurve)) initWavelet_createSample();
  if (pSamples == nullptr) return;
  for (int axis = 0; axis < 3; ++axis) {
    float* s = fit[axis].getSamples();
    if (s == nullptr) continue;
    // The copy is repeated every tick because drawWavelet() leaves the synthesized curve in this
    // buffer.
    for (int32_t i = 0; i < kSampleCount; ++i) {
      const _sSerial::_sVector3d& p = pSamples[i];
      s[i] = axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
    }
    fit[axis].transform();
  }
}

void seqPredictSample::drawWavelet() {
  if (pSamples == nullptr) return;
  strip(pSamples, kSampleCount, 0xFFFF0000u);
  for (cWavelet& f : fit) f.synthesize();
  // One missing axis buffer drops the whole fitted curve, while the noisy points stay drawn.
  if (fit[0].getSamples() == nullptr || fit[1].getSamples() == nullptr || fit[2].getSamples() == nullptr) return;
  _sSerial::_sVector3d curve[kSampleCount];
  for (int32_t i = 0; i < kSampleCount; ++i) {
    curve[i] = {fit[0].getSamples()[i], fit[1].getSamples()[i], fit[2].getSamples()[i]};
  }
  strip(curve, kSampleCount, 0xFFFFFF00u);
}

void seqPredictSample::termWavelet() {
  delete[] pSamples;
  pSamples = nullptr;
}
