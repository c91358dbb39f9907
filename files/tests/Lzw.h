// Packs bytes as one complete LZW stream, header included, with the framework's adapter in
// write mode: the stored form of a compressed archive member.
#pragma once

#include "files/tests/XafBuilder.h"

namespace gorlan::test {

Bytes lzwPack(const Bytes& data);

}  // namespace gorlan::test
