// _sVertexBlendModel: a model whose shapes carry blend weights, with the list of skinning
// matrices (one per bone, not owned) that the renderer copies into the constant block.
#pragma once

#include <cstdint>

#include "engine/scene/zirn_model.h"

class _sVertexBlendModel : public _sModel {
public:
  _sVertexBlendModel() { ulFlags |= kFLAG_VERTEX_BLEND; }
  ~_sVertexBlendModel() override = default;

  void setVertexBlendMtx(_sSerial::_sMatrix34* list, unsigned long count) {
    pBlendMatrix = list;
    ulBlendMatrixNumber = static_cast<uint32_t>(count);
  }
  uint32_t getVertexBlendMtxNumber() const { return ulBlendMatrixNumber; }
  _sSerial::_sMatrix34* getVertexBlendMtxList() { return pBlendMatrix; }
  const _sSerial::_sMatrix34* getVertexBlendMtxList() const { return pBlendMatrix; }

private:
  _sSerial::_sMatrix34* pBlendMatrix = nullptr;
  uint32_t ulBlendMatrixNumber = 0;
};
