// cRenderer's class-wide matrices and its debug output.
#include "game/renderer/Renderer.h"

_sSerial::_sMatrix44 cRenderer::s_m4Proj2Texture = {
    {{0.5f, 0.0f, 0.0f, 0.5f}, {0.0f, 0.5f, 0.0f, 0.5f}, {0.0f, 0.0f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
_sSerial::_sMatrix44 cRenderer::s_m4ViewProj = {
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
_sSerial::_sMatrix44 cRenderer::s_m4WorldViewProj = {
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
const _sSerial::_sMatrix34* cRenderer::s_pm3World = nullptr;

void cRenderer::outputDebugString(const char* /*format*/, ...) {}
