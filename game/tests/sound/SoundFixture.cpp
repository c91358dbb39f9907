// The sound tests' fixture.
#include "game/tests/sound/SoundFixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kormelin/System.h"
#include "tools/mksound/SoundDataMaker.h"

namespace soundtest {

namespace {

// The tree ctest made, when it is there.
std::string madeTree() {
  const char* made = std::getenv("VANTOR_SOUND_TREE");
  // The variable alone is not enough: the tree counts as made when this one file is in it.
  // Otherwise the empty string tells the callers to write their own.
  if (made == nullptr || !std::filesystem::exists(std::string(made) + "/SOUND/kvz/se.kbo")) return "";
  return made;
}

}  // namespace

bool writeSoundTree(const std::string& dataDir) {
  const std::string made = madeTree();
  if (made.empty()) return mksound::writeSoundTree(dataDir);
  std::error_code error;
  // The recursive copy creates each folder but not its parents, so dataDir must exist beforehand,
  // as SetUp sees to.
  for (const char* folder : {"SOUND", "ADVERTISE"}) {
    std::filesystem::copy(made + "/" + folder, dataDir + "/" + folder, std::filesystem::copy_options::recursive,
                          error);
    if (error) return false;
  }
  return true;
}

std::vector<uint8_t> soundTreeFile(const std::string& relative) {
  std::string root = madeTree();
  // Declared outside the block so that the folder lasts until the file has been read.
  std::unique_ptr<vantortest::TempDir> temp;
  if (root.empty()) {
    temp = std::make_unique<vantortest::TempDir>("vantor-soundtree-");
    root = temp->path();
    if (!mksound::writeSoundTree(root)) return {};
  }
  // A file that cannot be opened gives an empty vector, the same answer as a tree that could not
  // be written.
  std::ifstream in(root + "/" + relative, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SoundFixture::SetUp() {
  kormelin::System::initializeSystem(0, nullptr);
  temp_ = std::make_unique<vantortest::TempDir>("vantor-sound-");
  ASSERT_TRUE(temp_->made());
  ASSERT_TRUE(std::filesystem::create_directory(temp_->file("data")));
  ASSERT_TRUE(writeSoundTree(temp_->file("data")));
  // These settings outlive a fixture, so each test sets them again; the log is cleared last and
  // starts empty.
  media::resetPartitions();
  caCueSheetADX::setPartitionWaitMs(-1);
  media::setAudioFrameStep(16);
  media::setAdxStep(10);
  media::setCallLogEnabled(true);
  media::clearCallLog();
}

void SoundFixture::TearDown() {
  // Releases a hold a test may have left before the manager goes. The manager in turn goes before
  // the object system is shut down.
  media::holdPartitionLoads(false);
  caCueSheetADX::setPartitionWaitMs(-1);
  manager_.reset();
  kormelin::System::terminateSystem();
  temp_.reset();
}

caManager& SoundFixture::manager() {
  if (manager_ == nullptr) makeManager(52, 3, 2);
  return *manager_;
}

void SoundFixture::makeManager(int audio, int adx, int ahx) {
  // Dropped first because the assignment alone would build the new manager while the old one still
  // exists. References from manager() end here.
  manager_.reset();
  manager_ = std::make_unique<caManager>(audio, 37748736, 35651584, adx, ahx, nullptr, true);
}

void SoundFixture::stepAudio(int n) {
  for (int i = 0; i < n; ++i) criAu_ExecuteMain();
}

std::vector<media::KitCall> SoundFixture::calls(const char* name) {
  std::vector<media::KitCall> out;
  // Matching entries are copied, so the returned list survives a later clearCallLog().
  for (const media::KitCall& c : media::callLog()) {
    if (std::strcmp(c.name, name) == 0) out.push_back(c);
  }
  return out;
}

std::vector<media::KitCall> SoundFixture::callsOn(const char* name, const void* object) {
  std::vector<media::KitCall> out;
  for (const media::KitCall& c : calls(name)) {
    if (c.object == object) out.push_back(c);
  }
  return out;
}

}  // namespace soundtest
