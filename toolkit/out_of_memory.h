// The end of a program whose memory has run out: a message that says what
// was too large, instead of an uncaught std::bad_alloc.
#ifndef TOOLKIT_OUT_OF_MEMORY_H_
#define TOOLKIT_OUT_OF_MEMORY_H_

#include <string_view>

namespace toolkit {

// InstallOutOfMemoryHandler: from now on an allocation that fails ends the
// program with "PROGRAM: WHAT: too large for the memory available" on
// standard error and exit status 1.
// Given:    program, the program's name; cleanup, called first (nullptr for
//           none): it must not allocate.
// Notes:    WHAT is the text of the last SetMemoryUse, or "the run".
void InstallOutOfMemoryHandler(std::string_view program, void (*cleanup)());

// SetMemoryUse: what the memory is taken for from now on, for the message
// (a file's name, "the pairs"); cut to a fixed length.
void SetMemoryUse(std::string_view what);

}  // namespace toolkit

#endif  // TOOLKIT_OUT_OF_MEMORY_H_
