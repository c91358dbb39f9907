// The layer draw module against a plain loop building the same quads (bench/velm_layer.cmake).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "bench/KitBenchTrunk.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/VostModuleTable.h"
#include "game/vostmodules/velm_layer_draw.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"
#include "kormelin/System.h"
#include "tools/mkvelostra/VelmDrawLayer.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using namespace velkwriter;

// Times 200 frames of one layer draw module holding 32 layers against a hand-written loop that
// makes the same textured quads. Both sides take their motions and colours from stack(): the
// module through a written data image, the plain loop through its own copy. One frame is run
// untimed first, so that the module exists before either side is measured. Each side then restarts
// the packet pool and list every frame and queues into the same manager, whose packet count is
// checked once the clock has stopped.
constexpr int kLayers = 32;
constexpr int kFrames = 200;
constexpr float kRad = 0.017453292f;

// Durations differ by one frame from layer to layer, so the layers drift out of phase: layer 5
// moves over 45 frames and changes colour over 35. Both sides call this, but the PlainLayer setup
// in BM_LayerDraw repeats some of these values and has to be changed along with them.
LayerDrawParam stack() {
  LayerDrawParam p;
  p.cellWidth = 32.0f;
  p.cellHeight = 32.0f;
  for (int i = 0; i < kLayers; ++i) {
    LayerMotion m;
    m.timing = {40.0f + static_cast<float>(i), 1, 1, 0};
    m.x[1] = 4 * i;
    m.y[0] = -i;
    m.angleZ[1] = 360.0f;
    m.scaleX[0] = m.scaleY[0] = 0.5f;
    p.motions.push_back(m);
    LayerColour c;
    c.timing = {30.0f + static_cast<float>(i), 1, 1, 0};
    c.red[0] = 0.2f;
    c.alpha[0] = 0.5f;
    c.brightness[1] = 0.5f;
    p.colours.push_back(c);
    LayerRecord l;
    // Sixteen is the 8 by 2 cells of the sheet, so layer 18 shows cell 2 again.
    l.pattern = i % 16;
    l.motion = i;
    l.colour = i;
    l.sortOffset = i;
    l.x = 2 * i;
    p.layers.push_back(l);
  }
  return p;
}

// The peer: the same timers and quads in plain arrays.
struct PlainLayer {
  float time = 0.0f;
  float motionD = 0.0f;
  float colourD = 0.0f;
  int32_t x0 = 0, x1 = 0, y0 = 0;
  int32_t pattern = 0;
  float ox = 0.0f;
  uint16_t group = 0;
  float colourTime = 0.0f;
};

// Truncates a linear channel to a byte and clamps before narrowing, so a value outside 0 to 1
// saturates instead of wrapping round: 0.5 gives 127, 1.2 gives 255 and -0.1 gives 0.
uint8_t channel(float v) {
  const auto t = static_cast<int32_t>(v * 255.0f);
  return t > 254 ? 255 : (t < 1 ? 0 : static_cast<uint8_t>(t));
}

void BM_LayerDraw(benchmark::State& state) {
  kormelin::System::initializeSystem(0, nullptr);
  _sScene::initialize();
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  {
    // The inner scope destroys the manager, the server and the global space before the primitive
    // buffer, the scene and the system are shut down.
    _sSceneManager manager;
    manager.initialize(10);
    manager.createPacketList(4096);
    ZuvoVelostraSystem* kit = ZuvoVelostraSystem::initialize(1, &manager, nullptr, 4096);
    vosttest::RecordingGlobalSpace space;
    iVostGlobalSpace::install(&space);
    VelkMomServer server;
    vostAttachModules(&server);

    LeafControl leaf;
    leaf.leafFlags = 0x2;
    leaf.resourceType = 8;
    leaf.inheritRotation = 1;
    leaf.quadLeft = leaf.quadBottom = -16.0f;
    leaf.quadRight = leaf.quadTop = 16.0f;
    leaf.resources = {ResourceRef{0}, ResourceRef{1}};
    MomList list;
    list.moms = {vostMom(2063, layerDraw2Block(stack()), 1)};
    leaf.momLists = {list};
    Branch branch;
    branch.branchFlags = 1;
    branch.leafControls = {leaf};
    Trunk trunkData;
    trunkData.branches = {branch};
    VldaWriter writer;
    writer.trunks = {trunkData};
    Bytes image = writer.write().bytes;
    Bytes pack = mkvelostra::velmLayerPack();
    auto inst = std::make_unique<VelkDataInst>(QetChunkOf(image.data()), static_cast<uint32_t>(image.size()), false);
    inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0);
    auto trunk = std::make_unique<VelkTrunk>(1.0f);
    trunk->Start(inst.get(), 0, nullptr, &server, nullptr);
    manager.beginPacketList();
    _sPrimitive::reset();
    trunk->ServerExec(1.0f);
    trunk->ServerDraw();
    trunk->ServerPostExec();
    _velmLayerDraw2* module = firstLeafModule<_velmLayerDraw2>(*trunk);
    _sSerial::_sTexture* sheet = static_cast<XolTexture*>(inst->GetResourcePtr(0))->_pDatabase->getTexture(0);
    // A failure skips the measurement but still falls through to the teardown, which an early
    // return would miss.
    if (module == nullptr || g_pEnv == nullptr || sheet == nullptr) {
      state.SkipWithError("the layer module was not made");
    } else {
      QetMatrix leafMatrix;
      QetMatrixInit(&leafMatrix);
      const auto ours = [&]() -> int64_t {
        const Clock::time_point start = Clock::now();
        for (int f = 0; f < kFrames; ++f) {
          _sScene::initializePacket();  // a new frame's packet pool
          _sPrimitive::reset();
          manager.beginPacketList();
          // Exec and draw are called on the module directly, so the trunk's walk down to the leaf
          // is not part of the measured time.
          module->ExecCallingNow(&leafMatrix, 1.0f);
          module->DrawCallingNow(&leafMatrix, 1.0f);
        }
        const int64_t ns = nanosecondsSince(start);
        // The list is begun anew every frame, so this count covers the last frame alone: 32
        // packets, one per layer, not 6,400.
        if (manager.getPacketNumber() != kLayers) state.SkipWithError("the module queued too few packets");
        return ns;
      };

      // Kept outside the peer lambda, so the clocks carry on from one call to the next.
      std::vector<PlainLayer> layers(kLayers);
      for (int i = 0; i < kLayers; ++i) {
        PlainLayer& l = layers[static_cast<size_t>(i)];
        l.motionD = 40.0f + static_cast<float>(i);
        l.colourD = 30.0f + static_cast<float>(i);
        l.x1 = 4 * i;
        l.y0 = -i;
        l.pattern = i % 16;
        l.ox = static_cast<float>(2 * i);
        l.group = static_cast<uint16_t>(i);
      }
      // The records' values, read at run time as the module reads its records.
      const LayerDrawParam data = stack();
      const _sSerial::_sMatrix34 leaf34 = _sSerial::_sMatrix34::unit;
      std::vector<_sPrimitive> primitives(kLayers);
      const float cw = 32.0f, ch = 32.0f;
      const int32_t cols = 8, rows = 2;
      const auto peer = [&]() -> int64_t {
        const Clock::time_point start = Clock::now();
        for (int f = 0; f < kFrames; ++f) {
          _sScene::initializePacket();  // a new frame's packet pool
          _sPrimitive::reset();
          manager.beginPacketList();
          for (PlainLayer& l : layers) {
            l.time += 1.0f;
            // The wrap goes to zero, not to the remainder. With a duration of 40, time runs from 1
            // to 39 and then 0, so the fraction peaks at 39/40 and the end value is approached but
            // not reached.
            if (l.time >= l.motionD) l.time = 0.0f;
            l.colourTime += 1.0f;
            if (l.colourTime >= l.colourD) l.colourTime = 0.0f;
          }
          for (int i = 0; i < kLayers; ++i) {
            PlainLayer& l = layers[static_cast<size_t>(i)];
            _sPrimitive& p = primitives[static_cast<size_t>(i)];
            // The primitives are reused, so each setup is paired with the terminate at the end of
            // the loop body. A failed setup drops the rest of that frame's layers, which in the
            // last frame shows up as a short packet count.
            if (!p.setup(4, 0x29, 4)) break;
            // The colour record's five channels and the leaf's white, linear.
            const LayerColour& co = data.colours[static_cast<size_t>(i)];
            const float cf = l.colourTime / l.colourD;
            const auto lerp = [](const float* ab, float f) { return ab[0] + (ab[1] - ab[0]) * f; };
            const float b = lerp(co.brightness, cf);
            // Packed as alpha, red, green, blue from the high byte down. Brightness scales the
            // three colours but not alpha. At fraction 0 alpha is 0.5, which puts 0x7F in the top
            // byte.
            const uint32_t colour = static_cast<uint32_t>(channel(lerp(co.alpha, cf))) << 24 |
                                    static_cast<uint32_t>(channel(lerp(co.red, cf) * b)) << 16 |
                                    static_cast<uint32_t>(channel(lerp(co.green, cf) * b)) << 8 |
                                    channel(lerp(co.blue, cf) * b);
            // The cell, row by row.
            const int32_t c = l.pattern % cols, r = l.pattern / cols;
            // Pattern 10 is column 2 of row 1, so u runs from 0.25 to 0.375 and v from 0.5 to 1.
            const float u0 = static_cast<float>(c) / cols, u1 = static_cast<float>(c + 1) / cols;
            const float v0 = static_cast<float>(r) / rows, v1 = static_cast<float>(r + 1) / rows;
            auto* v = static_cast<_sPolyVertexPCT*>(p.getVertexList());
            const float hw = cw * 0.5f, hh = ch * 0.5f;
            v[0] = {-hw, hh, 0.0f, colour, u0, v0};
            v[1] = {hw, hh, 0.0f, colour, u1, v0};
            v[2] = {-hw, -hh, 0.0f, colour, u0, v1};
            v[3] = {hw, -hh, 0.0f, colour, u1, v1};
            p.attribute.bEnableAlphaBlend = true;
            p.attribute.usSortGroup = l.group;
            p.attribute.pTexture = sheet;
            // The motion: the slide, the three turns (Rx Ry Rz) and the three scales, linear.
            const LayerMotion& mo = data.motions[static_cast<size_t>(i)];
            const float mf = l.time / l.motionD;
            const float ax = lerp(mo.angleX, mf) * kRad, ay = lerp(mo.angleY, mf) * kRad;
            const float az = lerp(mo.angleZ, mf) * kRad;
            const float cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
            const float cz = std::cos(az), sz = std::sin(az);
            const float sc[3] = {lerp(mo.scaleX, mf), lerp(mo.scaleY, mf), lerp(mo.scaleZ, mf)};
            // This is Rx times Ry written out. The loop below multiplies it by Rz on the right and
            // then scales each column, so a corner is scaled first, turned about z, y and x, and
            // moved last.
            const float rxy[3][3] = {{cy, 0.0f, sy}, {sx * sy, cx, -sx * cy}, {-cx * sy, sx, cx * cy}};
            _sSerial::_sMatrix34 m;
            for (int row = 0; row < 3; ++row) {
              m.m[row][0] = (rxy[row][0] * cz + rxy[row][1] * sz) * sc[0];
              m.m[row][1] = (-rxy[row][0] * sz + rxy[row][1] * cz) * sc[1];
              m.m[row][2] = rxy[row][2] * sc[2];
            }
            // The offset and the slide go straight into the translation column, so the layer's own
            // turn and scale do not change how far it moves.
            m.m[0][3] = l.ox + static_cast<float>(mo.x[0]) + static_cast<float>(mo.x[1] - mo.x[0]) * mf;
            m.m[1][3] = static_cast<float>(mo.y[0]) + static_cast<float>(mo.y[1] - mo.y[0]) * mf;
            m.m[2][3] = 0.0f;
            // Under the leaf's matrix, as every layer is.
            m.setMul(leaf34, m);
            p.mulMatrix(&m);
            manager.addPrimitive(&p);
            p.terminate();
          }
        }
        const int64_t ns = nanosecondsSince(start);
        if (manager.getPacketNumber() != kLayers) state.SkipWithError("the plain loop queued too few packets");
        return ns;
      };
      for (auto _ : state) benchCompare(state, "layers_us", ours, "plain_us", peer, kFrames);
    }
    // The trunk goes before the data instance it was started on. The global space is a local
    // object, so it is uninstalled before its scope ends, and _pInstance is cleared so that no
    // pointer to the deleted kit stays behind.
    trunk.reset();
    inst.reset();
    XolContainer::DeleteAll();
    iVostGlobalSpace::install(nullptr);
    delete kit;
    ZuvoVelostraSystem::_pInstance = nullptr;
    manager.terminate();
  }
  _sPrimitive::terminateWorkBuffer();
  _sScene::terminate();
  kormelin::System::terminateSystem();
}
BENCHMARK(BM_LayerDraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
