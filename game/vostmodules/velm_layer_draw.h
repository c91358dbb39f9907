// The layer draw modules: a stack of textured quads (layers) at a leaf. Each layer picks a
// cell (its pattern), a colour and a motion; colours and motions run on timers of their own
// (velm_layer_motion.h) that advance with the module's exec while it is inside its window,
// also while the module is hidden. The game sets a layer's pattern, colour index and colour,
// the grid texture and the hidden word through the module's key.
//
//   _velmLayerDraw2 (2063): a draw-parameter sort group overrides the environment's; offsets
//     move in the module's own axes; grid cell sizes of 0 mean the texture's; grid order 2
//     picks the texture by pattern; motions scale; layers drawn through the published mask
//     when their mask word is set.
//   _velmLayerDraw (2044): the environment's sort group; offsets move in world axes from the
//     leaf's position; one texture resolved per UV record at creation (the first also the
//     grid's); no cell-size default, no mask, no scale.
//
// Parameter block of 2063 (32-bit words): 0 hidden, 4 cell mode (nonzero grid, 0 UV table), 8
// grid order (0 by rows, 1 by columns, 2 whole grid with the pattern as texture number, other
// whole grid), 12 grid resource, 16 grid texture, 28 cell width, 32 cell height (f32), 36 flip
// U, 40 flip V, 44 UV table, 48 colour table, 52 motion table, 56 layer table. Of 2044: 0
// hidden, 4 cell mode, 8 grid order (nonzero by columns), 20 cell width, 24 cell height, 28
// flip U, 32 flip V, 36 UV table, 40 colour table, 44 motion table, 48 layer table. Tables are
// record lists. UV record: 0 resource, 4 texture number, 8 x, 12 y, 16 width, 20 height (f32,
// texels), 24 flip U, 28 flip V. Colour record: the timing header, then start/end of red,
// green, blue, alpha and brightness (f32) at 16 to 52. Layer record: 0 pattern, 4 motion
// index, 8 colour index (negative: its own colour), 12 blend (1 additive), 16 pivot type, 20
// placement (1 relative to the layer before), 24 sort offset, 28 x offset, 32 y offset, 36 to
// 48 own colour (f32), and for 2063: 52 mask.
//
// Construction checks the tables: a layer, colour or motion record outside the data, more
// layers than the engine has packets, or (2063) a hidden word not below the leaf's resource
// count makes the module inert for good. A layer is skipped for the frame when its pattern is
// negative, its colour or motion index or its UV record is outside its table, its resource or
// texture is missing, its grid holds no whole cell, or the engine refuses its vertices.
#pragma once

#include <cstdint>
#include <vector>

#include "game/vostmodules/VostModule.h"

class cLayerMotion;
class cLayerMotion2;
class cLayerTimer;
class cMomPrimitive;
struct PrimitiveDrawCallbackDataTex2;
namespace _sSerial {
class _sTexture;
}

// What both layer modules share; the two classes below differ in the points the header names.
class _velmLayerDrawBase : public _velmVostModule {
public:
  static constexpr int32_t kMaxLayers = 4096;

  ~_velmLayerDrawBase() override;

  void _swapCallback(unsigned long swapped) override;
  void ExecCalling1st(QetMatrix* m, float step) override;
  // Every motion timer, then every colour timer, by the step.
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // The cell of a pattern as the current cell; false (the layer is skipped) when it has none.
  bool calcUV(int32_t pattern);

  // What the game's setters write, into the shared records: false, writing nothing, for an
  // index outside the layers (or an inert module).
  bool setPattern(int32_t layer, int32_t pattern);
  bool setColorIndex(int32_t layer, int32_t index);
  bool setLayerColor(int32_t layer, float r, float g, float b, float a);
  // Every layer's own colour.
  bool setColor(float r, float g, float b, float a);
  // The hidden word: 0 enabled, 1 not.
  bool setEnable(bool enable);
  bool isHidden() const { return block().s32(0) != 0; }

  int32_t getLayerNum() const { return static_cast<int32_t>(vpBatch.size()); }
  cVostBlock layer(int32_t i) const;
  bool isBroken() const { return _bBroken; }

  float fU0 = 0.0f;
  float fU1 = 0.0f;
  float fV0 = 0.0f;
  float fV1 = 0.0f;
  float fCellWidth = 0.0f;
  float fCellHeight = 0.0f;
  std::vector<cMomPrimitive*> vpBatch;

protected:
  // The offsets of the block's fields and the records' sizes of a version.
  struct Layout {
    uint32_t cellMode, gridOrder, cellWidth, cellHeight, flipU, flipV, uvTable, colourTable, motionTable, layerTable;
    uint32_t layerBytes, motionBytes;
  };
  _velmLayerDrawBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf, uint32_t layoutBytes,
                     const Layout& layout, bool second);
  // Steps of the construction both share: the batches, and the tables checked.
  void build();

  // The grid of a texture as the block cuts it (not valid without a texture or a whole cell).
  struct Grid {
    bool gridMode = false;
    bool valid = false;
    float w = 0.0f, h = 0.0f, cw = 0.0f, ch = 0.0f, su = 0.0f, sv = 0.0f;
    int32_t cols = 0, rows = 0;
    bool rowOrder = false, columnOrder = false, flipU = false, flipV = false;
  };
  Grid gridOf(const _sSerial::_sTexture* texture) const;
  // calcUV with the grid of this frame given.
  bool cellOf(int32_t pattern, const Grid& grid);
  virtual void updateTimers(float step) = 0;
  // The texture of the grid; of UV record p.
  virtual _sSerial::_sTexture* gridTexture() const = 0;
  virtual _sSerial::_sTexture* uvTexture(int32_t p) const = 0;
  // The texture the attribute takes for the pattern (null: the layer is skipped); `keep` set
  // when the attribute's texture stays as it is.
  _sSerial::_sTexture* layerTexture(int32_t p, bool* keep) const;
  // The mask record of layer i (null: never masked).
  virtual PrimitiveDrawCallbackDataTex2* maskRecord(size_t) { return nullptr; }

  Layout _layout;
  bool _bSecond;
  bool _bBroken = false;
  // Where each layer record lies (its words are read at each use).
  std::vector<cVostBlock> _layerRecords;
  // The version's motion and colour timers, in table order, as the draw reads them: the same
  // objects as the version's own lists (which own them), set once at construction. The draw
  // takes each motion's matrix with the version's scale rule (scaled in the second).
  std::vector<const cLayerTimer*> _motionTimers;
  std::vector<const cLayerTimer*> _colourTimers;
};

class _velmLayerDraw2 : public _velmLayerDrawBase {
public:
  static constexpr uint32_t kId = 2063;
  static constexpr uint32_t kLayoutBytes = 60;

  _velmLayerDraw2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmLayerDraw2() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  // The grid texture word.
  bool setSurface(int32_t texture);

  std::vector<cLayerMotion2*> vpMotion;
  std::vector<cLayerMotion2*> vpColor;
  std::vector<PrimitiveDrawCallbackDataTex2*> vpMask;

protected:
  void updateTimers(float step) override;
  _sSerial::_sTexture* gridTexture() const override;
  _sSerial::_sTexture* uvTexture(int32_t p) const override;
  PrimitiveDrawCallbackDataTex2* maskRecord(size_t i) override;
};

class _velmLayerDraw : public _velmLayerDrawBase {
public:
  static constexpr uint32_t kId = 2044;
  static constexpr uint32_t kLayoutBytes = 52;

  _velmLayerDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmLayerDraw() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  std::vector<cLayerMotion*> vpMotion;
  std::vector<cLayerMotion*> vpColor;
  // One per UV record (null when it names none), not owned.
  std::vector<_sSerial::_sTexture*> vpTexture;

protected:
  void updateTimers(float step) override;
  _sSerial::_sTexture* gridTexture() const override;
  _sSerial::_sTexture* uvTexture(int32_t p) const override;
};
