// arcade::cardunit::CardUnitService: the card-unit stand-in. There is no card unit on this
// machine, so this service plays the unit's service process: it creates and owns the mailbox
// (System V shared memory, owner-only), serves each command the game posts, and keeps the
// cards as files (CardFile) in its folder:
//   <folder>/stocker/   unissued cards waiting in the stocker
//   <folder>/cards/     cards out of the stocker (the players' cards)
//   <folder>/prints/    the last printed image of each card, "<uid>.print" (the raw image), and
//                       its printed face as a PBM picture, "<uid>.pbm" (each print rewrites
//                       its area of the face)
//   <folder>/control    the control FIFO of the program `viderozeruz`
//
// The slot holds nothing, a card at the entrance (inserted by a player, not yet taken in), or
// a card in the unit; a card may be inserted the wrong side up. A load waits for a card at the
// entrance until the game cancels it. A card whose file cannot be read (damaged, or holding
// another card) goes in all the same, as a card whose chip the unit cannot read: the load
// answers a read error, every command that needs the chip answers it too, and nothing is
// written back to its file. Tests drive the same object in-process: scripted answers
// for the next commands, a held mailbox, a command taken and never answered, and a hook
// before each piece of a card write.
#pragma once

#include "cabinet/cardunit/CardFile.h"

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace arcade::cardunit {

class CardUnitService {
public:
  enum SLOT { kSLOT_EMPTY, kSLOT_ENTRANCE, kSLOT_IN_UNIT };
  // What an insert did.
  enum INSERT {
    kINSERT_DONE,        // the card is at the entrance
    kINSERT_UNREADABLE,  // at the entrance, a card the unit cannot read
    kINSERT_SLOT_TAKEN,  // a card is in the slot already
    kINSERT_UNISSUED,    // no such player's card: an unissued card in the stocker
    kINSERT_NO_CARD,     // no such card at all
  };
  // The unit's answer to a chip it cannot read.
  static constexpr uint8_t kRetReadError = 0x94;
  // A card write replaces the card file twice (first marked unfinished, then with the new
  // record), four pieces each (AtomicFile): the hook sees pieces 0 to 7.
  static constexpr int kWritePieces = 8;
  // A load waits this many polls (1 ms each in run) for a card before it answers "no card".
  static constexpr int kLoadWaitPolls = 60000;
  // The polls a card takes to travel out at an eject in the program (a unit's rollers take
  // about that long); in-process the eject answers at once unless set.
  static constexpr int kProgramEjectPolls = 1500;

  struct Seen {
    uint8_t command;
    uint32_t parameter;
    uint32_t flag;  // the mailbox's flag word, update stamp and generation when posted
    uint32_t stamp;
    uint16_t generation;
  };

  CardUnitService(int key, std::string folder);
  ~CardUnitService();
  CardUnitService(const CardUnitService&) = delete;
  CardUnitService& operator=(const CardUnitService&) = delete;

  // Makes the folders, removes the temporary files that killed writers left in them, creates
  // the mailbox and sets the unit alive. A segment of ours under the key whose service is gone
  // (killed) is replaced when nobody attaches it, and served on when the game still does; one
  // whose service runs is left alone. False with a message in error.
  bool open(std::string* error);
  // As open, on a block of kMailboxSize bytes the caller owns instead of the shared segment
  // (tests and fuzzers: the block is theirs to fill, and a reach past its end is seen).
  bool openOn(uint8_t* block, std::string* error = nullptr);
  // Clears unit-alive, detaches and removes the mailbox.
  void close();
  bool isOpen() const { return m_pMailbox != nullptr; }
  uint8_t* mailbox() const { return m_pMailbox; }

  // One step: a pending load, a new command, the status bytes. False once the game posted the
  // stop command.
  bool poll();
  // poll every millisecond (and the control FIFO, when opened) until stopped.
  void run(const std::atomic<bool>& stopRequested);
  // run on a thread of its own (tests); a start after stop brings the unit back.
  void start();
  void stop();
  // Gone as a killed service goes (tests): the thread stops, the mailbox is left as it stands
  // (the unit marked alive, a command taken and not answered) and detached; another service
  // may then take it over.
  void vanish();

  // The control FIFO of the program (made in the folder).
  bool openControl(std::string* error);
  // Reads what the control FIFO holds and carries out each whole line, logging it (escaped)
  // with its reply; a line longer than the buffer is thrown away. A line "@reply.<pid> <line>"
  // is a client's that waits for the reply: "ok <reply>" or "refused <reason>" goes to the FIFO
  // of that name in the folder.
  void pollControl();
  // One control line: "insert <uid> [wrong]", "eject", "stock <n>" (1 to 1000), "answer <ret>
  // <retsub>", "hold on|off", "silent", "stop", and no more words. False, with the reason in
  // reply, for a line it does not know or cannot carry out.
  bool handleControlLine(const std::string& line, std::string* reply = nullptr);
  // Where the service's lines go (standard error unless set; null: nowhere).
  void setLog(FILE* log) { m_Log = log; }

  // Operator and player side.
  // Puts the card of uid from the cards folder at the entrance; why says what went wrong, or
  // why the card cannot be read.
  INSERT insert(uint32_t uid, bool wrongSide = false, std::string* why = nullptr);
  // insert, true when the card went in (readable or not).
  bool insertCard(uint32_t uid, bool wrongSide = false);
  bool takeCardOut();
  int addStock(int count);
  int stockCount() const;
  SLOT slot() const;
  // The card in the slot (entrance or unit): false when there is none.
  bool currentCard(CardFile* out) const;
  // The card file of uid in the cards folder.
  bool readCard(uint32_t uid, CardFile* out) const;
  std::string cardPath(uint32_t uid) const;
  std::string stockerPath(uint32_t uid) const;

  // Polls before an eject of a card answers (0: at the poll that takes it).
  void setEjectPolls(int polls) { m_EjectPolls = polls; }

  // Scripting for tests.
  // The next command (of that code, when command is not 0) answers ret and retsub without
  // being carried out.
  void scriptAnswer(uint8_t ret, uint8_t retsub, uint8_t command = 0);
  void holdMailbox(bool hold);
  // The next command is taken (busy set) and never answered.
  void answerNothing();
  // While held, commands are taken (busy set) and answered only once the hold is let go.
  void holdAnswers(bool hold);
  void setWriteHook(std::function<void(int piece)> hook);
  // Whether the unit answers nothing until something comes from outside: it is stopped or
  // closed, it holds the mailbox, a load waits for a card at the entrance (and no cancel came),
  // or the scripting holds or leaves out the answer of the command taken. False while it is
  // idle or serving a command: a test waiting on a game job can tell a unit still at work
  // from one that waits on the test.
  bool isWaitingOnOutside() const;
  // Whether a command the game posted has its answer still to come from the unit by itself:
  // posted and not yet taken, or taken and being served, while the unit does not wait on the
  // outside. A test stepping the game's frames waits on this for a command the game posts and
  // then polls frame by frame with no job around it (a card write, a header read).
  bool isAnswering() const;
  std::vector<Seen> seen() const;
  void clearSeen();

private:
  static void printFace(const std::string& path, const uint8_t* m, bool whole);
  struct Answer {
    uint8_t ret;
    uint8_t retsub;
    uint8_t command;
  };

  bool makeFolders(std::string* error) const;
  void sweepTemporaries() const;
  void own(uint8_t* mailbox);
  void disown();
  void begin(uint8_t* mailbox);
  void takeOver(uint8_t* mailbox, pid_t gone);
  void beat();
  void answerClient(const std::string& name, const std::string& text) const;
  void updateStatus();
  bool waitsOnOutside() const;  // isWaitingOnOutside with the mutex held
  void serve(uint8_t command, uint32_t parameter);
  void finish(uint8_t ret, uint8_t retsub);
  void fillCardFields(const CardFile& card);
  bool storeCard(const CardFile& card, const std::function<void(int)>& hook, std::string* why);
  bool saveCard(const CardFile& card);
  void writeRecord(uint8_t command, uint32_t parameter);
  bool needCard(bool allowWrongSide);
  void ejected();
  void takeIn();
  void log(const std::string& line) const;
  uint32_t nextUid() const;

  const int m_Key;
  const std::string m_Folder;
  int m_ShmId = -1;
  uint8_t* m_pMailbox = nullptr;
  uint16_t m_LastSequence = 0;

  mutable std::mutex m_Mutex;
  SLOT m_Slot = kSLOT_EMPTY;
  bool m_WrongSide = false;
  CardFile m_Card;
  bool m_Unreadable = false;  // the card in the slot cannot be read; m_Card holds its uid only
  std::string m_UnreadableWhy;
  bool m_Stopped = false;
  bool m_Busy = false;  // a command taken and not yet answered
  bool m_LoadPending = false;
  int m_LoadPolls = 0;
  int m_EjectPolls = 0;
  bool m_EjectPending = false;  // a card on its way out
  int m_EjectLeft = 0;
  bool m_Silent = false;
  bool m_SilentNext = false;
  bool m_Hold = false;
  bool m_HoldAnswers = false;
  bool m_Deferred = false;  // a command taken under the answer hold, not yet served
  uint32_t m_DeferredParameter = 0;
  uint8_t m_Command = 0;
  std::deque<Answer> m_Script;
  std::vector<Seen> m_Seen;
  std::function<void(int)> m_WriteHook;

  FILE* m_Log = stderr;
  int m_ControlFd = -1;
  int m_ControlKeepFd = -1;
  std::string m_ControlBuffer;
  bool m_ControlOverlong = false;  // the start of a line too long to keep was dropped
  static constexpr size_t kMaxControlLine = 4096;

  uint32_t m_Instance = 0;  // this service among the ones of its process that own a mailbox
  std::atomic<bool> m_ThreadStop{false};
  std::atomic<bool> m_Vanishing{false};
  std::thread m_Thread;
};

}  // namespace arcade::cardunit
