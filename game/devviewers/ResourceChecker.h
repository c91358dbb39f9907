// cResourceChecker: a developer check of the car data. It lists a car's texture file and its
// colour-variation files, and it reports car materials whose shader samples a texture that the
// material does not provide (the colour map, the gloss map and the second colour map), naming
// where else a material of the same name exists. Both operations are static; the storages are
// loaded by the caller.
//
// The report's lines go to the renderer's debug output, which prints nothing in this system;
// a developer (or a test) routes them elsewhere with setLineSink.
#pragma once

#include <functional>

class cResourceList;
class cResourceStorage;

class cResourceChecker {
public:
  struct sSampler {
    const char* szName;  // the pixel program's parameter
    unsigned char ucTextureType;
  };
  static constexpr int kSamplerNumber = 3;
  static const sSampler aSampler[kSamplerNumber];

  // The list emptied, then the car's "%s/%s/texture.zfo" and its colour files
  // "%s/COLOR/%s_C%02d.zfo" (the code in lower case), numbered from 00; a car the table does not
  // hold leaves the list empty.
  static void initializeColorResourceList(cResourceList* list, unsigned short carId);
  // One line per lacking sampler of every car material in storage; with alternatives, one line
  // per database of it holding a material of the same name.
  static void dumpWrongCarResourceStates(cResourceStorage* storage, cResourceStorage* alternatives);

  // ---- The checks' text ----
  using LineSink = std::function<void(const char* line)>;
  // Null puts back the renderer's debug output.
  static void setLineSink(LineSink sink);
  // Formats one line once and hands it to the sink.
  static void output(const char* format, ...) __attribute__((format(printf, 1, 2)));
};
