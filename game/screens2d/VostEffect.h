// cVostEffect: a screen object named by the path of its 2D resource. Starting it loads the
// resource through the 2D layer's database, takes a handle and enters the manager's exec list,
// so that the manager updates and draws it each frame as its marks allow; destroying it gives
// all of that back, and it may be started again. It is the race core's screen object too
// (iVostEffect: start, update, draw, stop forward to initialize(0), onUpdate, onDraw,
// destroy; its marks and life are the seam's members).
//
// The setter facade reaches the modules inside the running trunk by control id through the
// global space (VostEffect_find.cpp): a module is found when the object is initialised, a
// module filed under its trunk status carries the id, the module is of the setter's class
// (its record's module id) and its block holds the field written; entry and line indexes
// outside the module's tables are not found. The keeping setters also hold their call in the
// soft-control stack, which replays it onto a module made later (replaySoftCtrlPacket).
// Setters by module family: VostEffect_layer.cpp (layer and pattern-list modules),
// VostEffect_counter.cpp (counter, copy, primitive and draw-parameter modules),
// VostEffect_motion.cpp (motion, UV and billboard modules).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/seam/RaceScreens.h"
#include "game/screens2d/VostMsg.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostSoftCtrlStack.h"
#include "game/vostmodules/VostBlock.h"

class _velkMomBase;
class _velqMomParam;
struct QetMatrix;
struct sVostFitLine;
namespace _sSerial {
class _sTexture;
class _sSceneDatabase;
struct _sMatrix34;
}

class cVostEffect : public cVostObject, public iVostEffect {
public:
  static constexpr uint32_t kPathSize = 256;

  // Keeps the path (cut to 255 characters); every mark false, life 0, no handle.
  explicit cVostEffect(const char* path);
  // Gives back a handle still held (exec list and table).
  ~cVostEffect() override;

  // ---- Life cycle ----
  using cVostObject::initialize;
  // Starts trunk record trunkNo: visible, updating, not finished; resource loaded, handle
  // taken, entered in the exec list, one trunk run with step 0.
  virtual void initialize(long trunkNo);
  // The resource entry from the manager, then the trunk started on it.
  virtual void load();
  // The screen's per-frame logic at the start of every update (nothing here).
  virtual void tick(float step);
  void destroy() override;
  void onUpdate(float step) override;
  void onDraw() override;
  void onDrawBackMirror() override;

  // ---- iVostEffect ----
  void start() override { initialize(0L); }
  void Restart() override { cVostObject::Restart(); }
  void update(float step) override { onUpdate(step); }
  void draw() override { onDraw(); }
  void swapMomlist(unsigned long branchId, unsigned long first, unsigned long second, long run) override {
    cVostObject::swapMomlist(branchId, first, second, run);
  }
  using cVostObject::swapMomlist;
  void setFitTextArray2SJIS(long controlId, long line, const char* text) override;
  void stop() override { destroy(); }
  bool CheckFinish() const override { return cVostObject::CheckFinish(); }

  // The manager's rule: finished, the trunk ended, or timed with its life run out.
  bool isDone() const;
  // Handle back to the table and out of the exec list.
  void unregisterHandle();
  // A handle from the table, entered in the exec list (nothing when the table is full).
  void registerHandle();

  // ---- Lookup ----
  // The first module filed under the object's trunk with the control id (any class).
  _velkMomBase* getMom(int32_t controlId) const;
  const _velqMomParam* getMomParam(int32_t controlId) const;
  // The module when its record's module id is momId.
  _velkMomBase* findMom(int32_t controlId, uint32_t momId) const;
  // Its parameter block (null when not found).
  cVostBlock findBlock(int32_t controlId, uint32_t momId) const;
  // Entry `entry` (recordBytes long) of the table the block's field `tableAt` names; null when
  // not found or the entry lies outside the table.
  cVostBlock findEntry(int32_t controlId, uint32_t momId, uint32_t tableAt, int32_t entry, uint32_t recordBytes) const;

  // The module as its class T (T::kId the record's module id), or null.
  template <class T>
  T* findAs(int32_t controlId) const {
    return dynamic_cast<T*>(findMom(controlId, T::kId));
  }

  // Replays a kept call through its setter (keep false); true when it reached its module.
  bool replaySoftCtrlPacket(const cVostSoftCtrlStack::sSoftCtrlPacket& packet);

  // ---- Layer modules (2044, 2063) ----
  bool setLayerDraw(int32_t controlId, int32_t entry, int32_t pattern, bool keep);
  bool setLayerDrawMotionID(int32_t controlId, int32_t entry, int32_t motionId, bool flag);
  bool setLayerDrawColorID(int32_t controlId, int32_t entry, uint32_t colorId);
  bool setLayerDrawIndexColor(int32_t controlId, int32_t entry, float r, float g, float b, float a);
  bool setLayerDrawAlpha(int32_t controlId, int32_t entry, float a);
  bool setLayerDrawColor(int32_t controlId, float r, float g, float b, float a);
  bool setLayerDrawU(int32_t controlId, int32_t entry, float value);
  bool setLayerDrawV(int32_t controlId, int32_t entry, float value);
  bool setLayerDrawW(int32_t controlId, int32_t entry, float value);
  bool setLayerDrawH(int32_t controlId, int32_t entry, float value);
  bool getLayerDrawUVWH(int32_t controlId, int32_t entry, float& u, float& v, float& w, float& h) const;
  bool setLayerDrawEnable(int32_t controlId, bool enable);
  bool setLayerDraw2(int32_t controlId, int32_t entry, int32_t pattern, bool keep);
  bool setLayerDraw2_ColorID(int32_t controlId, int32_t entry, uint32_t colorId);
  bool setLayerDraw2_IndexColor(int32_t controlId, int32_t entry, float r, float g, float b, float a);
  bool setLayerDraw2_Color(int32_t controlId, float r, float g, float b, float a);
  bool setLayerDraw2_Surface(int32_t controlId, int32_t surface);
  bool setLayerDraw2_Enable(int32_t controlId, bool enable);

  // ---- Pattern-list modules (2029, 2066) ----
  bool setPatternList(int32_t controlId, int32_t entry, int32_t pattern, bool keep);
  int32_t getPatternList(int32_t controlId, int32_t entry) const;
  bool setPatternListColor(int32_t controlId, int32_t entry, float r, float g, float b, float a);
  bool setPatternListSurface(int32_t controlId, int32_t surface);
  bool setPatternListDraw2(int32_t controlId, int32_t entry, int32_t pattern, bool keep);
  int32_t getPatternListDraw2(int32_t controlId, int32_t entry) const;
  bool setPatternListDraw2_Color(int32_t controlId, int32_t entry, float r, float g, float b, float a);
  bool setPatternListDraw2_Surface(int32_t controlId, int32_t surface);

  // ---- Counter modules (2025, 2049, 2067) ----
  bool setCounterDraw(int32_t controlId, int32_t value);
  bool setCounterDrawColor(int32_t controlId, float r, float g, float b, float a);
  // High part value / 10000000 (toward zero) at 72, the rest at 76.
  bool setCounterDrawEx(int32_t controlId, int32_t value);
  bool setCounterDraw2(int32_t controlId, int32_t value);
  bool setCounterDraw2_Color(int32_t controlId, float r, float g, float b, float a);
  bool setCounterDraw2_SpacialTexture(int32_t controlId, int32_t texture);
  bool setCounterDraw2_SpacialState(int32_t controlId, bool state);
  bool getCounterDraw2_SpacialState(int32_t controlId) const;
  int32_t getCounterDraw2_SpacialTexture(int32_t controlId) const;
  int32_t getCounterDraw2_PlusTexture(int32_t controlId) const;
  int32_t getCounterDraw2_MinusTexture(int32_t controlId) const;

  // ---- Copy modules (2036, 2068): the copy count ----
  bool setCopyDrawCount(int32_t controlId, int32_t count);
  bool setCopyDraw2_Count(int32_t controlId, int32_t count);

  // ---- Primitive modules (2045, 2061) ----
  bool setPrimitiveDrawTexture(int32_t controlId, _sSerial::_sTexture* texture, bool keep);
  bool setPrimitiveDrawColor(int32_t controlId, float r, float g, float b, float a);
  bool setPrimitiveDraw2_Texture(int32_t controlId, _sSerial::_sTexture* texture, bool keep);
  _sSerial::_sTexture* getPrimitiveDraw2_Texture(int32_t controlId) const;
  bool setPrimitiveDraw2_Color(int32_t controlId, float r, float g, float b, float a);
  bool setPrimitiveDraw2_Enable(int32_t controlId, bool enable);
  bool getPrimitiveDraw2_Enable(int32_t controlId) const;

  // ---- Draw-parameter module (2053) ----
  bool setDrawParam_Visible(int32_t controlId, bool visible);
  // The block's sort group and the leaf's draw-parameter entry {true, group}.
  bool setDrawParam_SortGroup(int32_t controlId, int32_t group);
  int32_t getDrawParam_SortGroup(int32_t controlId) const;

  // ---- Motion modules ----
  bool setTranslateNormal2_TransX(int32_t controlId, float value);
  bool setTranslateNormal2_TransY(int32_t controlId, float value);
  bool setTranslateNormal2_TransZ(int32_t controlId, float value);
  bool setTranslateNormal2_TransXYZ(int32_t controlId, float x, float y, float z);
  bool setRotateNormal2_RotateX(int32_t controlId, float degrees);
  bool setRotateNormal2_RotateY(int32_t controlId, float degrees);
  bool setRotateNormal2_RotateZ(int32_t controlId, float degrees);
  bool setRotateNormal2_RotateXYZ(int32_t controlId, float x, float y, float z);
  bool setScaleNormal2_ScaleX(int32_t controlId, float factor);
  bool setScaleNormal2_ScaleY(int32_t controlId, float factor);
  bool setScaleNormal2_ScaleZ(int32_t controlId, float factor);
  bool setScaleNormal2_ScaleXYZ(int32_t controlId, float x, float y, float z);
  bool setShearNormal_XY(int32_t controlId, float value);
  bool setShearNormal_YX(int32_t controlId, float value);
  bool setShearNormal_XZ(int32_t controlId, float value);
  bool setShearNormal_YZ(int32_t controlId, float value);
  bool setShearNormal_ZX(int32_t controlId, float value);
  bool setShearNormal_ZY(int32_t controlId, float value);
  bool setTranslateGoalSoft(int32_t controlId, int32_t goal);
  // A column (row) not below the block's count, or negative, becomes 0.
  bool setTransMatrixSoftCol(int32_t controlId, int32_t column);
  bool setTransMatrixSoftRow(int32_t controlId, int32_t row);
  // The rectangle index of the first key of the UV module's key list.
  bool setUvControl(int32_t controlId, int32_t pattern, bool keep);
  bool setBillBoardMatrix_Enable(int32_t controlId, bool on);
  bool getBillBoardMatrix_Enable(int32_t controlId) const;
  // The three floats at 24, 28 and 32 of the block of whatever module carries the id.
  bool setScale(int32_t controlId, float x, float y, float z);

  // ---- FiT text modules (2046, 2051, 2062, 2050, 2052, 2071): VostEffect_text.cpp ----
  // A null text is written as " ". Keeping setters hold the call in the soft-control stack.
  bool setFitText(int32_t controlId, int32_t textNo, bool keep);
  bool setFitText(int32_t controlId, const char* sjis, bool keep);
  bool setFitTextEx(int32_t controlId, int32_t textNo, bool keep);
  // With the Chinese flag the module takes font slot 4 first.
  bool setFitTextEx(int32_t controlId, const char* utf8, bool keep);
  bool setFitText2(int32_t controlId, int32_t textNo, bool keep);
  // With the Chinese flag and keep the module takes font slot 4 first.
  bool setFitText2(int32_t controlId, const char* utf8, bool keep);
  bool setFitText2SJIS(int32_t controlId, const char* sjis);
  bool setFitText2Bilingual(int32_t controlId, const sMsgOne& pair, bool keep);
  bool setFitText2_ColorRGB(int32_t controlId, float r, float g, float b);
  bool setFitText2_ColorA(int32_t controlId, float a);
  bool setFitTextArrayEx(int32_t controlId, int32_t line, int32_t textNo, bool keep);
  bool setFitTextArrayEx(int32_t controlId, int32_t line, const char* sjis, bool keep);
  bool setFitTextArray2(int32_t controlId, int32_t line, int32_t textNo, bool keep);
  bool setFitTextArray2(int32_t controlId, int32_t line, const char* utf8, bool keep);
  bool setFitTextArray2Bilingual(int32_t controlId, int32_t line, const sMsgOne& pair, bool keep);
  // The UCS-2 text the single-text module of the id shows now (null when not found).
  const unsigned short* getFitText2(int32_t controlId) const;
  const unsigned short* getFitTextArray2(int32_t controlId, int32_t line) const;

  // The rest of the text facade. Line setters refuse a line outside the module's lines (not
  // found); the glyph checks answer true when no module carries the id.
  bool setFitTextExSJIS(int32_t controlId, const char* sjis);
  // Font slot 4 when chineseFont is set, else slot 0; then the text.
  bool setFitTextExBilingual(int32_t controlId, const char* utf8, bool chineseFont);
  bool setFitFontSlot(int32_t controlId, uint32_t slot);
  bool setFitText2_Gap(int32_t controlId, int32_t x, int32_t y);
  bool setFitText2_useColorRGB(int32_t controlId, bool on);
  bool setFitText2_useColorA(int32_t controlId, bool on);
  bool setFitText2_PostMatrix(int32_t controlId, const _sSerial::_sMatrix34* matrix);
  // True when the module's font has a glyph for every character of the text (Shift-JIS).
  bool checkFitText2(int32_t controlId, const char* sjis);
  bool setFitTextArray(int32_t controlId, int32_t line, int32_t textNo, bool keep);
  bool setFitTextArray(int32_t controlId, int32_t line, const char* utf8, bool keep);
  // Font slot 4 of the line when chineseFont is set, else slot 0; then the text (kept as kind 5).
  bool setFitTextArrayUTF8(int32_t controlId, int32_t line, const char* utf8, bool keep, bool chineseFont);
  bool setFitTextArray2_Gap(int32_t controlId, int32_t line, int32_t x, int32_t y);
  bool setFitTextArray2_useColorRGB(int32_t controlId, int32_t line, bool on);
  bool setFitTextArray2_useColorA(int32_t controlId, int32_t line, bool on);
  bool setFitTextArray2_ColorRGB(int32_t controlId, int32_t line, float r, float g, float b);
  bool setFitTextArray2_ColorA(int32_t controlId, int32_t line, float a);
  bool setFitTextArray2_PostMatrix(int32_t controlId, int32_t line, const _sSerial::_sMatrix34* matrix);
  bool checkFitTextArray2(int32_t controlId, int32_t line, const char* sjis);

  // ---- Module operations of the list, copy, material, UV and matrix modules ----
  bool setPatternListTexture(int32_t controlId, _sSerial::_sTexture* texture);
  bool setPatternListDraw2_Texture(int32_t controlId, _sSerial::_sTexture* texture);
  bool setPatternListDraw2_SceneDataBase(int32_t controlId, _sSerial::_sSceneDatabase* database);
  // The copy module rebuilt for count copies.
  bool initCopyDraw(int32_t controlId, int32_t count);
  bool initCopyDraw2(int32_t controlId, int32_t count);
  bool setMaterialValueNormal(int32_t controlId, float brightness);
  // The leaf's texture := its resource entry; false for an entry the leaf does not have.
  bool setUvControl_Texture(int32_t controlId, int32_t entry);
  // The matrix the matrix module (2075) recorded in that phase in the last frame it ran (the
  // identity before); null when not found. Valid while the module lives.
  QetMatrix* getMatrix_Exec1st(int32_t controlId) const;
  QetMatrix* getMatrix_ExecNow(int32_t controlId) const;
  QetMatrix* getMatrix_ExecFinish(int32_t controlId) const;
  QetMatrix* getMatrix_ExecAfter(int32_t controlId) const;
  QetMatrix* getMatrix_Exec(int32_t controlId) const;
  QetMatrix* getMatrix_Draw1st(int32_t controlId) const;
  QetMatrix* getMatrix_DrawNow(int32_t controlId) const;
  QetMatrix* getMatrix_DrawFinish(int32_t controlId) const;
  QetMatrix* getMatrix_DrawAfter(int32_t controlId) const;
  QetMatrix* getMatrix_Draw(int32_t controlId) const;

  // ---- Fields, in order ----
  char szPath[kPathSize] = {};
  bool bPinned = false;
  bool bInitialized = false;
  int32_t slEffectTrunkNo = 0;
  int32_t slHandle = -1;
  // The finished and timed marks, the life, and the visible and updating flags are the seam's
  // (iVostEffect): the race core reads them as the manager does.

protected:
  // Screens address the same few ids every frame: the last lookups, by id, valid while the
  // global multimap has not changed and the trunk is the same.
  struct sLookup {
    int32_t slControlId = -1;
    _velkMomBase* pMomentum = nullptr;
  };
  static constexpr uint32_t kLookups = 16;
  mutable sLookup _lookup[kLookups];
  mutable uint32_t _ulLookupGeneration = 0;
  mutable const _velkTrunkStatus* _pLookupTrunk = nullptr;

  // For the derived classes that pass their path later.
  cVostEffect();
  // Keeping: the packet for (trunk, index, id) when keep is set and the object has a trunk.
  void keepValue(bool keep, int32_t kind, int32_t controlId, int32_t index, int32_t value);
  void keepTexture(bool keep, int32_t kind, int32_t controlId, _sSerial::_sTexture* texture);
  // A null text is kept as " ".
  void keepText(bool keep, int32_t kind, int32_t controlId, int32_t index, const char* text);
  // Line `line` of the line-text module (2071), or null.
  sVostFitLine* fitArray2Line(int32_t controlId, int32_t line) const;
  // The life counted down by the step (while 0 or more), not below 0.
  void countLife(float step);
};

// cRawVostEffect: a screen object started on a kit data instance its owner already holds (the
// sub-panels of composite screens sharing one resource); it does not use the database.
class cRawVostEffect : public cVostEffect {
public:
  cRawVostEffect();
  ~cRawVostEffect() override;

  using cVostEffect::initialize;
  // Starts that trunk record with the frame step `speed`; false, unstarted and without a
  // trunk, when the kit refuses.
  virtual bool initialize(VelkDataInst* inst, unsigned long trunkNo, float speed);
  // Replaces the owner instance's resources of the virtual id by the database's objects.
  virtual bool replaceResource(long resourceId, _sSerial::_sSceneDatabase* database);
  virtual void initialize() {}
  void destroy() override;
  void onDraw() override;
  void onDrawBackMirror() override;
  void switchResource(long, const char*) override {}
  void registerForSystem() { registerHandle(); }
  void unregisterFromSystem() { unregisterHandle(); }

  VelkDataInst* pOwnerInst = nullptr;
};
