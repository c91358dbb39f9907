// kormelin::u8 and its companions: the framework's short names of the fixed-width integers,
// as they appear in class names ("kormelin::PrimitiveField<u16>") and type names.
#pragma once

#include <cstdint>

namespace kormelin {

using u8 = unsigned char;
using s8 = signed char;
using u16 = unsigned short;
using s16 = short;
using u32 = unsigned int;
using s32 = int;

static_assert(sizeof(u16) == 2 && sizeof(u32) == 4, "the short names must have their widths");

}  // namespace kormelin
