// cPathGalleryObject: the spectators along the road. One spectator model stands at every vertex
// of one gallery path (chosen by the day of the month), of the kind the vertex names; the kinds
// are the gallery database's skeletons, each named by a two-digit number. Drawing turns each
// near, visible spectator about its own vertical axis to face the camera.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/renderer/ShaderOptions.h"
#include "game/scenery/PathObject.h"

namespace _sSerial {
class _sSceneDatabase;
class _sSkeleton;
}  // namespace _sSerial

class cPathGalleryObject : public cPathObject {
public:
  struct GalleryObjectData {
    ObjectData<2> models;  // list 0: the kind's models; list 1 stays empty
    _sSerial::_sVector4d sphere = {0, 0, 0, 0};
    _sSerial::_sMatrix34 mtxBone = _sSerial::_sMatrix34::unit;
    _sSerial::_sMatrix34 mtxPlacement = _sSerial::_sMatrix34::unit;
    _sSerial::_sMatrix34 mtxInversePlacement = _sSerial::_sMatrix34::unit;
    GalleryObjectData() = default;
    GalleryObjectData(const GalleryObjectData& other) = default;
    GalleryObjectData& operator=(const GalleryObjectData& other) = default;
  };

  static constexpr float kNEAR_SQ = 5625.0f;  // 75 units
  static constexpr float kMAX_FAR = 100.0f;
  static constexpr float kFLAT_LIMIT = 1.1920929e-7f;

  std::map<unsigned long, GalleryObjectData> mapPrototype;
  std::vector<GalleryObjectData> vInstance;
  bool bEnable = true;

  explicit cPathGalleryObject(cRenderer::SCENE_MANAGER_ID id) : cPathObject(id) {}
  ~cPathGalleryObject() override;

  void initialize(_sSerial::_sSceneDatabase* database, const std::vector<std::string>& pathNames,
                  const tShaderOptions* shaderMap, int32_t sortGroup);
  void initializeModelData(const std::vector<_sSerial::_sSkeleton*>& skeletons);
  void initializePathData(const std::vector<PATH_VERTEX>& vertices);
  // The viewer position is not used: the camera of the gallery's scene manager decides.
  void draw(const _sSerial::_sVector3d& viewer);

  // The path of the day: day of the month (1 to 31) modulo the number of names.
  static size_t pathIndexOfDay(uint32_t systemTime, size_t names);
};
