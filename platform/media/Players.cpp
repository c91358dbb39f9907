// The player start functions of this machine's media kit: they record the request.
#include "platform/media/Players.h"

#include <cstdio>

#include "platform/media/SoundKit_local.h"

namespace {

// Fills the player's request record for the start functions below; a null player is ignored. With
// loop set, the caller's own pointer is kept beside the copy, so the string must outlive the use
// of keptPath.
void record(media::PlayRequest* r, const char* fname, media::PlaySource source, bool loop, int32_t start,
            int32_t count) {
  if (r == nullptr) return;
  r->source = source;
  r->loop = loop;
  // The copy is cut to fit and ends in a zero byte: a path of 300 characters keeps its first 255.
  // A null path becomes an empty one.
  std::snprintf(r->path, sizeof r->path, "%s", fname == nullptr ? "" : fname);
  // A plain start also clears the pointer that an earlier looping start left here.
  r->keptPath = loop ? fname : nullptr;
  r->startSector = start;
  r->sectorCount = count;
  ++r->startCount;
}

// The cast is unchecked: ply must be null or point at a MoviePlayer.
media::PlayRequest* movie(void* ply) {
  return ply == nullptr ? nullptr : &static_cast<media::MoviePlayer*>(ply)->request;
}

media::PlayRequest* talk(_adx_talk* adxt) { return adxt == nullptr ? nullptr : &adxt->request; }

}  // namespace

using media::PlaySource;

void mwPlyStartFname(void* ply, const char* fname) {
  // The log entry is made for a null player too, which record then ignores.
  media::detail::logCall("mwPlyStartFname", ply);
  record(movie(ply), fname, PlaySource::kFile, false, 0, 0);
  media::detail::startMovieFile(ply, fname);
}

void mwPlyStartFnameLp(void* ply, const char* fname) { record(movie(ply), fname, PlaySource::kFile, true, 0, 0); }

// The range is stored as given; no check against the file happens here.
void mwPlyStartFnameRange(void* ply, const char* fname, int32_t startSector, int32_t sectorCount) {
  record(movie(ply), fname, PlaySource::kRange, false, startSector, sectorCount);
}

void mwPlyStartFnameRangeLp(void* ply, const char* fname, int32_t startSector, int32_t sectorCount) {
  record(movie(ply), fname, PlaySource::kRange, true, startSector, sectorCount);
}

void ADXT_StartFname(_adx_talk* adxt, const char* fname) { record(talk(adxt), fname, PlaySource::kFile, false, 0, 0); }

void ADXT_StartFnameLp(_adx_talk* adxt, const char* fname) { record(talk(adxt), fname, PlaySource::kFile, true, 0, 0); }

void ADXT_StartFnameRange(_adx_talk* adxt, const char* fname, int32_t startSector, int32_t sectorCount) {
  record(talk(adxt), fname, PlaySource::kRange, false, startSector, sectorCount);
}

void ADXT_StartFnameRangeLp(_adx_talk* adxt, const char* fname, int32_t startSector, int32_t sectorCount) {
  record(talk(adxt), fname, PlaySource::kRange, true, startSector, sectorCount);
}
