// mkdemo's work: the cut-scene part of the data tree for each story rival of
// game/character/DemoStoryRows.h: the cut-scene profile DEMO/DEMO_DATA.ini, the packs (the
// scenes "1B" to "3L" of one or two boxes of one or two cuts; each cut with a camera, a light, a
// character, both cars, the scene's own voice and a music track, and a balloon of the rival's
// words in the scene) with their preload lists into a folder that mkdata.sh packs as
// DEMO/DEMO.xaf, the compiled scenario scripts, the caption files, the line files of the seven
// line sets, the shared resources of the cut scenes and the race balloon's two pictures.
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
// The pack header of rival r, the pack of cut `cut` of scene `scene` of it (its voice track
// plays the scene's own clip, which names the scene's caption), and the captions of every cut
// of every scene.
demowriter::Bytes packHeaderOf(int r);
demowriter::Bytes cutOf(int r, const std::string& scene, int cut);
demowriter::Bytes captionsOf(int r);

// The talk's balloon: its picture in DEMO/COMMON/balloon.zfo and its place on the 2D screen,
// and the columns its text is wrapped into: kTalkColumnChars characters of at most kTalkCell
// (the balloon font's widest cell and its line pitch) down from kTalkPadding, kTalkColumns
// columns kTalkColumnGap apart (the balloon layout's margin between columns).
inline constexpr char kTalkBalloon[] = "balloon_talk.dds";
inline constexpr uint32_t kTalkBalloonWidth = 288;
inline constexpr uint32_t kTalkBalloonHeight = 320;
inline constexpr float kTalkBalloonX = 800.0f;
inline constexpr float kTalkBalloonY = 128.0f;
inline constexpr float kTalkCell = 32.0f;
inline constexpr float kTalkColumnGap = 16.0f;
inline constexpr float kTalkPadding = 24.0f;
inline constexpr int kTalkColumnChars = static_cast<int>((kTalkBalloonHeight - 2 * kTalkPadding) / kTalkCell);
inline constexpr int kTalkColumns =
    static_cast<int>((kTalkBalloonWidth - 2 * kTalkPadding + kTalkColumnGap) / (kTalkCell + kTalkColumnGap));
// The rival's words in cut `cut` of scene `scene` ("1B", "1W", "1L", ...), a line each; a cut
// without words of its own has its scene's first.
std::vector<std::u16string> talkLines(const std::string& scene, int cut);
// The same words as the Chinese edition's caption shows them.
std::vector<std::u16string> talkCaption(const std::string& scene, int cut);
// Lines cut into columns of at most perColumn characters (a line starts a column; a column
// breaks after a comma past its middle, and never starts with a closing mark).
std::vector<std::u16string> wrapColumns(const std::vector<std::u16string>& lines, int perColumn);
// The balloon file of cut `cut` of scene `scene` of rival r: the talk balloon with the cut's
// words; the characters the balloon font must hold for every talk ("20-7E,3001,..." as
// mkfontdb's --chars takes them).
demowriter::Bytes balloonOf(int r, const std::string& scene, int cut);
std::string balloonCharacters();
// The balloon pictures and the versus banner's panels.
bool writeCutExtras(const std::string& dataDir);
// The words of story rival r's versus-banner panels, in dot-font capitals: the rival's name,
// the course's, and which battle on the course ("BATTLE 1"); and the explanation panel's.
std::vector<std::string> versusBannerWords(int32_t r);
inline constexpr char kVersusHelpWords[] = "START TO SKIP";
// DEMO/COMMON/balloon.zfo: "balloon_a.dds" and "balloon_b.dds" (256 x 128) and the talk's.
bool writeBalloonPictures(const std::string& path);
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

// The time-attack comment scenes (DEMO/TIMEATTACK/) of every course the data tree has (the
// comment table's rows whose course is one of the course table's).
bool hasTimeAttackScenes(const char* course);
bool writeTimeAttackScenes(const std::string& dataDir);

// Writes DEMO/ and VELOSTRA/Resource/RAC_K_020/ below dataDir, and the archive's folder
// SCENE_FINISH/ below archiveDir. False on any failure.
bool writeDemoTree(const std::string& dataDir, const std::string& archiveDir);

}  // namespace mkdemo
