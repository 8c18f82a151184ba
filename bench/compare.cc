// Times programs against each other, the way bench/run needs it.
//
//   compare SINK RUNS INPUT NAME=PROGRAM[,ARG...] ...
//
// Each program runs RUNS times with INPUT as standard input and its standard
// output sent to SINK: "null" (/dev/null), "pipe" (a pipe this process
// drains in 64 KiB reads) or "file:PATH" (the regular file PATH, truncated
// before each run; bench/run puts it in its own work folder, on the disk).
// The programs take turns, run by run, so that a change in the machine's
// load falls on all of them alike, each round starting one program further. For each program one
// line is printed: NAME, the median and the fastest wall time in seconds, and the median peak
// resident set in KiB, separated by tabs. The untimed first round is left
// out of both.

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Program {
  std::string name;
  std::string path;
  std::vector<std::string> args;
  std::vector<double> seconds;
  std::vector<long> rss_kib;
};

// With two or more cores allowed, this process (the pipe's reader) keeps the
// first and every program runs on the second, so that the scheduler cannot
// move them onto one core for some runs and not for others.
constexpr std::size_t kNoCpu = static_cast<std::size_t>(-1);
std::size_t reader_cpu = kNoCpu;
std::size_t program_cpu = kNoCpu;

void pin_to(std::size_t cpu) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  sched_setaffinity(0, sizeof one, &one);
}

void pick_cpus() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
    return;
  for (std::size_t cpu = 0; cpu < CPU_SETSIZE && program_cpu == kNoCpu; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed))
      continue;
    if (reader_cpu == kNoCpu) {
      reader_cpu = cpu;
    } else {
      program_cpu = cpu;
    }
  }
  if (program_cpu != kNoCpu)
    pin_to(reader_cpu);
}

void move_to_program_cpu() {
  if (program_cpu != kNoCpu)
    pin_to(program_cpu);
}

[[noreturn]] void die(const char* what) {
  std::perror(what);
  std::exit(1);
}

/// In a forked child: exit() would run the parent's atexit handlers and
/// flush its stdio buffers a second time.
[[noreturn]] void die_in_child(const char* what) {
  std::perror(what);
  _exit(127);
}

/// Runs the program once; returns the wall time and records its peak RSS.
double run_once(Program& program, const std::string& sink, const char* input) {
  const bool to_file = sink.rfind("file:", 0) == 0;
  const std::string out_file = to_file ? sink.substr(5) : std::string();
  int pipe_fds[2] = {-1, -1};
  if (sink == "pipe" && pipe(pipe_fds) != 0)
    die("pipe");
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0)
    die("fork");
  if (pid == 0) {
    move_to_program_cpu();
    const int in = open(input, O_RDONLY);
    int out = -1;
    if (sink == "null") {
      out = open("/dev/null", O_WRONLY);
    } else if (to_file) {
      out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    } else {
      out = pipe_fds[1];
      close(pipe_fds[0]);
    }
    if (in < 0 || out < 0)
      die_in_child("open");
    dup2(in, 0);
    dup2(out, 1);
    std::vector<char*> words = {const_cast<char*>(program.path.c_str())};
    for (const std::string& arg : program.args)
      words.push_back(const_cast<char*>(arg.c_str()));
    words.push_back(nullptr);
    execv(program.path.c_str(), words.data());
    _exit(127);
  }
  if (sink == "pipe") {
    close(pipe_fds[1]);
    static std::vector<char> buffer(1 << 16);
    while (read(pipe_fds[0], buffer.data(), buffer.size()) > 0) {
    }
    close(pipe_fds[0]);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid)
    die("wait4");
  const auto stop = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d)\n", program.name.c_str(), status);
    std::exit(1);
  }
  program.rss_kib.push_back(usage.ru_maxrss);
  return std::chrono::duration<double>(stop - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fputs("usage: compare SINK RUNS INPUT NAME=PROGRAM[,ARG...] ...\n", stderr);
    return 2;
  }
  const std::string sink = argv[1];
  const int runs = std::atoi(argv[2]);
  if (runs < 1) {
    std::fputs("compare: RUNS must be at least 1\n", stderr);
    return 2;
  }
  const char* input = argv[3];
  if (sink != "null" && sink != "pipe" && (sink.rfind("file:", 0) != 0 || sink.size() == 5)) {
    std::fputs("compare: SINK is null, pipe or file:PATH\n", stderr);
    return 2;
  }
  std::vector<Program> programs;
  for (int i = 4; i < argc; ++i) {
    const std::string argument = argv[i];
    const auto eq = argument.find('=');
    Program p;
    p.name = argument.substr(0, eq);
    // PROGRAM, then its arguments, separated by commas.
    std::size_t start = eq + 1;
    for (std::size_t comma = argument.find(',', start);; comma = argument.find(',', start)) {
      const std::string word = argument.substr(start, comma - start);
      if (p.path.empty())
        p.path = word;
      else
        p.args.push_back(word);
      if (comma == std::string::npos)
        break;
      start = comma + 1;
    }
    programs.push_back(p);
  }
  pick_cpus();
  // One untimed round warms the page cache and the binaries.
  for (Program& p : programs)
    run_once(p, sink, input);
  for (Program& p : programs)
    p.rss_kib.clear();
  // Each round starts one program further on, so that every program follows
  // every other as often: a run can pay for the one before it, as a file
  // sink pays for freeing the pages the last run wrote.
  for (int r = 0; r < runs; ++r) {
    for (std::size_t i = 0; i < programs.size(); ++i) {
      Program& p = programs[(static_cast<std::size_t>(r) + i) % programs.size()];
      p.seconds.push_back(run_once(p, sink, input));
    }
  }
  for (Program& p : programs) {
    std::sort(p.seconds.begin(), p.seconds.end());
    std::sort(p.rss_kib.begin(), p.rss_kib.end());
    const double median = p.seconds[p.seconds.size() / 2];
    std::printf("%s\t%.6f\t%.6f\t%ld\n", p.name.c_str(), median, p.seconds.front(),
                p.rss_kib[p.rss_kib.size() / 2]);
  }
  return 0;
}
