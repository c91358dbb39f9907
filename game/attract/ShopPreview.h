// The tuning shop's 3D preview: the current car on the showroom course, turned toward the part
// the category concerns and wearing the part under the cursor (a main car selector, and a
// colour selector for the paint category), and in the functional shop the tuning part's model
// in the parts window (scene manager 8) before a backdrop. Also the car resources the shop
// loads, and the rebuilding of the car when a part is tried on or bought.
//
// File names are built into bounded buffers; a name that does not fit is left out, never cut
// into another file's name. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_camera.h"
#include "game/attract/ShopCatalogue.h"

class cCarData;
class cCarPartsChangeManager;
class cCarSelector;
class cCourseModel;
class cModelObject;
class cResourceList;
class cResourceStorage;
class cVostTuneShop;
struct cCarSpec;

namespace shop_preview {

inline constexpr int32_t kKeepTurning = -1;
// The car's target angle (degrees) by parts category, and by tuning category.
extern const int32_t rotY_pos[19];
extern const int32_t rotY_pos_func[5];
inline constexpr float kStartAngle = 320.0f;
inline constexpr float kTurnStep = 0.4f;
inline constexpr float kSeekStep = 3.0f;
inline constexpr float kSnap = 6.0f;
inline constexpr size_t kPathSize = 256;

// The target of the category under the cursor (the exit entry keeps the car turning).
int32_t targetAngle(shop_catalogue::SHOP_KIND kind, int32_t category, int32_t tuningCategory);
// One frame of the car's turn toward the target (kKeepTurning: 0.4 degrees on), the short way
// across 0/360, snapping within 6 degrees; the result within 0 .. 360.
float stepCarAngle(float angle, int32_t target, float turnStep = kTurnStep);
// The tuning model's pose kind by its exact name (0: it spins).
int32_t poseKindOf(const char* name);
// The parts window's vertical field of view for a model of bounding radius r.
float fieldOfViewFor(float radius);
// The model files of one part (a set through its members), appended to out: "<root>/<folder>/
// <model>.zfo" for a part with either top id bit, else the corner files "_FL" (and "_FR" when
// two-sided); nothing for an id with its top six bits set or a part the car lacks.
void addResourceList(const cCarData& car, const char* root, const char* folder, uint16_t partId, std::vector<std::string>& out);
// Every file the shop may show of the shop kind, without the car's own resources.
std::vector<std::string> shopModelFiles(const cCarData& car, const char* root, const char* folder, shop_catalogue::SHOP_KIND kind);

class cShopPreview {
public:
  cShopPreview();
  ~cShopPreview();
  cShopPreview(const cShopPreview&) = delete;
  cShopPreview& operator=(const cShopPreview&) = delete;

  // The selectors, the showroom course, the backdrop and the parts window's camera.
  void setUp();
  // The showroom course "Selector" (nothing when the course table lacks it).
  void createCourse();
  // The car's resources and the shop's part models into a storage (the garage's handed-over
  // one when there is one); both selectors asked for the car.
  void createResource(const cCarSpec& car, shop_catalogue::SHOP_KIND kind);
  // The loads are complete: the storage and both selectors' factories.
  bool isLoaded() const;
  // The car with the test list: with commit both selectors rebuild it; browsing rebuilds only
  // when the parts changed. The car's colour goes back to the remembered one outside paint.
  void reloadCar(cCarSpec& car, cCarPartsChangeManager& parts, bool commit, bool paintCategory, int32_t rememberedColour);
  void reloadTuningModel(const char* name);
  void update(const cCarSpec& car, shop_catalogue::SHOP_KIND kind, int32_t category, int32_t tuningCategory, bool paintCategory,
              int32_t paintCursor, int32_t rememberedColour, const cVostTuneShop* screen);
  // The car's part of the update: the selectors' loading (held for two frames after a
  // rebuild), the paint preview's colour, the changers, and the placement turned by the car
  // angle (lowered by flag bit 21).
  void updateCarModel(const cCarSpec& car, shop_catalogue::SHOP_KIND kind, int32_t category, int32_t tuningCategory,
                      bool paintCategory, int32_t paintCursor, int32_t rememberedColour, const cVostTuneShop* screen);
  void draw(bool exitEntry, bool paintCategory);
  void release();

  std::unique_ptr<cCarSelector> pMain;
  std::unique_ptr<cCarSelector> pColour;
  uint32_t aulRequests[2] = {0, 0};
  int32_t slHold = 0;
  cResourceStorage* pStorage = nullptr;  // owned
  std::unique_ptr<cModelObject> pBackdrop;
  std::unique_ptr<cModelObject> pTuning;
  int32_t slPose = 0;
  uint32_t ulSpin = 0;
  _sCamera camera;
  _sCamera* pSavedCamera = nullptr;
  bool bCameraAttached = false;
  cCourseModel* pCourse = nullptr;  // owned
  float fAngle = kStartAngle;
  float fBackdropScale = 1.0f;
  float fTurnStep = kTurnStep;  // degrees a frame while the car keeps turning
  uint16_t usCar = 0xFFFF;

private:
  void request(cCarSelector& selector, uint32_t& counter, const cCarSpec& car);
};

}  // namespace shop_preview
