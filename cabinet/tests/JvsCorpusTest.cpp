// The seed inputs of the JVS frame fuzzer come from the frame encoder and the simulated node's
// answers. This test rebuilds them and checks that the committed seeds still match; with
// VANTOR_WRITE_JVS_CORPUS=1 it writes them instead.
#include "cabinet/jvs/JvsFrame.h"
#include "cabinet/jvs/JvsRequest.h"
#include "cabinet/jvs/SimulatedNode.h"
#include "cabinet/tests/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace arcade::jvs;

namespace {

std::string frameBytes(uint8_t address, const uint8_t* payload, size_t size) {
  uint8_t out[kMaxEncodedFrame];
  const size_t n = encodeFrame(address, payload, size, out, sizeof out);
  return std::string(reinterpret_cast<const char*>(out), n);
}

std::string requestBytes(uint8_t address, const Request& r) { return frameBytes(address, r.payload(), r.size()); }

// The node's encoded answer to a request.
std::string answer(SimulatedNode& node, uint8_t address, const Request& r) {
  Frame f;
  f.address = address;
  f.size = static_cast<uint8_t>(r.size());
  std::memcpy(f.payload, r.payload(), r.size());
  uint8_t out[kMaxEncodedFrame];
  size_t n = 0;
  if (!node.handle(f, true, out, sizeof out, &n)) return std::string();
  return std::string(reinterpret_cast<const char*>(out), n);
}

std::vector<std::pair<std::string, std::string>> seeds() {
  std::vector<std::pair<std::string, std::string>> s;
  SimulatedNode node;
  Request reset;
  reset.reset();
  s.emplace_back("reset.bin", requestBytes(kBroadcastAddress, reset));
  Request address;
  address.setAddress(1);
  s.emplace_back("address_reply.bin", answer(node, kBroadcastAddress, address));

  Request ident;
  ident.ident();
  ident.commandRevision();
  ident.jvsRevision();
  ident.commVersion();
  ident.featureCheck();
  s.emplace_back("ident_reply.bin", answer(node, 1, ident));

  node.setSystemSwitches(kSYSTEM_TEST);
  node.setPlayerSwitches(0, 0, kPLAYER_START | kPLAYER_SERVICE);
  node.setPlayerSwitches(1, 0, kPLAYER_UP);
  node.setAnalog(0, 0xE0D0);  // bytes that must be escaped
  node.setAnalog8(1, 0xD0);
  node.insertCoin(0, 2);
  Request cycle;
  cycle.coinDecrease(0, 1);
  cycle.switchInput(2, 2);
  cycle.coinInput(2);
  cycle.analogInput(8);
  const uint8_t lamps[2] = {0xE0, 0x40};
  cycle.generalOutput(lamps, 2);
  s.emplace_back("cycle_request.bin", requestBytes(1, cycle));
  s.emplace_back("cycle_reply.bin", answer(node, 1, cycle));

  // Two answers back to back, then one with a broken checksum and a stray escape.
  std::string stream = answer(node, 1, cycle) + answer(node, 1, ident);
  std::string broken = answer(node, 1, cycle);
  broken.back() = static_cast<char>(broken.back() ^ 0x01);
  stream += broken + std::string(1, static_cast<char>(kEscape));
  s.emplace_back("stream.bin", stream);
  return s;
}

}  // namespace

TEST(JvsCorpusTest, FrameSeeds) {
  const std::string dir = CABINET_CORPUS_DIR "/cabinet_jvs";
  const char* write = std::getenv("VANTOR_WRITE_JVS_CORPUS");
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  if (writing) ::mkdir(dir.c_str(), 0755);
  for (const auto& [name, bytes] : seeds()) {
    ASSERT_FALSE(bytes.empty()) << name;
    const std::string path = dir + "/" + name;
    if (writing) {
      cabinet_test::writeFile(path, bytes);
      continue;
    }
    ASSERT_TRUE(cabinet_test::exists(path)) << path;
    EXPECT_EQ(cabinet_test::readFile(path), bytes) << "seed " << path << " is out of date";
  }
}
