// VelkLightServer: the lights a trunk's draw may use, as a stack of light packs. Each pack
// holds an ambient light and eight lights, with an in-use mark per light and a permission per
// light. A trunk whose record asks for it pushes the server before drawing its branches and
// pops it afterwards, so that modules may change lights for one trunk without touching the
// next. The stack does not shrink within a frame: push and pop both move on to the next pack
// and fill it with a copy of the level they return to, so the pack index counts the pushes and
// pops of the frame; ServerExec rewinds it at the start of each frame. Running past the last
// pack puts the server into its error state for good: every later operation answers 0, -1,
// false or null and changes nothing.
//
// A process-wide default server serves trunks started without one; none until the program
// sets one.
//
// Single-threaded, on the drawing thread.
#pragma once

#include <cstdint>

#include "kit2d/velk_base.h"

class XolLight;

// One level of the stack.
struct _VelkLightPack {
  static constexpr int32_t kLightCount = 8;

  XolLight* pAmbient;
  XolLight* pLight[kLightCount];
  // The pack this level returns to.
  _VelkLightPack* pBack;
  uint32_t ambientUse;
  uint32_t idUse[kLightCount];
  // Non-zero: the light may be handed out.
  uint32_t permission[kLightCount];
};

class VelkLightServer : public _velkBase {
public:
  static constexpr int32_t kDefaultStackCount = 20;

  // 20 packs, each with a new ambient light and eight new lights (default state), no back
  // link, every mark 0, every permission 1; the current pack is pack 0.
  VelkLightServer();
  // Frees every light and the pack table.
  ~VelkLightServer() override;

  // Every pack gets new lights (the old ones are freed), marks 0, permissions 1, no back link.
  void Init();
  // n packs filled as Init does (the old ones freed); the current pack is pack 0. A count
  // below 1 leaves one pack.
  void SetStackCount(int32_t n);
  // Index 0, pack 0 current: once per frame before the trunks draw.
  void ServerExec();
  // To the next pack, which copies the current one and links back to it; 0 (and the error
  // state) when there is no next pack.
  int Push();
  // 0 at index 0, and for a level without a back link (a pop past the bottom level).
  // Otherwise to the next pack (the same bound as Push), which copies the pack the current
  // pack links back to and takes its back link.
  int Pop();
  int32_t GetCurrentStackNum() const;
  // Light k (0 to 7) of the current pack; the ambient light for any other k; null in error.
  XolLight* GetLight(int32_t k) const;
  // Permission k (0 to 7) of the current pack.
  void SetPermission(int32_t k, uint32_t value);
  // The first light k of the current pack that exists, is permitted and not in use gets its
  // in-use mark and is returned; -1 when none or in error.
  int32_t PublishID();
  // True when there is no current pack or its ambient light is not in use; false in error.
  bool CheckAmbientID() const;
  // k 0 to 7: clears in-use mark k of pack `level`; any other k: the ambient light of that pack
  // gets colour (0, 0, 0, 1) and its mark is cleared. A level outside the table is ignored.
  void Release(int32_t k, int32_t level);
  void SetLight(int32_t) {}

  // The new pack's lights: the ambient light type 0, colour (1, 1, 1, 1); every other light
  // type 2, direction (0, 0, -1), both colours (1, 1, 1, 1).
  static void _InitLightPack(_VelkLightPack* pack);
  // dst copies src: the ambient light gets type 0 and src's ambient colour, the ambient mark;
  // for every k where both have light k: mark, permission, type, direction and both colours.
  // The back link is the caller's.
  static void _PushLightPack(_VelkLightPack* dst, const _VelkLightPack* src);
  static void _PopLightPack(_VelkLightPack* dst, const _VelkLightPack* src);

  _VelkLightPack* pPackTable = nullptr;
  _VelkLightPack* pCurrentPack = nullptr;
  int32_t stackCount = 0;
  int32_t stackIndex = 0;

private:
  bool _error() const { return (_flags & kVelkFlagError) != 0; }
  // Moves to the next pack; false (error state) past the last one.
  bool _advance();
  void _fillPacks();
  void _dropPacks();
};

// 1 when stored; 0, keeping the first, when a default server is set already.
int VelkSetDefaultLightServer(VelkLightServer* server);
// Forgets the default server (it is not destroyed).
void VelkEraseDefaultLightServer();
VelkLightServer* _velkGetDefaultLightServer();
