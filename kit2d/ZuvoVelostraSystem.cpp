// The engine binding's switches, status flags and blend-code table.
#include "kit2d/ZuvoVelostraSystem.h"

#include "kit2d/velk_data_instance.h"

bool ZuvoVelostraSystem::_bEnableDelayRelease = true;
bool ZuvoVelostraSystem::_bZirnPacketOverFlow = false;
bool ZuvoVelostraSystem::_bXolPrimOverFlow = false;

namespace {

struct FactorPair {
  _sScene::BLEND_FACTOR source;
  _sScene::BLEND_FACTOR destination;
};

// Kit codes 1 to 9 (index code - 1).
constexpr FactorPair kFactors[9] = {
    {_sScene::kBLENDFACTOR_SRCCOLOR, _sScene::kBLENDFACTOR_ZERO},
    {_sScene::kBLENDFACTOR_ZERO, _sScene::kBLENDFACTOR_DSTCOLOR},
    {_sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_INVSRCALPHA},
    {_sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_ONE},
    {_sScene::kBLENDFACTOR_ZERO, _sScene::kBLENDFACTOR_SRCCOLOR},
    {_sScene::kBLENDFACTOR_ZERO, _sScene::kBLENDFACTOR_SRCCOLOR},
    {_sScene::kBLENDFACTOR_INVDSTCOLOR, _sScene::kBLENDFACTOR_ZERO},
    {_sScene::kBLENDFACTOR_DSTALPHA, _sScene::kBLENDFACTOR_INVDSTALPHA},
    {_sScene::kBLENDFACTOR_DSTALPHA, _sScene::kBLENDFACTOR_ONE},
};

}  // namespace

bool ZuvoVelostraSystem::toZIRNBlendModeAndFactor(unsigned char code, BLEND_MODE& mode, BLEND_FACTOR& source,
                                                  BLEND_FACTOR& destination) {
  if (code < 1 || code > 9) return false;
  mode = _sScene::kBLENDMODE_ADD;
  source = kFactors[code - 1].source;
  destination = kFactors[code - 1].destination;
  return true;
}

bool ZuvoVelostraSystem::isEnableAutoAttachCamera() { return VelkDataInst::_bAutoAttachCamera; }

void ZuvoVelostraSystem::setEnableAutoAttachCamera(bool on) { VelkDataInst::_bAutoAttachCamera = on; }
