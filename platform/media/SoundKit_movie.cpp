// The sound kit's movie player: ".sfd" headers checked, frames generated into the work area.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/media/SoundKit_internal.h"

using media::detail::kit;
using media::detail::logCall;
using media::detail::pushLocked;
using media::detail::SoundKitState;

namespace {

// Bytes of one frame: a full luma plane and two chroma planes whose halved sides round up, so odd
// sizes keep their last column and row. For 5 x 3 that is 15 + 2 * 3 * 2 = 27.
int64_t frameBytes(int64_t w, int64_t h) { return w * h + 2 * ((w + 1) / 2) * ((h + 1) / 2); }

// The cast checks nothing, so callers test the handle for null before they come here.
media::MoviePlayer* movie(void* player) { return static_cast<media::MoviePlayer*>(player); }

// The frame the movie time has reached.
int32_t currentFrame(const media::MoviePlayer* m, float vhz) {
  // Keeps the division below from dividing by zero when no usable display rate is given.
  if (vhz <= 0.0f) vhz = 59.94f;
  const double seconds = static_cast<double>(m->displayFrames) / vhz;
  // At 59.94 Hz and a rate of 2997, three display frames come to 1.5 movie frames, so frame 1 is
  // still showing.
  return static_cast<int32_t>(std::floor(seconds * m->ratePer100s / 100.0));
}

// Converting an out-of-range double to a byte is undefined, hence the clamp first; the cast then
// drops the fraction, so 28.6 becomes 28.
uint8_t clampByte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); }

// The movie's sound track stops; its samples go.
void stopTrackLocked(SoundKitState& k, media::MoviePlayer* m) {
  // The stop has to be queued before the samples are retired: retireLocked tags them with the
  // count of changes pushed so far, and they are freed once the mixer has taken that many. In the
  // other order they could go while the mixer still plays from them.
  pushLocked(k, media::MixOp::kStop, m->slot);
  if (m->track != nullptr) media::detail::retireLocked(k, std::move(m->track));
  m->track = nullptr;
}

// The track starts with the movie, at the kit's time now.
void startTrackLocked(SoundKitState& k, media::MoviePlayer* m, media::detail::BankRef track, const media::MixCue* cue) {
  // Without a sound track the movie simply plays silent.
  if (track == nullptr || cue == nullptr) return;
  // The cue points into this bank, so the player holds the bank for as long as the mixer may read
  // from it.
  m->track = std::move(track);
  pushLocked(k, media::MixOp::kStart, m->slot, 0.0f, 0, cue);
}

}  // namespace

namespace media {

int32_t movieOutVol(void* player) {
  if (player == nullptr) return 0;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return movie(player)->outVol;
}

}  // namespace media

void media::detail::startMovieFile(void* player, const char* path) {
  if (player == nullptr) return;
  media::MovieHeader header;
  media::SampleBlock track;
  bool hasTrack = false;
  bool ok = false;
  std::vector<uint8_t> bytes;
  // Reading, parsing and building the bank all come before the kit's lock, which the renderer also
  // needs for every batch of changes; doing this work under it would hold up the sound.
  if (path != nullptr && media::detail::readSoundFile(path, &bytes)) {
    ok = media::parseMovieHeader(bytes.data(), bytes.size(), &header) &&
         media::parseMovieTrack(bytes.data(), bytes.size(), &track, &hasTrack);
  }
  media::detail::BankRef bank = ok && hasTrack ? media::detail::makeTrackBank(track) : nullptr;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  media::MoviePlayer* m = movie(player);
  // The previous movie ends here even when the new file turns out to be unusable.
  m->displayFrames = 0;
  stopTrackLocked(k, m);
  // mwPlyGetCurFrm writes whole planes into a work area sized for the maximum sides, so a larger
  // frame must be refused.
  if (!ok || static_cast<int32_t>(header.width) > m->maxWidth || static_cast<int32_t>(header.height) > m->maxHeight) {
    m->status = MWSFD_STAT_ERROR;
    return;
  }
  m->width = static_cast<int32_t>(header.width);
  m->height = static_cast<int32_t>(header.height);
  m->frames = static_cast<int32_t>(header.frames);
  m->ratePer100s = static_cast<int32_t>(header.ratePer100s);
  m->status = MWSFD_STAT_PLAYING;
  if (bank != nullptr) {
    // Taken before the move, which empties bank. The pointer stays good because the move hands
    // over ownership and leaves the cues where they are.
    const media::MixCue* cue = &bank->cues[0];
    startTrackLocked(k, m, std::move(bank), cue);
  }
}

void mwPlyInitSfdFx(const MwsfdInitPrm* parameters) {
  logCall("mwPlyInitSfdFx", parameters, 0, 0, 0, parameters != nullptr ? parameters->vhz : 0.0f);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  // One rate serves all movies, and currentFrame divides the whole display count by it, so a
  // change also shifts the position of a movie already playing.
  k.movieVhz = parameters != nullptr && parameters->vhz > 0.0f ? parameters->vhz : 59.94f;
}

void mwPlyFinishSfdFx() { logCall("mwPlyFinishSfdFx", nullptr); }

int32_t mwPlyCalcWorkCprmSfd(const MwsfdCrePrm* p) {
  logCall("mwPlyCalcWorkCprmSfd", p);
  // The result 0 means refused, and mwPlyCreateSofdec relies on it. A 16 x 8 maximum needs 64 +
  // 128 + 64 = 256 bytes.
  if (p == nullptr || p->maxWidth < 2 || p->maxHeight < 2 || p->maxWidth > media::kMaxMovieSide ||
      p->maxHeight > media::kMaxMovieSide) {
    return 0;
  }
  return static_cast<int32_t>(64 + frameBytes(p->maxWidth, p->maxHeight));
}

void* mwPlyCreateSofdec(const MwsfdCrePrm* p) {
  const int32_t need = mwPlyCalcWorkCprmSfd(p);
  if (p == nullptr || need == 0 || p->work == nullptr || p->workSize < static_cast<uint32_t>(need)) {
    logCall("mwPlyCreateSofdec", nullptr);
    return nullptr;
  }
  auto* m = new media::MoviePlayer;
  // Frames are generated in the caller's memory, which must outlive the player; mwPlyDestroy does
  // not free it.
  m->frameBuffer = static_cast<uint8_t*>(p->work) + 64;
  m->maxWidth = static_cast<int32_t>(p->maxWidth);
  m->maxHeight = static_cast<int32_t>(p->maxHeight);
  logCall("mwPlyCreateSofdec", m, p->maxWidth, p->maxHeight);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.movies.insert(m);
  // With no slot free this is -1, which pushLocked and giveSlotLocked ignore: the movie then runs
  // without sound.
  m->slot = media::detail::takeSlotLocked(k);
  // Clears whatever settings the slot's last user left in the mixer.
  pushLocked(k, media::MixOp::kReset, m->slot);
  return m;
}

void mwPlyDestroy(void* player) {
  logCall("mwPlyDestroy", player);
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  media::MoviePlayer* m = movie(player);
  // Queued before the slot is given back, so a new owner's changes come after the reset, and
  // before the track is retired, so its samples outlast their last use.
  pushLocked(k, media::MixOp::kReset, m->slot);
  media::detail::giveSlotLocked(k, m->slot);
  if (m->track != nullptr) media::detail::retireLocked(k, std::move(m->track));
  k.movies.erase(m);
  delete m;
}

void mwPlySetUpdateTimeAuto(void* player, int32_t on) {
  logCall("mwPlySetUpdateTimeAuto", player, on);
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  movie(player)->autoTime = on != 0;
}

void mwPlyStartAfs(void* player, int32_t partition, int32_t entry) {
  logCall("mwPlyStartAfs", player, partition, entry);
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  media::MoviePlayer* m = movie(player);
  m->displayFrames = 0;
  stopTrackLocked(k, m);
  uint32_t durationMs = 0;
  if (!media::detail::archiveEntryLocked(k, partition, entry, &durationMs)) {
    m->status = MWSFD_STAT_ERROR;
    return;
  }
  media::detail::BankRef bank;
  const media::MixCue* cue = nullptr;
  // A missing cue is no error here, unlike a missing entry.
  if (media::detail::archiveCueLocked(k, partition, entry, &bank, &cue)) startTrackLocked(k, m, std::move(bank), cue);
  // An archive entry gives its length and its sound: a pattern movie of the largest frame at
  // 29.97 Hz, with the entry as its sound track.
  m->width = m->maxWidth & ~1;
  // Clearing the low bit makes the side even, 481 becoming 480; creation demands at least 2, so it
  // cannot reach 0.
  m->height = m->maxHeight & ~1;
  m->ratePer100s = 2997;
  // 10000 ms gives 299 frames. The product is 64-bit because 32 bits would overflow after about
  // twelve minutes, and the minimum of 1 keeps the last frame's number from being negative.
  m->frames = std::max<int32_t>(1, static_cast<int32_t>(static_cast<int64_t>(durationMs) * 2997 / 100000));
  m->status = MWSFD_STAT_PLAYING;
}

void mwPlyStop(void* player) {
  logCall("mwPlyStop", player);
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  movie(player)->status = MWSFD_STAT_STOP;
  stopTrackLocked(k, movie(player));
}

int32_t mwPlyGetStat(void* player) {
  logCall("mwPlyGetStat", player);
  if (player == nullptr) return MWSFD_STAT_STOP;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return movie(player)->status;
}

void mwPlySetOutVol(void* player, int32_t volume) {
  logCall("mwPlySetOutVol", player, volume);
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  // Stored as well as queued, since pushLocked discards changes while no output is installed;
  // installLocked later replays the volume from here.
  movie(player)->outVol = volume;
  pushLocked(k, media::MixOp::kVolume, movie(player)->slot, media::detail::adxGain(volume));
}

void mwPlyUpdateTime(void* player) {
  logCall("mwPlyUpdateTime", player);
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  media::MoviePlayer* m = movie(player);
  if (m->status != MWSFD_STAT_PLAYING) return;
  ++m->displayFrames;
  // Frames count from 0, so reaching the frame count means the last one has had its time.
  if (currentFrame(m, k.movieVhz) >= m->frames) {
    m->status = MWSFD_STAT_PLAYEND;
    stopTrackLocked(k, m);
  }
}

void mwPlyGetCurFrm(void* player, MwsfdFrmObj* frame) {
  logCall("mwPlyGetCurFrm", player);
  if (frame == nullptr) return;
  *frame = MwsfdFrmObj{};
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  media::MoviePlayer* m = movie(player);
  // There is one frame buffer, so nothing new is drawn until mwPlyRelCurFrm returns the lent
  // frame; the caller gets the emptied frame object instead.
  if (m->status != MWSFD_STAT_PLAYING || m->lent) return;
  // A display rate lowered since the last time update can put the position past the end, so it is
  // held to the last frame.
  const int32_t number = std::min(currentFrame(m, k.movieVhz), m->frames - 1);
  const int32_t w = m->width, h = m->height, cw = (w + 1) / 2, ch = (h + 1) / 2;
  uint8_t* y = m->frameBuffer;
  // The planes lie back to back without padding, as mwPlyCalcYccPlane expects: at 640 x 480, cb
  // starts at 307200 and cr at 384000.
  uint8_t* cb = y + static_cast<size_t>(w) * h;
  uint8_t* cr = cb + static_cast<size_t>(cw) * ch;
  for (int32_t r = 0; r < h; ++r)
    for (int32_t c = 0; c < w; ++c) y[static_cast<size_t>(r) * w + c] = media::moviePatternY(number, c, r);
  for (int32_t r = 0; r < ch; ++r) {
    for (int32_t c = 0; c < cw; ++c) {
      cb[static_cast<size_t>(r) * cw + c] = media::moviePatternCb(number, c, r);
      cr[static_cast<size_t>(r) * cw + c] = media::moviePatternCr(number, c, r);
    }
  }
  m->lent = true;
  frame->bufadr = m->frameBuffer;
  frame->width = w;
  frame->height = h;
  frame->frameNumber = number;
}

void mwPlyRelCurFrm(void* player, MwsfdFrmObj* frame) {
  logCall("mwPlyRelCurFrm", player);
  (void)frame;
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  movie(player)->lent = false;
}

void mwPlyCalcYccPlane(uint8_t* buffer, int32_t width, int32_t height, MwsfdYccPlane* planes) {
  logCall("mwPlyCalcYccPlane", buffer, width, height);
  if (planes == nullptr) return;
  *planes = MwsfdYccPlane{};
  if (buffer == nullptr || width <= 0 || height <= 0) return;
  const int32_t cw = (width + 1) / 2, ch = (height + 1) / 2;
  planes->y = {buffer, width, height, width};
  planes->cb = {buffer + static_cast<size_t>(width) * height, cw, ch, cw};
  planes->cr = {planes->cb.buffer + static_cast<size_t>(cw) * ch, cw, ch, cw};
}

void mwPlyFxSetOutBufPitchHeight(void* player, int32_t pitch, int32_t height) {
  logCall("mwPlyFxSetOutBufPitchHeight", player, pitch, height);
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  movie(player)->outPitch = pitch;
  movie(player)->outHeight = height;
}

void mwPlyFxCnvFrmBgra8888(void* player, MwsfdFrmObj* frame, void* destination) {
  logCall("mwPlyFxCnvFrmBgra8888", player);
  if (player == nullptr || frame == nullptr || frame->bufadr == nullptr || destination == nullptr) return;
  int32_t pitch = 0, outHeight = 0;
  {
    // The lock covers just the copy of the two settings, not the slow pixel loop.
    SoundKitState& k = kit();
    std::lock_guard<std::mutex> lock(k.mutex);
    pitch = movie(player)->outPitch;
    outHeight = movie(player)->outHeight;
  }
  if (pitch <= 0 || outHeight <= 0) return;
  MwsfdYccPlane p;
  mwPlyCalcYccPlane(frame->bufadr, frame->width, frame->height, &p);
  // Only what lies inside both the frame and the destination's pitch x height bytes.
  const int32_t rows = std::min(frame->height, outHeight);
  // Four bytes a pixel: a pitch of 2562 holds 640 pixels, and the two spare bytes stay untouched.
  const int32_t cols = std::min(frame->width, pitch / 4);
  auto* out = static_cast<uint8_t*>(destination);
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* line = out + static_cast<size_t>(r) * pitch;
    for (int32_t c = 0; c < cols; ++c) {
      const double Y = p.y.buffer[static_cast<size_t>(r) * p.y.pitch + c];
      // One chroma sample serves a 2 x 2 block of pixels, and 128 stands for no colour.
      const double Cb = p.cb.buffer[static_cast<size_t>(r / 2) * p.cb.pitch + c / 2] - 128.0;
      const double Cr = p.cr.buffer[static_cast<size_t>(r / 2) * p.cr.pitch + c / 2] - 128.0;
      // Full-range BT.601 weights, written in the order blue, green, red, alpha. Y 100, Cb 128, Cr
      // 228 gives blue 100, green 28 and red 240.
      line[4 * c + 0] = clampByte(Y + 1.772 * Cb);
      line[4 * c + 1] = clampByte(Y - 0.344136 * Cb - 0.714136 * Cr);
      line[4 * c + 2] = clampByte(Y + 1.402 * Cr);
      line[4 * c + 3] = 255;
    }
  }
}
