// cFileCardIF: a card interface that keeps cards as ".crd" files in a folder instead of
// driving the card unit, for work without the unit. The game never makes it; tests and
// developers do. Its jobs imitate the unit's timing with waits, scaled by _time_scale (1: as
// the unit takes; 0: no waits).
//
// Card file "VyntCrd%03d.crd" (little-endian, 1,354 bytes): u32 card id, u32 update stamp,
// u16 plays left (0xFFFF a new card, 0xFFF0 after a rewrite or an interim card), i16 reissued
// mark (-1 after an interim card), u16 void mark, u16 generation, u32 flag word, the 1,334-byte
// record. Files of the older layout have no flag word (1,350 bytes, record at 16). A file is
// always written whole in the current layout, atomically.
#pragma once

#include "game/playerdata/CardIF.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct cCardFileInfo {
  std::string strFileName;  // the name within the folder
};

class cFileCardIF : public cCardIF {
public:
  static constexpr uint32_t kFileSize = 1354;
  static constexpr uint32_t kOldFileSize = 1350;
  static constexpr uint16_t kNewCardPlays = 0xFFFF;
  static constexpr uint16_t kRewrittenPlays = 0xFFF0;

  struct sHeader {
    uint32_t ulCardId = 0;
    uint32_t ulUpdateStamp = 0;
    uint16_t usPlaysLeft = 0;
    int16_t sReissued = 0;
    uint16_t usVoid = 0;
    uint16_t usGeneration = 0;
    uint32_t ulFlag = 0;
  };

  // folder: where the cards lie (the working directory in the original set-up).
  explicit cFileCardIF(std::string folder = ".");
  ~cFileCardIF() override;

  void initialize() override;
  void terminate() override;
  bool termPolling(long elapsed) override {
    (void)elapsed;
    return true;
  }
  void execute() override { emulation(); }

  int getLeftCount() override { return m_Header.usPlaysLeft; }
  int getCardID() override { return static_cast<int>(m_Header.ulCardId); }
  bool isCardIFAlive() override { return true; }
  bool isOutOfStock() override { return false; }
  bool isInserted() override { return _card_state != kCARD_NONE; }
  void reqInitialize(cJobDesc* job) override;
  void reqLoad(cJobDesc* job) override;
  void reqEject(cJobDesc* job) override;
  void reqRead(cJobDesc* job, DATA_ACCESS_REGION region) override;
  void reqWrite(cJobDesc* job, unsigned long flags) override;
  void reqCleaning(cJobDesc* job) override;
  bool reqCancel() override;
  void reqSendBuffer(cJobDesc* job) override;
  void reqPrint(cJobDesc* job, int flags) override;
  void reqCreateInterim(cJobDesc* job) override;
  void reqPrintInterim(cJobDesc* job) override;
  void dumpCardData(void* buffer, unsigned int length) override;
  void reqVoidCard(cJobDesc* job) override;
  void reqVoidStamp(cJobDesc* job) override;
  void reqDrawout(cJobDesc* job) override;
  bool rewriteCard(void* record) override;
  bool inheritCard(void* record) override;
  int pollingCard() override { return 1; }
  void reqWriteCheatCounter(cJobDesc* job) override;

  // Each frame: the developer's keys insert, eject and choose cards.
  void emulation();
  // What the insert key does: the current listed file goes into the slot (while a caller
  // waits for a load). False without a usable current file.
  bool insertCurrent();
  // The cards listed and the current one.
  const std::vector<cCardFileInfo>& getList() const { return m_List; }
  int getCurrent() const { return m_Current; }
  void selectNext(int step);

  // The file side, also used by the fuzz target. Each answers false for a missing, short or
  // unwritable file.
  static bool decodeFile(const uint8_t* bytes, size_t size, sHeader* header, uint8_t* record);
  static void encodeFile(const sHeader& header, const uint8_t* record, uint8_t* out);
  bool readFile(const std::string& name, sHeader* header, uint8_t* record) const;
  bool writeFile(const std::string& name, const sHeader& header, const uint8_t* record) const;
  std::string currentName() const;

  // The jobs (on the job pool; pArg is this interface).
  static int32_t fileSearchJob(cJobDesc* job);
  static int32_t fileLoadJob(cJobDesc* job);
  static int32_t fileReadJob(cJobDesc* job);
  static int32_t fileWriteJob(cJobDesc* job);
  static int32_t fileCheatJob(cJobDesc* job);
  static int32_t fileDrawoutJob(cJobDesc* job);
  static int32_t fileInterimJob(cJobDesc* job);
  static int32_t fileVoidJob(cJobDesc* job);
  static int32_t fileEjectJob(cJobDesc* job);
  static int32_t fileWaitJob(cJobDesc* job);

  double _time_scale = 1.0;
  unsigned int _random_seed;
  bool _show_list = false;

private:
  // Waits ms (scaled), in slices; false when cancelled meanwhile.
  bool pause(double ms);

  const std::string m_Folder;
  sHeader m_Header;
  std::vector<cCardFileInfo> m_List;
  int m_Current = -1;
  std::atomic<bool> m_Cancel{false};
  std::atomic<int> m_Jobs{0};
};
