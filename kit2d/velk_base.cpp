// The kit core's process-wide settings and its base object.
#include "kit2d/velk_base.h"

#include <new>

// Keeps the kit's settings in plain globals that the functions below set and read. The heap
// pointer is borrowed: it is stored and forgotten here, never freed.
int _gpVelkInit = 0;
QetHeap* _gpVelkHeap = nullptr;
uint32_t _gVelkRuntimeMode = 0;
XolTextureSurface* _gpVelkStencilBuf = nullptr;

QetHeap* _velkBase::_pHeap = nullptr;

// The class-wide copy is refreshed only by a construction, so after a release or a new binding
// _pHeap keeps the old value until the next core object is built.
_velkBase::_velkBase() { _pHeap = _gpVelkHeap; }

_velkBase::~_velkBase() = default;

void VelkInitVelostraSystem(QetHeap* heap) {
  if (_gpVelkInit != 0) return;
  _gpVelkHeap = heap;
  _gpVelkInit = 1;
  _gVelkRuntimeMode = 0;
  _gpVelkStencilBuf = nullptr;
}

void VelkExitVelostraSystem() {
  if (_gpVelkInit == 0) return;
  _gpVelkHeap = nullptr;
  _gpVelkInit = 0;
}

void VelkSetRuntimeMode(uint32_t mode) { _gVelkRuntimeMode = mode; }

uint32_t VelkGetRuntimeMode() { return _gVelkRuntimeMode; }

void VelkSetStencilBuffer(XolTextureSurface* surface) { _gpVelkStencilBuf = surface; }

XolTextureSurface* _velkGetStencilBuffer() { return _gpVelkStencilBuf; }

void _velkPrintHeapLog() {}

void* _velkSystemHeapAlloc(uint32_t size, uint32_t flags) {
  (void)flags;
  return new (std::nothrow) uint8_t[size];
}

void _velkSystemHeapFree(void* p) { delete[] static_cast<uint8_t*>(p); }
