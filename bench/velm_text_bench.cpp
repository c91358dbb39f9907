// The counter and text modules against their peers (bench/velm_text.cmake). No GL context: the
// glyph pages stay on the CPU as in the outline-text benchmark.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/font/fit/zirn_fit_font.h"
#include "engine/font/fit/zirn_fit_font_manager.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"
#include "kormelin/System.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/mkvelostra/VelmDrawText.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using namespace velkwriter;

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kFrames = 2000;
constexpr float kCell = 48.0f;

LeafControl leafOf(uint32_t kind, int32_t slot, std::vector<Mom> moms) {
  LeafControl l;
  l.leafFlags = 0x2;
  l.resourceType = kind;
  l.inheritRotation = 1;
  l.resources = {ResourceRef{slot}};
  MomList list;
  list.moms = std::move(moms);
  l.momLists = {list};
  return l;
}

// The kit on one scene manager with the text screen's pack, one trunk of a text leaf and a
// counter leaf made and run one frame.
struct Screen {
  _sCamera camera;
  _sSceneManager manager;
  VelkMomServer server;
  Bytes image;
  Bytes pack;
  std::unique_ptr<VelkDataInst> inst;
  std::unique_ptr<VelkTrunk> trunk;

  Screen() {
    manager.initialize(1);
    manager.createPacketList(4096);
    manager.attachCamera(&camera);
    XolEnv::createXolEnv(&manager, true, 0);
    vostAttachModules(&server);
    FitTextParam text;
    text.width = 24;
    CounterDraw2Param counter;
    counter.cellWidth = counter.cellHeight = kCell;
    counter.value = 1234567890;
    counter.shadow = 1;
    counter.shadowX = 3.0f;
    counter.digits.resize(10);
    Branch b;
    b.branchFlags = 1;
    b.leafControls = {leafOf(4, 1, {vostMom(2062, fitDraw2Block(text))}),
                      leafOf(8, 0, {vostMom(2067, counterDraw2Block(counter))})};
    Trunk t;
    t.branches = {b};
    VldaWriter w;
    w.trunks = {t};
    image = w.write().bytes;
    pack = mkvelostra::velmTextPack();
    inst = std::make_unique<VelkDataInst>(QetChunkOf(image.data()), static_cast<uint32_t>(image.size()), false);
    inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0);
    trunk = std::make_unique<VelkTrunk>(1.0f);
    trunk->Start(inst.get(), 0, nullptr, &server, nullptr);
    frame();
  }
  ~Screen() {
    trunk.reset();
    inst.reset();
    XolEnv::TerminateXolEnv();
    XolContainer::DeleteAll();
    manager.terminate();
  }
  void frame() {
    _sPrimitive::reset();
    manager.beginPacketList();
    trunk->ServerExec(1.0f);
    trunk->ServerDraw();
    trunk->ServerPostExec();
  }
  template <class M>
  M* module(uint32_t leaf) const {
    const _velkBranch* b = trunk->_ppBranch != nullptr ? trunk->_ppBranch[0] : nullptr;
    if (b == nullptr || b->status.ppLeafList == nullptr || b->status.ppLeafList[leaf] == nullptr) return nullptr;
    return dynamic_cast<M*>(b->status.ppLeafList[leaf]->status.pMomentum);
  }
};

struct Engine {
  Engine() {
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    _sPrimitive::initializeWorkBuffer(4u << 20, 4096);
    XolContainer::Init(4096);
  }
  ~Engine() {
    XolContainer::DeleteAll();
    XolContainer::Init(0);
    _sPrimitive::terminateWorkBuffer();
    _sScene::terminate();
    kormelin::System::terminateSystem();
  }
};

void BM_TextModuleAgainstPut(benchmark::State& state) {
  Engine engine;
  _sFiTFontManager* fonts = _sFiTFontManager::create(nullptr, 1);
  if (!fonts->setupSlotFromFile(0, 256, kDejaVuSans, nullptr, nullptr, nullptr, 256)) {
    state.SkipWithError("DejaVu Sans missing");
    _sFiTFontManager::destroy();
    return;
  }
  {
    Screen screen;
    auto* m = screen.module<_velmFiTDraw2>(0);
    if (m == nullptr) {
      state.SkipWithError("no text module");
    } else {
      const std::string text = "Vantor arcade racing: forty characters!!";
      m->setText(text.c_str());
      QetMatrix leaf;
      QetMatrixInit(&leaf);
      m->ExecCallingNow(&leaf, 1.0f);  // the one relayout
      m->DrawCallingNow(&leaf, 1.0f);
      fonts->clear();
      const _sSerial::_sMatrix34 transform = m->getFont()->mtxTransform;
      std::vector<unsigned short> wide(text.begin(), text.end());
      wide.push_back(0);
      _sFiTFont peerFont(0);
      peerFont.setAttribute(m->getFont()->ulStyle, 24, 24, 0, 0, 0, 0, _sSerial::_sColor8::black);
      const auto ours = [&]() -> int64_t {
        const Clock::time_point start = Clock::now();
        for (int f = 0; f < kFrames; ++f) {
          QetMatrix working = leaf;
          m->ExecCallingNow(&working, 1.0f);
          m->DrawCallingNow(&working, 1.0f);
          fonts->clear();
        }
        return nanosecondsSince(start);
      };
      const auto peer = [&]() -> int64_t {
        const Clock::time_point start = Clock::now();
        for (int f = 0; f < kFrames; ++f) {
          peerFont.mtxTransform = transform;
          peerFont.putByWideString(wide.data(), -1, nullptr);
          fonts->clear();
        }
        return nanosecondsSince(start);
      };
      for (auto _ : state) benchCompare(state, "module_us", ours, "put_us", peer, kFrames);
    }
  }
  _sFiTFontManager::destroy();
}
BENCHMARK(BM_TextModuleAgainstPut)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CounterAgainstPlainQuads(benchmark::State& state) {
  Engine engine;
  Screen screen;
  auto* counter = screen.module<_velmCounterDraw2>(1);
  if (counter == nullptr) {
    state.SkipWithError("no counter module");
    return;
  }
  _sSerial::_sTexture* sheet = counter->textureOf(0);
  QetMatrix leaf;
  QetMatrixInit(&leaf);
  std::vector<_sPrimitive> packets(20);
  const auto ours = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      _sPrimitive::reset();
      _sScene::initializePacket();
      screen.manager.beginPacketList();
      counter->DrawCallingNow(&leaf, 1.0f);
    }
    const int64_t ns = nanosecondsSince(start);
    if (screen.manager.getPacketNumber() != 20) state.SkipWithError("the counter did not queue 20 quads");
    return ns;
  };
  const auto peer = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      _sPrimitive::reset();
      _sScene::initializePacket();
      screen.manager.beginPacketList();
      for (int q = 0; q < 20; ++q) {
        const int digit = q % 10;
        const float shadow = q < 10 ? 3.0f : 0.0f;
        const float u0 = static_cast<float>((q + 1) % 10 % 5) * kCell / 256.0f;
        const float v0 = static_cast<float>((q + 1) % 10 / 5) * kCell / 256.0f;
        const float u1 = u0 + kCell / 256.0f, v1 = v0 + kCell / 256.0f;
        _sPrimitive& p = packets[static_cast<size_t>(q)];
        if (!p.setup(4, 0x29, 4)) break;
        p.attribute.bEnableAlphaBlend = true;
        p.attribute.pTexture = sheet;
        auto* v = static_cast<_sPolyVertexPCT*>(p.getVertexList());
        const float x = static_cast<float>(digit) * kCell + shadow;
        const float xs[4] = {x, x, x + kCell, x + kCell};
        const float ys[4] = {0.0f, -kCell, 0.0f, -kCell};
        const float us[4] = {u0, u0, u1, u1};
        const float vs[4] = {v0, v1, v0, v1};
        for (int k = 0; k < 4; ++k) {
          const float* r = leaf.m;
          v[k] = _sPolyVertexPCT{r[0] * xs[k] + r[1] * ys[k] + r[3], r[4] * xs[k] + r[5] * ys[k] + r[7],
                                 r[8] * xs[k] + r[9] * ys[k] + r[11], 0xFFFFFFFFu, us[k], vs[k]};
        }
        screen.manager.addPrimitive(&p);
        p.terminate();
      }
    }
    const int64_t ns = nanosecondsSince(start);
    if (screen.manager.getPacketNumber() != 20) state.SkipWithError("the plain loop did not queue 20 quads");
    return ns;
  };
  for (auto _ : state) benchCompare(state, "counter_us", ours, "plain_us", peer, kFrames);
}
BENCHMARK(BM_CounterAgainstPlainQuads)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
