// The game's shader programs in the data tree, "data/V5SHADER/": every driver family's two
// sources and its include files (Families.h), and every compiled program file the drivers ask
// for (the name iShaderDriver::getCompiledFileName gives) holding what the engine's Cg layer
// makes of the buffer the engine compiles (the driver's define lines, the include, the source)
// and one zero byte. The drivers' own compile says which programs there are: it runs with the
// program sink of iShaderDriver, so the files are exactly the ones the drivers look for.
//
// Dates: the compiled-program cache counts a compiled file stale when a source or an include
// is as new or newer in whole seconds, so the sources and includes are dated two seconds
// before the compiled files.
#pragma once

#include <string>
#include <vector>

#include "game/renderer/ShaderDriver.h"

namespace mkgameshaders {

// The working directory moved, for the object's life, to a scratch directory in which "data"
// names dataDir: the drivers' "./data/V5SHADER/" paths then reach the tree.
class cDataRoot {
public:
  explicit cDataRoot(const std::string& dataDir);
  ~cDataRoot();
  cDataRoot(const cDataRoot&) = delete;
  cDataRoot& operator=(const cDataRoot&) = delete;
  bool ok() const { return ok_; }

private:
  std::string previous_;
  std::string scratch_;
  bool ok_ = false;
};

// The programs the six drivers' compile asks for, in their order, each compiled file once.
// Run inside a cDataRoot (the include files are read for the file names).
std::vector<iShaderDriver::sProgramRequest> collectDriverPrograms();
// What the Cg layer makes of a request's buffer, as the engine compiles it (paths relative to
// the working directory); false with the reason when it does not compile.
bool compileProgram(const iShaderDriver::sProgramRequest& request, std::string* text, std::string* error);
// Every family's sources and includes into dir (ending in "/").
bool writeFamilySources(const std::string& dir, std::string* error);
// The whole set below dataDir/V5SHADER/: sources, includes, compiled files, and their dates.
bool writeDriverPrograms(const std::string& dataDir, std::string* error);

}  // namespace mkgameshaders
