// The light server's pack stack and the default server.
#include "kit2d/velk_light_server.h"

#include <new>

#include "kit2d/render/xol_light.h"

namespace {

// Borrowed: neither setting nor erasing it creates or deletes a server, so its owner must keep it
// alive while it is set.
VelkLightServer* gDefaultLightServer = nullptr;

// Copies values, not pointers. Each pack owns its lights, and a shared pointer would be deleted
// twice by _dropPacks.
void copyLight(XolLight* dst, const XolLight* src) {
  dst->SetType(src->GetType());
  const _sSerial::_sVector3d& d = src->GetDirection();
  dst->SetDirection(d.x, d.y, d.z);
  const float* c = src->GetColor();
  dst->SetColor(c[0], c[1], c[2], c[3]);
  const float* s = src->GetSecondColor();
  dst->SetSecondColor(s[0], s[1], s[2], s[3]);
}

// The copy shared by push and pop; the back link is set by the caller.
void copyPack(_VelkLightPack* dst, const _VelkLightPack* src) {
  if (dst->pAmbient != nullptr) {
    dst->pAmbient->SetType(0);
    // When the source has no ambient light, the destination keeps its colour and only the type is
    // set.
    if (src->pAmbient != nullptr) {
      const float* c = src->pAmbient->GetColor();
      dst->pAmbient->SetColor(c[0], c[1], c[2], c[3]);
    }
  }
  dst->ambientUse = src->ambientUse;
  for (int32_t k = 0; k < _VelkLightPack::kLightCount; ++k) {
    // With a light missing on either side, the slot keeps its old mark and permission too.
    if (dst->pLight[k] == nullptr || src->pLight[k] == nullptr) continue;
    dst->idUse[k] = src->idUse[k];
    dst->permission[k] = src->permission[k];
    copyLight(dst->pLight[k], src->pLight[k]);
  }
}

}  // namespace

VelkLightServer::VelkLightServer() {
  stackCount = kDefaultStackCount;
  // new leaves the fields of these plain structs unset; _fillPacks assigns every one of them and
  // needs stackCount to be set first.
  pPackTable = new _VelkLightPack[stackCount];
  _fillPacks();
}

VelkLightServer::~VelkLightServer() {
  // The packs hold raw pointers and have no destructor, so the lights must go before the table
  // does.
  _dropPacks();
  delete[] pPackTable;
}

// Overwrites the light pointers without freeing them: call it only on a new table or after
// _dropPacks.
void VelkLightServer::_fillPacks() {
  for (int32_t i = 0; i < stackCount; ++i) {
    _VelkLightPack& pack = pPackTable[i];
    pack.pAmbient = new XolLight;
    for (XolLight*& light : pack.pLight) light = new XolLight;
    pack.pBack = nullptr;
    pack.ambientUse = 0;
    for (int32_t k = 0; k < _VelkLightPack::kLightCount; ++k) {
      pack.idUse[k] = 0;
      pack.permission[k] = 1;
    }
  }
  pCurrentPack = &pPackTable[0];
  stackIndex = 0;
}

// Frees the lights but not the table. The pointers are nulled, so a second call deletes nothing.
void VelkLightServer::_dropPacks() {
  if (pPackTable == nullptr) return;
  for (int32_t i = 0; i < stackCount; ++i) {
    _VelkLightPack& pack = pPackTable[i];
    delete pack.pAmbient;
    pack.pAmbient = nullptr;
    for (XolLight*& light : pack.pLight) {
      delete light;
      light = nullptr;
    }
  }
}

void VelkLightServer::Init() {
  if (_error()) return;
  // Light pointers obtained earlier from GetLight dangle from here on. The table and its size
  // stay.
  _dropPacks();
  _fillPacks();
}

void VelkLightServer::SetStackCount(int32_t n) {
  if (_error()) return;
  _dropPacks();
  delete[] pPackTable;
  // 0 or -3 becomes 1. With a single pack the first Push already runs past the end.
  stackCount = n < 1 ? 1 : n;
  pPackTable = new _VelkLightPack[stackCount];
  _fillPacks();
}

void VelkLightServer::ServerExec() {
  if (_error()) return;
  // Only the position is rewound: marks, permissions and colours of pack 0 carry over from frame
  // to frame.
  stackIndex = 0;
  pCurrentPack = &pPackTable[0];
}

bool VelkLightServer::_advance() {
  // With 20 packs the last index is 19, so a frame has 19 moves, pushes and pops together. Nine
  // push and pop pairs use 18; the Pop of a tenth would fail.
  if (stackIndex + 1 >= stackCount) {
    _flags |= kVelkFlagError;
    return false;
  }
  ++stackIndex;
  pCurrentPack = &pPackTable[stackIndex];
  return true;
}

int VelkLightServer::Push() {
  if (_error()) return 0;
  // Taken before _advance, which moves pCurrentPack.
  _VelkLightPack* previous = pCurrentPack;
  if (!_advance()) return 0;
  _PushLightPack(pCurrentPack, previous);
  pCurrentPack->pBack = previous;
  return 1;
}

// Two pushes lead from pack 0 to pack 2, linked back to 1. The first Pop fills pack 3 from pack 1
// and links it to 0; the second fills pack 4 from pack 0 with no link. A third answers 0 at index
// 4, without the error state.
int VelkLightServer::Pop() {
  if (_error() || stackIndex == 0) return 0;
  // A level without a back link is the bottom one: there is nothing to return to.
  _VelkLightPack* level = pCurrentPack->pBack;
  if (level == nullptr) return 0;
  if (!_advance()) return 0;
  // Moves only go up the table, so the level has not been refilled since it was left, and marks
  // made in the popped pack do not come back with it.
  _PopLightPack(pCurrentPack, level);
  pCurrentPack->pBack = level->pBack;
  return 1;
}

// The index is also the level that Release expects, since each push or pop changes packs.
int32_t VelkLightServer::GetCurrentStackNum() const { return _error() ? 0 : stackIndex; }

XolLight* VelkLightServer::GetLight(int32_t k) const {
  if (_error() || pCurrentPack == nullptr) return nullptr;
  // A k of -1, PublishID's answer for none, therefore gives the ambient light.
  if (k >= 0 && k < _VelkLightPack::kLightCount) return pCurrentPack->pLight[k];
  return pCurrentPack->pAmbient;
}

void VelkLightServer::SetPermission(int32_t k, uint32_t value) {
  if (_error() || pCurrentPack == nullptr || k < 0 || k >= _VelkLightPack::kLightCount) return;
  pCurrentPack->permission[k] = value;
}

int32_t VelkLightServer::PublishID() {
  if (_error() || pCurrentPack == nullptr) return -1;
  for (int32_t k = 0; k < _VelkLightPack::kLightCount; ++k) {
    // With lights 0 and 1 in use and permission 2 at 0, the call marks and returns 3.
    if (pCurrentPack->pLight[k] == nullptr || pCurrentPack->permission[k] == 0 || pCurrentPack->idUse[k] != 0) continue;
    pCurrentPack->idUse[k] = 1;
    return k;
  }
  return -1;
}

bool VelkLightServer::CheckAmbientID() const {
  if (_error()) return false;
  return pCurrentPack == nullptr || pCurrentPack->ambientUse == 0;
}

void VelkLightServer::Release(int32_t k, int32_t level) {
  if (_error() || level < 0 || level >= stackCount) return;
  // Works on the named pack alone: copies already made of it keep their marks.
  _VelkLightPack& pack = pPackTable[level];
  if (k >= 0 && k < _VelkLightPack::kLightCount) {
    pack.idUse[k] = 0;
    return;
  }
  if (pack.pAmbient != nullptr) pack.pAmbient->SetColor(0.0f, 0.0f, 0.0f, 1.0f);
  pack.ambientUse = 0;
}

void VelkLightServer::_InitLightPack(_VelkLightPack* pack) {
  if (pack == nullptr) return;
  if (pack->pAmbient != nullptr) {
    pack->pAmbient->SetType(0);
    pack->pAmbient->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  }
  for (XolLight* light : pack->pLight) {
    if (light == nullptr) continue;
    light->SetType(2);
    light->SetDirection(0.0f, 0.0f, -1.0f);
    light->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    light->SetSecondColor(1.0f, 1.0f, 1.0f, 1.0f);
  }
}

void VelkLightServer::_PushLightPack(_VelkLightPack* dst, const _VelkLightPack* src) {
  if (dst != nullptr && src != nullptr) copyPack(dst, src);
}

void VelkLightServer::_PopLightPack(_VelkLightPack* dst, const _VelkLightPack* src) {
  if (dst != nullptr && src != nullptr) copyPack(dst, src);
}

int VelkSetDefaultLightServer(VelkLightServer* server) {
  // A null server also answers 1 while none is set, and leaves the place free.
  if (gDefaultLightServer != nullptr) return 0;
  gDefaultLightServer = server;
  return 1;
}

void VelkEraseDefaultLightServer() { gDefaultLightServer = nullptr; }

VelkLightServer* _velkGetDefaultLightServer() { return gDefaultLightServer; }
