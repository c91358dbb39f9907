// The boot and play flow's fixture: the 2D layer of the screen tests with its screens, an
// application (its test flag, error code and play-state word), a recording force-feedback
// driver, the sound stand-in, a network status monitor whose flags the test sets, and a
// sequence manager that ticks the tree once per frame before the layer's frame. Sequences of
// other folders that the flow creates are replaced by scripted stand-ins the test installs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Sequence.h"
#include "game/input/Feedback.h"
#include "game/network/NetStatMonitor.h"
#include "game/screens2d/VostManager.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/tests/sequence/SequenceSound.h"
#include "files/FileManager.h"

namespace flow_test {

// The wheel's driver, counting what the flow asks of it.
class RecordingFeedback : public cFeedback {
public:
  void servoOn() override { calls.push_back("on"); }
  void servoOff() override { calls.push_back("off"); }
  void centering() override { ++centred; }
  bool initPolling(long elapsed) override {
    lastElapsed = elapsed;
    return elapsed >= initMs;
  }
  int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
  std::vector<std::string> calls;
  int centred = 0;
  long lastElapsed = -1;
  long initMs = 0;
};

// The network status's cabinet: authorised when the test says so.
class StatusHost : public iNetStatHost {
public:
  bool testFlag() const override { return false; }
  bool useServerBox() const override { return box; }
  bool isEthLinkUp() const override { return true; }
  bool isAuthorized() const override { return authorised; }
  int32_t wallSeconds() const override { return 1000; }
  void countCarrierLoss() override {}
  bool serverAddress(SERVER, const char**, uint16_t*) const override { return false; }
  int32_t eventEntriable() const override { return 0; }
  int32_t storeLinkState() const override { return 2; }
  int32_t storePairState() const override { return 3; }
  const char* downloadPath() const override { return ""; }
  bool authorised = false;
  bool box = false;
};

// A sequence that ends at its first tick with a scripted result, named for the flow log.
class seqScripted : public cSequence {
public:
  seqScripted(std::string name, int32_t result, int ticks = 1) : name_(std::move(name)), result_(result), ticks_(ticks) {}
  void onTick(void*) override {
    if (--ticks_ > 0) return;
    slResult = result_;
    kill();
  }
  void makeName() override {
    delete[] strName;
    strName = new char[name_.size() + 1];
    std::copy(name_.begin(), name_.end(), strName);
    strName[name_.size()] = '\0';
  }
  std::string name_;
  int32_t result_;
  int ticks_;
};

class FlowFixture : public vostlayer_test::VostScreenFixture {
protected:
  static constexpr int32_t kFrameMs = 50;

  void SetUp() override {
    VostScreenFixture::SetUp();
    iAppSound::install(&sound_);
    app_.pCueSheetSE = reinterpret_cast<caCueSheetAudio*>(&sound_);
    app_.pCueSheetADX = reinterpret_cast<caCueSheetADX*>(&sound_);
    app_.pMusicADX = reinterpret_cast<caPlayADX*>(&music_);
    tInterfaceSupport<cFeedback>::pInstance = &feedback_;
    monitor_ = std::make_unique<cNetStatMonitor>(&host_);
    cNetStatMonitor::_pInstance = monitor_.get();
    seqs_ = std::make_unique<cSequenceManager>(&modules_);
    cSequenceManager::_pInstance = seqs_.get();
  }
  void TearDown() override {
    seqs_.reset();
    cSequenceManager::_pInstance = nullptr;
    delete cGameSession::_pInstance;
    cGameSession::_pInstance = nullptr;
    cNetStatMonitor::_pInstance = nullptr;
    monitor_.reset();
    tInterfaceSupport<cFeedback>::pInstance = nullptr;
    app_.pCueSheetSE = nullptr;
    app_.pCueSheetADX = nullptr;
    app_.pMusicADX = nullptr;
    iAppSound::install(nullptr);
    VostScreenFixture::TearDown();
  }

  // Every monitor flag of a fully online cabinet (or all cleared).
  void online(bool on) {
    monitor_->bEth0Carrier = on;
    monitor_->bStoreUnconfirmed = !on;
    monitor_->bStoreLinked = on;
    monitor_->bStoreMatchReady = on;
    for (bool& alive : monitor_->abServerAlive) alive = on;
    host_.authorised = on;
  }

  int32_t add(cSequence* s, int32_t parent = -1) { return seqs_->regist(s, parent, false); }

  // One frame: the clock moved, the file library's pass, the input words, the tree, the
  // layer's frame.
  void step(uint32_t pressed = 0, uint32_t held = 0, int32_t ms = kFrameMs, uint8_t systemSw = 0) {
    advance(ms);
    if (gorlan::FileManager::_pInstance != nullptr) gorlan::FileManager::_pInstance->execute();
    ui_.ulTrg = pressed;
    ui_.ulSts = held | pressed;
    ui_.ucSystemSw = systemSw;
    seqs_->routine(false);
    ui_.ulTrg = 0;
    ui_.ulSts = 0;
    ui_.ucSystemSw = 0;
    frame(0);
  }
  // The sequences of the tree of one class.
  template <class T>
  int count() const {
    int n = 0;
    for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) n += dynamic_cast<const T*>(seqs_->getSequence(h)) != nullptr;
    return n;
  }
  template <class T>
  T* find() const {
    for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
      if (T* s = dynamic_cast<T*>(seqs_->getSequence(h))) return s;
    }
    return nullptr;
  }
  bool alive(int32_t handle, const cSequence* s) const { return seqs_->getSequence(handle) == s; }
  // The names of the sequences in the tree.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
      const cSequence* s = seqs_->getSequence(h);
      if (s != nullptr && s->strName != nullptr) out.emplace_back(s->strName);
    }
    return out;
  }
  bool has(const std::string& name) const {
    const std::vector<std::string> n = names();
    return std::find(n.begin(), n.end(), name) != n.end();
  }

  cApplication app_;
  sequence_test::SequenceSound sound_;
  int music_ = 0;
  RecordingFeedback feedback_;
  StatusHost host_;
  std::unique_ptr<cNetStatMonitor> monitor_;
  cAppModules modules_;
  std::unique_ptr<cSequenceManager> seqs_;
};

}  // namespace flow_test
