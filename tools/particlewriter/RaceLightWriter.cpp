/*
 * Serializes a default race-light configuration while the object framework is up, then puts the
 * bytes on disk under a temporary name and renames that file to its final one.
 */
#include "tools/particlewriter/RaceLightWriter.h"

#include <filesystem>
#include <system_error>

#include "game/effect/LibRaceLighter.h"
#include "kormelin/System.h"
#include "tools/coursewriter/CourseWriter.h"

namespace particlewriter {

LibRaceLighter::sConfig* makeRaceLightDefaults() { return LibRaceLighter::createDefault(); }

Bytes raceLightBytes(LibRaceLighter::sConfig* config) { return configBytes(config, "kbo", "RaceLight"); }

bool writeRaceLightConfig(const std::string& dataDir) {
  namespace fs = std::filesystem;
  kormelin::System::initializeSystem(0, nullptr);
  LibRaceLighter::sConfig* config = makeRaceLightDefaults();
  const Bytes bytes = raceLightBytes(config);
  // The configuration is given up while the framework still runs; from here on the work needs just
  // the byte copy.
  if (config != nullptr) config->unlink();
  kormelin::System::terminateSystem();
  const fs::path path = fs::path(dataDir) / kRaceLightFile;
  const fs::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // Empty bytes stop here, before an existing file is replaced.
  if (bytes.empty() || !coursewriter::writeFile(temp.string(), bytes)) return false;
  fs::rename(temp, path, ec);
  return !ec;
}

}  // namespace particlewriter
