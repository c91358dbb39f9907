// mkgameshaders <data dir>: writes the game's shader programs below <data dir>/V5SHADER/.
// Each family of programs has its writer in the list; all of them run, in order.
#include <cstdio>
#include <string>

#include "tools/mkgameshaders/GameShaders.h"
#include "tools/mkgameshaders/OcclusionPrograms.h"
#include "tools/mkgameshaders/PostEffectPrograms.h"

namespace {

// Adapts a writer that takes the shader folder itself to the signature the table needs: for a data
// dir of "data" it passes "data/V5SHADER".
bool writePostEffects(const std::string& dataDir, std::string* error) {
  return mkgameshaders::writePostEffectPrograms(dataDir + "/V5SHADER", error);
}

bool writeAlphaMask(const std::string& dataDir, std::string* error) {
  return mkgameshaders::writeAlphaMaskProgram(dataDir + "/V5SHADER", error);
}

bool writeOcclusionCuller(const std::string& dataDir, std::string* error) {
  return mkgameshaders::writeOcclusionCullerPrograms(dataDir + "/V5SHADER", error);
}

struct Writer {
  const char* what;
  // A plain function pointer, so an entry cannot carry state; false means failure, and main then
  // prints *error after `what`.
  bool (*write)(const std::string& dataDir, std::string* error);
};
// writeDriverPrograms already has the table's signature and gets the data dir itself, without
// "/V5SHADER" added.
const Writer kWriters[] = {
    {"the shader drivers' programs", mkgameshaders::writeDriverPrograms},
    {"the post effects' programs", writePostEffects},
    {"the renderer's alpha-mask program", writeAlphaMask},
    {"the visibility build's occlusion programs", writeOcclusionCuller},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkgameshaders <data dir>\n");
    return 2;
  }
  for (const Writer& writer : kWriters) {
    std::string error;
    if (!writer.write(argv[1], &error)) {
      std::fprintf(stderr, "mkgameshaders: %s: %s\n", writer.what, error.c_str());
      // The first failure ends the run: later writers are not called, and main removes nothing
      // that earlier ones wrote.
      return 1;
    }
  }
  return 0;
}
