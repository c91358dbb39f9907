// The background colour placeholder module.
#include "game/vostmodules/velm_background_color.h"

#include <new>

// Gives the id a module that can be made and stepped without effect; the constructor passes a
// block size of 0 and, unlike the drawing modules, neither files the module nor joins the draw
// pass.
_velmBackgroundColor::_velmBackgroundColor(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {}

_velmBackgroundColor::~_velmBackgroundColor() = default;

_velkMomBase* _velmBackgroundColor::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmBackgroundColor(trunk, branch, leaf);
}

void _velmBackgroundColor::ExecCalling1st(QetMatrix*, float) {}

void _velmBackgroundColor::ExecCallingNow(QetMatrix*, float) {}
