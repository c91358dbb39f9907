// The path builders of the 2D resources. Each writes into one process-wide buffer of 4096
// bytes and returns it, so each call overwrites the previous result. When the 2D archive is
// mounted the path is rewritten into it (cVostManager::getXafName).
#pragma once

#include <cstddef>

inline constexpr size_t kVostPathSize = 4096;

// "./data/VELOSTRA/<folder>/<name>".
char* VOST_PATH(const char* folder, const char* name);
// "./data/VELOSTRA/JP/<name>".
char* VOST_GAMEPATH_JP(const char* name);
// "./data/VELOSTRA/CH/C_<name>" when the cabinet's Chinese flag is set, else the Japanese path.
char* VOST_GAMEPATH(const char* name);

// The cabinet's Chinese-language flag (false without a cabinet system).
bool vostIsChinese();
