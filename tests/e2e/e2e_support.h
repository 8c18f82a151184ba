#ifndef GRAPHGEN_TESTS_E2E_E2E_SUPPORT_H_
#define GRAPHGEN_TESTS_E2E_E2E_SUPPORT_H_

// Starting the built graphgen binary with real pipes, files and terminals,
// for the end-to-end tests. POSIX only.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_cases.h"

namespace graphgen::e2e {

using graphgen::kTenFiveOne;
using graphgen::kTwentyTenThree;

/// How the child's standard streams and process state are set up.
struct Setup {
  int stdin_fd = -1;   // used as the child's stdin when >= 0
  int stdout_fd = -1;  // used as the child's stdout when >= 0
  bool ignore_sigpipe = false;
  bool ignore_sighup = false;
  bool nonblocking_stdin = false;      // O_NONBLOCK on the child's stdin
  bool nonblocking_stdout = false;     // O_NONBLOCK on the child's stdout
  long file_size_limit = -1;           // RLIMIT_FSIZE in bytes, when >= 0
  int stdout_pipe_size = 0;            // F_SETPIPE_SZ on a stdout pipe made here, when > 0
  int stderr_fd = -1;                  // used as the child's stderr when >= 0
  bool nonblocking_stderr = false;     // O_NONBLOCK on the child's stderr
  std::vector<std::string> args = {};  // graphgen's arguments
  void (*in_child)() = nullptr;        // run in the child just before graphgen starts
  // Start a copy of graphgen that every user can run, for a child that
  // becomes another user: the clone may lie in a folder others cannot enter.
  bool copy_for_anyone = false;
};

struct Child {
  pid_t pid;
  int stdin_write = -1;  // our end of the child's stdin pipe, when Setup gave none
  int stdout_read = -1;  // our end of the child's stdout pipe, when Setup gave none
  int stderr_read = -1;  // our end of the child's stderr pipe, when Setup gave none
};

/// Starts graphgen (through the emulator, in a cross build).
Child spawn(const Setup& setup);

struct Finished {
  int status;  // as waitpid() reports it
  std::string out;
  std::string err;
};

/// Reads `fd` to its end, failing the test if that takes more than 20 s:
/// the guard against a hang, not a measure of speed.
std::string read_all(int fd);

/// Writes all of `bytes`, failing the test if that is not possible.
void write_all(int fd, std::string_view bytes);

void close_if_open(int& fd);

/// The two forms of a run: n m k on standard input, written a line at a
/// time, or as arguments, written in blocks.
struct Form {
  const char* name;
  bool arguments;
};

void PrintTo(const Form& form, std::ostream* os);

/// Both forms, for a test to run in each.
inline constexpr Form kForms[] = {{"standard_input", false}, {"arguments", true}};

/// A form's name, for the names of parameterised tests.
std::string form_name(const testing::TestParamInfo<Form>& info);

/// Starts a run of `params` ("n m k") in `form`, after the arguments of
/// `setup`, which it uses otherwise, and closes its standard input.
Child spawn_in(const Form& form, std::string_view params, Setup setup);

/// Standard error without the lines an emulator adds of its own, such as
/// qemu-user's note that the program ended by a signal that dumps core.
std::string without_emulator_lines(std::string err);

/// Reads what is left on the child's output pipes to their end, then closes
/// its input, if still open, and waits for it.
Finished finish(Child& child);

/// Pipes `input` in (then closes it) and collects both outputs.
Finished run_with_pipes(std::string_view input);

/// Runs graphgen with `args` and collects both outputs; its standard input
/// is a pipe that nobody writes to and that stays open until it ends.
Finished run_with_args(const std::vector<std::string>& args);

/// A new file under /tmp holding `content`, removed again when the test is
/// done with it, whether it passed or not.
class TempFile {
 public:
  explicit TempFile(std::string_view content);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// The whole content of the file at `path`.
std::string file_content(const std::string& path);

/// Waits until the child sleeps in the kernel, as when it blocks on a full
/// pipe or an empty one; fails the test after 20 s.
void wait_until_blocked(pid_t pid);

/// Waits until `fd`, the read end of a pipe, holds at least `bytes` bytes.
void wait_until_holding(int fd, int bytes);

/// Waits until the file at `path` holds at least `bytes` bytes; fails the
/// test after 20 s.
void wait_until_file_holds(const std::string& path, long bytes);

/// Checks that `lines` holds only whole edge lines "a b\n" with two
/// distinct labels in 1..n, and returns how many.
std::size_t count_edge_lines(std::string_view lines, int n);

void expect_exit(const Finished& f, int code);

/// That standard error holds one message line, "graphgen: " and a newline
/// around it, naming each of `names`. The exact wording of each message is
/// pinned by the unit tests of the code that words it, not here.
void expect_message(const Finished& f, const std::vector<std::string_view>& names);
void expect_killed_by(const Finished& f, int signal);

}  // namespace graphgen::e2e

#endif  // GRAPHGEN_TESTS_E2E_E2E_SUPPORT_H_
