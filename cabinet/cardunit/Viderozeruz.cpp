// viderozeruz: the card-unit service of this machine (the stand-in of the unit's own service
// process), and its command-line client.
//
//   viderozeruz [--dir D] [--key K]            serve the mailbox until stopped (SIGTERM, SIGINT,
//                                              the game's stop command or "stop")
//   viderozeruz [--dir D] insert <uid> [wrong]  put a player's card (one in D/cards) at the slot
//                                              (wrong: upside down); any other number is refused
//   viderozeruz [--dir D] eject                 take the card out of the slot
//   viderozeruz [--dir D] stock <n>             add n unissued cards to the stocker
//   viderozeruz [--dir D] stop                  end the service
//   viderozeruz [--dir D] list                  the players' cards by number, and the stocker
//                                              (read from the files)
//
// D defaults to <VANTOR_CABINET_DIR>/cardunit, K to VANTOR_CARDUNIT_KEY (1330). The client
// commands go through the control FIFO D/control and wait for the service's reply on a FIFO
// of their own, D/reply.<pid>: a command the service refuses ends with status 1 and its
// reason on the standard error stream. "stock" writes the cards itself when no service runs.
#include "cabinet/CabinetSettings.h"
#include "cabinet/cardunit/CardUnitService.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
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

enum SENT { kSENT_DONE, kSENT_REFUSED, kSENT_NO_SERVICE, kSENT_NO_REPLY };

// How long a client waits for the service's reply: it reads its FIFO every millisecond, and
// longer only while it writes a card (a slow disk).
constexpr int kReplyWaitMs = 10000;

// Sends one line and waits for the service's reply, which goes to reply (its text without
// the "ok " or "refused ").
SENT sendAndWait(const std::string& folder, const std::string& line, std::string* reply) {
  // No reader on the control FIFO (or no FIFO, or no folder): no service runs.
  const int control = ::open((folder + "/control").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (control < 0) return kSENT_NO_SERVICE;
  const std::string name = "reply." + std::to_string(::getpid());
  const std::string path = folder + "/" + name;
  ::unlink(path.c_str());
  if (::mkfifo(path.c_str(), 0600) != 0) {
    *reply = "cannot make the reply FIFO " + path + ": " + std::strerror(errno);
    ::close(control);
    return kSENT_NO_REPLY;
  }
  // Opened before the line goes, without waiting for a writer: the service's answer is then
  // never lost, and a poll waits for it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  SENT sent = kSENT_NO_REPLY;
  std::string text;
  const std::string sentLine = "@" + name + " " + line + "\n";
  if (fd < 0) {
    *reply = "cannot open the reply FIFO " + path + ": " + std::strerror(errno);
  } else if (::write(control, sentLine.data(), sentLine.size()) != static_cast<ssize_t>(sentLine.size())) {
    sent = kSENT_NO_SERVICE;
  } else {
    pollfd p{fd, POLLIN, 0};
    bool ended = false;
    while (!ended && ::poll(&p, 1, kReplyWaitMs) > 0) {
      char buffer[512];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) text.append(buffer, static_cast<size_t>(n));
      ended = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR) || text.find('\n') != std::string::npos;
    }
    if (text.compare(0, 3, "ok ") == 0) {
      sent = kSENT_DONE;
      *reply = text.substr(3);
    } else if (text.compare(0, 8, "refused ") == 0) {
      sent = kSENT_REFUSED;
      *reply = text.substr(8);
    } else {
      *reply = "the service did not answer within " + std::to_string(kReplyWaitMs / 1000) + " s";
    }
    if (!reply->empty() && reply->back() == '\n') reply->pop_back();
  }
  if (fd >= 0) ::close(fd);
  ::close(control);
  ::unlink(path.c_str());
  return sent;
}

using arcade::cardunit::CardFile;

// The card numbers of the card files in a folder, in order.
std::vector<uint32_t> cardsIn(const std::string& dir) {
  std::vector<uint32_t> uids;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return uids;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    uint32_t uid = 0;
    if (name.size() == 19 && name.compare(0, 5, "card-") == 0 && name.compare(13, 6, ".vcard") == 0 &&
        CardFile::parseNumber(name.substr(5, 8), &uid) && CardFile::fileName(uid) == name)
      uids.push_back(uid);
  }
  ::closedir(d);
  std::sort(uids.begin(), uids.end());
  return uids;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The players' cards by number, each with its state and plays left (or why its file cannot be
// read), then the stocker's unissued cards.
void list(const std::string& folder) {
  static const char* const kStates[] = {"new", "data", "interim", "used up", "unfinished write"};
  const std::vector<uint32_t> cards = cardsIn(folder + "/cards");
  std::printf("cards (%s/cards): %zu\n", folder.c_str(), cards.size());
  for (const uint32_t uid : cards) {
    CardFile card;
    std::string error;
    if (card.loadAs(folder + "/cards/" + CardFile::fileName(uid), uid, &error))
      std::printf("  %s  %-16s plays left %d\n", CardFile::number(uid).c_str(), kStates[card.state],
                  card.counters[3] > CardFile::kPlaysBase ? card.counters[3] - CardFile::kPlaysBase : 0);
    else
      std::printf("  %s  cannot be read: %s\n", CardFile::number(uid).c_str(), error.c_str());
  }
  const std::vector<uint32_t> stock = cardsIn(folder + "/stocker");
  if (stock.empty())
    std::printf("stocker: no unissued cards\n");
  else
    std::printf("stocker: %zu unissued cards, %s to %s\n", stock.size(), CardFile::number(stock.front()).c_str(),
                CardFile::number(stock.back()).c_str());
}

// insert <number> [wrong]: only a player's card in the cards folder goes to the slot; one
// whose file cannot be read goes in as a card the unit cannot read. The line sent names the
// card by its number as the service files it.
int insert(const std::string& folder, int argc, char** argv, int at, std::string* line) {
  uint32_t uid = 0;
  const bool wrong = at + 1 < argc && std::strcmp(argv[at + 1], "wrong") == 0;
  if (at >= argc || !CardFile::parseNumber(argv[at], &uid) || at + (wrong ? 2 : 1) != argc) return usage();
  const std::string number = CardFile::number(uid);
  if (!exists(folder + "/cards/" + CardFile::fileName(uid))) {
    if (exists(folder + "/stocker/" + CardFile::fileName(uid)))
      std::fprintf(stderr,
                   "viderozeruz: %s is an unissued card in the stocker, not a player's card: only the cards in "
                   "%s/cards go to the slot (viderozeruz list names them)\n",
                   number.c_str(), folder.c_str());
    else
      std::fprintf(stderr, "viderozeruz: no card %s in %s/cards (viderozeruz list names the cards)\n", number.c_str(),
                   folder.c_str());
    return 1;
  }
  CardFile card;
  std::string error;
  if (!card.loadAs(folder + "/cards/" + CardFile::fileName(uid), uid, &error))
    std::fprintf(stderr, "viderozeruz: card %s cannot be read (%s): it goes in as a card the unit cannot read\n",
                 number.c_str(), error.c_str());
  *line = "insert " + number + (wrong ? " wrong" : "");
  return 0;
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
    if (command == "insert") {
      const int status = insert(folder, argc, argv, i + 1, &line);
      if (status != 0) return status;
    }
    std::string reply;
    const SENT sent = sendAndWait(folder, line, &reply);
    if (sent == kSENT_DONE) return 0;
    if (sent == kSENT_REFUSED || sent == kSENT_NO_REPLY) {
      std::fprintf(stderr, "viderozeruz: %s\n", reply.c_str());
      return 1;
    }
    if (command == "stock") {
      // No service: the cards are written here, under the service's own rules.
      arcade::cardunit::CardUnitService offline(key, folder);
      if (!offline.handleControlLine(line, &reply)) {
        std::fprintf(stderr, "viderozeruz: %s\n", reply.c_str());
        return 1;
      }
      std::printf("%s\n", reply.c_str());
      return 0;
    }
    std::fprintf(stderr, "viderozeruz: the service is not running (no reader on %s/control)\n", folder.c_str());
    return 1;
  }

  arcade::cardunit::CardUnitService service(key, folder);
  // A card ejected takes its time to come out, as at a cabinet: the screens that show while
  // it does (a card error among them) stay long enough to be read.
  service.setEjectPolls(arcade::cardunit::CardUnitService::kProgramEjectPolls);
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
