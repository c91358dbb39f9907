// _sModel: the drawable instance of one shape header of a scene database. It points at the
// header (the shapes, each a state and a display list) and at a world matrix, and carries what
// one instance may change without touching the shared database: a flag word, opacity and
// filter colour, an effect colour, a forced blend mode, UV scale and offset of two layers,
// per-state colour and alpha overrides and per-texture UV offsets addressed through handlers
// (a state name's or texture name's position in the header's name lists), draw callbacks, a
// sort group and an ordering-table bias for the packet key, the lights active when it was
// queued, and instance matrices. Scene trees and the game queue models on scene managers;
// the model renderer reads all of this while drawing.
//
// _sStandardModel is the ordinary model; _sVertexBlendModel (zirn_vertex_blend_model.h) adds
// the skinning matrices.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_scene.h"

namespace _sSerial {
class _sShapeHeader;
class _sSceneDatabase;
}  // namespace _sSerial

class _sModel {
public:
  // Bits of the flag word.
  enum : uint32_t {
    kFLAG_AVAILABLE = 0x1,
    kFLAG_VERTEX_BLEND = 0x2,
    kFLAG_FORCED_ALPHA = 0x8,
    kFLAG_FILTER_COLOR = 0x10,
    kFLAG_EFFECT_COLOR = 0x20,
    kFLAG_QUEUED = 0x40,       // queued and not yet drawn this frame
    kFLAG_NO_VIEW = 0x80,      // drawn with an identity view matrix
    kFLAG_NO_FOG = 0x200,
    kFLAG_INV_CULL = 0x400,
    kFLAG_FORCED_BLEND = 0x4000,
    kFLAG_USER_DRAW = 0x8000,  // the renderer loads and draws nothing, calls the callbacks
    kFLAG_HIDE = 0x10000,
    kFLAG_UV_HANDLER = 0x40000,
    kFLAG_ALPHA_HANDLER = 0x80000,
    kFLAG_AMBIENT_HANDLER = 0x100000,
    kFLAG_DIFFUSE_HANDLER = 0x200000,
    kFLAG_SPECULAR_HANDLER = 0x400000,
    kFLAG_EMISSION_HANDLER = 0x800000,
    kFLAG_CONSTANT_HANDLER = 0x1000000,
  };
  using CallBack = void (*)(void*);

  _sModel();
  virtual ~_sModel();
  _sModel(const _sModel&) = delete;
  _sModel& operator=(const _sModel&) = delete;

  // ---- Binding ----
  void initialize(_sSerial::_sShapeHeader* header);
  // Header n of the database; nothing for a null database or n beyond its headers.
  void initialize(_sSerial::_sSceneDatabase* database, long n);
  bool isAvailable() const { return (ulFlags & kFLAG_AVAILABLE) != 0; }
  _sSerial::_sShapeHeader* getShapeHeader() const { return pShapeHeader; }
  void createHandlerMap();
  // -1 for a name not in the map, or before the map exists.
  long getColorHandler(const char* name) const;
  long getUVHandler(const char* name) const;

  // ---- World matrix (not owned) ----
  void entryWorldMatrix(_sSerial::_sMatrix34* matrix) { pWorldMatrix = matrix; }
  void setWorldMatrix(const _sSerial::_sMatrix34& matrix) { *pWorldMatrix = matrix; }
  _sSerial::_sMatrix34* getWorldMatrix() const { return pWorldMatrix; }

  // ---- Switches ----
  void enableUseViewMatrix(bool on) { setFlag(kFLAG_NO_VIEW, !on); }
  bool isEnableUseViewMatrix() const { return (ulFlags & kFLAG_NO_VIEW) == 0; }
  void enableUseFog(bool on) { setFlag(kFLAG_NO_FOG, !on); }
  bool isEnableUseFog() const { return (ulFlags & kFLAG_NO_FOG) == 0; }
  void enableInvCullMode(bool on) { setFlag(kFLAG_INV_CULL, on); }
  bool isEnableInvCullMode() const { return (ulFlags & kFLAG_INV_CULL) != 0; }
  void enableForcedAlpha(bool on) { setFlag(kFLAG_FORCED_ALPHA, on); }
  void enableFilterColor(bool on) { setFlag(kFLAG_FILTER_COLOR, on); }
  void enableEffectColor(bool on) { setFlag(kFLAG_EFFECT_COLOR, on); }
  bool isEnableEffectColor() const { return (ulFlags & kFLAG_EFFECT_COLOR) != 0; }
  void enableUserDraw(bool on) { setFlag(kFLAG_USER_DRAW, on); }
  void enableHide(bool on) { setFlag(kFLAG_HIDE, on); }
  void enableForcedBlendMode(bool on) { setFlag(kFLAG_FORCED_BLEND, on); }
  bool isVertexBlendModel() const { return (ulFlags & kFLAG_VERTEX_BLEND) != 0; }
  uint32_t getFlags() const { return ulFlags; }
  // The queued mark, kept by the scene managers.
  void setQueued(bool on) { setFlag(kFLAG_QUEUED, on); }

  // ---- Colours and opacity ----
  void setTransparency(float t);
  float getTransparency() const;
  // Keeps the alpha byte (the opacity).
  void setFilterColor(_sSerial::_sColor8 colour) {
    filterColor.ulColor = (colour.ulColor & 0x00FFFFFFu) | (filterColor.ulColor & 0xFF000000u);
  }
  _sSerial::_sColor8& getFilterColor() { return filterColor; }
  const _sSerial::_sColor8& getFilterColor() const { return filterColor; }
  void setEffectColor(_sSerial::_sColor8 colour) { effectColor = colour; }
  _sSerial::_sColor8 getEffectColor() const { return effectColor; }
  void setBlendMode(_sScene::BLEND_MODE mode) { blendMode = mode; }
  void setBlendFactorSrc(_sScene::BLEND_FACTOR factor) { blendSrc = factor; }
  void setBlendFactorDst(_sScene::BLEND_FACTOR factor) { blendDst = factor; }
  _sScene::BLEND_MODE getBlendMode() const { return blendMode; }
  _sScene::BLEND_FACTOR getBlendFactorSrc() const { return blendSrc; }
  _sScene::BLEND_FACTOR getBlendFactorDst() const { return blendDst; }

  // ---- Texture coordinates, layers 0 and 1 ----
  void setUVScale(const _sSerial::_sVector2d& scale, unsigned char layer) { uvScale[layer & 1] = scale; }
  const _sSerial::_sVector2d& getUVScale(unsigned char layer) const { return uvScale[layer & 1]; }
  void setUVOffset(const _sSerial::_sVector2d& offset, unsigned char layer) { uvOffset[layer & 1] = offset; }
  const _sSerial::_sVector2d& getUVOffset(unsigned char layer) const { return uvOffset[layer & 1]; }

  // ---- Handlers: n from getColorHandler or getUVHandler, within the table ----
  void setAlphaByHandler(unsigned char alpha, long n);
  unsigned char getAlphaByHandler(long n) const { return alphaTable[static_cast<size_t>(n)]; }
  void setAmbientColorByHandler(const _sSerial::_sColor8& colour, long n);
  void setDiffuseColorByHandler(const _sSerial::_sColor8& colour, long n);
  void setSpecularColorByHandler(const _sSerial::_sColor8& colour, long n);
  void setEmissionColorByHandler(const _sSerial::_sColor8& colour, long n);
  void setConstantColorByHandler(const _sSerial::_sColor8& colour, long n);
  _sSerial::_sColor8& getAmbientColorByHandler(long n) { return ambientTable[static_cast<size_t>(n)]; }
  _sSerial::_sColor8& getDiffuseColorByHandler(long n) { return diffuseTable[static_cast<size_t>(n)]; }
  _sSerial::_sColor8& getSpecularColorByHandler(long n) { return specularTable[static_cast<size_t>(n)]; }
  _sSerial::_sColor8& getEmissionColorByHandler(long n) { return emissionTable[static_cast<size_t>(n)]; }
  _sSerial::_sColor8& getConstantColorByHandler(long n) { return constantTable[static_cast<size_t>(n)]; }
  const _sSerial::_sColor8& getAmbientColorByHandler(long n) const { return ambientTable[static_cast<size_t>(n)]; }
  const _sSerial::_sColor8& getDiffuseColorByHandler(long n) const { return diffuseTable[static_cast<size_t>(n)]; }
  const _sSerial::_sColor8& getSpecularColorByHandler(long n) const { return specularTable[static_cast<size_t>(n)]; }
  const _sSerial::_sColor8& getEmissionColorByHandler(long n) const { return emissionTable[static_cast<size_t>(n)]; }
  const _sSerial::_sColor8& getConstantColorByHandler(long n) const { return constantTable[static_cast<size_t>(n)]; }
  void setUVOffsetByHandler(const _sSerial::_sVector2d& offset, long n);
  _sSerial::_sVector2d& getUVOffsetByHandler(long n) { return uvOffsetTable[static_cast<size_t>(n)]; }
  const _sSerial::_sVector2d& getUVOffsetByHandler(long n) const { return uvOffsetTable[static_cast<size_t>(n)]; }
  // Entries of the tables (0 before the model is bound).
  size_t getColorHandlerNumber() const { return alphaTable.size(); }
  size_t getUVHandlerNumber() const { return uvOffsetTable.size(); }

  // ---- Callbacks ----
  void setCallBack(CallBack proc, void* data) {
    pPreCallbackProc = proc;
    pPreCallbackData = data;
  }
  void setPostCallBack(CallBack proc, void* data) {
    pPostCallbackProc = proc;
    pPostCallbackData = data;
  }
  void precall() const {
    if (pPreCallbackProc != nullptr) pPreCallbackProc(pPreCallbackData);
  }
  void postcall() const {
    if (pPostCallbackProc != nullptr) pPostCallbackProc(pPostCallbackData);
  }

  // ---- Others ----
  void setSortGroup(unsigned short group) { usSortGroup = group; }
  unsigned short getSortGroup() const { return usSortGroup; }
  void setOrderingTableBias(float bias) { fOrderingTableBias = bias; }
  float getOrderingTableBias() const { return fOrderingTableBias; }
  void setName(const char* name) { pName = name; }
  const char* getName() const { return pName; }
  _sLight::LightInfo& getLightInfo() { return lightInfo; }
  const _sLight::LightInfo& getLightInfo() const { return lightInfo; }

  // ---- Instances ----
  void setInstanceMaxNumber(unsigned long n);
  void setInstanceNumber(unsigned long n) { ulInstanceNumber = static_cast<uint32_t>(n); }
  uint32_t getInstanceNumber() const { return ulInstanceNumber; }
  uint32_t getInstanceMaxNumber() const { return ulInstanceMaxNumber; }
  _sSerial::_sMatrix34* getInstanceWorldMatrixList() const { return pInstanceMatrix; }

protected:
  void setFlag(uint32_t bit, bool on) {
    if (on) {
      ulFlags |= bit;
    } else {
      ulFlags &= ~bit;
    }
  }

  uint32_t ulFlags = 0;
  float fOrderingTableBias = 0.0f;
  _sSerial::_sMatrix34* pWorldMatrix = nullptr;
  _sSerial::_sShapeHeader* pShapeHeader = nullptr;
  _sSerial::_sColor8 filterColor = {0xFFFFFFFFu};
  _sSerial::_sColor8 effectColor = {0};
  _sLight::LightInfo lightInfo = {};
  CallBack pPreCallbackProc = nullptr;
  void* pPreCallbackData = nullptr;
  CallBack pPostCallbackProc = nullptr;
  void* pPostCallbackData = nullptr;
  _sSerial::_sVector2d uvScale[2] = {{1.0f, 1.0f}, {1.0f, 1.0f}};
  _sSerial::_sVector2d uvOffset[2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
  const char* pName = nullptr;
  unsigned short usSortGroup = 0;
  _sScene::BLEND_MODE blendMode = _sScene::kBLENDMODE_ADD;
  _sScene::BLEND_FACTOR blendSrc = _sScene::kBLENDFACTOR_SRCALPHA;
  _sScene::BLEND_FACTOR blendDst = _sScene::kBLENDFACTOR_INVSRCALPHA;
  // The handler tables and maps exist from the first createHandlerMap on.
  bool bHandlerTables = false;
  std::vector<_sSerial::_sVector2d> uvOffsetTable;
  std::vector<_sSerial::_sColor8> diffuseTable;
  std::vector<uint8_t> alphaTable;
  std::vector<_sSerial::_sColor8> ambientTable;
  std::vector<_sSerial::_sColor8> specularTable;
  std::vector<_sSerial::_sColor8> emissionTable;
  std::vector<_sSerial::_sColor8> constantTable;
  std::map<std::string, long> uvHandlerMap;
  std::map<std::string, long> colorHandlerMap;
  uint32_t ulInstanceNumber = 0;
  uint32_t ulInstanceMaxNumber = 0;
  _sSerial::_sMatrix34* pInstanceMatrix = nullptr;
};

class _sStandardModel : public _sModel {
public:
  _sStandardModel() = default;
  ~_sStandardModel() override = default;
};
