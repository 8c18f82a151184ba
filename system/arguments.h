#ifndef GRAPHGEN_SYSTEM_ARGUMENTS_H_
#define GRAPHGEN_SYSTEM_ARGUMENTS_H_

#include <string>
#include <vector>

namespace graphgen {

/// The arguments after the program name, as the system holds them: on POSIX
/// the bytes of `argv`; on Windows the wide command line, each argument in
/// UTF-8, so that a character outside ASCII reaches the reader as itself and
/// is refused there as on POSIX, never mapped to a look-alike ASCII digit or
/// dash first.
std::vector<std::string> program_arguments(int argc, char** argv);

/// Whether a backslash separates the folders of a path here, as on
/// Windows: a message then shows it as it is, not doubled.
bool backslash_separates_folders();

}  // namespace graphgen

#endif  // GRAPHGEN_SYSTEM_ARGUMENTS_H_
