// The settings files of the default data tree, written through the game's own settings
// writer (cSettingFile::save): the game setting table "GAME/GAME_SETTING_EXP.ini" with every
// key the game reads (values of our own choosing) and a race time table per course variant of
// the course table, and the cabinet's settings file "vantor.ini" of the run folder (the
// cabinet's 1360 by 768 window, frame interval 1) and the renderer's "renderer.ini" beside it.
// The 2D pass is the window's size and every screen is laid out on 1360 by 768: the screens,
// the test menu and the developer tools rely on this window and do not set it again.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class cSettingFile;

namespace mkgamedata {

// Every key of the game setting table, with time-table categories for the courses given.
void fillGameSettingTable(cSettingFile& file, const std::vector<std::string>& courses);
// The cabinet settings of the run folder.
void fillCabinetSettings(cSettingFile& file);
// The cabinet settings earlier writers gave the run folder (an 800 by 600 window).
void fillEarlierCabinetSettings(cSettingFile& file);
// Whether the file at path is, byte for byte, the one earlier writers wrote: such a file is
// the writer's own and is written anew; any other (one the operator edited) is kept.
bool isEarlierCabinetSettings(const std::filesystem::path& path);

// The renderer's settings file "renderer.ini" of the run folder: every category and key the
// renderer reads, at its default (taken from cRendererConfig::setIntialParam).
void fillRendererSettings(cSettingFile& file);

// Saves the file under a temporary name beside path (its folders made as needed) and renames
// it, so a reader never sees half a file. False when it could not be written.
bool saveThroughTemporary(cSettingFile& file, const std::filesystem::path& path);

// Writes dataDir/GAME/GAME_SETTING_EXP.ini through a temporary name, and the run folder's
// vantor.ini and renderer.ini (beside dataDir) when there are none yet, since the cabinet's
// settings are the operator's to change; a vantor.ini an earlier writer left unchanged is
// written anew. False when a file could not be written.
bool writeGameSettings(const std::string& dataDir);

}  // namespace mkgamedata
