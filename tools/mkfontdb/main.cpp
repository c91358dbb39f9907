// mkfontdb: builds a bitmap font database (.dfo or .dfz) from outline fonts through the text
// library's glyph rasteriser. The command line is described in FontDatabaseMaker.h.
#include <cstdio>
#include <string>
#include <vector>

#include "kormelin/System.h"
#include "tools/mkfontdb/FontDatabaseMaker.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  mkfontdb::Options options;
  std::string error;
  if (!mkfontdb::parseArguments(args, &options, &error)) {
    std::fprintf(stderr, "mkfontdb: %s\n%s", error.c_str(), mkfontdb::usage().c_str());
    return 1;
  }
  kormelin::System::initializeSystem(0, nullptr);
  const mkfontdb::Result result = mkfontdb::run(options);
  kormelin::System::terminateSystem();
  if (result.status != 0) {
    std::fprintf(stderr, "mkfontdb: %s\n", result.message.c_str());
    return result.status;
  }
  if (!options.quiet && !result.missing.empty()) {
    std::fprintf(stderr, "mkfontdb: in no font (%zu):", result.missing.size());
    for (size_t i = 0; i < result.missing.size() && i < 32; ++i) std::fprintf(stderr, " %04X", result.missing[i]);
    std::fprintf(stderr, result.missing.size() > 32 ? " ...\n" : "\n");
  }
  if (!options.quiet) std::printf("mkfontdb: %d glyphs written to %s\n", result.glyphs, options.output.c_str());
  return 0;
}
