// cPathObject: the base of the scenery placed at the vertices of a vertex path (spectator
// galleries, roadside trees). It holds the private clone of the scene database the instances
// draw from, the scene manager they are queued on, the two visibility tables of the object's
// path points (".tbl" and ".wall.tbl"), a name for the renderer debugger's labels and the switch
// that lets drawing consult the tables.
//
// A vertex (PATH_VERTEX) says where an instance stands (x, y, z), which model it takes (u,
// truncated to an unsigned key), its forward direction (dx, dy, dz), a per-instance parameter
// (v), three angles in degrees (rx, ry, rz) and a uniform scale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/zirn_math.h"
#include "game/course/CourseObjectEx.h"
#include "game/course/SceneDatabasePtr.h"
#include "game/course/VisibleManager.h"
#include "game/renderer/Renderer.h"
#include "game/util/PathUtil.h"

class _sSceneManager;

class cPathObject {
public:
  // The placement of one vertex: its matrix, its model key and its parameter.
  class cPathModelAttr {
  public:
    _sSerial::_sMatrix34 mtx = _sSerial::_sMatrix34::unit;
    uint32_t ulModelId = 0;
    float fParam = 0.0f;

    cPathModelAttr() = default;
    // The standard placement of a vertex: the frame of its direction and position, scaled by
    // the vertex's scale, then turned by rz about z, rx about x and ry about y.
    explicit cPathModelAttr(const PATH_VERTEX& vertex);

    // The up hint of every frame, (0, 1, 0).
    static const _sSerial::_sVector3d& vUp();
    // The unnormalised frame of a vertex: columns s = up × d, d × s and d, translation p. A
    // direction parallel to up gives a degenerate frame; nothing is normalised.
    static _sSerial::_sMatrix34 createMatrix(const _sSerial::_sVector3d& direction,
                                             const _sSerial::_sVector3d& position);
  };

  // N model lists, nothing else; destroyed last list first.
  template <unsigned N>
  struct ObjectData {
    std::vector<cStandardModel> models[N];
    ObjectData() = default;
    ObjectData(const ObjectData&) = default;
    ObjectData& operator=(const ObjectData&) = default;
    ~ObjectData() {
      for (unsigned i = N; i-- > 0;) models[i].clear();
    }
  };

  cSceneDatabasePtr sceneDatabase;
  cRenderer::SCENE_MANAGER_ID sceneManagerID;
  _sSceneManager* pSceneManager = nullptr;
  cVisibleManager visibleManager;      // ".tbl"
  cVisibleManager wallVisibleManager;  // ".wall.tbl"
  std::string strName;
  bool bEnableVisibleTable = true;

  explicit cPathObject(cRenderer::SCENE_MANAGER_ID id);
  cPathObject(const cPathObject&) = delete;
  cPathObject& operator=(const cPathObject&) = delete;
  virtual ~cPathObject();

  // Takes the database when the holder has none yet, clones it and hands its textures to the
  // renderer's cache (when there is a renderer). A second database is never taken.
  void takeDatabase(_sSerial::_sSceneDatabase* database);
  // The low 16 bits of the sort group on every shape header of every cloned skeleton's bones.
  void setSortGroup(int32_t sortGroup);
  // The renderer-debugger label: "<name> (<database>)", or "<prefix><address> (<database>)"
  // for an unnamed object.
  std::string debuggerLabel(const char* prefix) const;
  // Every cloned render state registered with, or removed from, the renderer debugger (when
  // there is one).
  void addToDebugger(const char* prefix);
  void removeFromDebugger();

  // Float 3 (model id, tree type, kind) as an unsigned key: finite values truncated toward
  // zero in 64-bit and their low 32 bits kept; NaN and infinities give 0xFFFFFFFF.
  static uint32_t modelKeyOf(float value);
  // The kind of a two-digit name code at characters 1 and 2: (10·c1 + c2 − 16) mod 256 on
  // signed characters. False for a name shorter than three characters.
  static bool nameCodeOf(const char* name, uint32_t* code);
  // The detail level of a name's first character, (c0 − 'a') mod 3; false (and a WARNING
  // naming the bone) when it would be negative or the name is shorter than three characters.
  static bool nameLevelOf(const char* name, uint32_t* level);
};
