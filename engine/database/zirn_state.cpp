// The render state: registration, creation defaults, the upgrade of older streams with the
// sort key, and the copy of the run-time members.
#include "engine/database/zirn_state.h"

KORMELIN_DEFINE_CLASS(_sSerial, _sState, _sSerial::Lib_sSerial)

namespace _sSerial {

void _sState::postCreate() {
  alphaRef = 0;
  depthBias = 0;
  depthBiasRate = 1.0f;
  depthBiasSlope = 0.0f;
  cullMode = _sScene::kCULLMODE_CCW;
  blendMode = _sScene::kBLENDMODE_ADD;
  blendSrc = _sScene::kBLENDFACTOR_SRCALPHA;
  blendDst = _sScene::kBLENDFACTOR_INVSRCALPHA;
  ambient = _sColor8{0xFFC0C0C0u};
  diffuse = _sColor8{0xFFFFFFFFu};
  specular = _sColor8{0xFFFFFFFFu};
  emission = _sColor8{0xFF000000u};
  constant = _sColor8{0xFFFFFFFFu};
  shininess = 20.0f;
  opacity = 255;
  shaderDesc = 0;
  extraShaderDesc = 0;
  shader = nullptr;
  callBack = nullptr;
  callBackArg = nullptr;
  postCallBack = nullptr;
  postCallBackArg = nullptr;
  driverObject = nullptr;
  renderFlags = 0;
  sortKey = 0;
}

int32_t _sState::computeSortKey(const char* text) {
  int32_t sum = 0;
  if (text == nullptr) return 0;
  // Each byte as a signed value whatever the signedness of char here.
  for (const char* p = text; *p != '\0'; ++p) sum += static_cast<int8_t>(static_cast<uint8_t>(*p));
  return sum;
}

bool _sState::postDeserialize(int version) {
  // Every accepted version older than the current one.
  const uint32_t age = static_cast<uint32_t>(version) - static_cast<uint32_t>(Lib_sSerial::kOldestVersion);
  if (age <= static_cast<uint32_t>(Lib_sSerial::kVersion - 1 - Lib_sSerial::kOldestVersion)) {
    if (lightingModel == 3) {
      constant = _sColor8{0xFFFFFFFFu};
    } else {
      constant = emission;
    }
  }
  sortKey = computeSortKey(fullName.getText());
  return true;
}

void _sState::userCopy(const kormelin::Object* source) {
  const _sState* from = dynamicCast(source);
  if (from == nullptr) return;
  shader = from->shader;
  callBack = from->callBack;
  callBackArg = from->callBackArg;
  postCallBack = from->postCallBack;
  postCallBackArg = from->postCallBackArg;
  renderFlags = from->renderFlags;
}

}  // namespace _sSerial
