// The list draw modules: a short list of pattern cells at a leaf, laid out in a row or a
// column, each entry one textured quad (and, when the block asks for it, a shadow quad) whose
// cell is picked by its pattern from a grid cut out of a texture. The game sets an entry's
// pattern and colour, the texture number, or the whole texture source (a texture or a scene
// database of its own) through the module's key.
//
//   _velmListDraw2 (2066): texture mode 2 (each pattern a whole texture of its own), entries
//     drawn through the published mask when their mask word is set; cells in the base sort
//     group, shadows one below.
//   _velmListDraw (2029): keeps its own copies of the cell size and the texture number (the
//     latter refreshed every exec); nonzero texture mode = column by column; cells one above
//     the base sort group, shadows in it; no mask.
//
// Parameter block (32-bit little-endian words): 0 resource (index into the leaf's resource
// list), 4 texture number, 8 blend mode, 12 cell width W0, 16 cell height H0, 20 gap x, 24 gap
// y (f32), 28 texture mode, 32 direction (0 leftward row, 1 rightward row, 2 upward column, 3
// downward column, other: every entry at the pen's start), 36 shadow, 40 shadow offset x, 44
// shadow offset y, 48 to 60 shadow colour factors (f32), 64 anchor type (0 to 8, the 3 x 3
// pivot numbering), 68 the entry table (a record list; its count fixes the entries at
// creation). Entry record: 0 offset x, 4 offset y, 8 width scale, 12 height scale, 16 to 28
// colour (f32), 32 pattern, and for 2066: 36 mask.
//
// The grid is truncate(texture width / W0) x truncate(texture height / H0) of the texture
// source: a user texture once one is set, else the given scene database once one is set, else
// the resource's database; a source once set stays the source, and the same source gives the
// cell coordinates and the drawn texture. A cell size below 1 gives no grid. A quad is not
// drawn without a grid (outside mode 2), without its texture, or when the engine refuses its
// vertices.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/zirn_vertex.h"
#include "game/vostmodules/VostModule.h"

class cMomPrimitive;
struct PrimitiveDrawCallbackDataTex2;
namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}  // namespace _sSerial

// The offset (dx, dy) by which the anchor type moves every entry, for direction d, the unscaled
// cell size and the list's box (Wt, Ht).
void vostListAnchor(int32_t anchor, int32_t d, float w0, float h0, float wt, float ht, float* dx, float* dy);

// What both list modules share; the two classes below differ in the points the header names.
class _velmListDrawBase : public _velmVostModule {
public:
  // A list holds at most as many entries as the engine has packets.
  static constexpr int32_t kMaxEntries = 4096;

  ~_velmListDrawBase() override;

  void _swapCallback(unsigned long swapped) override;
  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // The cell of a pattern as the current coordinates; false (the quad is not drawn) when there
  // is no grid or no texture source.
  bool calcUV(int32_t pattern);
  // The quad of entry index (and its shadow) at m; false when the cell quad was not queued.
  bool PrimitiveDraw(int32_t index, const cVostBlock& entry, const _sSerial::_sMatrix34* m);
  // The texture (not owned; null is ignored) as the source, the grid made from it.
  void setUserTexture(_sSerial::_sTexture* texture);
  // The database (not owned; null is ignored) as the source, the grid made from its texture
  // at the texture number; after a user texture it is kept but the user texture stays the
  // source (and its grid the grid).
  void setSceneDatabaseTex(_sSerial::_sSceneDatabase* database);
  // One vertex: m applied to (x, y, z), the colour word, (u, v).
  void _setVertex(float x, float y, float z, float u, float v, _sSerial::_sColor8 colour, const _sSerial::_sMatrix34* m,
                  _sSerial::_sVertexPCT& out) const;

  // What the game's setters write, into the shared records: false, writing nothing, for an
  // index outside the entries (or an inert module).
  bool setPattern(int32_t index, int32_t pattern);
  // The entry's pattern; -1 outside the entries.
  int32_t getPattern(int32_t index) const;
  bool setEntryColor(int32_t index, float r, float g, float b, float a);
  // The texture number word.
  bool setSurface(int32_t texture);

  int32_t getEntryNum() const { return static_cast<int32_t>(vpCell.size()); }
  // Entry record i (null outside the entries).
  cVostBlock entry(int32_t i) const;
  bool isBroken() const { return _bBroken; }

  int32_t slCellsPerRow = 0;
  int32_t slCellsPerColumn = 0;
  int32_t slLastPattern = 0;
  float fU0 = 0.0f;
  float fU1 = 0.0f;
  float fV0 = 0.0f;
  float fV1 = 0.0f;
  // The resource object of the leaf's resource list entry (word 0) and its slot's kind.
  void* pResource = nullptr;
  uint32_t uResourceType = 0;
  _sSerial::_sSceneDatabase* pSceneDatabase = nullptr;
  _sSerial::_sTexture* pUserTexture = nullptr;
  std::vector<cMomPrimitive*> vpCell;
  std::vector<cMomPrimitive*> vpShadow;

protected:
  _velmListDrawBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf, uint32_t entryBytes,
                    bool second);

  // The resource object's scene database (null without one).
  _sSerial::_sSceneDatabase* resourceDatabase() const;
  // The texture number the source is read at.
  virtual int32_t textureNumber() const { return block().s32(4); }
  virtual float cellWidth() const { return block().f32(12); }
  virtual float cellHeight() const { return block().f32(16); }
  // The grid from a texture's size.
  virtual void setGrid(int32_t texWidth, int32_t texHeight);
  // The size of the source's texture; false without one.
  bool sourceSize(int32_t* width, int32_t* height) const;
  // The texture a quad of the pattern draws; null without one.
  _sSerial::_sTexture* drawTexture(int32_t pattern) const;
  // The cell and shadow groups of the base group.
  virtual uint16_t cellGroup(uint16_t base) const = 0;
  virtual uint16_t shadowGroup(uint16_t base) const = 0;
  // The mask records of entry i (null: the entry is never masked).
  virtual PrimitiveDrawCallbackDataTex2* cellMask(int32_t) { return nullptr; }
  virtual PrimitiveDrawCallbackDataTex2* shadowMask(int32_t) { return nullptr; }

  uint32_t _entryBytes;
  bool _bSecond;
  // Made inert for good at creation (an entry record outside the data, too many entries).
  bool _bBroken = false;
};

class _velmListDraw2 : public _velmListDrawBase {
public:
  static constexpr uint32_t kId = 2066;
  static constexpr uint32_t kLayoutBytes = 72;
  static constexpr uint32_t kEntryBytes = 40;

  _velmListDraw2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmListDraw2() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix* m, float step) override;

  std::vector<PrimitiveDrawCallbackDataTex2*> vpCellMask;
  std::vector<PrimitiveDrawCallbackDataTex2*> vpShadowMask;

protected:
  uint16_t cellGroup(uint16_t base) const override { return base; }
  uint16_t shadowGroup(uint16_t base) const override { return base == 0 ? 0 : static_cast<uint16_t>(base - 1); }
  PrimitiveDrawCallbackDataTex2* cellMask(int32_t i) override;
  PrimitiveDrawCallbackDataTex2* shadowMask(int32_t i) override;
};

class _velmListDraw : public _velmListDrawBase {
public:
  static constexpr uint32_t kId = 2029;
  static constexpr uint32_t kLayoutBytes = 72;
  static constexpr uint32_t kEntryBytes = 36;

  _velmListDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmListDraw() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  // The texture number word copied into the module.
  void ExecCallingNow(QetMatrix* m, float step) override;

  int32_t slCellNum = 0;
  float fCellWidth = 0.0f;
  float fCellHeight = 0.0f;
  int32_t slTextureNo = 0;

protected:
  int32_t textureNumber() const override { return slTextureNo; }
  float cellWidth() const override { return fCellWidth; }
  float cellHeight() const override { return fCellHeight; }
  void setGrid(int32_t texWidth, int32_t texHeight) override;
  uint16_t cellGroup(uint16_t base) const override { return static_cast<uint16_t>(base + 1); }
  uint16_t shadowGroup(uint16_t base) const override { return base; }
};
