// _sShaderConstant: the engine constant block. The GL layer writes the current transforms,
// camera, lights, material, texture-coordinate transforms, skinning matrices and fog here;
// load sends those a shader's two programs use (by their constant tables' engine slots) as
// program parameters.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"

class _sShader;
class _sShaderConstantTable;

class _sShaderConstant {
public:
  static constexpr uint32_t kConstantCount = 42;
  // Slot ids of the engine constants (their positions in aConstantName).
  enum : uint32_t {
    kCameraPosition = 0,
    kCameraDirection = 1,
    kWorld = 2,
    kWorldView = 3,
    kWorldViewProj = 4,
    kLightNumber = 5,
    kLightDirection = 6,
    kHalfVector = 7,
    kLighting = 8,
    kShininess = 9,
    kOpacity = 10,
    kDiffuseColor = 11,
    kSpecularColor = 12,
    kAmbientColor = 13,
    kConstantColor = 14,
    kUVOffset0 = 15,
    kUVScale0 = 23,
    kUVSetIndex0 = 31,
    kVertexBlend = 39,
    kMaxInfluence = 40,
    kFogParameter = 41,
  };
  static const char* const aConstantName[kConstantCount];
  static constexpr int32_t kLights = 4;
  static constexpr int32_t kStages = 16;
  static constexpr int32_t kBlendMatrices = 96;
  // Three registers per skinning matrix, for all of them.
  static constexpr int32_t kUploadVectors = 3 * kBlendMatrices;

  _sSerial::_sVector4d vCameraPosition;
  _sSerial::_sVector4d vCameraDirection;
  _sSerial::_sMatrix34 mtxWorld;
  _sSerial::_sMatrix34 mtxView;
  _sSerial::_sMatrix44 mtxProjection;
  _sSerial::_sMatrix34 mtxWorldInverse;
  int32_t sLightNumber;
  _sSerial::_sVector4d aLightDirection[kLights];
  _sSerial::_sVector4d aHalfVector[kLights];
  int32_t aLighting[kLights];
  _sSerial::_sVector4d aLightDiffuse[kLights];
  _sSerial::_sVector4d aLightSpecular[kLights];
  _sSerial::_sVector4d vAmbientLight;
  float fShininess;
  float fOpacity;
  _sSerial::_sVector4d vMaterialDiffuse;
  _sSerial::_sVector4d vMaterialSpecular;
  _sSerial::_sVector4d vMaterialAmbient;
  _sSerial::_sVector4d vConstantColor;
  _sSerial::_sVector4d aTextureUVOffset[kStages];
  _sSerial::_sVector4d aTextureUVScale[kStages];
  _sSerial::_sVector4d aAnimUVOffset[kStages];
  _sSerial::_sVector4d aAnimUVScale[kStages];
  int32_t aUVSetIndex[kStages];
  _sSerial::_sVector2d vScreenOffset;
  _sSerial::_sMatrix34 aBlendMatrix[kBlendMatrices];
  int32_t sBlendMatrixNumber;
  uint32_t ulMaxInfluence;
  float fFogOffset;
  float fFogScale;

  _sShaderConstant();

  void load(const _sShader* shader);
  void execCamera(const _sShaderConstantTable* v, const _sShaderConstantTable* f);
  void execWorldViewProjection(const _sShaderConstantTable* v, const _sShaderConstantTable* f);
  void execLight(const _sShaderConstantTable* v, const _sShaderConstantTable* f);
  void execUVAnim(const _sShaderConstantTable* v, const _sShaderConstantTable* f);
  void execBlendMatrix(const _sShaderConstantTable* v, const _sShaderConstantTable* f);
  void execFog(const _sShaderConstantTable* v, const _sShaderConstantTable* f);

  // The shared upload area of the skinning matrices.
  static _sSerial::_sVector4d s_aUpload[kUploadVectors];
};
