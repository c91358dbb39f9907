// Writing the drivers' programs: sources and includes from the families, compiled files from
// the drivers' own requests through the engine's compile, and the dates.
#include "tools/mkgameshaders/GameShaders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>

#include "engine/shader/cg/cg.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/EdgeShader.h"
#include "game/renderer/EffectShader.h"
#include "game/renderer/ShadowMapShader.h"
#include "game/renderer/ZorletaShader.h"
#include "tools/mkgameshaders/Families.h"
#include "tools/mkgameshaders/ProgramFiles.h"

namespace mkgameshaders {

namespace {

// The sink callback of collectDriverPrograms: data is the vector given to setProgramSink, and each
// request is copied into it.
void collect(const iShaderDriver::sProgramRequest& request, void* data) {
  static_cast<std::vector<iShaderDriver::sProgramRequest>*>(data)->push_back(request);
}

}  // namespace

// Makes dataDir reachable as "./data" by entering a scratch directory that holds a link to it. The
// working directory belongs to the whole process, so while the object lives other relative paths
// resolve in the scratch directory too. Each step is recorded as soon as it succeeds, so after an
// early return ok_ stays unset and the destructor still undoes what was done.
cDataRoot::cDataRoot(const std::string& dataDir) {
  char cwd[PATH_MAX];
  char target[PATH_MAX];
  // The link's target has to be absolute, because a relative one would be looked up from the
  // scratch directory.
  if (getcwd(cwd, sizeof cwd) == nullptr || realpath(dataDir.c_str(), target) == nullptr) return;
  previous_ = cwd;
  char scratch[] = "/tmp/mkgameshaders-XXXXXX";
  if (mkdtemp(scratch) == nullptr) return;
  scratch_ = scratch;
  if (symlink(target, (scratch_ + "/data").c_str()) != 0 || chdir(scratch_.c_str()) != 0) return;
  ok_ = true;
}

// Leaves the scratch directory before removing it. unlink takes away the link and not the data
// behind it, and rmdir succeeds only on an empty directory.
cDataRoot::~cDataRoot() {
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::perror("mkgameshaders: back to the working directory");
  if (scratch_.empty()) return;
  unlink((scratch_ + "/data").c_str());
  rmdir(scratch_.c_str());
}

// Runs the six drivers' compile with a sink installed, then keeps the first request for each
// compiled path, in the order they came.
std::vector<iShaderDriver::sProgramRequest> collectDriverPrograms() {
  std::vector<iShaderDriver::sProgramRequest> all;
  iShaderDriver::setProgramSink(&collect, &all);
  std::unique_ptr<iShaderDriver> drivers[] = {
      std::make_unique<cCarShader>(),     std::make_unique<cShadowMapShader>(), std::make_unique<cCourseShader>(),
      std::make_unique<cZorletaShader>(), std::make_unique<cEdgeShader>(),      std::make_unique<cEffectShader>(),
  };
  for (auto& driver : drivers) driver->compile(false);
  // The sink holds a pointer to the local vector, so it is cleared before the function can return.
  iShaderDriver::setProgramSink(nullptr, nullptr);
  for (auto& driver : drivers) driver->destroy();
  std::vector<iShaderDriver::sProgramRequest> unique;
  std::set<std::string> seen;
  for (auto& request : all) {
    if (seen.insert(request.strCompiledPath).second) unique.push_back(std::move(request));
  }
  return unique;
}

// Opens the request's paths as they stand, so the working directory must suit them;
// writeDriverPrograms calls this while its cDataRoot is alive. On failure text is left untouched.
bool compileProgram(const iShaderDriver::sProgramRequest& request, std::string* text, std::string* error) {
  // The engine's compile: its buffer is the define lines, the include and the source, in the
  // profile the Cg layer offers for ARB programs.
  auto manager = std::make_unique<_sShaderManager>();
  manager->initializeContext();
  std::vector<const char*> defines;
  // These pointers borrow the request's strings, and the null entry ends the list.
  for (const std::string& d : request.defines) defines.push_back(d.c_str());
  defines.push_back(nullptr);
  const char* includes[] = {request.strInclude.c_str(), nullptr};
  CGprofile profile = request.isVertex ? CG_PROFILE_ARBVP1 : CG_PROFILE_ARBFP1;
  CGprogram program = nullptr;
  const bool ok = manager->compileShader(request.strSourcePath.c_str(), "main", defines.data(),
                                         request.strDirectory.c_str(), includes, &profile, &program);
  const char* compiled = ok ? cgGetProgramString(program, CG_COMPILED_PROGRAM) : nullptr;
  // The listing belongs to the Cg program, so it is copied before the program is destroyed;
  // afterwards the pointer is only compared with null.
  if (compiled != nullptr && text != nullptr) *text = compiled;
  if (program != nullptr) cgDestroyProgram(program);
  cgDestroyContext(manager->getCgContext());
  if (compiled == nullptr && error != nullptr) *error = request.strName + " does not compile";
  return compiled != nullptr;
}

// File names are appended directly to dir, so it must end in a slash. The first failure stops the
// loop and leaves the files already written in place.
bool writeFamilySources(const std::string& dir, std::string* error) {
  for (const Family& family : driverFamilies()) {
    if (!writeFile(dir + family.vertexFile, family.vertexSource, error)) return false;
    if (!writeFile(dir + family.pixelFile, family.pixelSource, error)) return false;
    for (const Include& include : family.includes) {
      if (!writeFile(dir + include.entry + "_inc.fx", includeText(include), error)) return false;
    }
  }
  return true;
}

// The sources are written before cDataRoot changes the working directory, since a relative dataDir
// would no longer resolve afterwards. Collecting, compiling and dating all happen while root is
// alive.
bool writeDriverPrograms(const std::string& dataDir, std::string* error) {
  const std::string dir = dataDir + "/V5SHADER/";
  if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
    if (error != nullptr) *error = "cannot make " + dir + ": " + std::strerror(errno);
    return false;
  }
  if (!writeFamilySources(dir, error)) return false;
  cDataRoot root(dataDir);
  if (!root.ok()) {
    if (error != nullptr) *error = "cannot reach " + dataDir + " as ./data";
    return false;
  }
  const std::vector<iShaderDriver::sProgramRequest> requests = collectDriverPrograms();
  // Many programs share one source file, and the set makes sure each is dated once.
  std::set<std::string> sources;
  for (const iShaderDriver::sProgramRequest& request : requests) {
    std::string text;
    if (!compileProgram(request, &text, error)) return false;
    // The string's length now counts a closing zero byte, which goes to writeFile with the text.
    text.push_back('\0');
    if (!writeFile(request.strCompiledPath, text, error)) return false;
    sources.insert(request.strSourcePath);
    sources.insert(request.strDirectory + request.strInclude);
  }
  // Sources and includes two seconds before every compiled file, in whole seconds.
  const time_t now = std::time(nullptr);
  // Dating waits until the last file is written, because a later write would renew a file's time.
  // With now at 1000, the sources get 998 and the compiled files 1000, however long the compiling
  // took.
  for (const std::string& source : sources) {
    if (!setTime(source, now - 2, error)) return false;
  }
  for (const iShaderDriver::sProgramRequest& request : requests) {
    if (!setTime(request.strCompiledPath, now, error)) return false;
  }
  return true;
}

}  // namespace mkgameshaders
