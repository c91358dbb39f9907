// seqParticleTest: the developer bench of the race particle system and two race effects, in an
// empty scene with a floor grid. It runs the particle executor as races do: wayside debris from
// keys (D keeps emitting, F emits, Ctrl + Up/Down the count, Up/Down the launch angle,
// Left/Right the spread), smoke every frame from the "smoke" page's sliders, insects while I is
// held, a vortex placed with a sphere handle, collision triangles edited with the mouse (drag a
// corner or the centroid, Shift + right click adds one), E starts and stops the particle job
// and W single-steps it while stopped; ten crows circle a point; a box turned by U/J/H/K shows
// the faces rain falls on; a quad of handles dragged through a box of handles shows where they
// meet; a three-sphere handle places a course's tree model; a button writes every course's
// particle side paths. The leave button or a window-close request ends it.
//
// The frame step's counters and switches are statics that outlive a run (frameState), so a new
// run starts with the count, angle, spread and keep-emit the last one left. Random values come
// from the process-wide rand(), which the tests seed.
//
// Main thread only; while started, the executor's tasks run on the engine's job thread.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/app/Sequence.h"
#include "game/particles/InsectParticles.h"
#include "game/particles/SmokeParticles.h"
#include "game/particles/WaysideParticles.h"

class _sSceneManager;
class cButtonUI;
class cCrow;
class cEasyModelObj;
class cNull3DUI;
class cParticleExecutor;
class cPlanes;
class cSliderUI;
class cSphere3DUI;
class cTabUI;
class cTextBoxUI;
class cTreeHandle;
namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}  // namespace _sSerial

class seqParticleTest : public cSequence {
public:
  // ---- Rain tester ----
  // A unit box turned with U/J (about X) and H/K (about Y), one degree a frame per key; every
  // face whose normal points along the rain (0, -1, 0) is drawn red, the others white.
  class cRainTester {
  public:
    struct sPlane {
      int32_t aslIndex[4];  // the face's corners in order around it
      _sSerial::_sVector3d vNormal;
      // (B - A) x (D - A) of the first three corners transformed by m, normalised when it has
      // a length; the stored normal is returned.
      const _sSerial::_sVector3d& calcNormal(const std::vector<_sSerial::_sVector3d>& vertices,
                                              const _sSerial::_sMatrix34& m);
    };
    static constexpr uint32_t kEdgeNumber = 12;
    static const int32_t aEdge[kEdgeNumber][2];

    cRainTester();
    ~cRainTester();
    // The eight corners, the six faces and their normals; then the box moved to (4, 0, 0).
    void initialize();
    // The keys' turns and the normals again.
    void update();
    // The world corners, the edges and one arrow per face (the manager is not used).
    void draw(_sSceneManager* manager);
    // The local corners and the faces emptied; the world list keeps its entries.
    void destroy();
    // Whether a face is drawn red: its normal points along the rain.
    static bool isWet(const sPlane& plane);

    std::vector<_sSerial::_sVector3d> vecLocal;
    std::vector<_sSerial::_sVector3d> vecWorld;
    std::vector<sPlane> vecPlane;
    _sSerial::_sMatrix34 mtx;
  };

  // ---- Quad and box ----
  struct sQuad {
    cSphere3DUI* apCorner[4];  // children of the centre
    cSphere3DUI* pCenter;
  };
  static const uint32_t aLine[12][2];
  static const uint32_t aPlane[6][4];
  static const uint32_t aV[6][4];
  // What the meeting display found for one quad in a frame.
  struct sMeeting {
    uint32_t ulRedCrosses = 0;
    uint32_t ulYellowCrosses = 0;
    uint32_t ulInsideCorners = 0;
    bool bBeside = false;  // the box lies wholly on one side of the quad's plane
  };

  // ---- Texture tools ----
  struct TextureInfo {
    _sSerial::_sTexture* pTexture;  // null entries are passed over
    float fU0, fV0, fU1, fV1;
    int32_t slX, slY, slWidth, slHeight;
    bool bColor;  // write red, green and blue
    bool bAlpha;
  };
  static constexpr int32_t kSheetWidth = 512;
  static constexpr int32_t kSheetHeight = 256;
  static constexpr const char* kSheetSourceA = "./SmokeSeparated.zfo";
  static constexpr const char* kSheetSourceB = "./data/TEST/TailLampLine.zfo";
  static constexpr const char* kTireMarkInput = "tireMipMap.dds";
  static constexpr const char* kTireMarkOutput = "converted.dds";
  static constexpr const char* kTireMarkDatabase = "./data/TEST/SoftEffect/Tx_eff_road_slipmark_m.zfo";
  static constexpr uint32_t kDdsHeadSize = 128;
  // The colour-coded copy of a 32-bit tyre-mark file's mip levels (see ParticleTestTextures.cpp):
  // false (out empty) when the head is short or the bit count is not 32; otherwise true, out
  // holding the head and every whole level the input holds (a short file ends after its last
  // whole level).
  static bool convertTireMark(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
  // The sheet's composition list over the two databases' textures (null textures for missing
  // ones), in drawing order.
  static std::vector<TextureInfo> buildTextureList(const _sSerial::_sSceneDatabase* a, const _sSerial::_sSceneDatabase* b);
  // combineTexture's work: inspect (may be null) is called while the finished sheet is still the
  // render target, so that a caller can read it back.
  static void composeSheet(void (*inspect)(void* user), void* user);

  // ---- The frame step's statics ----
  struct sFrameState {
    uint32_t s_ulEmitNumber = 1;
    int32_t s_slEmitRange = 0;
    float s_fEmitAngle = 0.0f;
    bool s_fEnableKeepEmit = false;
    uint32_t s_ulEmitCounter = 0;
    uint32_t s_ulSwitchSyncCounter = 0;
    uint32_t s_ulSwitchUpdateCounter = 0;
    bool s_fUpdate = true;
  };
  // The one copy of the program, living on from one run to the next.
  static sFrameState& frameState();

  // ---- Random values ----
  static float calcRand(float s) {
    static const float kScale = 1.0f / 32767.0f;
    return static_cast<float>(std::rand() & 0x7FFF) * kScale * s;
  }
  static float calcRandRange(float s) {
    static const float kScale = 1.0f / 16383.0f;
    return static_cast<float>((std::rand() & 0x7FFF) - 0x3FFF) * kScale * s;
  }

  // The sliders of the "smoke" page, in table order.
  enum SLIDER : uint32_t {
    kVELOCITY_X_MIN, kVELOCITY_X_MAX, kVELOCITY_Y_MIN, kVELOCITY_Y_MAX, kVELOCITY_Z_MIN, kVELOCITY_Z_MAX,
    kROTATE_VELOCITY_RANGE, kDENSITY_RATE_MIN, kDENSITY_RATE_MAX, kSIZE_MIN, kSIZE_MAX, kEXPANSION_MIN,
    kEXPANSION_MAX, kVORTEX_FALL_OFF, kPEEK_STRENGTH, kVORTEX_RANGE, kVORTEX_SUCTION, kSLIDER_NUMBER
  };
  static constexpr int32_t kCrowNumber = 10;
  // The setting naming the course whose tree model is placed; the circuit by default.
  static constexpr const char* kCourseSetting = "VANTOR_PARTICLE_TEST_COURSE";
  static constexpr const char* kDefaultCourse = "Ringwood";
  static constexpr const char* kPathButtonText = "create path for particle";
  static const char* const kPathMessage;

  seqParticleTest();
  ~seqParticleTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  void createParticlePath() const;
  void combineTexture() const;
  void convertTireMarkTexture() const;

  // ---- Steps, public for the tests ----
  // The mouse editing of the collision triangles for one frame: viewport, camera, its
  // projection x view and the mouse in window pixels.
  void editPlanes(const _sScreenCoord& viewport, const _sCamera& camera, const _sSerial::_sMatrix44& viewProj,
                  float mouseX, float mouseY);
  // Screen position and depth of a world point; false (nothing written) when w <= 0.
  static bool project(const _sSerial::_sMatrix44& viewProj, const _sScreenCoord& viewport,
                      const _sSerial::_sVector3d& p, float& sx, float& sy, float& depth);
  // The quad kept flat and the meeting display (crosses drawn with the line art).
  void updateQuadAndBox();
  const sMeeting& getMeeting(uint32_t quad) const { return vecMeeting[quad]; }
  // The emit records as the frame step fills them (each draws from rand()).
  void fillWaysideInfo(cWaysideParticles::sEmitInfo& info, float c, float s, int32_t range) const;
  void fillSmokeInfo(cSmokeParticles::sEmitInfo& info) const;
  static void fillInsectInfo(cInsectParticles::sEmitInfo& info);

  // The floor grid and the three axis arrows.
  static void drawFloor();

  // ---- Inspection ----
  cRainTester& getRainTester() { return rainTester; }
  cPlanes* getPlanes() const { return pPlanes; }
  cParticleExecutor* getExecutor() const { return pExecutor; }
  bool isDragging() const { return bDragging; }
  uint32_t getDragPlane() const { return ulPlaneIndex; }
  uint32_t getDragPoint() const { return ulPointIndex; }
  const std::vector<cCrow*>& getCrows() const { return vecCrow; }
  cTabUI* getPanel() const { return pTabUI; }
  cSliderUI* getSlider(SLIDER id) const { return apSlider[id]; }
  cButtonUI* getPathButton() const { return pPathButton; }
  cNull3DUI* getGizmoRoot() const { return pGizmoRoot; }
  cSphere3DUI* getVortexSphere() const { return pVortexSphere; }
  std::vector<sQuad>& getQuads() { return vecQuad; }
  cSphere3DUI* getBoxCorner(uint32_t i) const { return apBoxCorner[i]; }
  cSphere3DUI* getBoxCenter() const { return pBoxCenter; }
  cTreeHandle* getTreeHandle() const { return pTreeHandle; }
  cEasyModelObj* getTreeModel() const { return pTreeModel; }
  int32_t getCameraHandle() const { return slCameraHandle; }

protected:
  // The executor's emitters, overridable so that the tests can record what the bench passes.
  virtual void emitWayside(const cWaysideParticles::sEmitInfo& info);
  virtual void emitSmoke(const cSmokeParticles::sEmitInfo& info);
  virtual void emitInsect(const cInsectParticles::sEmitInfo& info);

private:
  void buildPanel();
  void buildHandleTree();
  void loadTreeModel();
  void emitWaysideBurst();
  void updateVortex();
  void placeTreeModel();
  void keepQuadFlat();
  void drawOutlines() const;

  cRainTester rainTester;
  _sSerial::_sSceneDatabase* pParticleDatabase = nullptr;
  _sSerial::_sSceneDatabase* pWaysideDatabase = nullptr;
  cParticleExecutor* pExecutor = nullptr;
  cPlanes* pPlanes = nullptr;
  bool bDragging = false;
  uint32_t ulPlaneIndex = 0;
  uint32_t ulPointIndex = 0;
  float fDepth = 0.0f;
  _sSerial::_sSceneDatabase* pCrowDatabase = nullptr;
  std::vector<cCrow*> vecCrow;
  int32_t slCameraHandle = -1;
  bool bSavedClear = false;
  _sSerial::_sColor8 savedBackground;
  cTabUI* pTabUI = nullptr;
  cSliderUI* apSlider[kSLIDER_NUMBER] = {};
  cButtonUI* pPathButton = nullptr;
  cTextBoxUI* pTextBox = nullptr;
  cNull3DUI* pGizmoRoot = nullptr;
  cSphere3DUI* pVortexSphere = nullptr;
  std::vector<sQuad> vecQuad;
  cSphere3DUI* apBoxCorner[8] = {};
  cSphere3DUI* pBoxCenter = nullptr;
  cTreeHandle* pTreeHandle = nullptr;
  cEasyModelObj* pTreeModel = nullptr;
  std::vector<sMeeting> vecMeeting;
};
