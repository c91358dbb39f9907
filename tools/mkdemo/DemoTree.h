// mkdemo's work: the cut-scene part of the data tree for each story rival of
// game/character/DemoStoryRows.h: the cut-scene profile DEMO/DEMO_DATA.ini, the packs (scenes
// "1B", "1W", "1L" of one or two boxes of one or two cuts; each cut with a camera, a light, a
// character, both cars, a voice and a music track) with their preload lists into a folder that
// mkdata.sh packs as DEMO/DEMO.xaf, the compiled scenario scripts, the caption files, the line
// files of the seven line sets, the shared resources of the cut scenes and the race balloon's
// two pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demowriter/DemoWriter.h"

namespace mkdemo {

// The readable scenario script of rival r.
std::string scenarioSource(int r);
// Line file of line set s of rival r.
demowriter::Bytes lineSet(int r, int s);
// The pack header of rival r and one cut pack of it.
demowriter::Bytes packHeaderOf(int r);
demowriter::Bytes cutOf(int r, int cut);
demowriter::Bytes captionsOf(int r);

// The balloon file of one cut of rival r; the balloon pictures and the versus banner's panels.
demowriter::Bytes balloonOf(int r, int cut);
bool writeCutExtras(const std::string& dataDir);
// The extra model of the cuts, and a cut's extra-model and overlay tracks.
bool writeExtraModel(const std::string& path);
void addCutExtras(demowriter::Cut& cut, int32_t frames);
// A scene database of pictures of one colour (0xAARRGGBB, a dark rim), one texture per name.
bool writePictures(const std::string& path, const std::vector<std::string>& names, uint32_t w, uint32_t h,
                   uint32_t fill);

// The loose-file cut scene: the contents of cut 1 or 2 of the scene folder DEMO/LOOSE01, and
// the folder with its files, the two scene sections and the sequence DEMO/DEMO_SEQ.ini.
demowriter::Contents looseContents(int cut);
std::string looseProfileSections();
std::string looseSequences();
bool writeLooseScenes(const std::string& dataDir);

// The time-attack comment scenes of the data tree's circuit (DEMO/TIMEATTACK/).
inline constexpr char kTimeAttackCourse[] = "Ringwood";
bool writeTimeAttackScenes(const std::string& dataDir);

// Writes DEMO/ and VELOSTRA/Resource/RAC_K_020/ below dataDir, and the archive's folder
// SCENE_FINISH/ below archiveDir. False on any failure.
bool writeDemoTree(const std::string& dataDir, const std::string& archiveDir);

}  // namespace mkdemo
