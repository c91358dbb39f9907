// The engine's default shader programs as files: the seven include files and the twenty
// vertex and five fragment program sources below <base>/shader/Cg/{inc,vs,ps}/. Every
// vertex program comes from one template (ShaderSources.cpp) by its feature letters.
#pragma once

#include <string>
#include <vector>

namespace mkshaders {

struct ShaderFile {
  std::string path;  // relative to <base>, e.g. "shader/Cg/vs/vs_L_T.cg"
  std::string text;
};

// Skinning limits, recorded in zirn_shd_base.cg.
constexpr int kBoneLimit = 96;
constexpr int kBlendRegisters = 3 * kBoneLimit;

std::vector<ShaderFile> defaultShaderFiles();
// Writes every file below base (directories made as needed); false with a message on
// standard error when a file cannot be written.
bool writeShaderTree(const std::string& base);

}  // namespace mkshaders
