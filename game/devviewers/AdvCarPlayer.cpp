/*
 * Plays a car clip by sampling it into the player's own car state, which the model then follows.
 * tick writes that state and update passes it on, so tick goes first for the model to show the
 * newest sample. start needs the model given to initialize; it sets bPlaying, which tick, update
 * and draw all check.
 */
#include "game/devviewers/AdvCarPlayer.h"

#include "game/app/seam/CarTable.h"
#include "game/carmodel/CarModel.h"
#include "game/course/Course.h"
#include "game/playerdata/CarSpec.h"
#include "game/util/Arith_local.h"
#include "game/util/PathUtil.h"

void cAdvCarPlayer::initialize(cCourse* course, cCarModel* model) {
  pCourse = course;
  pModel = model;
  if (model == nullptr) return;
  carState.init();
  // Wheels 0 and 1 front (+x, -x), 2 and 3 rear, from the half-tracks and axle distances.
  const iCarTable* cars = iCarTable::get();
  // Filled as front and rear half-track, then front and rear axle distance: {0.7, 0.75, 1.2, 1.3}
  // puts wheel 0 at (0.7, 0, 1.2) and wheel 3 at (-0.75, 0, -1.3).
  float g[4];
  if (model->spec != nullptr && cars != nullptr && cars->getWheelGeometry(model->spec->nCarID, g)) {
    const _sSerial::_sVector3d at[cCarState::kWheels] = {{g[0], 0.0f, g[2]}, {-g[0], 0.0f, g[2]}, {g[1], 0.0f, -g[3]}, {-g[1], 0.0f, -g[3]}};
    for (int w = 0; w < cCarState::kWheels; ++w) carState.tirePosition[w] = at[w];
  }
  carState.position = {0.0f, 0.0f, 0.0f};
  carState.rotation = {0.0f, 0.0f, 0.0f};
  carState.updateMatrix(model->spec);
}

void cAdvCarPlayer::start(int32_t frame, float step) {
  if (pModel == nullptr) return;
  bPlaying = true;
  fFrame = static_cast<float>(frame);
  fFrameStep = step;
}

void cAdvCarPlayer::tick() {
  if (!bPlaying) return;
  if (pModel == nullptr) {
    bPlaying = false;
    return;
  }
  clip.update(fFrame, &carState);
  const cPathUtil* path = pCourse != nullptr ? pCourse->pCenterPath : nullptr;
  if (path != nullptr) {
    const _sSerial::_sVector3d at{carState.matrix.m[0][3], carState.matrix.m[1][3], carState.matrix.m[2][3]};
    // The search starts from the point found last tick; a failed search goes back to point 0.
    const int32_t found = path->searchPoint(at, slPathPoint, 1);
    slPathPoint = found >= 0 ? found : 0;
  }
  // This comes after clip.update, which writes the headlight bit from the recording, so that the
  // script's choice wins.
  if ((ulLightFlags & kLIGHT_FLAG_CONTROLLED) != 0) {
    const bool on = (ulLightFlags & kLIGHT_FLAG_ON) != 0;
    if (on) {
      carState.flags |= cCarState::kFLAG_HEADLIGHT;
    } else {
      carState.flags &= ~cCarState::kFLAG_HEADLIGHT;
    }
    if ((ulLightFlags & kLIGHT_FLAG_KEEP_POPUP) == 0) pModel->setRetracLightOpeningRate(on ? 1.0f : 0.0f);
  }
  // Stepping after the sample lets the start frame itself be used. In a 10-frame clip a step from
  // 9 to 10 passes last = 9, so fFrame returns to 9 and play stops. Without a clip last is -1, and
  // a start at frame 0 ends in its first tick.
  fFrame += fFrameStep;
  const float last = static_cast<float>(clip.getFrameCount() - 1);
  // A frame that is no number never reaches the end either: it ends here too.
  if (!(fFrame <= last)) {
    fFrame = last;
    bPlaying = false;
  }
}

void cAdvCarPlayer::update() {
  if (!bPlaying || pModel == nullptr) return;
  pModel->update(&carState, false);
}

void cAdvCarPlayer::draw() {
  if (!bPlaying || pModel == nullptr) return;
  if (!pModel->isCompletedLoading() || pModel->getUnprocessedCommandNumber() != 0) return;
  pModel->draw();
}

void cAdvCarPlayer::terminate() {
  clip.terminate();
  pModel = nullptr;
  pCourse = nullptr;
  fFrame = 0.0f;
  fFrameStep = 0.0f;
  slPathPoint = 0;
  bPlaying = false;
  ulLightFlags = 0;
}

void cAdvCarPlayer::createLightVector(_sSerial::_sVector3d& v) const {
  const _sSerial::_sMatrix34& m = carState.matrix;
  v = arith::normalize(_sSerial::_sVector3d{m.m[0][2], m.m[1][2], m.m[2][2]});
}
