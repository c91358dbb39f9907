// ZuvoVelostraSystem: the kit's binding to the engine, one per process. It sets the kit up
// (deferred-deletion list, the text tables' file handler and library, the heap object and
// runtime mode, the module server with every kit module, made the default server), keeps the
// scene managers the kit draws on (each with an optional font manager drawn after the trunks
// and an enable flag), opens their frames before the trunks draw and closes them after, maps
// the kit's blend codes to the engine's blend state, keeps the text tables of each data
// instance, draws the developer's performance overlay and tears the kit down in order.
//
// Units: ZuvoVelostraSystem.cpp (switches, blend codes, set-up, managers, frame steps,
// teardown), ZuvoVelostraSystem_text.cpp (the text-table registry),
// ZuvoVelostraSystem_performance.cpp (the overlay).
//
// Main thread only, like the whole kit.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/scene/zirn_scene.h"

class _sFontManager;
class _sSceneManager;
class QetHeap;
class VelkDataInst;
class VelkMomServer;
namespace dastel_text_table_kormelin {
class DastelTextTable;
}

// The heap id given to the last initialize.
extern uint32_t g_heapID;

class ZuvoVelostraSystem {
public:
  using BLEND_MODE = _sScene::BLEND_MODE;
  using BLEND_FACTOR = _sScene::BLEND_FACTOR;
  using DastelTextTable = dastel_text_table_kormelin::DastelTextTable;

  static constexpr uint32_t kSceneManagerMax = 48;
  static constexpr uint32_t kDefaultDeleteListSize = 512;

  // Text tables by (name, data instance): names compare byte-wise first, then the instances by
  // address.
  struct TextTableKey {
    std::string name;
    const VelkDataInst* instance;
  };
  struct TextTableKeyLess {
    bool operator()(const TextTableKey& a, const TextTableKey& b) const {
      const int order = a.name.compare(b.name);
      if (order != 0) return order < 0;
      return std::less<const VelkDataInst*>()(a.instance, b.instance);
    }
  };
  using TextTableMap = std::map<TextTableKey, DastelTextTable*, TextTableKeyLess>;

  // g_heapID := heapId; a deleteListSize of -1 (its low 32 bits all set) stands for 512. Makes
  // the binding, which becomes _pInstance, and returns it.
  static ZuvoVelostraSystem* initialize(unsigned long heapId, _sSceneManager* defaultManager,
                                        _sFontManager* fontManager, unsigned long deleteListSize);

  // Sets the kit up in order (see the file's head); the default manager, when given, becomes
  // entry 0 with its environment made the default (and fontManager its font manager).
  ZuvoVelostraSystem(unsigned long heapId, _sSceneManager* defaultManager, unsigned long deleteListSize,
                     _sFontManager* fontManager);
  // Tears the kit down in order: the pending scene databases' map, the text-table map, the
  // manager tables, the module server, the environments, the kit's binding, the heap object,
  // the deletion list (every listed object deleted), the animation databases. _pInstance is
  // left for the owner to clear.
  ~ZuvoVelostraSystem();
  ZuvoVelostraSystem(const ZuvoVelostraSystem&) = delete;
  ZuvoVelostraSystem& operator=(const ZuvoVelostraSystem&) = delete;

  // ---- Scene managers ----
  // Entry _sceneManagerNum := manager, with the font manager; its environment is made
  // (isDefault: the default one) and filed in the camera table under cameraId (0: under the
  // manager's own number). 1; 0, changing nothing, for the 49th manager.
  int addSceneManager(_sSceneManager* manager, _sFontManager* fontManager, bool isDefault, unsigned long cameraId);
  // The environment of that number loses its scene manager, and every entry of a manager of
  // that number is cleared with its font entry; the count stays.
  void removeSceneManager(unsigned long managerNumber);
  // Opens the packet list of every entry whose manager is enabled and has not opened it yet.
  void preTrunkDraw();
  // Draws the font manager of every enabled entry that has one, then runs the render layer's
  // deletion pass.
  void postTrunkDraw();
  void update() {}
  // The enable flag of scene manager `number` (0 to 47, true at start); the 2D layer writes
  // them each frame. Numbers past 47 are ignored (and read false).
  void setEnableSceneManager(unsigned long number, bool on);
  bool isEnableSceneManager(unsigned long number) const;

  // Every environment picks its camera of that index (cameraId & 255).
  void attachCamera(unsigned long cameraId);
  // The automatic per-pixel flag of the environment the camera table gives for the camera id;
  // nothing (false) when there is none.
  void setAutoPerPixel(unsigned long cameraId, bool on);
  bool isEnableAutoPerPixel(unsigned long cameraId) const;

  // ---- Settings forwarded ----
  // Whether a camera built from a resource is attached to its scene manager as it is
  // registered; the data instance's switch (on at start).
  static bool isEnableAutoAttachCamera();
  static void setEnableAutoAttachCamera(bool on);
  // The render layer's particle vertex buffer size (512 at start).
  static void setParticleVertexBufferSize(unsigned long size);
  static unsigned long getParticleVertexBufferSize();
  // The text-box modules' palette limit.
  static void setColorPalleteMax(unsigned char max);
  static unsigned char getColorPalleteMax();

  // ---- Modules ----
  // Registers every kit module of the module table (kit2d/momentum/velm_module_table.h) with
  // the server, in the table's order; the second form with the binding's server.
  static void initializeMomentums(VelkMomServer* server);
  void initializeMomentums();

  // ---- Blend codes ----
  // The engine blend equation (always add) and factor pair of a kit blend code: 1 (source
  // colour, zero), 2 (zero, destination colour), 3 (source alpha, one minus source alpha),
  // 4 (source alpha, one), 5 and 6 (zero, source colour), 7 (one minus destination colour,
  // zero), 8 (destination alpha, one minus destination alpha), 9 (destination alpha, one).
  // True for those codes; any other code writes nothing and answers false.
  static bool toZIRNBlendModeAndFactor(unsigned char code, BLEND_MODE& mode, BLEND_FACTOR& source,
                                       BLEND_FACTOR& destination);

  // ---- Text tables ----
  // Files the table under (its name, inst); a key filed already keeps its first table.
  void addDastelTextTable(VelkDataInst* inst, DastelTextTable* table);
  // The table filed under (name, inst), or null (a null name reads as "").
  DastelTextTable* getDastelTextTable(const char* name, VelkDataInst* inst) const;
  // Forgets the key, if filed; the table itself is not destroyed.
  void removeDastelTextTable(const char* name, VelkDataInst* inst);
  // Empties both per-trunk maps of every table of inst (the value blocks stay the trunks').
  void clearDastelTextTableContents(VelkDataInst* inst);

  // ---- Developer overlay ----
  // Eight lines of frame statistics at (column, row) of the engine's debug text, with their
  // 64-frame averages, and bars of the times and the primitive buffer's use on the first open
  // scene manager.
  static void drawPerformance(unsigned long column, unsigned long row);

  // ---- Fields ----
  QetHeap* _pQetHeap = nullptr;
  VelkMomServer* _pMomServer = nullptr;
  uint32_t _sceneManagerNum = 0;
  uint8_t _defaultSceneManager = 0;
  _sSceneManager** _ppSceneManager = nullptr;
  _sFontManager** _ppFontManager = nullptr;
  TextTableMap* _pTextTableMap = nullptr;
  bool _bEnableSceneManager[kSceneManagerMax];

  static ZuvoVelostraSystem* _pInstance;
  // True (at start): models and textures destroy the scene database they own only when the
  // deletion pass finally deletes them, so that trees and packets already queued stay valid.
  static bool _bEnableDelayRelease;
  // Written by the immediate primitives: the last vertex call got no vertex space from the
  // engine / the last queued packet filled the environment's packet table. Nothing reads them
  // but the developer's overlay.
  static bool _bZirnPacketOverFlow;
  static bool _bXolPrimOverFlow;
};
