#ifndef GRAPHGEN_SYSTEM_OUTPUT_FILE_PLATFORM_H_
#define GRAPHGEN_SYSTEM_OUTPUT_FILE_PLATFORM_H_

// The calls that put a whole file in place or take it away, one version for
// POSIX (output_file_posix.cc) and one for Windows (output_file_win32.cc),
// which also holds WholeFile::open(). output_file.cc keeps what both share.

#include <string>

namespace graphgen::platform {

/// The temporary name beside `path`, hidden where a leading dot hides:
/// "tests/.01.in.graphgen-", to which the caller adds a suffix that makes
/// it new.
std::string temporary_prefix(const std::string& path);

/// Closes a descriptor of a whole file: 0, or -1 with file_error() set.
int close_file(int fd);

/// Renames `from` over `to`, replacing a file there; false on failure.
bool rename_over(const std::string& from, const std::string& to);

/// Removes the file at `path`, if it can.
void remove_file(const std::string& path);

/// The reason the last call above failed, as one line of text.
std::string file_error();

}  // namespace graphgen::platform

#endif  // GRAPHGEN_SYSTEM_OUTPUT_FILE_PLATFORM_H_
