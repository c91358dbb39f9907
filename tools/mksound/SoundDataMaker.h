// The sound part of the default data tree: cue-sheet object files (CAudio::CACueSheet roots),
// the sound kit's sheet images with their sounds (SoundSynth.h), the ADX archive of tunes and
// voices, and the attract movies with their tune.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/SoundKit.h"

namespace mksound {

struct Cue {
  uint32_t id = 0;
  std::string name;
};

// One sheet file: the kit image (empty for an ADX sheet), the archive name (empty for an audio
// sheet) and the cue list.
struct Sheet {
  std::vector<uint8_t> image;
  std::string afsname;
  std::vector<Cue> cues;
};

// The sheet's object stream in the ".kbo" form; empty on failure. The object system must run.
std::vector<uint8_t> sheetBytes(const Sheet& sheet);
bool writeSheet(const std::string& path, const Sheet& sheet);
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The effect cues of the shared sheet (the system's, then the player car's), in id order.
const std::vector<std::string>& effectCueNames();
// Whether an effect cue of the sheet loops (sounds until its player is destroyed).
bool isLoopingEffect(const std::string& name);
// The music and voice entries of the ADX sheet, in entry order.
const std::vector<std::string>& musicCueNames();

// The sheets of the tree, by path below the data folder (the ADX sheet's archive beside it);
// made once in a process.
const std::vector<std::pair<std::string, Sheet>>& soundSheets();
// The streamed-sound archive: a tune for each song, a call for each voice.
std::vector<uint8_t> musicArchive();
// The attract movie, with the attract tune as its sound track.
std::vector<uint8_t> attractMovie();

// Writes SOUND/ and ADVERTISE/ below dataDir (which must exist). False on any failure.
bool writeSoundTree(const std::string& dataDir);

}  // namespace mksound
