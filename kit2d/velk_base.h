// The kit core's process-wide settings and the base of every core object.
//
// The engine binding binds the kit once (VelkInitVelostraSystem) with its heap object, and sets
// the runtime mode word; effects may be offered a stencil texture surface. _velkBase carries
// the flags word on which every frame step tests its object's state, and a class-wide copy of
// the kit heap that modules hand on to the objects they make.
#pragma once

#include <cstdint>

class QetHeap;
class XolTextureSurface;

// Bits of the flags word used throughout the core (each class uses those it needs).
constexpr uint32_t kVelkFlagBegun = 0x80000000u;    // a trunk's start delay has passed
constexpr uint32_t kVelkFlagError = 0x40000000u;    // set-up failed: the object does nothing
constexpr uint32_t kVelkFlagStarted = 0x10000000u;
constexpr uint32_t kVelkFlagEnded = 0x08000000u;    // ended or deleted
constexpr uint32_t kVelkFlagSleeping = 0x04000000u;  // a branch asleep

class _velkBase {
public:
  // Flags 0; _pHeap := the kit heap (null before the kit is bound or after it is released).
  _velkBase();
  _velkBase(const _velkBase&) = delete;
  _velkBase& operator=(const _velkBase&) = delete;
  virtual ~_velkBase();

  uint32_t _flags = 0;

  static QetHeap* _pHeap;
};

// The module-level state: 1 once the kit is bound, its heap, the runtime mode word and the
// stencil surface.
extern int _gpVelkInit;
extern QetHeap* _gpVelkHeap;
extern uint32_t _gVelkRuntimeMode;
extern XolTextureSurface* _gpVelkStencilBuf;

// Binds the kit to heap: the first call keeps the heap, marks the kit bound, sets the runtime
// mode to 0 and the stencil surface to null; later calls do nothing.
void VelkInitVelostraSystem(QetHeap* heap);
// Forgets the heap and the bound mark; the runtime mode and the stencil surface stay.
void VelkExitVelostraSystem();
void VelkSetRuntimeMode(uint32_t mode);
uint32_t VelkGetRuntimeMode();
void VelkSetStencilBuffer(XolTextureSurface* surface);
XolTextureSurface* _velkGetStencilBuffer();
// The kit keeps no heap log: nothing to print.
void _velkPrintHeapLog();
// size bytes from the array allocator (flags is not used); null when the heap is exhausted.
void* _velkSystemHeapAlloc(uint32_t size, uint32_t flags);
// Frees a block of _velkSystemHeapAlloc; null is passed over.
void _velkSystemHeapFree(void* p);
