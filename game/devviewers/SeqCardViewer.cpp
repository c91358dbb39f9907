// seqCardViewer: the card phases and the editor.
#include "game/devviewers/SeqCardViewer.h"

#include <cstdio>
#include <cstring>

#include "engine/system/Interface.h"
#include "game/devviewers/CardViewRows.h"
#include "game/input/Ui.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/CardRecord.h"
#include "game/playerdata/CarSpec.h"

// Runs a card through a chain of phases: load and read it into one static image, edit that image,
// then save, copy or print, and eject. Each phase is a small step machine that issues one job
// through request() and moves on once done() holds, so no tick blocks on the card unit. Key
// handling and edits happen in drawEdit(), which leaves the chosen action in slRequest for
// tickEdit() to turn into a phase change. The image and the header words are static, so the
// phases, the file functions and the row table's edits work on the same bytes.
uint8_t seqCardViewer::_CardImageTest[kImageSize] = {};
uint8_t seqCardViewer::_CardImageTmp[kImageSize] = {};
uint32_t seqCardViewer::_updatestamp = 0;
uint32_t seqCardViewer::_miscflags = 0;
uint32_t seqCardViewer::_generation = 0;
uint32_t seqCardViewer::_previd = 0;
char seqCardViewer::_driverName[32] = {};
char seqCardViewer::_str[256] = {};
int32_t seqCardViewer::ndv = 0;

namespace {

constexpr int32_t kRepeatStart = 20;
// A counter that does not go down ends the Shift stepping after this many steps.
constexpr int32_t kMaxCounterSteps = 0x10000;

cCardRecord record() { return cCardRecord(seqCardViewer::_CardImageTest, seqCardViewer::kImageSize); }

// Bundles the addresses of the image and the three header words, so edits made through it land
// directly in the statics that tickSave() and the copy phases read later.
cardview::sTarget target() {
  cardview::sTarget t;
  t.image = seqCardViewer::_CardImageTest;
  t.size = seqCardViewer::kImageSize;
  t.miscflags = &seqCardViewer::_miscflags;
  t.updatestamp = &seqCardViewer::_updatestamp;
  t.generation = &seqCardViewer::_generation;
  return t;
}

// A valid car of the card format: model, colour, levels, plate and a parts list.
cCarSpec testCar(uint16_t id, uint16_t colour, uint32_t level, uint16_t number) {
  cCarSpec car;
  car.nCarID = id;
  car.nColorIdx = colour;
  for (cCarSpec::TUNE_FIELD f : {cCarSpec::kTUNE_ENGINE, cCarSpec::kTUNE_BODY, cCarSpec::kTUNE_FOOTWORK,
                                 cCarSpec::kTUNE_EXHAUST, cCarSpec::kTUNE_ELECTRICAL}) {
    car.setLevel(f, level);
  }
  car.plate.idArea = 1;
  car.plate.idKana = 2;
  car.plate.nSmlNumber = 300;
  car.plate.nLrgNumber = number;
  // The low byte of the id moves into the high byte of the entry: 0x0301 gives 0x0100, while
  // 0x0100 and 0x0200 both give 0. The end marker in the next entry closes a list of one part.
  car.partsInfo[0] = static_cast<uint16_t>(id << 8 & 0xFF00u);
  car.partsInfo[1] = cCarSpec::kPartsEnd;
  return car;
}

}  // namespace

// The records are built once, on the first call, and sit kCarSize bytes apart, so the result can
// be pasted over the image's car area with a single 288-byte copy.
const uint8_t* seqCardViewer::boughtcars() {
  static const struct Cars {
    uint8_t bytes[3 * kCarSize] = {};
    Cars() {
      testCar(0x0000, 0, 1, 1111).write(bytes);
      testCar(0x0100, 1, 2, 2222).write(bytes + kCarSize);
      testCar(0x0200, 2, 3, 3333).write(bytes + 2 * kCarSize);
    }
  } cars;
  return cars.bytes;
}

const uint8_t* seqCardViewer::heavycar() {
  static const struct Car {
    uint8_t bytes[kCarSize] = {};
    Car() {
      cCarSpec car = testCar(0x0301, 3, 7, 9999);
      car.uBtlCount = 999;
      car.uBtlWin = 999;
      car.nRunCount = 9999;
      car.write(bytes);
    }
  } car;
  return car.bytes;
}

seqCardViewer::~seqCardViewer() = default;

void seqCardViewer::makeName() {
  delete[] strName;
  // 13 characters plus the terminator fill the 14 bytes exactly; a longer name needs a larger
  // allocation and a larger snprintf limit. The old buffer is released first, so repeated calls
  // don't leak.
  strName = new char[14];
  std::snprintf(strName, 14, "seqCardViewer");
}

// The reset comes before the call, so callers set job.pArg2 inside the lambda, where the reset
// can't disturb it. With no card interface the lambda leaves the job idle; it is then marked done,
// and the phases still run through to the end instead of waiting.
template <class F>
void seqCardViewer::request(F&& call) {
  if (job.isFinished()) job.reset();
  call(Card());
  if (job.getState() == cJobDesc::kSTATE_IDLE) job.setState(cJobDesc::kSTATE_DONE);
}

// Resets the editor's own state but not the static image or header words, which keep their
// contents from an earlier viewer until a card is read over them.
void seqCardViewer::onCreate(void*) {
  job.reset();
  slErrorCode = 0;
  slLine = slColumn = slTop = slRepeat = 0;
  slRequest = kREQ_NONE;
  bEdit = false;
  setPhase(kPHASE_INITIALIZE);
}

void seqCardViewer::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_EDIT: tickEdit(); break;
    case kPHASE_SAVE: tickSave(); break;
    case kPHASE_COPY0: tickCopy0(); break;
    case kPHASE_COPY1: tickCopy1(); break;
    case kPHASE_PRINT: tickPrint(); break;
    case kPHASE_EJECT: tickEject(); break;
    case kPHASE_END: kill(); break;
    default: break;
  }
}

void seqCardViewer::onDraw(void*) {
  if (slPhase == kPHASE_EDIT) drawEdit();
}

// Does nothing until the previous request, the eject on the first call, is done. Callers route
// their steps 1 and 2 here and must start from slStep 1, because any other value takes the header
// read. The caller picks the buffer, which lets the copy phase read a second card without touching
// the edited record.
void seqCardViewer::takeInStep(uint8_t* header) {
  if (!done()) return;
  cCardIF* card = Card();
  if (slStep == 1) {
    if (card != nullptr) card->_wait_insert = true;
    request([&](cCardIF* c) { if (c != nullptr) c->reqLoad(&job); });
  } else {
    if (card != nullptr) card->_wait_insert = false;
    request([&](cCardIF* c) {
      job.pArg2 = header;
      if (c != nullptr) c->reqRead(&job, kDAR_HEADER);
    });
  }
  ++slStep;
}

void seqCardViewer::tickInitialize() {
  cCardIF* card = Card();
  switch (slStep) {
    case 0:
      ndv = static_cast<int32_t>(cardview::lines().size());
      request([&](cCardIF* c) { if (c != nullptr) c->reqEject(&job); });
      ++slStep;
      break;
    case 1:
    case 2:
      takeInStep(_CardImageTest);
      break;
    case 3:
      if (!done()) break;
      // A failed header read skips the body read and jumps to the common exit. The editor opens
      // all the same, with the error code kept in slErrorCode.
      if (card != nullptr && card->_status == cCardIF::kSTATUS_FAILED) {
        slErrorCode = card->_error_code;
        slStep = 5;
        break;
      }
      // The header region went to the start of the image; the body goes behind it, from
      // kCarsOffset on.
      request([&](cCardIF* c) {
        job.pArg2 = _CardImageTest + kCarsOffset;
        if (c != nullptr) c->reqRead(&job, kDAR_BODY);
      });
      ++slStep;
      break;
    case 4:
      if (!done()) break;
      if (card != nullptr && card->_status == cCardIF::kSTATUS_FAILED) slErrorCode = card->_error_code;
      slStep = 5;
      break;
    default:
      break;
  }
  // Step 5 is reached in the same tick by success and by failure, so both take over the card's
  // header words before editing starts.
  if (slStep != 5) return;
  if (card != nullptr) {
    _updatestamp = card->_update_stamp;
    _miscflags = card->_flag;
    _generation = card->_generation;
  }
  setPhase(kPHASE_EDIT);
  // Step 6 matches no case above and isn't 5, so another run of this function would do nothing.
  slStep = 6;
}

void seqCardViewer::tickEdit() {
  // A request left over from before the phase change is dropped before the switch can act on it.
  if (bPhaseChanged) slRequest = kREQ_NONE;
  switch (slRequest) {
    case kREQ_SAVE: setPhase(kPHASE_SAVE); break;
    case kREQ_CANCEL: setPhase(kPHASE_EJECT); break;
    case kREQ_COPY: setPhase(kPHASE_COPY0); break;
    case kREQ_PRINT: setPhase(kPHASE_PRINT); break;
    default: break;
  }
}

void seqCardViewer::tickSave() {
  cCardIF* card = Card();
  switch (slStep) {
    case 0:
      // The edited flags must be on the card object before the write requests go out. The image
      // follows in the next step, once the counter write is done.
      if (card != nullptr) card->_flag = _miscflags;
      request([&](cCardIF* c) { if (c != nullptr) c->reqWriteCheatCounter(&job); });
      ++slStep;
      break;
    case 1:
      if (!done()) break;
      request([&](cCardIF* c) {
        job.pArg2 = _CardImageTest;
        if (c != nullptr) c->reqWrite(&job, kWriteMask);
      });
      ++slStep;
      break;
    case 2:
      if (done()) setPhase(kPHASE_EJECT);
      break;
    default:
      break;
  }
}

void seqCardViewer::tickCopy0() {
  cCardIF* card = Card();
  switch (slStep) {
    case 0:
      if (card != nullptr) {
        // These words and the card's id are kept in statics because the next steps eject this card
        // and load another one. Step 3 puts the three words onto the card object again, and the id
        // goes into the record in tickCopy1().
        _updatestamp = card->_update_stamp;
        _miscflags = card->_flag;
        _generation = card->_generation;
        _previd = static_cast<uint32_t>(card->getCardID());
      }
      // Keeps the two lowest bits and forces bit 1 on: 5 becomes 3, and 4 becomes 2.
      _miscflags = (_miscflags & 3u) | 2u;
      request([&](cCardIF* c) { if (c != nullptr) c->reqEject(&job); });
      ++slStep;
      break;
    case 1:
    case 2:
      // The new card's header goes to the temporary image, since _CardImageTest still holds the
      // record that is about to be written.
      takeInStep(_CardImageTmp);
      break;
    case 3:
      if (!done()) break;
      if (card != nullptr) {
        card->_update_stamp = _updatestamp;
        card->_flag = _miscflags;
        card->_generation = _generation;
      }
      setPhase(kPHASE_COPY1);
      break;
    default:
      break;
  }
}

void seqCardViewer::tickCopy1() {
  switch (slStep) {
    case 0:
      job.reset();
      // The link to the old card has to be in the record before the request below hands the image
      // over.
      record().set(kCF_BASIC_PREV_CARD_ID, _previd);
      request([&](cCardIF* c) {
        job.pArg2 = _CardImageTest;
        if (c != nullptr) c->reqRewriteCardForEditor(&job);
      });
      ++slStep;
      break;
    case 1:
      if (done()) setPhase(kPHASE_EJECT);
      break;
    default:
      break;
  }
}

void seqCardViewer::tickPrint() {
  switch (slStep) {
    case 0: {
      std::memset(_driverName, 0, sizeof _driverName);
      const sCardField& name = cCardRecord::field(kCF_BASIC_DRIVER_NAME);
      // Copies at most 13 bytes and stops early at the field's width or at a zero byte. The buffer
      // was cleared and is longer than that, so the name is terminated in each case.
      for (uint32_t i = 0; i < 13 && i < name.width && _CardImageTest[name.offset + i] != 0; ++i) {
        _driverName[i] = static_cast<char>(_CardImageTest[name.offset + i]);
      }
      char issuer[] = " (Data will be printed at the next play.)";
      request([&](cCardIF* c) {
        if (c == nullptr) return;
        // The face is set up completely before reqPrint() starts the job.
        c->clearBmp();
        c->setIssuerName(issuer);
        c->setCharaID(static_cast<int>(record().get(kCF_BASIC_USER_ID)));
        c->setUserName(_driverName);
        c->reqPrint(&job, kPrintOption);
      });
      ++slStep;
      break;
    }
    case 1:
      if (done()) setPhase(kPHASE_EJECT);
      break;
    default:
      break;
  }
}

void seqCardViewer::tickEject() {
  switch (slStep) {
    case 0:
      request([&](cCardIF* c) { if (c != nullptr) c->reqEject(&job); });
      ++slStep;
      break;
    case 1:
      if (done()) setPhase(kPHASE_END);
      break;
    default:
      break;
  }
}

void seqCardViewer::fileName(char* out, size_t size) {
  const cCardRecord r = record();
  // The store is cut to 16 bits to keep four digits: store 0x12345 and user 0xAB give
  // "2345_000000ab.bin". That is 17 characters, well within the callers' 32 bytes. Since both
  // parts come from the current image, editing either field changes which file is written or read.
  std::snprintf(out, size, "%04x_%08x.bin", r.get(kCF_BASIC_ISSUED_STORE) & 0xFFFFu, r.get(kCF_BASIC_USER_ID));
}

bool seqCardViewer::writeFile() {
  char name[32];
  fileName(name, sizeof name);
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(_CardImageTest, 1, kImageSize, f) == kImageSize;
  // fclose() stands first so that the file is closed even after a short write; its result counts
  // because buffered data may fail to reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

bool seqCardViewer::readFile() {
  char name[32];
  fileName(name, sizeof name);
  std::FILE* f = std::fopen(name, "rb");
  if (f == nullptr) return false;
  // Read into a copy first: a short file overwrites only the bytes it holds.
  uint8_t bytes[kImageSize];
  const size_t n = std::fread(bytes, 1, kImageSize, f);
  std::fclose(f);
  // Only the n bytes read are copied, so the rest of the local buffer, which is uninitialised,
  // never reaches the image. An empty file changes nothing and still returns true.
  std::memcpy(_CardImageTest, bytes, n);
  return true;
}

void seqCardViewer::drawEdit() {
  // Without an input object both key words are 0, so the game keys do nothing; the keyboard is
  // queried separately.
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
  const uint32_t held = ui != nullptr ? ui->ulSts : 0u;
  const bool kbCtrl = _sInterface::checkStsOn(_sInterface::kPORT_1, kKB_CTRL);
  const bool kbShift = _sInterface::checkStsOn(_sInterface::kPORT_1, kKB_SHIFT);
  const bool shift = (held & kKEY_SHIFT) != 0;

  // 1. The repeat of the moves: the first frame, then every second frame from the 21st.
  if ((pressed & kKEY_DOWN) != 0) {
    slRepeat = -1;
  } else if ((held & kKEY_DOWN) != 0) {
    --slRepeat;
  } else if ((pressed & kKEY_UP) != 0) {
    slRepeat = 1;
  } else if ((held & kKEY_UP) != 0) {
    ++slRepeat;
  } else {
    slRepeat = 0;
  }
  // Holding down moves at -1, then at -21, -23 and so on; the even counts between are skipped.
  const bool down = slRepeat == -1 || (slRepeat < -kRepeatStart && (slRepeat & 1) != 0);
  const bool up = slRepeat == 1 || (slRepeat > kRepeatStart && (slRepeat & 1) != 0);

  // 2. Three test cars over the record's cars.
  if (kbShift && _sInterface::checkTrgOn(_sInterface::kPORT_1, kKB_X)) {
    std::memcpy(_CardImageTest + kCarsOffset, boughtcars(), 3 * kCarSize);
  }

  // 3. The cursor, or the edit amount.
  int32_t d = 0;
  if (!bEdit) {
    if (down && slLine < ndv - 1) {
      ++slLine;
      if (slLine >= slTop + kVisibleLines) ++slTop;
    }
    if (up && slLine > 0) {
      --slLine;
      if (slLine < slTop) --slTop;
    }
  } else {
    d = down ? -1 : (up ? 1 : 0);
    // Ctrl counts only together with the view button, so a step is 1, 16 or 256.
    if (shift) d *= kbCtrl ? 256 : 16;
  }

  // 4. The column.
  if ((pressed & kKEY_LEFT) != 0 && slColumn > 0) --slColumn;
  // There is no upper bound here, because the number of columns depends on the line under the
  // cursor; the loop below clamps it once that line is known.
  if ((pressed & kKEY_RIGHT) != 0) ++slColumn;

  // 5. and 6. The visible lines.
  const std::vector<cardview::sLine>& lines = cardview::lines();
  const std::vector<cardview::sRow>& rows = cardview::dv();
  const cardview::sTarget t = target();
  cCardIF* card = Card();
  for (int32_t n = slTop; n <= slTop + kVisibleLines - 1 && n < static_cast<int32_t>(lines.size()); ++n) {
    const cardview::sLine& line = lines[static_cast<size_t>(n)];
    const cardview::sRow& row = rows[static_cast<size_t>(line.row)];
    const bool here = n == slLine;
    if (here) {
      if (row.kind == cardview::kKIND_CANCEL && kbShift) {
        if ((pressed & kKEY_RIGHT) != 0) writeFile();
        if ((pressed & kKEY_LEFT) != 0) readFile();
      }
      // Card actions are only noted in slRequest and start from tickEdit(); the counter rows act
      // on the card at once.
      if ((pressed & kKEY_DECIDE) != 0) {
        switch (row.kind) {
          case cardview::kKIND_EDIT: bEdit = !bEdit; break;
          case cardview::kKIND_CANCEL: slRequest = kREQ_CANCEL; break;
          case cardview::kKIND_SAVE: slRequest = kREQ_SAVE; break;
          case cardview::kKIND_COPY: slRequest = kREQ_COPY; break;
          case cardview::kKIND_PRINT: slRequest = kREQ_PRINT; break;
          default:
            if (row.kind >= cardview::kKIND_COUNTER_0 && row.kind <= cardview::kKIND_COUNTER_3 && card != nullptr) {
              const int index = row.kind - cardview::kKIND_COUNTER_0;
              const bool toFloor = row.kind == cardview::kKIND_COUNTER_3 && (shift || (held & kKEY_LEFT) != 0);
              if (!toFloor) {
                card->setCounter(index);
                break;
              }
              const int floor = shift ? 0xFF5B : 0xFF66;
              // Steps the last counter until it is at or below the floor. If each call takes off
              // one, 0xFF70 needs 10 steps to reach 0xFF66. A counter already there isn't stepped.
              for (int32_t k = 0; k < kMaxCounterSteps && card->getCounter(index) > floor; ++k) card->setCounter(index);
            }
            break;
        }
      }
      if (kbShift && _sInterface::checkTrgOn(_sInterface::kPORT_1, kKB_V) && row.target == cardview::kTARGET_IMAGE) {
        for (uint32_t k = 0; k < 3; ++k) {
          const uint32_t start = kCarsOffset + k * kCarSize;
          // The row must begin exactly at a car record, at offset 176, 272 or 368, and the line
          // must be the row's first; elsewhere the key does nothing. The target test above matters
          // because offsets in other targets don't refer to the image.
          if (row.offset == start && line.first == 0) std::memcpy(_CardImageTest + start, heavycar(), kCarSize);
        }
      }
      const int32_t limit = line.values;
      // With four values, moving right from column 3 gives 4, which is brought back to 3 here. The
      // order of the two checks covers a line with no values: the first gives -1, the second lifts
      // it to 0. This must precede the value loop, which edits the element at slColumn.
      if (slColumn > limit - 1) slColumn = limit - 1;
      if (slColumn < 0) slColumn = 0;
    }
    // The texts go to the buffer, which is not shown.
    for (int32_t v = 0; v < line.values; ++v) {
      const int32_t value = line.first + v;
      // v counts within the line, value within the row: on a line whose first is 4, column 2 edits
      // element 6. The edit comes before the formatting, so the text is made from the changed
      // value.
      if (here && v == slColumn && bEdit && d != 0) cardview::edit(row, value, d, t);
      cardview::format(row, value, t, _str);
    }
  }
}
