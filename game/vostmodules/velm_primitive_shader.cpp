// The primitive shader module.
#include "game/vostmodules/velm_primitive_shader.h"

#include <new>

#include "game/vostmodules/seam/GlobalSpace.h"

// Files the block's preset id for the branch and itself for the trunk in the global space while it
// lives: the constructor enters both, the destructor removes both. The exec calls only keep the
// started mark. A short block files nothing.
_velmPrimitiveShader::_velmPrimitiveShader(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  if (isShortBlock()) return;
  iVostGlobalSpace& space = iVostGlobalSpace::current();
  space.Insert(trunk, this);
  space.setBranchShader(branch, block().s32(0));
}

_velmPrimitiveShader::~_velmPrimitiveShader() {
  iVostGlobalSpace& space = iVostGlobalSpace::current();
  space.Remove(_pTrunkStatus, this);
  // The entry is keyed by the branch alone, so this erases it whichever module filed it.
  space.eraseBranchShader(_pBranchStatus);
}

_velkMomBase* _velmPrimitiveShader::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmPrimitiveShader(trunk, branch, leaf);
}

void _velmPrimitiveShader::ExecCalling1st(QetMatrix*, float) {
  if (!isInert()) setStarted();
}

void _velmPrimitiveShader::ExecCallingNow(QetMatrix*, float) {}

void _velmPrimitiveShader::ExecCallingAfter(QetMatrix*, float) {
  if (_isKeepAffection() == 0) clearStarted();
}

void _velmPrimitiveShader::Exec(QetMatrix*, float) {}
