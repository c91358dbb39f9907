// ZuvoVelostraSystem: the kit's binding to the engine, one instance. The render layer already
// relies on its process-wide switches and status flags and on its blend-code table; the
// instance itself (set-up and teardown of the kit, the scene managers it serves, the frame
// steps around the trunks) is built on top of these.
#pragma once

#include <cstdint>

#include "engine/scene/zirn_scene.h"

class ZuvoVelostraSystem {
public:
  using BLEND_MODE = _sScene::BLEND_MODE;
  using BLEND_FACTOR = _sScene::BLEND_FACTOR;

  // The engine blend equation (always add) and factor pair of a kit blend code: 1 (source
  // colour, zero), 2 (zero, destination colour), 3 (source alpha, one minus source alpha),
  // 4 (source alpha, one), 5 and 6 (zero, source colour), 7 (one minus destination colour,
  // zero), 8 (destination alpha, one minus destination alpha), 9 (destination alpha, one).
  // True for those codes; any other code writes nothing and answers false.
  static bool toZIRNBlendModeAndFactor(unsigned char code, BLEND_MODE& mode, BLEND_FACTOR& source,
                                       BLEND_FACTOR& destination);

  // Whether a camera built from a resource is attached to its scene manager as it is
  // registered; forwards to the data instance's switch (on at start).
  static bool isEnableAutoAttachCamera();
  static void setEnableAutoAttachCamera(bool on);

  // True (at start): models and textures destroy the scene database they own only when the
  // deletion pass finally deletes them, so that trees and packets already queued stay valid.
  static bool _bEnableDelayRelease;
  // Written by the immediate primitives: the last vertex call got no vertex space from the
  // engine / the last queued packet filled the environment's packet table. Nothing reads them
  // but the developer's overlay.
  static bool _bZirnPacketOverFlow;
  static bool _bXolPrimOverFlow;
};
