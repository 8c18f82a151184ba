// Runs the built graphgen binary through real pipes and files.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kTwentyTenThree =
    "20 10\n3 15\n4 3\n19 4\n20 8\n17 16\n8 2\n17 8\n18 1\n9 12\n5 1\n";

/// How the child's standard streams are connected.
struct Setup {
  int stdin_fd = -1;   // used as the child's stdin when >= 0
  int stdout_fd = -1;  // used as the child's stdout when >= 0
  bool ignore_sigpipe = false;
};

struct Child {
  pid_t pid;
  int stdin_write = -1;  // our end of the child's stdin pipe, when Setup gave none
  int stdout_read = -1;  // our end of the child's stdout pipe, when Setup gave none
  int stderr_read = -1;
};

Child spawn(const Setup& setup) {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  int err[2];
  if (setup.stdin_fd < 0 && pipe(in) != 0)
    std::abort();
  if (setup.stdout_fd < 0 && pipe(out) != 0)
    std::abort();
  if (pipe(err) != 0)
    std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(setup.stdin_fd >= 0 ? setup.stdin_fd : in[0], 0);
    dup2(setup.stdout_fd >= 0 ? setup.stdout_fd : out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
      if (fd > 2)
        close(fd);
    }
    signal(SIGPIPE, setup.ignore_sigpipe ? SIG_IGN : SIG_DFL);
    execl(GRAPHGEN_BINARY, "graphgen", static_cast<char*>(nullptr));
    _exit(127);
  }
  Child child{pid};
  if (setup.stdin_fd < 0) {
    close(in[0]);
    child.stdin_write = in[1];
  }
  if (setup.stdout_fd < 0) {
    close(out[1]);
    child.stdout_read = out[0];
  }
  close(err[1]);
  child.stderr_read = err[0];
  return child;
}

/// Reads `fd` to its end, failing the test if that takes more than 20 s:
/// the guard against a hang, not a measure of speed.
std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) {
      ADD_FAILURE() << "no output within 20 s";
      return text;
    }
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    ASSERT_GT(put, 0);
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

struct Finished {
  int status;  // as waitpid() reports it
  std::string out;
  std::string err;
};

/// Pipes `input` in (then closes it) and collects both outputs.
Finished run_with_pipes(std::string_view input) {
  Child child = spawn({});
  write_all(child.stdin_write, input);
  close(child.stdin_write);
  Finished f{0, read_all(child.stdout_read), read_all(child.stderr_read)};
  close(child.stdout_read);
  close(child.stderr_read);
  f.status = wait_for(child.pid);
  return f;
}

std::string temp_file_with(std::string_view content) {
  char name[] = "/tmp/graphgen_e2e_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0)
    std::abort();
  write_all(fd, content);
  close(fd);
  return name;
}

void expect_exit(const Finished& f, int code) {
  ASSERT_TRUE(WIFEXITED(f.status)) << "status " << f.status;
  EXPECT_EQ(WEXITSTATUS(f.status), code);
}

TEST(EndToEnd, PipeInPipeOut) {
  const Finished f = run_with_pipes("20 10 3\n");
  expect_exit(f, 0);
  EXPECT_EQ(f.err, "");
  EXPECT_EQ(f.out, kTwentyTenThree);
}

TEST(EndToEnd, FileInFileOut) {
  const std::string in_path = temp_file_with("0x14\r\n0xA\r\n3\r\n");
  const std::string out_path = temp_file_with("old content that must go away\n");
  const int in_fd = open(in_path.c_str(), O_RDONLY);
  const int out_fd = open(out_path.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(in_fd, 0);
  ASSERT_GE(out_fd, 0);
  Child child = spawn({in_fd, out_fd});
  close(in_fd);
  close(out_fd);
  const std::string err = read_all(child.stderr_read);
  close(child.stderr_read);
  const Finished f{wait_for(child.pid), "", err};
  expect_exit(f, 0);
  EXPECT_EQ(err, "");
  std::ifstream written(out_path, std::ios::binary);
  std::stringstream content;
  content << written.rdbuf();
  EXPECT_EQ(content.str(), kTwentyTenThree);
  unlink(in_path.c_str());
  unlink(out_path.c_str());
}

TEST(EndToEnd, AnswersALineWhileTheInputStaysOpen) {
  // As when the line is typed at a terminal: the input is never closed.
  Child child = spawn({});
  write_all(child.stdin_write, "10 5 1\n");
  EXPECT_EQ(read_all(child.stdout_read), "10 5\n6 4\n6 9\n3 4\n1 10\n3 8\n");
  EXPECT_EQ(read_all(child.stderr_read), "");
  const int status = wait_for(child.pid);
  close(child.stdin_write);
  close(child.stdout_read);
  close(child.stderr_read);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(EndToEnd, RejectedInputWritesOneLineAndNothingElse) {
  const Finished f = run_with_pipes("20 10 250\n");
  expect_exit(f, 2);
  EXPECT_EQ(f.out, "");
  EXPECT_EQ(f.err, "graphgen: k must be between 0 and 200, read 250\n");
}

}  // namespace
