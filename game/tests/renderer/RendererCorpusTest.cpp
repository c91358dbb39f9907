// The seeds of the renderer's fuzz targets: for renderer_shader_code_fuzz, an include file of
// define lines and compiled programs with sampler lines; for renderer_dds_fuzz, small DDS
// files the renderer writes (32-bit RGB with pixels, DXT1 and DXT5, a bare header). Each seed
// is also put through its reader here. The test checks the committed seeds; with
// VANTOR_WRITE_RENDERER_CORPUS=1 it writes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/renderer/DDSFile.h"
#include "game/renderer/ShaderUtility.h"
#include "platform/tests/TempDir.h"

namespace {

// Compares one seed with the committed file, or overwrites that file when the variable is exactly
// "1"; unset or any other value means compare. It returns void because gtest's ASSERT macros need
// that, and a failed ASSERT here leaves only this helper, so the calling loop still goes on to
// read the seed back.
void checkOrWrite(const std::string& target, const std::string& name, const std::string& bytes) {
  const std::string path = std::string(GAME_CORPUS_DIR) + "/" + target + "/" + name;
  const char* write = std::getenv("VANTOR_WRITE_RENDERER_CORPUS");
  if (write != nullptr && std::strcmp(write, "1") == 0) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << path;
  std::stringstream s;
  s << in.rdbuf();
  // Compared as a bool so that a mismatch prints the path and not the raw binary of both strings.
  EXPECT_TRUE(s.str() == bytes) << "seed " << path << " is out of date";
}

// Gives an empty string when the file can't be opened, so callers must have checked that it was
// written.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RendererCorpus, ShaderCodeSeeds) {
  struct Seed {
    const char* name;
    std::string bytes;
  };
  // The .asm_kvn seeds end in a zero byte that has to be appended by hand, since a std::string
  // built from a literal stops before the terminator. The .fx seeds end in a newline instead.
  const Seed seeds[] = {
      {"include.fx", std::string("#define CV_ENABLE_FOG\n#define CV_BLEND 3\n  #define  CV_LIGHTS\t12\n")},
      {"sampler.asm_kvn", std::string("!!ARBfp1.0\n#var sampler2D s2ColorMap :  : texunit 3 : -1 : 1\n"
                                      "TEX R0, fragment.texcoord[0], texture[3], 2D;\nEND\n") +
                              '\0'},
      {"empty.asm_kvn", std::string(1, '\0')},
      {"long_line_inc.fx", "#define " + std::string(150, 'N') + " 5\r\n#define CV_B 26\r\n"},
      {"three_samplers.asm_kvn",
       std::string("!!ARBfp1.0\n#var sampler2D sSpecular :  : texunit 0 : -1 : 1\n"
                   "#var sampler2D sOther :  : texunit 1 : -1 : 1\n#var sampler2D s2ColorMap :  : texunit 2 : -1 : 1\n"
                   "TEX R0, fragment.texcoord[0], texture[0], 2D;\nTEX R1, R0, texture[1], 2D;\n"
                   "TEX R2, R1, texture[2], 2D;\nEND\n") +
           '\0'},
  };
  vantortest::TempDir dir("corpus-");
  for (const Seed& s : seeds) {
    checkOrWrite("renderer_shader_code_fuzz", s.name, s.bytes);
    // The reader gets a scratch copy of the bytes above, so its result doesn't depend on the
    // committed file.
    const std::string path = dir.write(s.name, std::vector<unsigned char>(s.bytes.begin(), s.bytes.end()));
    char* text = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(cShaderUtility::deserializeShaderCode(path.c_str(), &text, &length)) << s.name;
    EXPECT_EQ(length, s.bytes.size()) << s.name;
    // The last byte is left out of the comparison; for the one-byte seed this compares two empty
    // strings.
    EXPECT_EQ(std::string(text, length - 1), s.bytes.substr(0, s.bytes.size() - 1)) << s.name;
    // The reader hands the buffer over to its caller, who releases it with free, not delete.
    std::free(text);
  }
}

TEST(RendererCorpus, DdsSeeds) {
  vantortest::TempDir dir("corpus-");
  struct Seed {
    const char* name;
    uint32_t width, height, dxt;  // dxt 0: 32-bit RGB
    bool pixels;
  };
  const Seed seeds[] = {
      {"argb_4x2.dds", 4, 2, 0, true},
      {"dxt1_4x4.dds", 4, 4, 1, true},
      {"dxt5_8x4.dds", 8, 4, 5, true},
      {"argb_header_only.dds", 2, 2, 0, false},
  };
  for (const Seed& s : seeds) {
    cDDSFile::sSurfaceFormatHeader h;
    if (s.dxt == 0) {
      cDDSFile::createHeaderARGB(&h, s.width, s.height);
    } else {
      cDDSFile::createHeaderDXT(&h, s.width, s.height, s.dxt);
    }
    const std::string path = dir.file(s.name);
    cDDSFile file;
    file.initialize(path.c_str());
    file.setHeader(h);
    ASSERT_TRUE(file.createEmptyImage()) << s.name;
    // A fixed pattern keeps the seeds reproducible: bytes 0, 1 and 7 become 11, 48 and 14 (270
    // wrapped to 8 bits).
    for (uint64_t i = 0; i < file.getImageByteCount(); ++i) file.getImage()[i] = static_cast<uint8_t>(i * 37 + 11);
    // With a null argument the file goes to the path given to initialize, which is read back next.
    ASSERT_TRUE(file.save(nullptr)) << s.name;
    std::string bytes = fileBytes(path);
    // 128 bytes are the 4-byte DDS magic and the 124-byte header, so the header still describes a
    // 2x2 image whose pixels are gone.
    if (!s.pixels) bytes.resize(128);
    checkOrWrite("renderer_dds_fuzz", s.name, bytes);
    // Read back: the header always, the image only when its pixels are all there.
    const std::string back =
        dir.write(std::string("back_") + s.name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    cDDSFile loaded;
    loaded.initialize(back.c_str());
    EXPECT_TRUE(loaded.loadHeader()) << s.name;
    cDDSFile image;
    image.initialize(back.c_str());
    // The cut seed must be refused here although its header loaded.
    EXPECT_EQ(image.loadImage(), s.pixels) << s.name;
  }
}

}  // namespace
