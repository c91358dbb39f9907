#include "tools/particlewriter/ParticleConfigWriter.h"

#include <filesystem>

#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "tools/coursewriter/CourseWriter.h"

namespace particlewriter {

const std::vector<std::string>& configFiles() {
  static const std::vector<std::string> files = {"EFFECT/ParticleConfig.kbo", "EFFECT/ParticleConfigSS.kbo"};
  return files;
}

LibParticle::cConfig* makeDefaults() {
  LibParticle::cConfig::registerClass();
  auto* config = static_cast<LibParticle::cConfig*>(LibParticle::cConfig::getClassObject()->_create());
  return config != nullptr ? config->initialize() : nullptr;
}

Bytes configBytes(kormelin::Object* root, const char* extension, const char* name) {
  if (root == nullptr) return {};
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::Serializer writer;
  const std::string path = std::string(name) + "." + extension;
  if (!writer.serialize(root, path.c_str(), name, &sink)) return {};
  return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

bool writeParticleConfigs(const std::string& dataDir) {
  namespace fs = std::filesystem;
  kormelin::System::initializeSystem(0, nullptr);
  std::vector<Bytes> contents;
  LibParticle::cConfig* config = makeDefaults();
  for (const std::string& file : configFiles()) {
    contents.push_back(configBytes(config, "kbo", fs::path(file).stem().c_str()));
  }
  if (config != nullptr) config->unlink();
  kormelin::System::terminateSystem();
  bool ok = true;
  for (size_t i = 0; i < contents.size(); ++i) {
    const fs::path path = fs::path(dataDir) / configFiles()[i];
    const fs::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (contents[i].empty() || !coursewriter::writeFile(temp.string(), contents[i])) {
      ok = false;
      continue;
    }
    fs::rename(temp, path, ec);
    if (ec) ok = false;
  }
  return ok;
}

}  // namespace particlewriter
