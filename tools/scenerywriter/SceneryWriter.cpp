// The scenery files of a course record.
#include "tools/scenerywriter/SceneryWriter.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"

namespace scenerywriter {

using SerialPathEvent::cToneAdjuster;
using SerialPathEvent::sToneConfig;
using SerialShaderConfig::cShaderConfig;
using SerialShaderConfig::cShaderConfigBlender;

// Builds a course's tone and shader objects in memory, turns each into an object stream and puts
// the streams into files below a data folder. Positions along the path are fractions scaled by the
// number of points, so one layout fits paths of different lengths. The two course-level write
// functions start the framework, build, serialize, release the objects and stop the framework
// before they touch a file. An empty stream carries a serializer failure on to the file step,
// which refuses it.
const std::vector<sToneConfig>& nightToneConfigs() {
  // A row's index is the value that makeTone's events carry (0 over, 1 under, 2 middle), so
  // reordering the rows changes what the tracks select.
  static const std::vector<sToneConfig> configs = {
      {1.1f, 0.9f, 1.05f, 0.00625f},    // over
      {0.7f, 0.9f, 1.05f, 0.025f},      // under
      {0.9f, 0.9f, 1.05f, 0.0046875f},  // middle
      {1.1f, 0.8f, 1.2f, 0.025f},       // back light
      {0.9f, 0.9f, 1.05f, 0.0046875f},  // rival scene
      {0.9f, 0.9f, 1.05f, 0.0046875f},  // start
  };
  return configs;
}

cToneAdjuster* makeTone(float points, bool night) {
  auto* tone = static_cast<cToneAdjuster*>(cToneAdjuster::getClassObject()->_create());
  tone->initialize(points, true);
  if (night) {
    const std::vector<sToneConfig>& c = nightToneConfigs();
    // Bounded by both sizes, so entries past the shorter list keep what initialize gave them.
    for (size_t i = 0; i < c.size() && i < static_cast<size_t>(tone->_vToneConfig._size); ++i) {
      tone->_vToneConfig._pData[i] = c[i];
    }
  }
  // Track 0 runs up the path, track 1 down it: over, under and middle in turn.
  struct Mark {
    float at;
    uint32_t value;
  };
  // With 200 points these marks fall at 0, 40, 90 and 140.
  const Mark up[] = {{0.0f, 2}, {0.2f, 0}, {0.45f, 1}, {0.7f, 2}};
  // Listed in the order they are met going down: with 200 points at 180, 120, 70 and 20.
  const Mark down[] = {{0.9f, 0}, {0.6f, 1}, {0.35f, 2}, {0.1f, 0}};
  for (const Mark& m : up) tone->getPathEvent(0)->addEvent(m.at * points, m.value);
  for (const Mark& m : down) tone->getPathEvent(1)->addEvent(m.at * points, m.value);
  return tone;
}

cShaderConfigBlender* makeShaderConfig(float points) {
  auto* blender = static_cast<cShaderConfigBlender*>(cShaderConfigBlender::getClassObject()->_create());
  blender->initialize(points);
  blender->createDefaultConfigs();
  auto* rival = static_cast<cShaderConfig*>(cShaderConfig::getClassObject()->_create());
  if (const cShaderConfig* first = blender->getConfig(0u)) {
    // The copy has to come before the name and colours set below, so that those win over set 0's.
    rival->copyChosenFields(*first);
    rival->v3CarShadowScale = first->v3CarShadowScale;
    rival->v3CarFresnelScale = first->v3CarFresnelScale;
  }
  rival->sName.set("rivalscene");
  rival->fCourseWhiteScale = 0.8f;
  rival->v3CourseSunColor = {0.9f, 0.8f, 0.7f};
  blender->addConfig(rival);
  // Set 1 a little warmer, so that the blend along track 0 shows.
  if (cShaderConfig* warm = blender->getConfig(1u)) warm->v3CourseSunColor = {0.8f, 0.7f, 0.6f};
  blender->getPathEvent(0)->addEvent(0.5f * points, 1);
  return blender;
}

Bytes objectBytes(kormelin::Object* root, const char* extension) {
  if (root == nullptr) return {};
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::Serializer writer;
  const std::string name = std::string("scenery.") + extension;
  if (!writer.serialize(root, name.c_str(), "scenery", &sink)) return {};
  return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

namespace {

// False for an empty stream or a path that does not begin with "./data/". "./data/a/b.peo" lands
// in dataDir/a/b.peo by way of dataDir/a/.b.peo.tmp.
bool writeFile(const std::string& dataDir, const std::string& relative, const Bytes& bytes) {
  namespace fs = std::filesystem;
  const std::string data = "./data/";
  if (bytes.empty() || relative.compare(0, data.size(), data) != 0) return false;
  const fs::path path = fs::path(dataDir) / relative.substr(data.size());
  std::error_code ec;
  // The error is not looked at here: without the folder the open below fails.
  fs::create_directories(path.parent_path(), ec);
  const fs::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose flushes the last buffered bytes, so its result counts as much as fwrite's. It is called
  // first in the condition so that a short write closes the handle too.
  if (std::fclose(f) != 0 || !whole) return false;
  fs::rename(temp, path, ec);
  return !ec;
}

}  // namespace

bool writeCourseScenery(const std::string& dataDir, const std::string& tonePath, const std::string& shaderPath,
                        float points, bool night) {
  kormelin::System::initializeSystem(0, nullptr);
  cToneAdjuster* tone = makeTone(points, night);
  cShaderConfigBlender* blender = makeShaderConfig(points);
  // The streams are copied out while the objects and the framework still exist; the objects go
  // next and the framework last.
  const Bytes toneBytes = objectBytes(tone, "peo");
  const Bytes shaderBytes = objectBytes(blender, "kbo");
  tone->unlink();
  blender->unlink();
  kormelin::System::terminateSystem();
  // Both writes run before their results are joined, so a failed tone file does not keep the
  // shader file from being written.
  const bool toneWritten = writeFile(dataDir, tonePath, toneBytes);
  const bool shaderWritten = writeFile(dataDir, shaderPath, shaderBytes);
  return toneWritten && shaderWritten;
}

bool writeShaderConfig(const std::string& dataDir, const std::string& shaderPath, float points) {
  kormelin::System::initializeSystem(0, nullptr);
  cShaderConfigBlender* blender = makeShaderConfig(points);
  const Bytes bytes = objectBytes(blender, "kbo");
  blender->unlink();
  kormelin::System::terminateSystem();
  return writeFile(dataDir, shaderPath, bytes);
}

}  // namespace scenerywriter
