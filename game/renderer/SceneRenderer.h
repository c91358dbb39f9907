// cSceneRenderer: renders the frame the game has prepared (the open packet lists of a range of
// scene managers) again as an n x n grid of enlarged tiles and stitches them into one large
// picture. Each tile is a normal render of the same packets with a post-projection offset and
// scale applied to the cameras (or viewports) and screen-space billboards. While a tile renders
// the scene renderer is current, and the renderer's glare and depth-of-field steps widen their
// sample offsets by its scale. A developer facility: nothing in the cabinet game makes one.
//
// Post-projection mapping: a point (x, y) in normalised device coordinates goes to
// ((x + ox) sx, (y + oy) sy), the matrix S x T.
#pragma once

#include <cstdint>
#include <map>

#include "engine/scene/zirn_scene_manager.h"

class cRenderPass;
namespace _sSerial {
class _sState;
}

class cSceneRenderer {
public:
  struct sFlags {
    bool bCorrectCamera = false;
    bool bCorrectBillboard = false;
    bool bCorrectViewport = false;
    bool bProcOnlyCB = false;
  };

  // The design screen: the full size of a viewport that gives none.
  static constexpr uint32_t kDesignWidth = 1360;
  static constexpr uint32_t kDesignHeight = 768;
  static constexpr unsigned long kLastSceneManager = 17;

  cSceneRenderer() = default;
  ~cSceneRenderer() { destroy(); }
  cSceneRenderer(const cSceneRenderer&) = delete;
  cSceneRenderer& operator=(const cSceneRenderer&) = delete;

  // An entry (correct camera on, the rest off) for every manager 0 to 17 that exists.
  void initialize();
  void destroy() { mFlags.clear(); }

  // One switch of an existing entry; a number without entry is ignored.
  void setEnableCorrectCamera(unsigned long manager, bool on);
  void setEnableCorrectBillboard(unsigned long manager, bool on);
  void setEnableCorrectViewport(unsigned long manager, bool on);
  void setEnableProcOnlyCB(unsigned long manager, bool on);
  // The switches of a manager; all off without entry.
  sFlags getFlags(unsigned long manager) const;
  bool hasEntry(unsigned long manager) const { return mFlags.count(manager) != 0; }

  static cSceneRenderer* getCurrent() { return s_pCurrent; }
  const _sSerial::_sVector2d& getScalePostProj() const { return vScalePostProj; }
  const _sSerial::_sVector2d& getOffsetPostProj() const { return vOffsetPostProj; }
  // S x T of the current offset and scale.
  _sSerial::_sMatrix44 getPostProjMatrix() const;

  // The tiled picture: n x n tiles of managers first to 17 stitched into fileName (a BMP
  // written in place over a DDS of n times the tile: the primary frame buffer less a tenth,
  // 1224 x 691 on the design screen). The tiles go to "__temp_img<u><v>.dds" in the working
  // folder and are deleted. False when the output cannot be made.
  bool render(const char* fileName, uint32_t n, bool flag, unsigned long first);
  // One tile of managers first to last with the offset and scale; nothing when first > last
  // or no manager in the range holds packets in an open list.
  void render(unsigned long first, unsigned long last, const _sSerial::_sVector2d& offset,
              const _sSerial::_sVector2d& scale, bool flag);

  _sScreenCoord correctViewport(const _sScreenCoord& viewport) const;
  void correctState(_sSerial::_sState* state, bool undo) const;
  void correctBillboard(uint32_t count, void* vertices, uint32_t vertexFormat, bool undo) const;
  void drawShape(_sSceneManager* manager, _sModel* model, uint32_t first, uint32_t count, uint32_t culling);
  void drawPrimitivePacket(scenePacket* packet, bool writeColor);
  void procPackets(_sSceneManager* manager, scenePacket** packets, uint32_t count, uint32_t culling, bool onlyCB);
  void beginRender(_sSceneManager* manager);
  void endRender(_sSceneManager* manager);
  // Ascending by the unsigned 64-bit keys over [lo, hi], pivot at (lo + hi) / 2.
  static void sortPacket(scenePacket** packets, int32_t lo, int32_t hi);

  // The file name of tile (u, v).
  static void tileFileName(char (&out)[32], uint32_t u, uint32_t v);

  static cSceneRenderer* s_pCurrent;

private:
  void renderManager(unsigned long number, _sSceneManager* manager, scenePacket** work);
  void renderCube(cRenderPass* pass, scenePacket** packets, uint32_t count, bool onlyCB);
  // The tiles' target cleared whole (colour, depth and stencil), as the engine leaves the window.
  static void clearTarget(_sSceneFrameBuffer* buffer);
  // The tile's pixels (the bound target, rows top first) as a 32-bit ARGB DDS.
  static bool writeTile(_sSceneFrameBuffer* buffer, const char* path);

  std::map<unsigned long, sFlags> mFlags;
  _sSerial::_sVector2d vOffsetPostProj = {0.0f, 0.0f};
  _sSerial::_sVector2d vScalePostProj = {1.0f, 1.0f};
  _sSerial::_sMatrix44 m4PostProj = _sSerial::_sMatrix44::unit;
  unsigned long ulCurrentManager = 0;
  // The target the tiles draw in place of the window while a picture is made.
  _sSceneFrameBuffer* pWindowTarget = nullptr;
};
