// Checks an answer: one line holding the number of connected components, an
// integer from 1 to n, where n is read from the test's input (the first
// argument). Exits 42 when the answer is well formed and 43 otherwise.
//
// Given --constraints_file FILE, it writes its one bound there, as the input
// validator does.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: validate INPUT [--constraints_file FILE] < ANSWER\n", stderr);
    return 1;
  }
  const char* constraints_file = nullptr;
  for (int i = 2; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--constraints_file") == 0) {
      constraints_file = argv[i + 1];
    }
  }
  std::FILE* in = std::fopen(argv[1], "r");
  long n = 0;
  if (in == nullptr || std::fscanf(in, "%ld", &n) != 1) {
    std::fputs("cannot read n from the input\n", stderr);
    return 1;
  }
  std::fclose(in);
  // Strictly one decimal number, no sign and no leading zero, and one LF.
  long components = 0;
  int digits = 0;
  int ch = 0;
  bool leading_zero = false;
  while ((ch = std::getchar()) >= '0' && ch <= '9') {
    leading_zero = leading_zero || (digits == 1 && components == 0);
    if (++digits > 9) {
      break;
    }
    components = components * 10 + (ch - '0');
  }
  if (digits == 0 || digits > 9 || leading_zero || ch != '\n' || std::getchar() != EOF) {
    std::fputs("expected one number on one line\n", stderr);
    return 43;
  }
  if (components < 1 || components > n) {
    std::fprintf(stderr, "%ld components for %ld vertices\n", components, n);
    return 43;
  }
  if (constraints_file != nullptr) {
    std::FILE* file = std::fopen(constraints_file, "w");
    if (file == nullptr) {
      std::perror(constraints_file);
      return 1;
    }
    // 1 <= components <= n: its upper bound is the test's n.
    std::fprintf(file, "components components %d %d %ld %ld 1 %ld\n", components == 1 ? 1 : 0,
                 components == n ? 1 : 0, components, components, n);
    std::fclose(file);
  }
  return 42;
}
