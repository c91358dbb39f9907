// iCarModel and iTextureCombiner: the drawable car (cCarModel) and the texture atlas builder
// (cTextureCombiner) as the race and its actors use them: building a car's model for a slot,
// its time-of-day and weather look, its sticker texture, its build commands, the per-frame
// update and draw, the headlights, the shapes it is made of and their combination into one
// atlas, shadows, mirrored drawing, and one byte flag the race holds at 0 around the actor's
// update. The car model subsystem implements both; the race makes them through the creators
// of the race modules (game/app/RaceModules.h).
#pragma once

#include <cstdint>
#include <set>

class cCarState;
struct cCarSpec;
class iTextureCombiner;
namespace _sSerial {
struct _sVector3d;
class _sShape;
class _sTexture;
}  // namespace _sSerial

class iCarModel {
public:
  // The car model's build commands; a command record is three 32-bit words (id, argument,
  // second argument).
  enum COMMAND_ID : int32_t {
    kCOMMAND_ID_UPDATE_ATTACHED_MATERIAL = 0,
    kCOMMAND_ID_CREATE_CONE_LIGHT = 1,
    kCOMMAND_ID_WAIT_FOR_LOADED_RESOURCE = 2,
    kCOMMAND_ID_CREATE_NUMBER_PLATE_TEXTURE = 3,
    kCOMMAND_ID_CREATE_MOT_TEXTURE = 4,
    kCOMMAND_ID_CREATE_USER_TEAM_STICKER_RESOURCE = 5,
    kCOMMAND_ID_CREATE_PARTS_OBJECT = 6,
    kCOMMAND_ID_CREATE_SUB_OBJECT = 7,
    kCOMMAND_ID_SET_SHADOW_MAP_INDEX = 8,
    kCOMMAND_ID_SET_LOADING_STATE = 9,
    kCOMMAND_ID_CREATE_COLOR_MATERIAL = 10,
    kCOMMAND_ID_PAINT_COLOR = 11,
    kCOMMAND_ID_SET_SCENE_MANAGER = 12,
    kCOMMAND_ID_SET_BASE_SORT_GROUP = 13,
    kCOMMAND_ID_CACHE_ALL_RESOURCE_TEXTURES = 14,
    kCOMMAND_ID_CACHE_ALL_RESOURCE_SHAPES = 15,
    kCOMMAND_ID_UPDATE_NUMBER_PLATE = 16,
    kCOMMAND_ID_SET_ENABLE_DRAW_PERSON = 17,
    kCOMMAND_ID_MAX = 18,
  };

  virtual ~iCarModel() = default;

  // Builds the model for a slot (the remaining arguments belong to the car model).
  virtual void create(long slot, unsigned long kind, bool a, bool b, bool c, void* resourceStorage,
                      _sSerial::_sTexture* teamSticker, unsigned short variant, bool d) = 0;
  // The car record the model reads (not owned); a built model handed to another driver takes
  // that driver's record.
  virtual void setCarSpec(const cCarSpec* spec) = 0;
  virtual void setTimeOfDay(uint32_t timeOfDay) = 0;
  virtual void setWeather(uint32_t weather) = 0;
  // The user team sticker image (not owned) the model's build fits; set before create.
  virtual _sSerial::_sTexture* getStickerTexture() const = 0;
  virtual void setStickerTexture(_sSerial::_sTexture* texture) = 0;
  virtual void postCommand(COMMAND_ID command, unsigned long value, long extra) = 0;

  virtual void update(const cCarState* state, bool flag) = 0;
  // True once the last build command has run; the build commands still queued.
  virtual bool isCompletedLoading() const = 0;
  virtual unsigned long getUnprocessedCommandNumber() const = 0;
  // Frees everything create and the build commands made; may run twice.
  virtual void destroy() = 0;
  virtual void draw() = 0;
  virtual void drawSpecularObject(void* context) = 0;
  virtual void forceHeadLightOff() = 0;
  virtual void updateAttachedMaterial() = 0;

  virtual void enumShape(std::set<_sSerial::_sShape*>& shapes) = 0;
  // False (nothing changed) while the model is still building.
  virtual bool combineCarObject(iTextureCombiner* combiner) = 0;
  virtual void cacheCombinedShapes() = 0;

  virtual void setStaticShadowDepthBias(signed char bias, float scale, float offset) = 0;
  virtual void setEnableDrawShadow(bool on) = 0;
  virtual void setEnableClipShadow(bool on) = 0;
  virtual void setEnableCombinedObject(bool on) = 0;
  virtual void setEnableDrawMirroredModel(bool on) = 0;
  // Whether the car is drawn into the back-mirror view.
  virtual void setEnableDrawBackMirrorModel(bool on) = 0;

  // The model's byte flag that the race holds at 0 while the actor updates.
  virtual uint8_t getUpdateFlag() const = 0;
  virtual void setUpdateFlag(uint8_t flag) = 0;

  // True when the model carries a custom muffler part (the engine sound picks its variant).
  virtual bool isCustomMufflerEquipped() const = 0;

  // The model's bounds in the car's own frame: min corner, then max corner.
  virtual void calcAABB(_sSerial::_sVector3d& min, _sSerial::_sVector3d& max) const = 0;
};

class iTextureCombiner {
public:
  virtual ~iTextureCombiner() = default;
  virtual void initialize() = 0;
  virtual void appendShape(_sSerial::_sShape* shape) = 0;
  virtual void combine(unsigned short width, unsigned short height, unsigned short levels) = 0;
  virtual void split() = 0;
  virtual void destroy() = 0;
};
