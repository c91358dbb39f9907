// cPathTreeObjectEx: the roadside trees of a course. Every vertex of every tree path is one
// tree; its models come from the tree database's skeletons, whose shaped bones are named by a
// level letter (a full detail, b reduced, c billboard) and a two-digit tree type. The object is
// built one unit of work per createPolling (one skeleton, one tree, the billboard batches, one
// visibility request, then waiting for the two tables); afterwards tick sways the trees on the
// frame clock and draw queues them, with the detail level chosen from the visibility tables,
// the distant ones as one billboard batch per render state.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "game/course/CullingCamera.h"
#include "game/course/VisibleManager.h"
#include "game/renderer/ShaderOptions.h"
#include "game/scenery/PathObject.h"
#include "game/scenery/Quards.h"

class cPathUtil;
namespace _sSerial {
class _sSceneDatabase;
class _sSkeleton;
}  // namespace _sSerial

class cPathTreeObjectEx : public cPathObject {
public:
  struct TreeObjectData {
    ObjectData<3> models;
    _sSerial::_sVector4d sphere = {0, 0, 0, 0};
    _sSerial::_sVector3d vBoxCenter = {0, 0, 0};
    _sSerial::_sVector3d vBoxSize = {0, 0, 0};
    float fParam = 0.0f;
  };
  struct sShaker {
    float fOffsetX = 0.0f;
    float fOffsetY = 0.0f;
    float fOffsetZ = 0.0f;
    float fAmplitude = 0.0f;
    float fPhase = 0.0f;
    float fSpeed = 0.0f;
  };
  using VisibleArgs = std::pair<cVisibleManager::sArgs, cVisibleManager::sArgs>;

  static constexpr uint32_t kSHAKERS = 20;
  static constexpr uint32_t kPACKS = 4;
  static constexpr uint32_t kMIN_QUADS = 16;
  static constexpr float kTWO_PI = 6.2831855f;
  static constexpr float kFRAME_MS = 16.667f;
  static constexpr uint32_t kMAX_SWAY_GAP_MS = 499;

  std::map<unsigned long, TreeObjectData> mapTemplate;
  std::vector<TreeObjectData> vTree;
  std::vector<PATH_VERTEX> vPathVertex;
  bool bDrawHigh = true;
  bool bDrawMiddle = true;
  bool bDrawLowest = true;
  bool bCreated = false;
  bool bPostDone = false;
  cQuardsPack quardsPack[kPACKS];
  uint32_t ulPackCursor = 0;
  std::deque<unsigned int> queueModel;
  std::deque<unsigned int> queuePath;
  std::deque<VisibleArgs> queueVisible;
  float fLODBias[3] = {40.0f, 120.0f, 400.0f};
  std::vector<unsigned char> vWallMark;
  cCullingCamera cullingCamera;
  std::vector<sShaker> vShaker;
  uint32_t ulLastTickTime = 0;

  explicit cPathTreeObjectEx(cRenderer::SCENE_MANAGER_ID id);
  ~cPathTreeObjectEx() override;

  void initialize(_sSerial::_sSceneDatabase* database, const std::vector<cPathUtil*>& paths,
                  const tShaderOptions* shaderMap, int32_t sortGroup);
  // Queues one pair of table requests; baseName and infix must not be null.
  void initializeVisibleManager(const char* baseName, const char* checkName, const char* infix, cPathUtil* path,
                                const std::vector<cPathUtil*>* sidePaths, _sSerial::_sSceneDatabase* database0,
                                _sSerial::_sSceneDatabase* database1, bool rebuild);
  bool createPolling();
  void request_initializeModelData(const std::vector<_sSerial::_sSkeleton*>& skeletons);
  void request_initializePathData(const std::vector<cPathUtil*>& paths);
  void initializeModelData(unsigned int index);
  void initializePathData(unsigned int index);
  void initializePost();
  void initializeVisibleManager(const VisibleArgs& args);

  // Advances the shakers by the frame clock's time since the last tick.
  void tick();
  // The same with the frame clock's reading given.
  void tick(uint32_t now);
  const sShaker* getShaker(unsigned long n) const;
  void draw(bool update);

  // The far distance of a draw: twice the third bias, 2000 above a bias of 1000.
  float farDistance() const;
  // The box of a tree's level-0 models (centre, full size); with none the starting limits
  // stay (size −3.4028235e38, centre 0).
  static sCenterSizeBox levelZeroBox(const TreeObjectData& tree);
  // The wall table's entries: every box doubled about its centre, but for the boxes of trees
  // without full-detail models, whose negative starting sizes would overflow.
  static std::vector<cOcclusionRender::Geometry> wallEntries(std::vector<cOcclusionRender::Geometry> entries);
  // The billboard attributes of a header: its best-covering 24-byte shape, first among the
  // alpha-tested ones.
  static void searchTextureRect(const _sSerial::_sShapeHeader* header, ShapeAttr* attr);

private:
  // The batch and attributes of the last billboard header a draw looked up: neighbouring trees
  // mostly share their billboard.
  struct sBillboardCache {
    const _sSerial::_sShapeHeader* pHeader = nullptr;
    const ShapeAttr* pAttr = nullptr;
    cQuards* pBatch = nullptr;
  };
  void drawBillboard(cQuardsPack& pack, const TreeObjectData& tree, sBillboardCache& cache);
  void drawSwaying(uint32_t treeIndex, uint32_t level);
  bool inView(const cCullingCamera& view, const TreeObjectData& tree) const;
};
