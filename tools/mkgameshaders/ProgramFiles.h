// Writing the generator's files: whole files and their dates, each failure said in *error.
#pragma once

#include <ctime>
#include <string>

namespace mkgameshaders {

// The bytes as the whole file at path; false with the reason when it cannot be written.
bool writeFile(const std::string& path, const std::string& bytes, std::string* error);
// The file's access and modification times set to seconds; false with the reason otherwise.
bool setTime(const std::string& path, time_t seconds, std::string* error);

}  // namespace mkgameshaders
