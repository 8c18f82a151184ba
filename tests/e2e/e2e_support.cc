/*
 * Starts graphgen as a child process on pipes or given descriptors, feeds it, collects its output
 * and checks how it ended. spawn() forks and wires the streams, and the parent keeps its pipe ends
 * in a Child; finish() drains and closes those, reaps the process and fills the Finished that the
 * expect_ functions judge. A descriptor of -1 stands for "not open" throughout. The polling waits
 * go between the two, for tests that need the child or its output in a known state before they
 * act. Failures are reported to gtest and the function returns, so its caller still runs on.
 */
#include "tests/e2e/e2e_support.h"

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace graphgen::e2e {

namespace {

// A child that ends early must fail a test, not kill the test process when it
// writes to the child's closed input.
const bool kSigpipeIgnored = [] {
  signal(SIGPIPE, SIG_IGN);
  return true;
}();

/// The command that starts graphgen: the emulator and its arguments first,
/// in a cross build (a CMake list, separated by ';').
std::vector<std::string> command() {
  std::vector<std::string> words;
  // A list "a;-b" gives the words a, -b and then the binary; an empty list gives the binary alone,
  // which is thus the last word in both cases.
  std::stringstream emulator(GRAPHGEN_EMULATOR);
  for (std::string word; std::getline(emulator, word, ';');) {
    if (!word.empty()) {
      words.push_back(word);
    }
  }
  words.emplace_back(GRAPHGEN_BINARY);
  return words;
}

/// A copy of the binary in a folder of its own under /tmp that every user
/// can enter and run, made at the first call and removed at exit.
std::string copy_for_anyone() {
  static const std::string path = [] {
    // Static so that the exit handler, which captures nothing, can still name it. mkdtemp() fills
    // in the X's in place and makes the folder for its owner only, hence the chmod.
    static std::string folder = "/tmp/graphgen_e2e_bin_XXXXXX";
    if (mkdtemp(folder.data()) == nullptr || chmod(folder.c_str(), 0755) != 0) {
      ADD_FAILURE() << "no folder for a copy of graphgen: " << std::strerror(errno);
      return std::string(GRAPHGEN_BINARY);
    }
    const std::string copy = folder + "/graphgen";
    std::ifstream in(GRAPHGEN_BINARY, std::ios::binary);
    std::ofstream out(copy, std::ios::binary);
    out << in.rdbuf();
    // Closing flushes the last bytes, so the check below also sees a write that fails only then.
    out.close();
    if (!out || chmod(copy.c_str(), 0755) != 0) {
      ADD_FAILURE() << "cannot copy graphgen to " << copy;
    }
    // Registered after the folder string is built, so at exit it runs before that string is
    // destroyed.
    std::atexit([] {
      unlink((folder + "/graphgen").c_str());
      rmdir(folder.c_str());
    });
    return copy;
  }();
  return path;
}

// The flag belongs to the open file description, so everything that shares a given descriptor sees
// it too. The other end of a pipe has its own and stays blocking.
void set_nonblocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

[[noreturn]] void exec_graphgen(const Setup& setup) {
  // An ignored signal stays ignored across exec, and this process ignores SIGPIPE, so the default
  // has to be put back explicitly.
  signal(SIGPIPE, setup.ignore_sigpipe ? SIG_IGN : SIG_DFL);
  signal(SIGHUP, setup.ignore_sighup ? SIG_IGN : SIG_DFL);
  // A test run in the background of a shell without job control starts with
  // these ignored, which graphgen would keep; and SIGQUIT leaves no core.
  signal(SIGINT, SIG_DFL);
  signal(SIGQUIT, SIG_DFL);
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  if (setup.nonblocking_stdin) {
    set_nonblocking(0);
  }
  if (setup.nonblocking_stdout) {
    set_nonblocking(1);
  }
  if (setup.nonblocking_stderr) {
    set_nonblocking(2);
  }
  if (setup.file_size_limit >= 0) {
    const auto limit = static_cast<rlim_t>(setup.file_size_limit);
    const rlimit fsize{limit, limit};
    setrlimit(RLIMIT_FSIZE, &fsize);
  }
  // Runs with the streams and limits already in place. execv() passes on the current environment,
  // so variables set here reach the program.
  if (setup.in_child != nullptr) {
    setup.in_child();
  }
  std::vector<std::string> words = command();
  if (setup.copy_for_anyone) {
    // The binary is the last word only until the arguments are appended, so this must come first.
    words.back() = copy_for_anyone();  // made before the fork
  }
  words.insert(words.end(), setup.args.begin(), setup.args.end());
  // These pointers lead into the strings of words, which must not change from here on.
  std::vector<char*> argv;
  for (const std::string& word : words) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // Reached only if execv() failed. _exit() skips the exit handlers, which would otherwise remove
  // the parent's copy of the binary from under it.
  _exit(127);
}

}  // namespace

Child spawn(const Setup& setup) {
  // Made here so that the parent holds the path and the exit handler; a copy first made in the
  // child would be lost to it at exec.
  if (setup.copy_for_anyone) {
    (void)copy_for_anyone();
  }
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  const bool ready = (setup.stdin_fd >= 0 || pipe(in) == 0) &&
                     (setup.stdout_fd >= 0 || pipe(out) == 0) &&
                     (setup.stderr_fd >= 0 || pipe(err) == 0) &&
                     (setup.stdout_pipe_size == 0 || out[0] < 0 ||
                      fcntl(out[0], F_SETPIPE_SZ, setup.stdout_pipe_size) >= 0);
  if (!ready) {
    ADD_FAILURE() << "cannot set up the child's streams: " << std::strerror(errno);
    return Child{-1};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(setup.stdin_fd >= 0 ? setup.stdin_fd : in[0], 0);
    dup2(setup.stdout_fd >= 0 ? setup.stdout_fd : out[1], 1);
    dup2(setup.stderr_fd >= 0 ? setup.stderr_fd : err[1], 2);
    // If the child kept the write end of its own input pipe, it would never see the end of its
    // input. The test spares the standard streams and skips the -1 of a pipe not made.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
      if (fd > 2) {
        close(fd);
      }
    }
    exec_graphgen(setup);
  }
  Child child{pid};
  // The parent drops the child's ends: while it held a write end itself, reading that output would
  // never reach the end.
  if (setup.stdin_fd < 0) {
    close(in[0]);
    child.stdin_write = in[1];
  }
  if (setup.stdout_fd < 0) {
    close(out[1]);
    child.stdout_read = out[0];
  }
  if (setup.stderr_fd < 0) {
    close(err[1]);
    child.stderr_read = err[0];
  }
  return child;
}

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // The 20 s start anew with each wait, so they bound a silence, not the whole read. A hang-up
    // also wakes poll().
    if (poll(&p, 1, 20000) <= 0) {
      ADD_FAILURE() << "no output within 20 s";
      return text;
    }
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    // An error counts as the end too, as with the EIO a terminal's master side gives once the
    // other side is closed.
    if (got <= 0) {
      return text;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes; the rest goes round again.
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    ASSERT_GT(put, 0);
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void close_if_open(int& fd) {
  if (fd >= 0) {
    close(fd);
    fd = -1;
  }
}

namespace {

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

void PrintTo(const Form& form, std::ostream* os) {
  *os << form.name;
}

std::string form_name(const testing::TestParamInfo<Form>& info) {
  return info.param.name;
}

Child spawn_in(const Form& form, std::string_view params, Setup setup) {
  if (form.arguments) {
    std::istringstream words{std::string(params)};
    for (std::string word; words >> word;) {
      // With setup arguments "--shuffle" and params "20 10 3", the child gets --shuffle 20 10 3.
      // The setup is a copy, so the caller's stays as it was.
      setup.args.push_back(word);
    }
  }
  Child child = spawn(setup);
  if (!form.arguments) {
    write_all(child.stdin_write, std::string(params) + "\n");
  }
  close_if_open(child.stdin_write);
  return child;
}

std::string without_emulator_lines(std::string err) {
  if (std::string_view(GRAPHGEN_EMULATOR).empty()) {
    return err;
  }
  std::string kept;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    // Matches only at the start of a line. Kept lines are put together again with a newline each,
    // even a last one that had none.
    if (line.rfind("qemu: ", 0) != 0) {
      kept += line + "\n";
    }
  }
  return kept;
}

Finished finish(Child& child) {
  // Both outputs are read before the wait, since a child blocked on a full pipe would never end.
  // Braces evaluate left to right: standard output first.
  Finished f{0, child.stdout_read >= 0 ? read_all(child.stdout_read) : "",
             child.stderr_read >= 0 ? without_emulator_lines(read_all(child.stderr_read)) : ""};
  close_if_open(child.stdin_write);
  close_if_open(child.stdout_read);
  close_if_open(child.stderr_read);
  // A pid of -1, from a failed start, would make waitpid() take any child.
  f.status = child.pid > 0 ? wait_for(child.pid) : 0;
  return f;
}

Finished run_with_pipes(std::string_view input) {
  Child child = spawn({});
  write_all(child.stdin_write, input);
  close_if_open(child.stdin_write);
  return finish(child);
}

Finished run_with_args(const std::vector<std::string>& args) {
  Child child = spawn({.args = args});
  // finish() reads both outputs to their end before it closes the input.
  return finish(child);
}

TempFile::TempFile(std::string_view content) {
  char name[] = "/tmp/graphgen_e2e_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) {
    ADD_FAILURE() << "no temporary file: " << std::strerror(errno);
    return;
  }
  // Set only once the file exists, so the destructor never unlinks a name that was not made.
  path_ = name;
  write_all(fd, content);
  close(fd);
}

TempFile::~TempFile() {
  if (!path_.empty()) {
    unlink(path_.c_str());
  }
}

std::string file_content(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

void wait_until_blocked(pid_t pid) {
  const std::string stat_path = "/proc/" + std::to_string(pid) + "/stat";
  for (int tries = 0; tries < 20000; ++tries) {
    const std::string stat = file_content(stat_path);
    // "pid (comm) S ...": the state follows the last ')'.
    const std::size_t paren = stat.rfind(')');
    const char state =
        paren != std::string::npos && paren + 2 < stat.size() ? stat[paren + 2] : '?';
    if (state == 'S') {
      return;
    }
    if (state == 'Z') {
      ADD_FAILURE() << "the child ended instead of blocking";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "the child never blocked";
}

void wait_until_holding(int fd, int bytes) {
  for (int tries = 0; tries < 20000; ++tries) {
    int held = 0;
    // FIONREAD counts the unread bytes without taking them, so the later read still gets them all.
    if (ioctl(fd, FIONREAD, &held) == 0 && held >= bytes) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "the pipe never held " << bytes << " bytes";
}

void wait_until_file_holds(const std::string& path, long bytes) {
  for (int tries = 0; tries < 20000; ++tries) {
    struct stat st {};
    // A file that does not exist yet is simply tried again.
    if (stat(path.c_str(), &st) == 0 && st.st_size >= bytes) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << path << " never held " << bytes << " bytes";
}

std::size_t count_edge_lines(std::string_view lines, int n) {
  const auto parsed = parse_lines(lines);
  if (!parsed) {
    ADD_FAILURE() << "not whole lines of two numbers";
    return 0;
  }
  for (const auto& [a, b] : *parsed) {
    // With n = 3, "1 3" passes while "2 2" and "0 1" fail. Bad pairs do not stop the loop and are
    // still counted.
    EXPECT_TRUE(a >= 1 && a <= n && b >= 1 && b <= n && a != b) << a << " " << b;
  }
  return parsed->size();
}

void expect_exit(const Finished& f, int code) {
  // The exit code means something only after a normal exit, so a run ended by a signal stops here.
  ASSERT_TRUE(WIFEXITED(f.status)) << "status " << f.status;
  EXPECT_EQ(WEXITSTATUS(f.status), code);
}

void expect_message(const Finished& f, const std::vector<std::string_view>& names) {
  EXPECT_EQ(f.err.rfind("graphgen: ", 0), 0u) << f.err;
  // One newline in all, and that one at the end, means a single complete line.
  EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << f.err;
  EXPECT_TRUE(!f.err.empty() && f.err.back() == '\n') << f.err;
  for (const std::string_view name : names) {
    EXPECT_NE(f.err.find(name), std::string::npos) << "no \"" << name << "\" in " << f.err;
  }
}

void expect_killed_by(const Finished& f, int signal) {
  // Exiting with 128 plus the signal's number, as shells report it, does not pass: the signal
  // itself must have ended the process.
  ASSERT_TRUE(WIFSIGNALED(f.status)) << "status " << f.status;
  EXPECT_EQ(WTERMSIG(f.status), signal);
}

}  // namespace graphgen::e2e
