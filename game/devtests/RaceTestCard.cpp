// The race test's card stub: its state table, the shutdown wait and the slot operations.
#include "game/devtests/RaceTestCard.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "game/devtools/PartsListBuilder.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/CardIF.h"

cRaceTestCard::cRaceTestCard(uint32_t cancelWaitMs) : ulCancelWaitMs(cancelWaitMs) {}

cRaceTestCard::~cRaceTestCard() {
  destroy();
  // A job that outlived the wait: its descriptor ends with the stub and the image stays with
  // the job (freeing it would let the job write into freed memory).
  releaseRetired();
}

bool cRaceTestCard::isCardLoaded() {
  const cCardIF* card = Card();
  return card != nullptr && card->_card_state != cCardIF::kCARD_NONE;
}

void cRaceTestCard::initialize() {
  // Frees or retires the previous image first, so that the pointer can be overwritten without
  // losing it.
  destroy();
  pImage = new uint8_t[kImageSize];
  // The zeroed count byte makes getCarNumber return 0 until a card has been read.
  std::memset(pImage, 0, kImageSize);
  // A job still running on the kept image keeps the descriptor as it is.
  if (pRetired == nullptr) job.reset();
  cCardIF* card = Card();
  if (isCardLoaded()) {
    // A card already in the unit is ejected first; update then goes on from kSTATE_EJECTING to a
    // load request that waits for the next card.
    if (ulState == kSTATE_IDLE || ulState == kSTATE_WAITING) {
      card->_wait_insert = false;
      card->reqEject(&job);
      ulState = kSTATE_EJECTING;
    }
  } else {
    ulState = kSTATE_IDLE;
  }
  bReadable = false;
}

void cRaceTestCard::releaseRetired() {
  if (pRetired != nullptr && job.isFinished()) {
    delete[] pRetired;
    pRetired = nullptr;
  }
}

void cRaceTestCard::destroy() {
  releaseRetired();
  if (!job.isFinished()) {
    cCardIF* card = Card();
    if (card != nullptr) card->reqCancel();
    const auto start = std::chrono::steady_clock::now();
    while (!job.isFinished()) {
      const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      // The same as waited >= ulCancelWaitMs: 15000 gives up at 15000 ms, and 0 gives up on the
      // first pass without sleeping. The signed cast keeps 0 - 1 at -1 instead of wrapping.
      if (waited.count() > static_cast<long long>(ulCancelWaitMs) - 1) break;
      usleep(kCancelPollMs * 1000);
    }
  }
  if (pImage == nullptr) return;
  if (job.isFinished()) {
    delete[] pImage;
  } else if (pRetired == nullptr) {
    // The cancelled job still writes into the image: it is freed once the job has ended.
    pRetired = pImage;
  }
  // (A second kept image while the first job still runs cannot be: the stub starts no job
  // before the previous one has ended.)
  pImage = nullptr;
  bReadable = false;
}

// Makes at most one state change per call. The busy states move on only when jobDone sees the
// descriptor in its done state, so one descriptor serves the whole chain of requests.
void cRaceTestCard::update() {
  releaseRetired();
  cCardIF* card = Card();
  if (card == nullptr || pImage == nullptr) return;
  switch (ulState) {
    case kSTATE_IDLE:
      // While the card stays in, the stub rests here with the image readable; once it is gone, the
      // image is withdrawn and a new load is requested.
      if (isCardLoaded()) break;
      bReadable = false;
      card->_wait_insert = true;
      card->reqLoad(&job);
      ulState = kSTATE_WAITING;
      break;
    case kSTATE_EJECTING:
      bReadable = false;
      if (!jobDone()) break;
      card->_wait_insert = true;
      card->reqLoad(&job);
      ulState = kSTATE_WAITING;
      break;
    case kSTATE_WAITING:
      if (!jobDone()) break;
      bReadable = false;
      // The destination has to be in the descriptor before the request starts. The record arrives
      // in two reads: the header at the start of the image, then the body at kBodyOffset, which is
      // also where slot 0 lies.
      job.pArg2 = pImage;
      card->_wait_insert = false;
      card->reqRead(&job, kDAR_HEADER);
      ulState = kSTATE_READ_BASIC;
      break;
    case kSTATE_READ_BASIC:
      if (!jobDone()) break;
      job.pArg2 = pImage + kBodyOffset;
      card->reqRead(&job, kDAR_BODY);
      ulState = kSTATE_READ_PROGRESS;
      break;
    case kSTATE_READ_PROGRESS:
      if (!jobDone()) break;
      // The flag word is kept from the read, because write puts it back into the card interface
      // before its first request.
      ulFlag = card->_flag;
      bReadable = true;
      ulState = kSTATE_IDLE;
      break;
    case kSTATE_WRITE_FLAG:
      if (!jobDone()) break;
      // The image goes out only after the counter job has ended, and the eject waits for this
      // write in turn. The eject then leads back to waiting for a card.
      job.pArg2 = pImage;
      card->reqWrite(&job, kWriteRegion);
      ulState = kSTATE_WRITE_DATA;
      break;
    case kSTATE_WRITE_DATA:
      if (!jobDone()) break;
      card->_wait_insert = false;
      card->reqEject(&job);
      ulState = kSTATE_EJECTING;
      break;
    default:
      break;
  }
}

uint32_t cRaceTestCard::getCarNumber() const {
  if (pImage == nullptr) return 0;
  // A count byte of 200 gives 3, so callers can use the result as a bound for kSlotOffset.
  return std::min<uint32_t>(pImage[kCountOffset], kSlots);
}

bool cRaceTestCard::eject() {
  cCardIF* card = Card();
  if (isBusy() || !isCardLoaded()) return false;
  card->_wait_insert = false;
  card->reqEject(&job);
  ulState = kSTATE_EJECTING;
  return true;
}

bool cRaceTestCard::write() {
  cCardIF* card = Card();
  if (isBusy() || !isCardLoaded() || pImage == nullptr) return false;
  // The image stops counting as readable from here until a card has been read again.
  bReadable = false;
  card->_flag = ulFlag;
  card->reqWriteCheatCounter(&job);
  ulState = kSTATE_WRITE_FLAG;
  return true;
}

void cRaceTestCard::setCarSpec(unsigned long slot, const cCarSpec* spec) {
  if (slot >= kSlots || spec == nullptr || pImage == nullptr) return;
  uint8_t* bytes = pImage + kSlotOffset[slot];
  cCarSpec stored;
  // The slot's present record is the starting point, so fields that are not copied below keep
  // their stored values.
  stored.read(bytes, cCarSpec::kStoredSize);
  stored.nCarID = spec->nCarID;
  stored.nColorIdx = spec->nColorIdx;
  stored.OptionFlags = spec->OptionFlags;
  stored.CarFlags = spec->CarFlags;
  for (uint32_t i = 0; i < 4; ++i) {
    stored.EvStickerID[i] = spec->EvStickerID[i];
    // Sticker i has its option bit at 0x10 << i, so i = 2 uses 0x40. The bit follows the sticker
    // id and overrides what came in with the caller's OptionFlags.
    const uint16_t bit = static_cast<uint16_t>(0x10u << i);
    if (spec->EvStickerID[i] != 0xFF) {
      stored.OptionFlags = static_cast<uint16_t>(stored.OptionFlags | bit);
    } else {
      stored.OptionFlags = static_cast<uint16_t>(stored.OptionFlags & ~bit);
    }
  }
  // The top bit stays as stored and the lower 15 come from the caller: stored 0x8001 with a new
  // 0x1234 gives 0x9234.
  stored.Tune = static_cast<uint16_t>((stored.Tune & 0x8000u) | (spec->Tune & 0x7FFFu));
  cPartsListBuilder builder;
  builder.initialize(spec);
  // Default parts are left out of the stored list; getCarSpec fills them in again when the slot is
  // read.
  builder.removeDefaultParts();
  const std::unique_ptr<uint16_t[]> parts = builder.getSelectedPartsList();
  stored.setPartsList(parts.get());
  stored.write(bytes);
}

bool cRaceTestCard::addCarSpec(const cCarSpec* spec) {
  if (pImage == nullptr || spec == nullptr) return false;
  const uint32_t count = getCarNumber();
  // With 2 cars the new one goes into slot 2 and the count becomes 3; with 3 the image is full.
  if (count > 2) return false;
  pImage[kCountOffset] = static_cast<uint8_t>(count + 1);
  setCarSpec(count, spec);
  return true;
}

bool cRaceTestCard::getCarSpec(unsigned long slot, cCarSpec& spec) const {
  if (slot >= kSlots || pImage == nullptr) return false;
  cCarSpec stored;
  // Works on a local copy and assigns the caller's car last, so a record that cannot be read
  // leaves it untouched too.
  if (!stored.read(pImage + kSlotOffset[slot], cCarSpec::kStoredSize)) return false;
  cPartsListBuilder builder;
  builder.initialize(&stored);
  builder.fillWithDefaultParts();
  const std::unique_ptr<uint16_t[]> parts = builder.getSelectedPartsList();
  stored.setPartsList(parts.get());
  spec = stored;
  return true;
}
