// cCourseObject: one scene database of a course (the scenery, the sky, a reflection variant)
// drawn block by block. Every skeleton of the database becomes a block: a scene tree with that
// stretch's models and a sphere around them. Arranging strips the road-shadow shapes (the
// shadow course object draws those) and moves depth-only shapes into models of their own;
// drawing takes a block and its neighbour, a run of blocks against a view frustum, or every
// block in view; draw modes hide shapes by the prefix of their material's name.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "game/renderer/ModelObject.h"
#include "game/util/Arith.h"

class _sSceneManager;
class _sTree;

class cCourseObject : public cModelObject {
public:
  enum COURSE_TYPE : int32_t {
    kCOURSE_TYPE_LOOP = 3,  // the block after the last is the first
  };
  enum DRAW_MODE : int32_t {
    kDRAW_MODE_ALL = 0,
    kDRAW_MODE_NO_SIGN = 1,       // no maker signs, no downhill or hill-climb shapes
    kDRAW_MODE_NO_DOWNHILL = 2,
    kDRAW_MODE_NO_HILLCLIMB = 3,
    kDRAW_MODE_NUM = 4,
  };
  static const char* const s_szSignMaterialHeader;  // "makersign_"
  static const char* const s_szDownHillHeader;      // "downhill_"
  static const char* const s_szHillClimbHeader;     // "hillclimb_"

  class cBlock {
  public:
    cBlock() = default;
    ~cBlock() { destroy(); }
    cBlock(const cBlock&) = delete;
    cBlock& operator=(const cBlock&) = delete;

    // The tree of skeleton index, its models, and the sphere around them.
    void initialize(_sSceneManager* manager, _sSerial::_sSceneDatabase* database, unsigned long skeletonIndex);
    void getModelArray(std::vector<_sModel*>& models) const;
    void draw(_sSceneManager* manager) const;
    // The models whose sphere the frustum overlaps; returns how many.
    int draw(_sSceneManager* manager, const cArith::cFrustum& frustum) const;
    // The tree moved to the position, the sphere re-centred on it.
    void setPosition(const _sSerial::_sVector3d& position);
    void removeShadowShapes();
    void splitDepthOnlyShape();
    // Keeps the shapes that cast road shadows, each drawn with its material's variant.
    void removeNoShadowShapes(std::map<_sSerial::_sState*, _sSerial::_sState*>& variants);
    // "roadShadow", or "road" with a lighting texture (type 6 or 7).
    bool isShadowState(const _sSerial::_sState* state) const;
    // A prepared header (the caller's reference) of the shapes, in set order.
    _sSerial::_sShapeHeader* createHeader(const std::set<_sSerial::_sShape*>& shapes) const;
    void updateBSphere(_sSerial::_sShapeHeader* header) const;
    void destroy();
    void dump() const;

    _sTree* getTree() const { return pTree; }
    const cArith::cSphere& getSphere() const { return sphere; }
    const std::vector<_sModel*>& getModels() const { return models; }
    const std::vector<_sSerial::_sShapeHeader*>& getOwnedHeaders() const { return ownedHeaders; }
    const std::vector<_sModel*>& getOwnedModels() const { return ownedModels; }

  private:
    _sTree* pTree = nullptr;
    cArith::cSphere sphere{{0.0f, 0.0f, 0.0f}, 0.0f};
    std::vector<_sModel*> models;
    std::vector<_sSerial::_sShapeHeader*> ownedHeaders;
    std::vector<_sModel*> ownedModels;
  };

  explicit cCourseObject(COURSE_TYPE type);
  ~cCourseObject() override;

  bool arrange(const tShaderOptions* options) override;
  // Unculled, or (culling switch on) the blocks and models within 100 of the near plane.
  void draw() override;
  void destroy() override;

  void setEnableTrackCamera(bool on) { bTrackCamera = on; }
  // The frame's preparation of every draw; false: nothing to draw.
  bool beginDraw();
  // The block and the neighbour on the side the fraction leans to.
  void draw(unsigned long block, float fraction);
  // count blocks from first, step apart, models tested against the frustum.
  void draw(unsigned long first, unsigned long count, long step, bool wrap, const cArith::cFrustum& frustum);
  // Every block in view, models tested against the frustum.
  void draw(const cArith::cFrustum& frustum);
  void setDrawMode(DRAW_MODE mode);
  void createRemovalTable();
  bool isVisibleShape(const _sSerial::_sShape* shape, DRAW_MODE mode) const;
  void createBlocks(_sSceneManager* manager, _sSerial::_sSceneDatabase* database, std::vector<cBlock*>& list) const;
  void destroyBlocks(std::vector<cBlock*>& list) const;
  void dump() const;

  COURSE_TYPE getCourseType() const { return courseType; }
  const std::vector<cBlock*>& getBlocks() const { return blocks; }
  const std::map<_sModel*, _sSerial::_sShapeHeader*>& getRemovalTable(DRAW_MODE mode) const { return removalTables[mode]; }

protected:
  // The sphere a model is tested with: its header's sphere moved by its world translation.
  static cArith::cSphere modelSphere(const _sModel* model);
  // Each distinct material of the models, once.
  std::set<_sSerial::_sState*> modelMaterials() const;
  cBlock* blockAt(unsigned long index) const;

  COURSE_TYPE courseType;
  bool bTrackCamera = false;
  std::map<_sModel*, _sSerial::_sShapeHeader*> removalTables[kDRAW_MODE_NUM];
  std::vector<cBlock*> blocks;
};
