#include "system/arguments.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>
#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#endif
#endif

namespace graphgen {

namespace {

std::vector<std::string> narrow_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace

#ifndef _WIN32

std::vector<std::string> program_arguments(int argc, char** argv) {
  return narrow_arguments(argc, argv);
}

#else

namespace {

std::string utf8(const wchar_t* text) {
  // A lone surrogate becomes U+FFFD, which is refused like any other
  // character outside ASCII.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) {
    return {};
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.pop_back();  // the terminating NUL
  return bytes;
}

}  // namespace

std::vector<std::string> program_arguments(int argc, char** argv) {
  // The narrow argv is the wide command line in the ANSI code page, with a
  // best-fit mapping that turns fullwidth and subscript digits into ASCII.
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    return narrow_arguments(argc, argv);
  }
  std::vector<std::string> arguments;
  for (int index = 1; index < count; ++index) {
    arguments.push_back(utf8(wide[index]));
  }
  LocalFree(wide);
  return arguments;
}

#endif

bool backslash_separates_folders() {
#ifdef _WIN32
  return true;
#else
  return false;
#endif
}

}  // namespace graphgen
