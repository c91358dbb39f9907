// cLuminanceMesh: a baked colour for every vertex of the road collision mesh, telling how bright
// the road looks there under the course's lighting for one time of day and weather; from these
// colours it answers the colour of the road under a car for a road query's result.
//
// The colours live in a small ".lm" file per course, time and weather, beside the course's
// model: "<ModelData>.<section>_<day|ngt>_<dry|rgn>.lm". Little-endian: u32 count, then count
// colour words (alpha bits 24-31, red 16-23, green 8-15, blue 0-7), one per road vertex in
// vertex order. A file is taken only when its count equals the road's vertex count and it holds
// all of those words; otherwise every colour is white and the caller bakes them anew: cBaker
// renders the course from one unit above each vertex into a 16 x 16 target and averages the
// pixels, within 14 ms of each frame, and the finished colours are written to the file.
//
// Main thread only; the bake renders with the main thread's graphics context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/zirn_math.h"
#include "game/course/CourseCondition.h"

class _sCamera;
class _sSceneManager;
class cCourseData;
class cCourseObject;
class cFrameBuffer;
class cRenderPass;
class cResourceStorage;
struct _cRoadCollision;
struct cCrsColliResult;
namespace _sSerial {
class _sSceneDatabase;
}

class cLuminanceMesh {
public:
  static constexpr uint32_t kWHITE = 0xFFFFFFFFu;
  // Each updateBake bakes for this long (milliseconds of _sSystem::getTime).
  static constexpr uint32_t kBAKE_BUDGET_MS = 14;
  static constexpr uint32_t kHeaderBytes = 4;
  // The debug drawing's reach around the camera (squared).
  static constexpr float kDRAW_RANGE_SQUARED = 900.0f;

  struct sVertex {
    uint32_t ulColor;
  };

  class cBaker {
  public:
    static constexpr uint32_t kSIZE = 16;
    // Vertices drawn ahead, each into a target of its own, before the first of them is read
    // back: the read waits for the card once for all of them instead of once a vertex.
    static constexpr uint32_t kAHEAD = 16;
    // Every vertex read back right after it is drawn: slow, kept as the plain reference the
    // bake drawn ahead must match.
    static bool sbSerialReadback;

    cBaker() = default;
    ~cBaker();
    cBaker(const cBaker&) = delete;
    cBaker& operator=(const cBaker&) = delete;

    // A private clone of the condition's ModelData database from the storage, drawn by a
    // shadow course object by day and by a course object at night (every state but
    // "roadShadow" then drawn as "roadRefV" without textures), into a 16 x 16 target. False
    // when the storage has no such database or nothing could be made (the baker stays empty).
    bool initialize(COURSE_TIME time, COURSE_WEATHER weather, const cCourseData* record, const _cRoadCollision* road,
                    cResourceStorage* storage);
    // Bakes the next vertex; nothing once all are baked.
    void update();
    bool isCompleted() const;
    const std::vector<sVertex>& getVertexArray() const { return vVertex; }
    void destroy();

    uint32_t getPixelNumber() const { return ulPixelNumber; }
    cFrameBuffer* getFrameBuffer() const { return pFrameBuffer; }

  private:
    // Vertex i's view executed into the target of its slot (i mod kAHEAD), and the average
    // colour word of a slot's target read back. In opengl/LuminanceMesh_gl.cpp.
    void render(uint32_t i);
    // The camera above vertex i, looking down.
    void aim(uint32_t i);
    uint32_t readAverage(uint32_t slot);
    cFrameBuffer* target(uint32_t slot) const;

    std::vector<sVertex> vVertex;
    cCourseObject* pCourseObject = nullptr;
    _sSerial::_sSceneDatabase* pSceneDatabase = nullptr;
    const _cRoadCollision* pRoad = nullptr;
    cFrameBuffer* pFrameBuffer = nullptr;
    // The targets of slots 1 to kAHEAD - 1 (slot 0 is pFrameBuffer), made as they are needed.
    std::vector<cFrameBuffer*> vpAheadBuffer;  // owned
    // The vertices drawn so far: those past vVertex await their read-back.
    uint32_t ulRendered = 0;
    // The slots in use: 1 + the targets made ahead.
    uint32_t ulAhead = 1;
    _sCamera* pCamera = nullptr;
    cRenderPass* pRenderPass = nullptr;
    std::unique_ptr<uint32_t[]> pPixel;
    uint32_t ulPixelNumber = 0;
  };

  cLuminanceMesh() = default;
  ~cLuminanceMesh() { destroy(); }
  cLuminanceMesh(const cLuminanceMesh&) = delete;
  cLuminanceMesh& operator=(const cLuminanceMesh&) = delete;

  // Drops a running bake and the colours, then keeps the four (record and road not owned).
  void initialize(COURSE_TIME time, COURSE_WEATHER weather, const cCourseData* record, const _cRoadCollision* road);
  // "<ModelData>.<section>_<day|ngt>_<dry|rgn>.lm"; "" without a record.
  std::string getFileName() const;
  // The file of that name (null: getFileName's). True when it was taken; false, with every
  // colour white (none for a road without vertices), for a missing, unopenable, short or
  // mismatching file.
  bool deserialize(const char* name);
  // The same check and fallback over a file image in memory.
  bool deserialize(const void* data, size_t size);
  // The count and the colours; false when the file cannot be created or fully written.
  bool serialize(const char* name) const;
  // Starts a bake (a running one is dropped first); false when the baker could not be set up.
  bool beginBake(cResourceStorage* storage);
  // Bakes for up to 14 ms; true when no baking is left. The finished colours replace the
  // current ones and are written to the file.
  bool updateBake();
  // The colour of the road at the result's point, interpolated over its triangle; white without
  // colours, without a triangle, or for a triangle or vertex outside the tables.
  uint32_t getColor(const cCrsColliResult& result) const;
  // Debug drawing: the triangles near the manager's camera in their baked colours.
  void draw(_sSceneManager* manager, const _sSerial::_sVector3d& offset) const;
  // Per channel trunc((1 - t) a + t b).
  uint32_t blendColor(uint32_t a, uint32_t b, float t) const;
  void destroy();

  // The progress line of a running bake: the text with the letter at (ms / 100) mod length
  // capitalised, and the share done in percent.
  static std::string progressText(uint32_t milliseconds, float percent);

  COURSE_TIME getTime() const { return eTime; }
  COURSE_WEATHER getWeather() const { return eWeather; }
  uint32_t getColorNumber() const { return ulColorNumber; }
  const uint32_t* getColors() const { return pColor.get(); }
  bool isBaking() const { return pBaker != nullptr; }
  cBaker* getBaker() const { return pBaker.get(); }
  uint32_t getRoadVertexNumber() const;

private:
  // Every colour white for the road's vertex count; false.
  bool fallback();

  COURSE_TIME eTime = kCOURSE_TIME_DAY;
  COURSE_WEATHER eWeather = kCOURSE_WEATHER_DRY;
  const cCourseData* pCourseData = nullptr;
  const _cRoadCollision* pRoad = nullptr;
  std::unique_ptr<uint32_t[]> pColor;
  uint32_t ulColorNumber = 0;
  std::unique_ptr<cBaker> pBaker;
  uint32_t ulDrawnFrame = 0xFFFFFFFFu;
};
