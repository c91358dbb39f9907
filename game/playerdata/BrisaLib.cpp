// The card unit's client library.
#include "game/playerdata/BrisaLib.h"

#include "cabinet/ArcadeManager.h"
#include "cabinet/CardUnitMailbox.h"
#include "platform/Trace.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>
#include <cstring>

using namespace arcade::cardunit;

// Carries commands, card data and print images between the game and the card-unit service through
// one shared block, the mailbox. Buffer transfers take the hold bit with lock(), copy and let go
// with unlock(), so they fail at once, without waiting, while the service is busy. execcmd() posts
// by raising the sequence word and keeping the new number in m_Sequence; an answer shows as a word
// that differs from it, and auto_wait() then waits out the busy bit before it reads the result.
// What a command needs in the buffers has to be there before the post.
bool sBrisaLib::_resident = false;

// zmSharedMem ---------------------------------------------------------------------------

zmSharedMem::~zmSharedMem() { close(); }

// Overwrites the held state without detaching, so a holder in use must be closed first. The id and
// the created mark are stored before the attach is tried: a segment that was made but could not be
// attached is still removed by close().
void* zmSharedMem::attach(int id, uint32_t size, bool created) {
  m_Id = id;
  m_Size = size;
  m_bCreated = created;
  m_pAddress = nullptr;
  if (id < 0) return nullptr;
  void* at = ::shmat(id, nullptr, 0);
  // shmat reports failure as the address -1, not as null.
  if (at == reinterpret_cast<void*>(-1)) return nullptr;
  m_pAddress = at;
  return at;
}

void* zmSharedMem::open(int key, uint32_t size) {
  // Asked for read permission only: a segment that exists is never made here. The attach is
  // read-write, which the segment's owner-only mode grants the owner.
  return attach(::shmget(static_cast<key_t>(key), size, 0444), size, false);
}

void* zmSharedMem::create(int key, uint32_t size) {
  // Without IPC_EXCL a segment already under the key is taken as it is, and it counts as created
  // here, so close() removes it too.
  return attach(::shmget(static_cast<key_t>(key), size, IPC_CREAT | 0666), size, true);
}

bool zmSharedMem::close() {
  bool ok = true;
  // Detach comes before removal. The address is dropped even when shmdt fails, so a second close()
  // skips the detach and goes on to the removal.
  if (m_pAddress != nullptr) {
    ok = ::shmdt(m_pAddress) == 0;
    m_pAddress = nullptr;
    if (!ok) return false;
  }
  if (m_bCreated && m_Id >= 0) {
    // When the removal fails, the id and the created mark stay, and a later close() tries again.
    if (::shmctl(m_Id, IPC_RMID, nullptr) != 0) return false;
    m_bCreated = false;
  }
  m_Id = -1;
  return ok;
}

// sBrisaLib -----------------------------------------------------------------------------

sBrisaLib::sBrisaLib() { _resident = true; }

sBrisaLib::~sBrisaLib() {
  // Detaches the mailbox first. _resident is a flag, not a count: the end of one object clears it
  // for the whole class.
  close();
  _resident = false;
}

bool sBrisaLib::open() { return open(arcade::_sArcadeManager::settings().cardUnitKey); }

bool sBrisaLib::open(int key) {
  // Lets go of an earlier mailbox first, so open() may be called again; after a failure the client
  // is closed, not back on the old block.
  close();
  m_pShared = new zmSharedMem;
  m_pMailbox = static_cast<uint8_t*>(m_pShared->open(key, kMailboxSize));
  if (m_pMailbox == nullptr) {
    std::fputs("cannot share memory\n", stderr);
    delete m_pShared;
    m_pShared = nullptr;
    return false;
  }
  // The current number is the starting point: isupdated() stays false until the word moves on from
  // here.
  m_Sequence = sequence(m_pMailbox).load(std::memory_order_acquire);
  zuvo::trace("initialization complete.");
  return true;
}

bool sBrisaLib::openOn(uint8_t* block) {
  close();
  if (block == nullptr) return false;
  // m_pShared stays null on this path, so close() only forgets the block and leaves freeing it to
  // the caller.
  m_pMailbox = block;
  m_Sequence = sequence(m_pMailbox).load(std::memory_order_acquire);
  return true;
}

void sBrisaLib::close() {
  // The holder's destructor does the detach, so pointers got from mailbox() are dead after this.
  delete m_pShared;
  m_pShared = nullptr;
  m_pMailbox = nullptr;
}

bool sBrisaLib::lock() {
  if (m_pMailbox == nullptr) return false;
  auto c = control(m_pMailbox);
  uint8_t old = c.load(std::memory_order_relaxed);
  do {
    // A failed exchange reloads old, so the busy bit is tested afresh on every round. Example:
    // 0x00 becomes 0x40, 0x80 is refused. 0x40 succeeds again, so holds do not nest and the first
    // unlock() ends them all.
    if ((old & kControlBusy) != 0) return false;
  } while (!c.compare_exchange_weak(old, static_cast<uint8_t>(old | kControlGameLock), std::memory_order_acquire,
                                    std::memory_order_relaxed));
  return true;
}

bool sBrisaLib::unlock() {
  if (m_pMailbox == nullptr) return false;
  auto c = control(m_pMailbox);
  if ((c.load(std::memory_order_relaxed) & kControlGameLock) == 0) return false;
  // The release order makes the bytes written under the hold visible before the bit is seen clear.
  // Only bit 6 is touched; a cancel bit set meanwhile survives.
  c.fetch_and(static_cast<uint8_t>(~kControlGameLock), std::memory_order_release);
  return true;
}

// Tells of the service's busy bit only; the game's own hold does not count.
bool sBrisaLib::islocked() const {
  return m_pMailbox != nullptr && (control(m_pMailbox).load(std::memory_order_acquire) & kControlBusy) != 0;
}

// Needs an attached mailbox, which execcmd() has proved through lock(). The number wraps from
// 65535 to 0, which does no harm because it is only compared for equality. The release store
// publishes the command and parameter written before it.
void sBrisaLib::update() {
  const uint16_t next = static_cast<uint16_t>(sequence(m_pMailbox).load(std::memory_order_relaxed) + 1);
  m_Sequence = next;
  sequence(m_pMailbox).store(next, std::memory_order_release);
}

bool sBrisaLib::withdraw() {
  if (m_pMailbox == nullptr) return false;
  // The exchange works on a copy because a failure writes the found value into it. Example: after
  // posting 7 the word goes from 7 back to 6; if it is no longer 7, nothing changes. m_Sequence
  // stays 7, so a second call fails.
  uint16_t posted = m_Sequence;
  return sequence(m_pMailbox).compare_exchange_strong(posted, static_cast<uint16_t>(m_Sequence - 1),
                                                        std::memory_order_acq_rel);
}

bool sBrisaLib::isupdated() const {
  return m_pMailbox != nullptr && sequence(m_pMailbox).load(std::memory_order_acquire) != m_Sequence;
}

// Command and parameter go in before update() raises the number, or the new number could be seen
// with the old command. m_WaitState is not reset here.
bool sBrisaLib::execcmd(uint8_t code, uint32_t parameter) {
  if (!lock()) return false;
  set8(m_pMailbox, kCommand, code);
  set32(m_pMailbox, kParameter, parameter);
  update();
  unlock();
  return true;
}

// Moves at most one state per call, so a result takes at least three calls: one sees the sequence
// change, one sees the busy bit clear, the third reads ret. Without a mailbox it stays at -1, so a
// caller needs its own limit on waiting.
int sBrisaLib::auto_wait() {
  if (m_pMailbox == nullptr) return -1;
  switch (m_WaitState) {
    case 0:
      if (isupdated()) m_WaitState = 1;
      return -1;
    case 1:
      if ((control(m_pMailbox).load(std::memory_order_acquire) & kControlBusy) == 0) m_WaitState = 2;
      return -1;
    default: {
      uint8_t r1, r2, r3;
      getrps(r1, r2, r3);
      zuvo::trace("RPS1=0x%02x RPS2=0x%02x RPS3=0x%02x", r1, r2, r3);
      return get8(m_pMailbox, kRet);
    }
  }
}

bool sBrisaLib::cancel() {
  if (m_pMailbox == nullptr) return false;
  // True only for the call that set the bit; nothing in this class clears it again.
  const uint8_t old = control(m_pMailbox).fetch_or(kControlCancel, std::memory_order_acq_rel);
  return (old & kControlCancel) == 0;
}

void sBrisaLib::getretcode(uint8_t& ret, uint8_t& retsub) const {
  ret = m_pMailbox != nullptr ? get8(m_pMailbox, kRet) : 0;
  retsub = m_pMailbox != nullptr ? get8(m_pMailbox, kRetSub) : 0;
}

void sBrisaLib::getrps(uint8_t& rps1, uint8_t& rps2, uint8_t& rps3) const {
  rps1 = m_pMailbox != nullptr ? get8(m_pMailbox, kRps1) : 0;
  rps2 = m_pMailbox != nullptr ? get8(m_pMailbox, kRps2) : 0;
  rps3 = m_pMailbox != nullptr ? get8(m_pMailbox, kRps3) : 0;
}

namespace {
// Relaxed order is enough: the status byte is read on its own and says nothing about other fields.
uint8_t unitStatus(uint8_t* m) { return std::atomic_ref<uint8_t>(m[kUnitStatus]).load(std::memory_order_relaxed); }
}  // namespace

bool sBrisaLib::isunitalive() const { return m_pMailbox != nullptr && (unitStatus(m_pMailbox) & kStatusAlive) != 0; }
bool sBrisaLib::isinsertedcard() const {
  return m_pMailbox != nullptr && (unitStatus(m_pMailbox) & kStatusInserted) != 0;
}
bool sBrisaLib::iscardempty() const {
  return m_pMailbox != nullptr && (unitStatus(m_pMailbox) & kStatusStockEmpty) != 0;
}
uint32_t sBrisaLib::getuid() const { return m_pMailbox != nullptr ? get32(m_pMailbox, kChipUid) : 0; }
uint8_t sBrisaLib::getchiprev() const { return m_pMailbox != nullptr ? get8(m_pMailbox, kChipRevision) : 0; }
uint8_t sBrisaLib::getchipmemsize() const { return m_pMailbox != nullptr ? get8(m_pMailbox, kChipMemorySize) : 0; }
uint16_t sBrisaLib::getchipcustomercode() const {
  return m_pMailbox != nullptr ? get16(m_pMailbox, kChipCustomerCode) : 0;
}

uint16_t sBrisaLib::getcounter(int index) const {
  // Four counters of two bytes each: index 3 lies 6 bytes after the first. A bad index reads as 0,
  // like a counter at zero.
  if (m_pMailbox == nullptr || index < 0 || index > 3) return 0;
  return get16(m_pMailbox, kCounters + 2 * static_cast<uint32_t>(index));
}

uint16_t sBrisaLib::getprogress() const {
  return m_pMailbox != nullptr ? progress(m_pMailbox).load(std::memory_order_relaxed) : 0;
}
uint32_t sBrisaLib::getservicepolls() const {
  return m_pMailbox != nullptr ? servicePolls(m_pMailbox).load(std::memory_order_relaxed) : 0;
}
void sBrisaLib::clearprogress() {
  if (m_pMailbox != nullptr) progress(m_pMailbox).store(0, std::memory_order_relaxed);
}

uint32_t sBrisaLib::getflag() const { return m_pMailbox != nullptr ? get32(m_pMailbox, kFlagWord) : 0; }
uint32_t sBrisaLib::getupdatestamp() const { return m_pMailbox != nullptr ? get32(m_pMailbox, kUpdateStamp) : 0; }
uint16_t sBrisaLib::getgeneration() const { return m_pMailbox != nullptr ? get16(m_pMailbox, kGeneration) : 0; }

// Returns the value from before the write; 0 can also mean that no mailbox is attached. The two
// setters below work alike.
uint32_t sBrisaLib::setflag(uint32_t v) {
  if (m_pMailbox == nullptr) return 0;
  const uint32_t old = get32(m_pMailbox, kFlagWord);
  set32(m_pMailbox, kFlagWord, v);
  return old;
}
uint32_t sBrisaLib::setupdatestamp(uint32_t v) {
  if (m_pMailbox == nullptr) return 0;
  const uint32_t old = get32(m_pMailbox, kUpdateStamp);
  set32(m_pMailbox, kUpdateStamp, v);
  return old;
}
uint16_t sBrisaLib::setgeneration(uint16_t v) {
  if (m_pMailbox == nullptr) return 0;
  const uint16_t old = get16(m_pMailbox, kGeneration);
  set16(m_pMailbox, kGeneration, v);
  return old;
}

void sBrisaLib::geterrorcntr(int& a, int& b, int& c, int& d) {
  // The four outputs are left untouched here, so the caller must set them beforehand.
  if (m_pMailbox == nullptr || islocked()) return;
  int* out[4] = {&a, &b, &c, &d};
  for (uint32_t i = 0; i < 4; ++i) {
    *out[i] = get16(m_pMailbox, kErrorCounters + 2 * i);
    // Reading empties the counter: the next call gives only the errors counted since this one.
    set16(m_pMailbox, kErrorCounters + 2 * i, 0);
  }
}

bool sBrisaLib::getcardbuffer(void* destination, int offset, int length) {
  // A negative offset or length would reach before the buffer.
  if (m_pMailbox == nullptr || destination == nullptr || offset < 0 || offset >= static_cast<int>(kCardBufferSize))
    return false;
  if (length <= 0) return false;
  // A longer request is cut at the buffer's end and still returns true; the caller is not told how
  // many bytes came.
  if (length >= static_cast<int>(kCardBufferSize) - offset) length = static_cast<int>(kCardBufferSize) - offset;
  if (!lock()) return false;
  std::memcpy(destination, m_pMailbox + kCardBuffer + offset, static_cast<size_t>(length));
  unlock();
  return true;
}

bool sBrisaLib::setcardbuffer(const void* source, int offset, int length) {
  if (m_pMailbox == nullptr || source == nullptr || offset < 0 || offset >= static_cast<int>(kCardBufferSize))
    return false;
  // A negative length is refused, not stretched to the rest of the buffer: the caller's source
  // is not known to be that long.
  if (length <= 0) return false;
  // Cut at the buffer's end; compared without the sum, which a length near the int's top
  // would overflow.
  if (length > static_cast<int>(kCardBufferSize) - 1 - offset) length = static_cast<int>(kCardBufferSize) - offset;
  if (!lock()) return false;
  uint8_t* to = m_pMailbox + kCardBuffer + offset;
  std::memcpy(to, source, static_cast<size_t>(length));
  if (zuvo::traceOn()) {
    // Eight bytes a line, each line one trace.
    const auto* bytes = static_cast<const uint8_t*>(source);
    // A length of 20 gives lines at 0, 8 and 16, the last with four bytes. Each byte takes three
    // characters, so eight and the end mark fill text exactly.
    for (int line = 0; line < length; line += 8) {
      char text[8 * 3 + 1] = {};
      int at = 0;
      for (int i = line; i < length && i < line + 8; ++i) {
        at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), " %02x", bytes[i]);
      }
      zuvo::trace("%03x:%s", static_cast<unsigned>(offset + line), text);
    }
  }
  unlock();
  return true;
}

bool sBrisaLib::setsendbuffer(const void* source, int length) {
  if (m_pMailbox == nullptr || source == nullptr || length < 0) return false;
  // At most 63 bytes are sent; the rest is dropped and the call still succeeds. Length 0 is
  // allowed and just sets the length byte to 0.
  if (length >= 64) length = 63;
  if (!lock()) return false;
  std::memcpy(m_pMailbox + kSendArea, source, static_cast<size_t>(length));
  set8(m_pMailbox, kSendLength, static_cast<uint8_t>(length));
  unlock();
  return true;
}

int sBrisaLib::getrecvbuffer(void* destination) {
  if (m_pMailbox == nullptr || destination == nullptr) return 0;
  if (!lock()) return 0;
  uint32_t n = get8(m_pMailbox, kRecvLength);
  // The length byte comes from the shared block, so it is held to the area's size before the copy.
  // The destination must have room for kRecvAreaSize bytes. A result of 0 means either nothing
  // received or no access.
  if (n > kRecvAreaSize) n = kRecvAreaSize;
  std::memcpy(destination, m_pMailbox + kRecvArea, n);
  unlock();
  return static_cast<int>(n);
}

bool sBrisaLib::setimagearea(int x, int y, int width, int height, bool rotate) {
  if (!lock()) return false;
  uint16_t v[4] = {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(width),
                   static_cast<uint16_t>(height)};
  if (rotate) {
    // The 16-bit field's wrap of the difference, reckoned without an int overflow.
    v[0] = static_cast<uint16_t>(399u - static_cast<uint32_t>(y) - static_cast<uint32_t>(height));
    v[1] = static_cast<uint16_t>(x);
    // Width and height trade places, as the turn in setimagebuffer() makes columns of rows; both
    // calls need the same rotate flag.
    v[2] = static_cast<uint16_t>(height);
    v[3] = static_cast<uint16_t>(width);
  }
  for (uint32_t i = 0; i < 4; ++i) set16(m_pMailbox, kPrintAreaX + 2 * i, v[i]);
  unlock();
  return true;
}

bool sBrisaLib::setimagebuffer(const uint8_t* image, bool rotate) {
  // Turned, the image must hold 400 x 70 = 28000 bytes; otherwise kPrintImageSize bytes are read.
  if (image == nullptr || !lock()) return false;
  uint8_t* out = m_pMailbox + kPrintImage;
  if (rotate) {
    // Source: 400 rows of 70 bytes, dot x of row y at bit x mod 8 of byte 70y + x/8. Column c
    // byte k holds rows 399 - 8k (bit 7) down to 392 - 8k (bit 0).
    for (uint32_t c = 0; c < kPrintColumns; ++c) {
      const uint32_t srcByte = c / 8;
      const uint8_t srcBit = static_cast<uint8_t>(1u << (c % 8));
      for (uint32_t k = 0; k < kPrintColumnBytes; ++k) {
        uint8_t b = 0;
        for (uint32_t m = 0; m < 8; ++m) {
          // With k = 0 and m = 0 this is row 399; with k = 49 and m = 7 it is row 0. For column 10
          // the dot is bit 2 of byte 1 in that row.
          const uint32_t row = 399 - 8 * k - m;
          if ((image[70 * row + srcByte] & srcBit) != 0) b = static_cast<uint8_t>(b | (0x80u >> m));
        }
        out[kPrintColumnBytes * c + k] = b;
      }
    }
  } else {
    // No turn, only the bit order within each byte is mirrored, from bit 0 first to bit 7 first:
    // 0x13 becomes 0xC8.
    for (uint32_t i = 0; i < kPrintImageSize; ++i) {
      uint8_t s = image[i], r = 0;
      for (uint32_t m = 0; m < 8; ++m)
        if ((s & (1u << m)) != 0) r = static_cast<uint8_t>(r | (0x80u >> m));
      out[i] = r;
    }
  }
  unlock();
  return true;
}
