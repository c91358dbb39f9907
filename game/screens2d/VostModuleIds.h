// The module ids the setter facade addresses (the ids the module classes' GetId give). The
// facade checks a found module's record against them, so a control id that names a module of
// another class is not found.
#pragma once

#include <cstdint>

namespace vostmom {

inline constexpr uint32_t kRotateSoft = 2013;
inline constexpr uint32_t kUVSet = 2027;
inline constexpr uint32_t kCounterDraw = 2025;
inline constexpr uint32_t kListDraw = 2029;
inline constexpr uint32_t kCopyDraw = 2036;
inline constexpr uint32_t kTranslateSoft = 2037;
inline constexpr uint32_t kTransMatrixSoft = 2038;
inline constexpr uint32_t kLayerDraw = 2044;
inline constexpr uint32_t kPrimitiveDraw = 2045;
inline constexpr uint32_t kCounterDrawEx = 2049;
inline constexpr uint32_t kDrawParam = 2053;
inline constexpr uint32_t kPrimitiveDraw2 = 2061;
inline constexpr uint32_t kLayerDraw2 = 2063;
inline constexpr uint32_t kShearNormal = 2065;
inline constexpr uint32_t kListDraw2 = 2066;
inline constexpr uint32_t kCounterDraw2 = 2067;
inline constexpr uint32_t kCopyDraw2 = 2068;
inline constexpr uint32_t kFiTArrayText2 = 2071;
inline constexpr uint32_t kFiTDraw = 2046;
inline constexpr uint32_t kFiTDrawEx = 2051;
inline constexpr uint32_t kFiTArrayTextEx = 2052;
inline constexpr uint32_t kFiTDraw2 = 2062;
inline constexpr uint32_t kScaleNormal2 = 2077;
inline constexpr uint32_t kTranslateNormal2 = 2078;
inline constexpr uint32_t kRotateNormal2 = 2079;
inline constexpr uint32_t kBillBoardMatrix = 2082;

}  // namespace vostmom
