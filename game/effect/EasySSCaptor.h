// cEasySSCaptor: the photos a player may pick after a race. initialize takes the session's
// race (course, actors' car models, recording), reads the course's photo camera set ("ss_cam"),
// picks two landscape and two portrait cameras in random order, finds for each the recorded
// moment at which the followed car passes the camera's section start, points a camera at the
// car from there and queues one shot per photo into a new photo texture of the session
// (landscape 320 x 240, portrait 240 x 320, each named after its camera). The owner then drives
// it like any photo captor until it is completed; the photo textures stay with the session.
#pragma once

#include <vector>

#include "game/effect/SSCaptor.h"

class cGameSession;
namespace LibRepCam {
class cCam;
}

class cEasySSCaptor : private cSSCaptor {
public:
  static constexpr unsigned long kWidth = 320;
  static constexpr unsigned long kHeight = 240;
  static constexpr float kNear = 0.1f;
  static constexpr float kFar = 10000.0f;
  static constexpr const char* kUseName = "ss_cam";

  cEasySSCaptor() = default;
  ~cEasySSCaptor() override = default;

  // True when four shots were queued; false when the camera set is missing, is not a camera
  // set, or holds fewer than two landscape or two portrait cameras (no photo is then made and
  // the session's earlier photos stay).
  bool initialize(cGameSession* session);
  // A random cyclic permutation (no entry keeps its place) by rand().
  void shuffle(std::vector<unsigned long>& list) const;

  // The camera of one photo from a camera evaluated at the car's position: eye, target, up
  // (the direction to the up point, or +Y when it is at the eye), the lens.
  static _sCamera makeCamera(const LibRepCam::cCam* camera);

  using cSSCaptor::isCompleted;
  using cSSCaptor::onDraw;
  using cSSCaptor::onUpdate;
  // The captor's inspection, for its owner's checks.
  const cSSCaptor& captor() const { return *this; }
};
