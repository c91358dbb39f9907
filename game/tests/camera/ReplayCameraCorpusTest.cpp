// The seed inputs of the replay-camera set fuzz target, from the set writer: the data tree's
// sets of the circuit in both directions, a set with a null track, keys at one time, a stream
// without the optional fields and a cut stream. This test rebuilds them and checks that the
// committed seeds still match; with VANTOR_WRITE_GAME_CORPUS=1 it writes them instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/camera/LibRepCam.h"
#include "game/tests/CorpusSeeds.h"
#include "kormelin/System.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/repcamwriter/RepCamWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Vec = _sSerial::_sVector3d;

Bytes rename(Bytes bytes, const std::string& from, const std::string& to) {
  const std::string s(bytes.begin(), bytes.end());
  const size_t at = s.find(from);
  if (at != std::string::npos) std::memcpy(bytes.data() + at, to.data(), to.size());
  return bytes;
}

TEST(ReplayCameraCorpus, SeedsMatchTheWriters) {
  kormelin::System::initializeSystem(0, nullptr);
  std::vector<std::pair<std::string, Bytes>> seeds;
  const coursewriter::Circuit circuit = coursewriter::makeCircuit();
  for (const std::string& use : repcamwriter::useNames()) {
    for (bool reverse : {false, true}) {
      LibRepCam::cExecutor* set = repcamwriter::makeSet(circuit.center, use, reverse);
      ASSERT_NE(set, nullptr);
      seeds.emplace_back(use + (reverse ? "_r" : "_f"), repcamwriter::setBytes(set));
      set->unlink();
    }
  }
  {
    // A null track between two others.
    LibRepCam::cExecutor* set = repcamwriter::makeSet(circuit.center, "replay_cam", false);
    kormelin::ObjectVector<LibRepCam::cCam, true> tracks;
    tracks.setArraySize(3);
    tracks.set(0, set->getCamera(0));
    tracks.set(2, set->getCamera(1));
    set->_vpCamera = tracks;
    seeds.emplace_back("null_track", repcamwriter::setBytes(set));
    set->unlink();
  }
  {
    // Keys at one time: the fit's zero intervals give non-finite coefficients.
    auto* set = static_cast<LibRepCam::cExecutor*>(LibRepCam::cExecutor::getClassObject()->_create());
    const repcamwriter::KeySpec k{0.5f, Vec{0, 5, 0}, Vec{0, 0, -9}, Vec{0, 6, 0}, 0.7f, 0.5f, 1.0f};
    set->addCamera(repcamwriter::makeTrack("same", 10.0f, 20.0f, 1u, {k, k, k, k}));
    set->addCamera(repcamwriter::makeTrack("pair", 25.0f, 20.0f, 0u, {k, k}));
    seeds.emplace_back("equal_times", repcamwriter::setBytes(set));
    const Bytes whole = repcamwriter::setBytes(set);
    seeds.emplace_back("cut", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 2 / 3)));
    set->unlink();
  }
  {
    LibRepCam::cExecutor* set = repcamwriter::makeSet(circuit.center, "goal_cam", false);
    Bytes bytes = rename(repcamwriter::setBytes(set), std::string("_ulFlags\0", 9), std::string("_ulFlagZ\0", 9));
    bytes = rename(bytes, std::string("_fVelocity\0", 11), std::string("_fVelocitZ\0", 11));
    seeds.emplace_back("no_optional_fields", bytes);
    set->unlink();
  }
  kormelin::System::terminateSystem();

  for (const auto& seed : seeds) ASSERT_FALSE(seed.second.empty()) << seed.first;
  corpus_seeds::checkOrWrite("camera_replay_set_fuzz", seeds);
}

}  // namespace
