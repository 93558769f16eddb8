// The unsigned 128-bit integers of GCC and clang, for exact decimal work on
// 64-bit significands.
#ifndef TOOLKIT_UINT128_H_
#define TOOLKIT_UINT128_H_

namespace toolkit {

__extension__ typedef unsigned __int128 UInt128;

}  // namespace toolkit

#endif  // TOOLKIT_UINT128_H_
