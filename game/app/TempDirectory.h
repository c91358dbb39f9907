// cTempDirectory: the directory of the game's temporary files (the ghost of the last finished
// race, the replay stock ghosts), like the cabinet's test-mode root a setting of this machine:
// the environment variable VANTOR_TEMP_DIR, default "/tmp/". The name always ends in '/', so
// file names are the directory followed by the file's own name. The directory is usually
// writable by every user: whatever creates files in it does so without following symlinks and
// only into files of our own.
#pragma once

#include <string>

class cTempDirectory {
public:
  static constexpr const char* kDefault = "/tmp/";

  // The setting: the variable when it is set and not empty, else the default; a missing
  // trailing '/' is added.
  static const std::string& get();
  // Another directory for this process (tests); null or empty goes back to the setting.
  static void set(const char* directory);

private:
  static std::string& current();
};
