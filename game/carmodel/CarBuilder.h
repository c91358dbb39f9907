// cCarBuilder: turns a car's record (cCarSpec) into a render tree and the part objects that
// hang on it. The part models carry locator bones ("Locator_<kind>..." with user parameters)
// saying where other parts sit; the builder makes one null node per locator, one plain node
// per part, joins them, adds the functional nodes (number plates, the inspection sticker, lamp
// effect anchors from a per-model settings file) and makes one cCarObject per part, following
// the world matrix of its node. The create operations only read the builder: the nodes belong
// to the root's subtree, the objects to the vectors handed in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/zirn_matrix34.h"
#include "game/course/CourseCondition.h"
#include "game/renderer/ShaderOptions.h"

class cCarObject;
class cCarTireModel;
class cRenderNullNode;
class cResourceList;
class cResourceStorage;
class iRenderNode;
struct cCarParts;
struct cCarSpec;
struct SETTING_ENTRY;
namespace _sSerial {
class _sBone;
class _sSceneDatabase;
}  // namespace _sSerial

class cCarBuilder {
public:
  // Node names and user-parameter keys shared with the car model and the effects layer.
  static const char s_szParamId[];          // "id"
  static const char s_szParamParentId[];    // "parentId"
  static const char s_szParamChildId[];     // "childId"
  static const char s_szParamUserParam[];   // "userParam"
  static const char s_szParamFlag[];        // "flag"
  static const char s_szParamColor[];       // "color"
  static const char s_szParamThickness[];   // "thickness"
  static const char s_szNodeLightEffect[];  // "funcLightEffect"
  static const char s_szNodeLightCone[];    // "funcLightCone"
  static const char s_szNodeTailEffect[];   // "funcTailEffect"
  static const char s_szNumPlateLight[];    // "/NUMBER_PLATE/LicensePlateLight.zfo"

  // Part ids and functional ids the builder gives meaning to.
  static constexpr uint16_t kPartsEnd = 0xFF00;
  static constexpr uint32_t kFLAG_HAS_LOCATOR = 0x20000000u;
  static constexpr uint32_t kFUNC_NUMBER_PLATE = 0xF800;
  static constexpr uint32_t kFUNC_NUMBER_PLATE_LIGHT = 0xF801;
  static constexpr uint32_t kFUNC_MOT = 0xF802;
  static constexpr uint32_t kFUNC_LAMP_EFFECTS = 0xF8FF;
  static constexpr uint32_t kFUNC_LIGHT_EFFECT = 0xF810;
  static constexpr uint32_t kFUNC_LIGHT_CONE = 0xF811;
  static constexpr uint32_t kFUNC_TAIL_EFFECT = 0xF812;
  static constexpr uint32_t kNODE_FLAG = 0x08000000u;
  // Walk capacities: a part set's member list and a display list.
  static constexpr size_t kSetCapacity = 32;
  static constexpr size_t kDisplayCapacity = 64;

  cCarBuilder();
  ~cCarBuilder();
  cCarBuilder(const cCarBuilder&) = delete;
  cCarBuilder& operator=(const cCarBuilder&) = delete;

  void initialize(const cCarSpec& spec, unsigned long shadowMapIndex, const tShaderOptions* options);
  void serializeParts(const cCarSpec& spec);
  void destroy();

  void createTree(cResourceStorage* storage, cRenderNullNode* root) const;
  void createPartsObj(cResourceStorage* storage, cRenderNullNode* root, std::vector<cCarObject*>& objects,
                      cCarTireModel* tires) const;
  void createLightObj(cResourceStorage* storage, cRenderNullNode* root, std::vector<cCarObject*>& cones,
                      std::vector<cCarObject*>& plateLights, COURSE_WEATHER weather) const;
  unsigned short calcSortGroup(unsigned short partId, cCarObject* object) const;
  void loadFuncObj(const char* modelName, const char* locatorName, iRenderNode* node) const;
  void loadMatrix(const SETTING_ENTRY* category, _sSerial::_sMatrix34& out) const;
  // Appends the non-empty pieces between separators; the vector's element count.
  int split(const char* text, std::vector<std::string>& out, char separator) const;
  // Appends the locator bones of every skeleton in order; the vector's element count.
  int enumLocator(const _sSerial::_sSceneDatabase* database, std::vector<_sSerial::_sBone*>& out) const;

  static bool isObjectParts(const cCarParts& parts);
  // Every file of the car (its texture database, the part and wheel models, the plate and
  // sticker files, with lights the plate light and the four cones). The parts list is read up
  // to 0xFF00 and at most kDisplayCapacity ids.
  static void addResource(unsigned short carId, const unsigned short* parts, cResourceList* list, bool withLights);

  const std::vector<const cCarParts*>& getPartsList() const { return partsList; }
  const std::string& getCarDirectory() const { return strCarDirectory; }
  unsigned long getShadowMapIndex() const { return ulShadowMapIndex; }
  const cCarSpec* getSpec() const { return pSpec.get(); }

private:
  std::string modelPath(const cCarParts& parts) const;

  std::unique_ptr<cCarSpec> pSpec;
  unsigned long ulShadowMapIndex = 0;
  std::unique_ptr<tShaderOptions> pOptions;
  std::vector<const cCarParts*> partsList;
  std::string strCarDirectory;
};
