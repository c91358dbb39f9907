// The card unit's client library: zmSharedMem holds the attached System V segment, and
// sBrisaLib posts commands to the card-unit service through the mailbox
// (cabinet/CardUnitMailbox.h gives its layout), waits for their end and moves the card data
// and the print image. The service creates the block; the game only attaches to it.
//
// Locking: the game's hold bit (6) is taken with one compare-exchange that succeeds only while
// the service's busy bit (7) is clear, and released with an atomic and; the cancel bit (0) is
// set with an atomic or. A plain read-test-write would lose or revive a bit the service changes
// at the same moment. The results are read only after bit 7 was seen clear (acquire), which
// the service clears after writing them (release).
#pragma once

#include <cstdint>

class zmSharedMem {
public:
  zmSharedMem() = default;
  ~zmSharedMem();
  zmSharedMem(const zmSharedMem&) = delete;
  zmSharedMem& operator=(const zmSharedMem&) = delete;

  // Gets the existing segment (permission bits 0444, no creation) and attaches it read-write;
  // null when it is missing or cannot be attached (the id is then kept).
  void* open(int key, uint32_t size);
  // Gets the segment with the create flag and mode 0666 and attaches it.
  void* create(int key, uint32_t size);
  // Detaches (false on failure); removes the segment when this holder created it. The id is
  // -1 (none) afterwards.
  bool close();

  int getId() const { return m_Id; }
  void* getAddress() const { return m_pAddress; }
  uint32_t getSize() const { return m_Size; }
  bool isCreator() const { return m_bCreated; }

private:
  void* attach(int id, uint32_t size, bool created);

  int m_Id = -1;
  void* m_pAddress = nullptr;
  uint32_t m_Size = 0;
  bool m_bCreated = false;
};

class sBrisaLib {
public:
  static bool _resident;

  sBrisaLib();
  ~sBrisaLib();
  sBrisaLib(const sBrisaLib&) = delete;
  sBrisaLib& operator=(const sBrisaLib&) = delete;

  // Attaches the mailbox under the cabinet's card-unit key (arcade::CabinetSettings).
  bool open();
  bool open(int key);
  // As open, on a block of kMailboxSize bytes the caller owns (tests and fuzzers).
  bool openOn(uint8_t* block);
  void close();
  bool isOpen() const { return m_pMailbox != nullptr; }

  bool lock();
  bool unlock();
  bool islocked() const;
  void update();
  bool isupdated() const;
  // The command last posted taken back while no service has taken it (the sequence word still
  // the number this client wrote): a poster that gave up on a service that is gone, so that a
  // service taking the mailbox over later does not serve a command nobody waits for. False
  // when a service took it meanwhile.
  bool withdraw();
  bool checkfinished() const { return isupdated(); }
  bool execcmd(uint8_t code, uint32_t parameter);
  // -1 while the command runs, then ret (0 to 255), again on every further call.
  int auto_wait();
  bool cancel();

  void getretcode(uint8_t& ret, uint8_t& retsub) const;
  void getrps(uint8_t& rps1, uint8_t& rps2, uint8_t& rps3) const;
  bool isunitalive() const;
  bool isinsertedcard() const;
  bool iscardempty() const;
  uint32_t getuid() const;
  uint8_t getchiprev() const;
  uint8_t getchipmemsize() const;
  uint16_t getchipcustomercode() const;
  uint16_t getcounter(int index) const;
  uint16_t getcounter3() const { return getcounter(3); }
  uint16_t getprogress() const;
  // The service's poll count (our service's own field): it stands still once the service is
  // gone.
  uint32_t getservicepolls() const;
  void clearprogress();
  uint32_t getflag() const;
  uint32_t getupdatestamp() const;
  uint16_t getgeneration() const;
  uint32_t setflag(uint32_t v);
  uint32_t setupdatestamp(uint32_t v);
  uint16_t setgeneration(uint16_t v);
  void geterrorcntr(int& a, int& b, int& c, int& d);

  bool getcardbuffer(void* destination, int offset, int length);
  bool setcardbuffer(const void* source, int offset, int length);
  bool setsendbuffer(const void* source, int length);
  int getrecvbuffer(void* destination);
  bool setimagearea(int x, int y, int width, int height, bool rotate);
  bool setimagebuffer(const uint8_t* image, bool rotate);

  // The attached block (tests).
  uint8_t* mailbox() const { return m_pMailbox; }
  uint16_t getLocalSequence() const { return m_Sequence; }

  // The wait state of auto_wait: whoever posts sets it back to 0 right after the post.
  int m_WaitState = 0;

private:
  zmSharedMem* m_pShared = nullptr;
  uint8_t* m_pMailbox = nullptr;
  uint16_t m_Sequence = 0;
};
