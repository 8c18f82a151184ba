// The built graphgen binary writing its case and its groups into files that
// appear whole or not at all (-o, --groups).

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace graphgen::e2e {
namespace {

/// A new folder under /tmp, removed with all it holds when the test is done.
class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/graphgen_files_XXXXXX";
    EXPECT_NE(mkdtemp(name), nullptr);
    path_ = name;
  }
  ~TempDir() {
    for (const std::string& entry : entries()) {
      unlink((path_ + "/" + entry).c_str());
    }
    rmdir(path_.c_str());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  /// The names in the folder, hidden ones too, sorted.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path_.c_str())) {
      while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
          names.push_back(name);
        }
      }
      closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

using Names = std::vector<std::string>;

class FilesTest : public testing::TestWithParam<Form> {
 protected:
  /// Runs graphgen on "n m k" with `options`, in this form.
  Finished run_case(std::vector<std::string> options, const std::string& params,
                    long file_size_limit = -1) {
    Child child = spawn_in(GetParam(), params,
                           {.file_size_limit = file_size_limit, .args = std::move(options)});
    return finish(child);
  }
};

INSTANTIATE_TEST_SUITE_P(Forms, FilesTest, testing::ValuesIn(kForms), form_name);

/// An older case at `path`, which a failed or stopped run must leave alone.
void put_older_case(const std::string& path) {
  const int old = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(old, 0);
  ASSERT_EQ(write(old, "old\n", 4), 4);
  close(old);
}

TEST_P(FilesTest, CaseGoesToTheFileWholeAndNothingElseIsLeft) {
  const TempDir dir;
  for (const std::vector<std::string>& options : {std::vector<std::string>{"-o", dir / "a.in"},
                                                  {"--output=" + (dir / "b.in")},
                                                  {"-o" + (dir / "c.in")}}) {
    const Finished f = run_case(options, "30000 100000 1");
    expect_exit(f, 0);
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(f.err, "");
  }
  const std::string expected = run_with_pipes("30000 100000 1\n").out;
  EXPECT_EQ(dir.entries(), (Names{"a.in", "b.in", "c.in"}));
  for (const char* name : {"a.in", "b.in", "c.in"}) {
    EXPECT_TRUE(file_content(dir / name) == expected) << name;
  }
}

TEST_P(FilesTest, NewFileGetsTheModeOfAnyNewFile) {
  const TempDir dir;
  const int plain = open((dir / "plain").c_str(), O_WRONLY | O_CREAT, 0666);
  ASSERT_GE(plain, 0);
  close(plain);
  expect_exit(run_case({"-o", dir / "case.in"}, "20 10 3"), 0);
  struct stat made {};
  struct stat expected {};
  ASSERT_EQ(stat((dir / "case.in").c_str(), &made), 0);
  ASSERT_EQ(stat((dir / "plain").c_str(), &expected), 0);
  EXPECT_EQ(made.st_mode & 07777, expected.st_mode & 07777);
}

/// The labels of each line of a groups file.
std::vector<std::vector<int>> read_groups(const std::string& text) {
  std::vector<std::vector<int>> groups;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream labels(line);
    groups.emplace_back();
    for (int label = 0; labels >> label;) {
      groups.back().push_back(label);
    }
  }
  return groups;
}

TEST_P(FilesTest, GroupsHoldEveryLabelOnceAndEveryEdgeInOneGroup) {
  for (const std::string params : {"20 10 3", "60 300 10", "30000 32768 200", "5 4 1"}) {
    SCOPED_TRACE(params);
    const TempDir dir;
    const Finished f = run_case({"--groups=" + (dir / "g")}, params);
    expect_exit(f, 0);
    // Standard output is byte for byte the case without --groups.
    EXPECT_TRUE(f.out == run_with_pipes(params + "\n").out);
    const std::string text = file_content(dir / "g");
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find("  "), std::string::npos) << "single spaces";
    const std::vector<std::vector<int>> groups = read_groups(text);
    int n = 0;
    int m = 0;
    int k = 0;
    std::istringstream(params) >> n >> m >> k;
    ASSERT_EQ(groups.size(), static_cast<std::size_t>(k));
    std::map<int, std::size_t> group_of;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      EXPECT_TRUE(std::is_sorted(groups[g].begin(), groups[g].end())) << "line " << g + 1;
      for (const int label : groups[g]) {
        EXPECT_TRUE(group_of.emplace(label, g).second) << label << " twice";
      }
    }
    ASSERT_EQ(group_of.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(group_of.begin()->first, 1);
    EXPECT_EQ(group_of.rbegin()->first, n);
    std::istringstream edges(f.out.substr(f.out.find('\n') + 1));
    int edge_lines = 0;
    for (int a = 0, b = 0; edges >> a >> b; ++edge_lines) {
      EXPECT_EQ(group_of.at(a), group_of.at(b)) << a << " " << b;
    }
    EXPECT_EQ(edge_lines, m);
  }
}

TEST_P(FilesTest, RefusalCreatesNothing) {
  const TempDir dir;
  const Finished f = run_case({"-o", dir / "case.in", "--groups", dir / "case.groups"}, "12 10 3");
  expect_exit(f, 2);
  EXPECT_EQ(dir.entries(), Names{});
}

TEST_P(FilesTest, WriteErrorLeavesTheOlderFileAndNoTemporaryOne) {
  const TempDir dir;
  put_older_case(dir / "case.in");
  const Finished f =
      run_case({"-o", dir / "case.in", "--groups=" + (dir / "g")}, "30000 100000 1", 3000);
  expect_exit(f, 1);
  // The message names the file, as it does for the groups.
  expect_message(f, {"write error", dir / "case.in", std::strerror(EFBIG)});
  EXPECT_EQ(dir.entries(), Names{"case.in"});
  EXPECT_EQ(file_content(dir / "case.in"), "old\n");
}

TEST_P(FilesTest, StopSignalsLeaveTheOlderFileAndNoTemporaryOne) {
  // One signal is answered between writes; a second one, that lands while
  // the first is noted, ends the run at once, and must remove the files too.
  for (const std::vector<int>& signals : {std::vector<int>{SIGTERM}, {SIGTERM, SIGINT}}) {
    SCOPED_TRACE(signals.size() == 1 ? "one signal" : "two signals");
    const TempDir dir;
    put_older_case(dir / "case.in");
    Child child = spawn_in(GetParam(), "30000 2147483647 1",
                           {.args = {"-o", dir / "case.in", "--groups=" + (dir / "g")}});
    // Until the temporary case file holds lines.
    for (int tries = 0; tries < 20000; ++tries) {
      const Names names = dir.entries();
      struct stat st {};
      if (names.size() == 3 && stat((dir / names[0]).c_str(), &st) == 0 && st.st_size > 100000) {
        break;
      }
      usleep(1000);
    }
    for (const int signal : signals) {
      kill(child.pid, signal);
    }
    const Finished f = finish(child);
    EXPECT_TRUE(WIFSIGNALED(f.status) &&
                (WTERMSIG(f.status) == SIGTERM || WTERMSIG(f.status) == SIGINT));
    EXPECT_EQ(dir.entries(), Names{"case.in"});
    EXPECT_EQ(file_content(dir / "case.in"), "old\n");
  }
}

TEST(Files, NotARegularFileIsWrittenToAsItIs) {
  // A FIFO stands for /dev/null and the other devices: what is not a
  // regular file must never be replaced by one.
  const TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  // The reader is there first, so that the case fits into the FIFO at once.
  const int reader = open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  Child child = spawn({.args = {"-o", dir / "fifo", "--groups", dir / "groups", "20", "10", "3"}});
  expect_exit(finish(child), 0);
  const std::string out = read_all(reader);
  close(reader);
  EXPECT_EQ(out, kTwentyTenThree);
  struct stat st {};
  ASSERT_EQ(lstat((dir / "fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(dir.entries(), (Names{"fifo", "groups"}));
}

TEST(Files, SymbolicLinkStaysAndItsFileIsReplaced) {
  const TempDir dir;
  put_older_case(dir / "real");
  ASSERT_EQ(symlink("real", (dir / "link").c_str()), 0);
  expect_exit(run_with_args({"-o", dir / "link", "20", "10", "3"}), 0);
  struct stat st {};
  ASSERT_EQ(lstat((dir / "link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(file_content(dir / "real"), kTwentyTenThree);
  EXPECT_EQ(dir.entries(), (Names{"link", "real"}));
}

TEST(Files, UnwritableFolderIsAWriteError) {
  const Finished f = run_with_args({"-o", "/nonexistent/case.in", "20", "10", "3"});
  expect_exit(f, 1);
  EXPECT_EQ(f.out, "");
  expect_message(f, {"/nonexistent/case.in", std::strerror(ENOENT)});
}

TEST(Files, DashIsStandardOutput) {
  const Finished f = run_with_args({"-o", "-", "20", "10", "3"});
  expect_exit(f, 0);
  EXPECT_EQ(f.out, kTwentyTenThree);
}

}  // namespace
}  // namespace graphgen::e2e
