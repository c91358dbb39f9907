// mkcards <cards folder> [<seed folder>]: writes the sample player cards into the card-unit
// stand-in's card folder (a card already there is the player's and is kept), and with a seed
// folder each card's record as a raw fuzz seed.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tools/mkcards/PlayerCards.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: mkcards <cards folder> [<seed folder>]\n");
    return 2;
  }
  const std::string folder = argv[1];
  ::mkdir(folder.c_str(), 0755);
  int written = 0;
  for (const player_cards::sSampleCard& c : player_cards::sampleCards()) {
    const std::string path = folder + "/" + arcade::cardunit::CardFile::fileName(c.file.uid);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
      if (!c.file.save(path)) {
        std::fprintf(stderr, "mkcards: cannot write %s\n", path.c_str());
        return 1;
      }
      ++written;
    }
    if (argc == 3) {
      char name[64];
      std::snprintf(name, sizeof name, "/card-%08x.rec", c.file.uid);
      std::ofstream seed(std::string(argv[2]) + name, std::ios::binary);
      seed.write(reinterpret_cast<const char*>(c.file.data.data()), static_cast<std::streamsize>(c.file.data.size()));
      if (!seed) {
        std::fprintf(stderr, "mkcards: cannot write the seed of %08x\n", c.file.uid);
        return 1;
      }
    }
  }
  for (const player_cards::sSampleCard& c : player_cards::entryFlowCards()) {
    const std::string path = folder + "/" + arcade::cardunit::CardFile::fileName(c.file.uid);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) continue;
    if (!c.file.save(path)) {
      std::fprintf(stderr, "mkcards: cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("%d sample cards written\n", written);
  return 0;
}
