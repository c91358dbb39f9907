// Query packets: the measure of how much of a small screen-facing quad survives the depth test,
// for the sun's glare and the lamps' flares. A packet owns a ring of occlusion queries, draws
// its test quad (with the post effects' "sun" program, into no colour channel unless made
// visible) when a render pass executes it after its scene, and turns the sample count that
// comes back a few frames later into a visible fraction between 0 and 1, which stays until the
// next result.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"

class _sShader;
class cOcclusionQuery;
struct _sScreenCoord;

class iQueryPacket {
public:
  // Queries in the ring of every packet.
  static constexpr uint32_t kQueryNumber = 4;

  iQueryPacket() = default;
  virtual ~iQueryPacket();
  iQueryPacket(const iQueryPacket&) = delete;
  iQueryPacket& operator=(const iQueryPacket&) = delete;

  // A fresh ring of 4 queries and the renderer's test shader (none without a renderer).
  virtual void initialize();
  // Forgets the shader; the ring is destroyed and deleted.
  virtual void destroy();
  // Run by the render pass after its scene: draws the test quad into a query and takes a
  // result that has come in.
  virtual void onDraw() = 0;

  float getVisibility() const { return fVisibility; }
  void setEnableVisible(bool on) { bEnableVisible = on; }
  bool isEnableVisible() const { return bEnableVisible; }

  cOcclusionQuery* getOcclusionQuery() const { return pOcclusionQuery; }
  const _sShader* getShader() const { return pShader; }

protected:
  // The colour mask, culling, blending, alpha test, the test shader without a texture and the
  // depth test without depth writes, for the test quad.
  void setupTestDraw() const;
  // The sample count as a fraction of the quad's area in pixels, at most 1.
  void takeVisibility(uint32_t samples, float sizeX, float sizeY, float width, float height);

  cOcclusionQuery* pOcclusionQuery = nullptr;
  const _sShader* pShader = nullptr;
  float fVisibility = 0.0f;
  bool bEnableVisible = false;
};

class cBillboardQueryPacket : public iQueryPacket {
public:
  // The default size: a 16 x 16 pixel quad on a 1360 x 768 screen.
  static constexpr float kDefaultSizeX = 16.0f / 1360.0f;
  static constexpr float kDefaultSizeY = 16.0f / 768.0f;

  cBillboardQueryPacket() = default;

  // The default size, position and depth bias, then the base's.
  void initialize() override;
  void onDraw() override;

  // size in pixels of a screen of screen pixels: the quad's half extent in clip space.
  void setSize(const _sSerial::_sVector2d& size, const _sSerial::_sVector2d& screen);
  void setPosition(const _sSerial::_sVector3d& position) { vPosition = position; }
  const _sSerial::_sVector3d& getPosition() const { return vPosition; }
  void setDepthBias(float bias) { fDepthBias = bias; }
  float getSizeX() const { return fSizeX; }
  float getSizeY() const { return fSizeY; }
  float getDepthBias() const { return fDepthBias; }
  // dump, then a result if one has come in, measured against the viewport; false without one.
  bool forceToUpdate(const _sScreenCoord& viewport);

  // A position-only quad of half extents (sx, sy) around the centre at depth centre.z, corners
  // top left, top right, bottom right, bottom left; no state is set up.
  static void drawRectangle(const _sSerial::_sVector3d& centre, const _sSerial::_sVector2d& halfSize);

protected:
  // The result step of both kinds.
  void readResult(float width, float height);

  float fSizeX = kDefaultSizeX;
  float fSizeY = kDefaultSizeY;
  _sSerial::_sVector3d vPosition = {0.0f, 0.0f, 0.0f};
  float fDepthBias = 0.0f;
};

class cSunQueryPacket : public cBillboardQueryPacket {
public:
  cSunQueryPacket() = default;

  // The base packet's initialisation (the size and position stay), the direction down.
  void initialize() override;
  void onDraw() override;

  void setDirection(const _sSerial::_sVector3d& direction) { vDirection = direction; }
  const _sSerial::_sVector3d& getDirection() const { return vDirection; }

  // The depth of the sun's quad: just before the far end of the depth range.
  static constexpr float kSunDepth = 0.99999f;

private:
  _sSerial::_sVector3d vDirection = {0.0f, -1.0f, 0.0f};
};
