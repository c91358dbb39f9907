// cMomModel: a model set, one engine model for every shape header of one scene database, all
// sharing the set's world matrix, coloured, blended, sorted and drawn together. The game's 2D
// animations show 3D models through it (the model module, the particle modules' model
// particles through cMomModelArray).
//
// A render container of the 2D kit: its owner calls destroy(), which detaches the renderer's
// shader drivers from the database at once and files the set for deferred deletion; the kit
// deletes it (and its engine models) after the next frame's drawing, so that the packets it
// queued still find their models. Each live set counts in the global space's draw-object
// counter beside the quad batches.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_math.h"
#include "kit2d/render/xol_env.h"

class _sModel;
class _sSceneManager;
namespace _sSerial {
class _sSceneDatabase;
}

class cMomModel : public XolContainer {
public:
  // The material name a state without one gets, and the user parameter the car shaders tint by.
  static constexpr const char* kDefaultShaderName = "cstmPT_A";
  static constexpr const char* kCarShColorName = "zuvoSA_color";

  // No models, the identity matrix, no database; +1 on the draw-object counter.
  cMomModel();
  // The models deleted, last first; -1 on the counter.
  ~cMomModel() override;

  // Keeps the database; every render state whose material name is present but empty gets
  // "cstmPT_A" with blend mode 0 and factors 4 and 5, and the renderer's shader driver is
  // attached to every state (no renderer: none); then one model per shape header, in header
  // order, each using the set's world matrix. A set made before is released first; a null
  // database gives an empty set.
  void initialize(_sSerial::_sSceneDatabase* database);
  // Queues every model whose opacity is above 0.
  void draw(_sSceneManager* manager);
  // Queues model `index`; nothing past the set's models.
  void draw(_sSceneManager* manager, unsigned short index);
  // Every model: filter colour on with the colour word; then alpha 255 switches forced alpha
  // off on every model, any other alpha switches it on with opacity alpha / 255.
  void setColor(const _sSerial::_sColor8& colour);
  // Every model: forced blend mode and forced alpha on, the equation and the two factors.
  void setBlendMode(unsigned short equation, unsigned short source, unsigned short destination);
  void setSortGroup(unsigned short group);
  // Every user parameter named "zuvoSA_color" of every state of every shape of the models
  // := the colour's bytes / 255 (red, green, blue, alpha).
  void setCarShColor(const _sSerial::_sColor8& colour);
  // Deletion delay 1, filed for deferred deletion, the shader drivers detached from the
  // database.
  void destroy();

  // The renderer's shader drivers attached to / detached from every state of the database
  // (nothing without a renderer or a database).
  static void attachShaderDrivers(_sSerial::_sSceneDatabase* database);
  static void detachShaderDrivers(_sSerial::_sSceneDatabase* database);

  std::vector<_sModel*> models;
  _sSerial::_sMatrix34 mtxWorld = _sSerial::_sMatrix34::unit;
  _sSerial::_sSceneDatabase* pDatabase = nullptr;

private:
  void _deleteModels();
};
