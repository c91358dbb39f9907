// cResourceChecker: the car's colour files and the materials lacking a texture.
#include "game/devviewers/ResourceChecker.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/zirn_shader.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderDriverManager.h"

namespace {

// A function-local static is built on first use, so setLineSink and output can be called from
// another file's static initialisation. Until a sink is set the function object is empty, which
// output reads as "use the renderer".
cResourceChecker::LineSink& sink() {
  static cResourceChecker::LineSink s_sink;
  return s_sink;
}

}  // namespace

// Each row pairs a pixel-program parameter with the texture type a material must carry to feed it.
// The row count must match kSamplerNumber: a missing row would be zero-filled and hand a null name
// to getParameter.
const cResourceChecker::sSampler cResourceChecker::aSampler[kSamplerNumber] = {
    {"s2ColorMap", 1}, {"s2GrossMap", 5}, {"s2ColorMap2", 7}};

void cResourceChecker::setLineSink(LineSink s) { sink() = std::move(s); }

void cResourceChecker::output(const char* format, ...) {
  // vsnprintf cuts a line at 1023 characters and still terminates it, so long database or material
  // names shorten the report instead of overrunning the buffer.
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (sink()) {
    sink()(line);
  } else {
    // The finished line goes through "%s" so that a percent sign inside a name is not taken as a
    // second format.
    cRenderer::outputDebugString("%s", line);
  }
}

void cResourceChecker::initializeColorResourceList(cResourceList* list, unsigned short carId) {
  if (list == nullptr) return;
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car = cars != nullptr ? cars->getCarByID(carId) : nullptr;
  // Emptying comes before the car check, so an unknown car does not leave the previous car's files
  // in the list.
  list->initialize();
  // A car the table does not hold has no files to list.
  if (car == nullptr || car->pszCode == nullptr) return;
  const char* base = cars->getRoot();
  const char* name = car->pszCode.get();
  std::string lower(name);
  // Only A to Z change, whatever the locale. The lowered copy serves the colour files alone; the
  // texture path keeps the code as the table spells it.
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  char path[512];
  std::snprintf(path, sizeof path, "%s/%s/texture.zfo", base, name);
  list->addFile(path, cResourceList::kTYPE_SCENE_DATA_BASE);
  for (int32_t j = 0; j < car->nColorCount; ++j) {
    // For code "ABC" with two colours the list ends up as ABC/texture.zfo, COLOR/abc_C00.zfo and
    // COLOR/abc_C01.zfo, each below the root.
    std::snprintf(path, sizeof path, "%s/COLOR/%s_C%02d.zfo", base, lower.c_str(), static_cast<int>(j));
    list->addFile(path, cResourceList::kTYPE_SCENE_DATA_BASE);
  }
}

void cResourceChecker::dumpWrongCarResourceStates(cResourceStorage* storage, cResourceStorage* alternatives) {
  if (storage == nullptr) return;
  const cRenderer* renderer = cRenderer::getInstance();
  const cShaderDriverManager* drivers = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
  const iShaderDriver* car = drivers != nullptr ? drivers->getShaderDriverByName("car") : nullptr;
  if (car == nullptr) return;
  for (unsigned long d = 0; d < storage->getSceneDatabaseNumber(); ++d) {
    const _sSerial::_sSceneDatabase* db = storage->getSceneDatabaseByIndex(d);
    if (db == nullptr) continue;
    for (int32_t s = 0; s < db->getStateNumber(); ++s) {
      const _sSerial::_sState* state = db->getState(s);
      if (state == nullptr || state->shaderName.getText() == nullptr) continue;
      const char* shaderName = state->shaderName.getText();
      const _sShader* shader = car->getShader(shaderName);
      // A material whose shader the "car" driver does not know is not a car material and is passed
      // over silently.
      if (shader == nullptr) continue;
      const _sPixelShader* pixel = shader->getPixelShader();
      const _sShaderConstantTable* table = pixel != nullptr ? pixel->getShaderConstTable() : nullptr;
      if (table == nullptr) continue;
      for (const sSampler& sampler : aSampler) {
        _sShaderConstantTable::ShaderParam param{};
        // The index is preset to -1 so that a parameter the lookup does not fill in reads as "this
        // shader does not sample it", which is no error.
        param.index = -1;
        table->getParameter(sampler.szName, &param);
        if (param.index < 0) continue;
        bool provided = false;
        for (int t = 0; t < state->getTextureNumber(); ++t) {
          const _sSerial::_sTexture* texture = state->getTexture(t);
          // Any texture slot of the right type satisfies the sampler; the slot's position does not
          // matter.
          if (texture != nullptr && texture->textureType == sampler.ucTextureType) provided = true;
        }
        if (provided) continue;
        output("\t%24s [%s(%s)] lacked texture %s\n", db->getName(), state->getName(), shaderName, sampler.szName);
        if (alternatives == nullptr) continue;
        for (unsigned long l = 0; l < alternatives->getSceneDatabaseNumber(); ++l) {
          const _sSerial::_sSceneDatabase* other = alternatives->getSceneDatabaseByIndex(l);
          // The match is by material name alone. Whether the other material has the lacking
          // texture is not looked at.
          if (other == nullptr || other->getStateByName(state->getName()) == nullptr) continue;
          output("\taltanative %24s(%d) (%s)\n", db->getName(), static_cast<int>(l), shaderName);
        }
      }
    }
  }
}
