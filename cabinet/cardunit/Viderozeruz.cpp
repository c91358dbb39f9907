// viderozeruz: the card-unit service of this machine (the stand-in of the unit's own service
// process), and its command-line client.
//
//   viderozeruz [--dir D] [--key K]            serve the mailbox until stopped (SIGTERM, SIGINT,
//                                              the game's stop command or "stop")
//   viderozeruz [--dir D] insert <uid> [wrong]  put a card at the slot (wrong: upside down)
//   viderozeruz [--dir D] eject                 take the card out of the slot
//   viderozeruz [--dir D] stock <n>             add n unissued cards to the stocker
//   viderozeruz [--dir D] stop                  end the service
//   viderozeruz [--dir D] list                  the cards and the stocker (read from the files)
//
// D defaults to <VANTOR_CABINET_DIR>/cardunit, K to VANTOR_CARDUNIT_KEY (1330). The client
// commands go through the control FIFO D/control; "stock" writes the cards itself when no
// service runs.
#include "cabinet/CabinetSettings.h"
#include "cabinet/cardunit/CardUnitService.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int) { g_stop.store(true); }

int usage() {
  std::fprintf(stderr,
               "usage: viderozeruz [--dir D] [--key K] [insert <uid> [wrong] | eject | stock <n> | stop | list]\n");
  return 2;
}

// Sends one line to the running service; false when none reads the FIFO.
bool sendLine(const std::string& folder, const std::string& line) {
  const int fd = ::open((folder + "/control").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const std::string text = line + "\n";
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

void list(const std::string& folder) {
  using arcade::cardunit::CardFile;
  for (const char* sub : {"cards", "stocker"}) {
    const std::string dir = folder + "/" + sub;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) continue;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 6 && name.compare(name.size() - 6, 6, ".vcard") == 0) names.push_back(name);
    }
    ::closedir(d);
    if (std::strcmp(sub, "stocker") == 0) {
      std::printf("stocker: %zu unissued cards\n", names.size());
      continue;
    }
    static const char* const kStates[] = {"new", "data", "interim", "used up", "unfinished write"};
    for (const std::string& name : names) {
      CardFile card;
      std::string error;
      if (card.load(dir + "/" + name, &error))
        std::printf("%08x  %-16s plays left %d\n", card.uid, kStates[card.state],
                    card.counters[3] > CardFile::kPlaysBase ? card.counters[3] - CardFile::kPlaysBase : 0);
      else
        std::printf("%s: %s\n", name.c_str(), error.c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const arcade::CabinetSettings settings = arcade::CabinetSettings::fromEnvironment();
  std::string folder = settings.stateDir + "/cardunit";
  int key = settings.cardUnitKey;
  int i = 1;
  for (; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
      folder = argv[++i];
    } else if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc) {
      key = static_cast<int>(std::strtol(argv[++i], nullptr, 0));
      if (key <= 0) return usage();
    } else {
      break;
    }
  }
  if (i < argc) {
    const std::string command = argv[i];
    std::string line = command;
    for (int j = i + 1; j < argc; ++j) line += std::string(" ") + argv[j];
    if (command == "list") {
      list(folder);
      return 0;
    }
    if (command != "insert" && command != "eject" && command != "stock" && command != "stop") return usage();
    if (sendLine(folder, line)) return 0;
    if (command == "stock" && i + 1 < argc) {
      arcade::cardunit::CardUnitService offline(key, folder);
      std::printf("%d cards in the stocker\n", offline.addStock(std::atoi(argv[i + 1])));
      return 0;
    }
    std::fprintf(stderr, "viderozeruz: the service is not running (no reader on %s/control)\n", folder.c_str());
    return 1;
  }

  arcade::cardunit::CardUnitService service(key, folder);
  std::string error;
  if (!service.open(&error) || !service.openControl(&error)) {
    std::fprintf(stderr, "viderozeruz: %s\n", error.c_str());
    return 1;
  }
  std::signal(SIGTERM, onSignal);
  std::signal(SIGINT, onSignal);
  std::fprintf(stderr, "viderozeruz: serving the card unit (key %d, cards in %s)\n", key, folder.c_str());
  service.run(g_stop);
  service.close();
  std::fprintf(stderr, "viderozeruz: stopped\n");
  return 0;
}
