// platform/media is the platform's level: the file library is above it.
#include "platform/Platform.h"
#include "files/File.h"
