// The file tests' name for the project's archive writer.
#pragma once

#include "files/tests/TempDir.h"
#include "tools/xafwriter/XafWriter.h"

namespace gorlan::test {

using Bytes = xafwriter::Bytes;
using XafBuilder = xafwriter::XafWriter;

}  // namespace gorlan::test
