// The built graphgen binary writing its case and its groups into files that
// appear whole or not at all (-o, --groups).

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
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
  /// Under `base`, a folder of a file system of the kind to be tried.
  explicit TempDir(const std::string& base = "/tmp") {
    std::string name = base + "/graphgen_files_XXXXXX";
    EXPECT_NE(mkdtemp(name.data()), nullptr);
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

/// The most bytes that `pid` has in a file it holds open under `folder`,
/// whether the file has a name there or not.
long written_into(pid_t pid, const std::string& folder) {
  long most = 0;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  if (DIR* dir = opendir(fds.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string fd = fds + "/" + entry->d_name;
      char target[4096];
      const ssize_t size = readlink(fd.c_str(), target, sizeof target - 1);
      struct stat st {};
      if (size > 0 && std::string(target, static_cast<std::size_t>(size)).rfind(folder, 0) == 0 &&
          stat(fd.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        most = std::max(most, static_cast<long>(st.st_size));
      }
    }
    closedir(dir);
  }
  return most;
}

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
    // Until the temporary case file, named or not, holds lines.
    for (int tries = 0; tries < 20000 && written_into(child.pid, dir / "") < 100000; ++tries) {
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

TEST(Files, UnwritableFolderIsAWriteError) {
  const Finished f = run_with_args({"-o", "/nonexistent/case.in", "20", "10", "3"});
  expect_exit(f, 1);
  EXPECT_EQ(f.out, "");
  expect_message(f, {"/nonexistent/case.in", std::strerror(ENOENT)});
}

// ---- Where a name leads, as > would follow it ----

TEST(Files, NameThatLeadsToNoNameIsWrittenThroughAndNotReplaced) {
  // As /dev/stdout does when standard output is a deleted file, an unnamed
  // temporary or a memfd: the link leads to the file, but no name does.
  const TempDir dir;
  ASSERT_EQ(symlink("/proc/self/fd/1", (dir / "out").c_str()), 0);
  const int deleted = open((dir / "deleted").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(deleted, 0);
  unlink((dir / "deleted").c_str());
  Child child = spawn({.stdout_fd = deleted, .args = {"-o", dir / "out", "20", "10", "3"}});
  expect_exit(finish(child), 0);
  std::string written(kTwentyTenThree.size() + 1, '\0');
  written.resize(static_cast<std::size_t>(
      std::max<ssize_t>(pread(deleted, written.data(), written.size(), 0), 0)));
  close(deleted);
  EXPECT_EQ(written, kTwentyTenThree);
  struct stat st {};
  ASSERT_EQ(lstat((dir / "out").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.entries(), Names{"out"});
}

TEST(Files, FolderIsRefusedSayingSo) {
  // The unit refuses it; the run must say so with the status of a refusal.
  const TempDir dir;
  const Finished f = run_with_args({"-o", dir / "", "20", "10", "3"});
  expect_exit(f, 2);
  expect_message(f, {"folder"});
}

TEST(Files, SecondOutputOrGroupsIsRefusedBeforeAnythingIsWritten) {
  // The first file would be left unwritten, with status 0.
  const TempDir dir;
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"-o", dir / "a.in", "-o", dir / "b.in", "20", "10", "3"},
        std::vector<std::string>{"--groups=" + (dir / "a"), "--groups=" + (dir / "b"), "20", "10",
                                 "3"}}) {
    SCOPED_TRACE(words[0]);
    const Finished f = run_with_args(words);
    expect_exit(f, 2);
    EXPECT_EQ(f.out, "");
    expect_message(f, {"given twice"});
    EXPECT_EQ(dir.entries(), Names{});
  }
}

TEST(Files, SameFileUnderAnotherNameIsRefused) {
  const TempDir dir;
  put_older_case(dir / "x");
  ASSERT_EQ(symlink("x", (dir / "link").c_str()), 0);
  ASSERT_EQ(link((dir / "x").c_str(), (dir / "hard").c_str()), 0);
  for (const std::string& groups :
       {dir / "./x", dir / "/x", dir / "link", dir / "hard", dir / "../" + (dir / "x").substr(5)}) {
    SCOPED_TRACE(groups);
    const Finished f = run_with_args({"-o", dir / "x", "--groups=" + groups, "20", "10", "3"});
    expect_exit(f, 2);
    expect_message(f, {"same file"});
    EXPECT_EQ(file_content(dir / "x"), "old\n");
    EXPECT_EQ(dir.entries(), (Names{"hard", "link", "x"}));
  }
}

TEST(Files, GroupsIntoTheFileThatStandardOutputIsAreRefused) {
  // `--groups=x > x` would put the groups over the case. Standard output is
  // opened without truncating, so that the old bytes show that nothing was
  // written.
  const TempDir dir;
  put_older_case(dir / "x");
  ASSERT_EQ(symlink("x", (dir / "link").c_str()), 0);
  ASSERT_EQ(link((dir / "x").c_str(), (dir / "hard").c_str()), 0);
  for (const std::string& name : {dir / "x", dir / "./x", dir / "link", dir / "hard"}) {
    SCOPED_TRACE(name);
    const int out = open((dir / "x").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(out, 0);
    Child child = spawn({.stdout_fd = out, .args = {"--groups", name, "20", "10", "3"}});
    close(out);
    const Finished f = finish(child);
    expect_exit(f, 2);
    expect_message(f, {"--groups", "standard output"});
    EXPECT_EQ(file_content(dir / "x"), "old\n");
    EXPECT_EQ(dir.entries(), (Names{"hard", "link", "x"}));
  }
  // With -o the case does not go to standard output, and nothing is lost:
  // `-o x > x` and `-o y --groups=x > x` write their files.
  for (const Names& args :
       {Names{"-o", dir / "x"}, Names{"-o", dir / "y", "--groups", dir / "x"}}) {
    const int out = open((dir / "x").c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(out, 0);
    Names words = args;
    words.insert(words.end(), {"20", "10", "3"});
    Child child = spawn({.stdout_fd = out, .args = words});
    close(out);
    expect_exit(finish(child), 0);
    EXPECT_EQ(file_content(dir / (args.size() == 2 ? "x" : "y")), kTwentyTenThree);
  }
}

TEST(Files, AnyNameAFileCanHave) {
  // The longest name a file can have, the longest whose temporary's name
  // holds it (".NAME.graphgen-0" in NAME_MAX bytes) and one byte more, and
  // a backslash, which is no folder separator here. Each made new, then
  // replaced, which takes a temporary's name.
  const TempDir dir;
  Names names{std::string(NAME_MAX, 'a'), std::string(NAME_MAX - 12, 'b'),
              std::string(NAME_MAX - 11, 'c'), "a\\b.in"};
  for (int round = 0; round < 2; ++round) {
    for (const std::string& name : names) {
      SCOPED_TRACE(std::to_string(name.size()) + (round == 0 ? " new" : " replaced"));
      const Finished f = run_with_args(
          {"-o", dir / name, "--groups=" + (dir / "g"), "20", "10", "3", std::to_string(round)});
      expect_exit(f, 0);
      EXPECT_EQ(file_content(dir / name),
                run_with_args({"20", "10", "3", std::to_string(round)}).out);
    }
  }
  names.push_back("g");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(dir.entries(), names);
}

/// The folder a child starts in.
std::string child_folder;

TEST(Files, NameWithoutAFolderAndClosedStandardInput) {
  // The file is made in the current folder, and standard input, closed,
  // is not read.
  const TempDir dir;
  child_folder = dir / "";
  Child child = spawn({.args = {"-o", "case.in", "20", "10", "3"}, .in_child = [] {
                         if (chdir(child_folder.c_str()) != 0) {
                           _exit(97);
                         }
                         close(0);
                       }});
  expect_exit(finish(child), 0);
  EXPECT_EQ(file_content(dir / "case.in"), kTwentyTenThree);
  EXPECT_EQ(dir.entries(), Names{"case.in"});
}

/// Which of descriptors 0, 1 and 2 the child closes, a bit each.
int closed_descriptors = 0;

TEST(Files, ClosedStandardDescriptorsAreNeverTakenByAFile) {
  // The groups file must not become standard output, nor the case's file
  // standard error: each mix of closed descriptors, with the case into a
  // file and into standard output.
  constexpr std::string_view kGroups = "3 4 10 15 19\n2 8 11 16 17 20\n1 5 6 7 9 12 13 14 18\n";
  for (closed_descriptors = 1; closed_descriptors < 8; ++closed_descriptors) {
    for (const bool into_file : {true, false}) {
      SCOPED_TRACE("closed mask " + std::to_string(closed_descriptors) +
                   (into_file ? " with -o" : " into standard output"));
      const TempDir dir;
      child_folder = dir / "";
      e2e::Setup setup;
      setup.args = {"--groups=g", "20", "10", "3"};
      if (into_file) {
        setup.args.insert(setup.args.begin(), {"-o", "case.in"});
      }
      setup.in_child = [] {
        if (chdir(child_folder.c_str()) != 0) {
          _exit(97);
        }
        for (int fd = 0; fd <= 2; ++fd) {
          if ((closed_descriptors >> fd & 1) != 0) {
            close(fd);
          }
        }
      };
      Child child = spawn(setup);
      const Finished f = finish(child);
      const bool out_closed = (closed_descriptors & 2) != 0;
      const bool err_closed = (closed_descriptors & 4) != 0;
      if (into_file || !out_closed) {
        expect_exit(f, 0);
        EXPECT_EQ(file_content(dir / "g"), kGroups);
        EXPECT_EQ(into_file ? file_content(dir / "case.in") : f.out, kTwentyTenThree);
        EXPECT_EQ(dir.entries(), into_file ? (Names{"case.in", "g"}) : Names{"g"});
        EXPECT_EQ(f.err, "");
      } else {
        // A closed standard output is a write error, and leaves no groups.
        expect_exit(f, 1);
        EXPECT_EQ(dir.entries(), Names{});
        if (!err_closed) {
          expect_message(f, {"write error"});
        }
      }
    }
  }
}

TEST(Files, ReplacedFileKeepsItsMode) {
  const TempDir dir;
  put_older_case(dir / "case.in");
  ASSERT_EQ(chmod((dir / "case.in").c_str(), 0604), 0);
  expect_exit(run_with_args({"-o", dir / "case.in", "20", "10", "3"}), 0);
  struct stat st {};
  ASSERT_EQ(stat((dir / "case.in").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST(Files, FolderDefaultAclGivesItsRightsAsItDoesToOtherFiles) {
  const TempDir dir;
  if (std::system(("setfacl -d -m u:nobody:rw,m::rw " + (dir / "") + " 2>/dev/null").c_str()) !=
      0) {
    GTEST_SKIP() << "no default ACLs here (setfacl, from Debian's acl)";
  }
  // Under a default ACL the umask does not apply: the group class of a new
  // file is the ACL's mask, rw, though the umask would take it away.
  const mode_t before = umask(077);
  expect_exit(run_with_args({"-o", dir / "case.in", "20", "10", "3"}), 0);
  umask(before);
  struct stat st {};
  ASSERT_EQ(stat((dir / "case.in").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0060, 0060u);
}

// ---- Both files or neither ----

TEST(Files, CaseThatCannotBePutInPlaceLeavesTheOldGroupsToo) {
  const TempDir dir;
  put_older_case(dir / "case.in");
  put_older_case(dir / "g");
  // An append-only file cannot be replaced, and no look beforehand says so.
  if (geteuid() != 0 ||
      std::system(("chattr +a " + (dir / "case.in") + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "chattr +a needs root and a file system that has it";
  }
  const Finished f =
      run_with_args({"--groups=" + (dir / "g"), "-o", dir / "case.in", "20", "10", "3"});
  std::system(("chattr -a " + (dir / "case.in")).c_str());
  expect_exit(f, 1);
  expect_message(f, {dir / "case.in", std::strerror(EPERM)});
  EXPECT_EQ(file_content(dir / "g"), "old\n");
  EXPECT_EQ(file_content(dir / "case.in"), "old\n");
  EXPECT_EQ(dir.entries(), (Names{"case.in", "g"}));
}

TEST(Files, AppendOnlyFolderIsRefusedBeforeTheCaseAndCollectsNothing) {
  // There a name can be added and none removed: an old file cannot be
  // replaced, and a temporary could never go. A new file still can be
  // made, as its unnamed temporary takes the name itself.
  const TempDir dir;
  put_older_case(dir / "case.in");
  put_older_case(dir / "g");
  if (geteuid() != 0 || std::system(("chattr +a " + (dir / "") + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "chattr +a needs root and a file system that has it";
  }
  const Finished refused =
      run_with_args({"--groups=" + (dir / "g"), "-o", dir / "case.in", "20", "10", "3"});
  const Finished made = run_with_args({"-o", dir / "new.in", "20", "10", "3"});
  const Names entries = dir.entries();
  std::system(("chattr -a " + (dir / "")).c_str());
  expect_exit(refused, 2);
  expect_message(refused, {"append-only"});
  EXPECT_EQ(file_content(dir / "case.in"), "old\n");
  EXPECT_EQ(file_content(dir / "g"), "old\n");
  expect_exit(made, 0);
  EXPECT_EQ(file_content(dir / "new.in"), kTwentyTenThree);
  EXPECT_EQ(entries, (Names{"case.in", "g", "new.in"}));
}

// ---- What can be known before the case is made ----

/// As a user other than the files' owner, as a second user on a shared
/// machine is.
void as_another_user() {
  if (setgid(65534) != 0 || setuid(65534) != 0) {
    _exit(99);
  }
}

TEST(Files, AnotherUsersFileInAStickyFolderIsRefusedBeforeTheCaseIsMade) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root, to act as two users";
  }
  const TempDir dir;
  ASSERT_EQ(chmod((dir / "").c_str(), 01777), 0);
  put_older_case(dir / "case.in");
  ASSERT_EQ(chmod((dir / "case.in").c_str(), 0666), 0);
  Child child = spawn({.args = {"-o", dir / "case.in", "20", "10", "3"},
                       .in_child = as_another_user,
                       .copy_for_anyone = true});
  const Finished f = finish(child);
  expect_exit(f, 2);
  expect_message(f, {dir / "case.in", "another user", "sticky"});
  EXPECT_EQ(file_content(dir / "case.in"), "old\n");
  EXPECT_EQ(dir.entries(), Names{"case.in"});
}

/// In a mount namespace of its own, with `bind_source` mounted over
/// `bind_target`, as a container gets a single file.
std::string bind_source;
std::string bind_target;
void with_a_file_mounted() {
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount(bind_source.c_str(), bind_target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    _exit(98);
  }
}

/// Whether statx() here says which mount a file is on, as graphgen asks it
/// to: the root and /proc are two mounts with two ids. qemu-user's statx,
/// for one, reports the field but leaves it 0.
bool statx_gives_mount_ids() {
#ifdef STATX_MNT_ID
  struct statx root {};
  struct statx proc {};
  return statx(AT_FDCWD, "/", 0, STATX_MNT_ID, &root) == 0 &&
         statx(AT_FDCWD, "/proc", 0, STATX_MNT_ID, &proc) == 0 &&
         (root.stx_mask & proc.stx_mask & STATX_MNT_ID) != 0 && root.stx_mnt_id != proc.stx_mnt_id;
#else
  return false;
#endif
}

TEST(Files, MountedFileIsRefusedBeforeTheCaseIsMade) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root, for a mount namespace";
  }
  if (!statx_gives_mount_ids()) {
    GTEST_SKIP() << "statx gives no mount ids here, and graphgen tells a mount point by them";
  }
  const TempDir dir;
  put_older_case(dir / "case.in");
  put_older_case(dir / "source");
  bind_source = dir / "source";
  bind_target = dir / "case.in";
  Child child =
      spawn({.args = {"-o", dir / "case.in", "20", "10", "3"}, .in_child = with_a_file_mounted});
  const Finished f = finish(child);
  if (WIFEXITED(f.status) && WEXITSTATUS(f.status) == 98) {
    GTEST_SKIP() << "no mount namespace here";
  }
  expect_exit(f, 2);
  expect_message(f, {dir / "case.in", "mount point", ">"});
  EXPECT_EQ(dir.entries(), (Names{"case.in", "source"}));
}

// ---- A SIGKILL leaves nothing behind ----

/// Whether `name` is a temporary of graphgen's beside "case.in" or "g".
bool is_temporary(const std::string& name) {
  return name.rfind(".case.in.graphgen-", 0) == 0 || name.rfind(".g.graphgen-", 0) == 0;
}

/// In a mount namespace of its own, with an empty /proc, as in a chroot or a
/// container that has none.
void without_proc() {
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", "/proc", "tmpfs", 0, nullptr) != 0) {
    _exit(98);
  }
}

TEST(Files, WithoutProcTheFilesAreWrittenAndPutInPlace) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root, for a mount namespace";
  }
  if (GRAPHGEN_SANITIZED) {
    GTEST_SKIP() << "the sanitizers read their options and check for leaks through /proc";
  }
  const TempDir dir;
  put_older_case(dir / "old.in");
  for (const std::string name : {"new.in", "old.in"}) {
    SCOPED_TRACE(name);
    Child child = spawn({.args = {"-o", dir / name, "--groups", dir / "g", "20", "10", "3"},
                         .in_child = without_proc});
    const Finished f = finish(child);
    expect_exit(f, 0);
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(file_content(dir / name), kTwentyTenThree);
  }
  EXPECT_EQ(dir.entries(), (Names{"g", "new.in", "old.in"}));
}

TEST(Files, KillAtAnyMomentLeavesNoTemporary) {
  // What a contest system sends at its time limit, and the OOM killer: it
  // cannot be caught, so the case is written where it has no name. On ext4
  // (/tmp here) and on tmpfs (/dev/shm).
  for (const char* base : {"/tmp", "/dev/shm"}) {
    SCOPED_TRACE(base);
    const TempDir dir(base);
    put_older_case(dir / "case.in");
    unsigned seed = 12345;
    int left = 0;  // kills that left a temporary
    for (int run = 0; run < 30; ++run) {
      Child child = spawn(
          {.args = {"-o", dir / "case.in", "--groups=" + (dir / "g"), "30000", "3000000", "1"}});
      usleep(static_cast<useconds_t>(rand_r(&seed) % 40000));
      kill(child.pid, SIGKILL);
      finish(child);
      Names names = dir.entries();
      // Only the few calls that put both files in place, where the new file
      // and the old one each need a name, can leave one; the next run to
      // the same name removes it.
      const auto temporaries = std::count_if(names.begin(), names.end(), is_temporary);
      left += temporaries > 0 ? 1 : 0;
      names.erase(std::remove_if(names.begin(), names.end(), is_temporary), names.end());
      EXPECT_TRUE(names == Names{"case.in"} || names == (Names{"case.in", "g"})) << names.size();
    }
    EXPECT_LE(left, 3) << "the calls that put files in place are a small part of a run";
    expect_exit(run_with_args({"-o", dir / "case.in", "--groups=" + (dir / "g"), "20", "10", "3"}),
                0);
    EXPECT_EQ(dir.entries(), (Names{"case.in", "g"}));
  }
}

/// FNV-1a, 64 bits, of `bytes`: what a temporary beside a name too long to
/// be part of it is known by.
std::string fnv1a_hex(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char byte : bytes) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

TEST(Files, HashOfALongNameIsFnv1a) {
  // The published vectors of the hash.
  EXPECT_EQ(fnv1a_hex(""), "cbf29ce484222325");
  EXPECT_EQ(fnv1a_hex("a"), "af63dc4c8601ec8c");
  EXPECT_EQ(fnv1a_hex("foobar"), "85944171f73967e8");
}

/// A file at `path` held as a live run holds its temporary, by a process
/// that could be in another PID namespace or on another machine: its
/// descriptor, which the lock lasts with.
int held_file(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  EXPECT_GE(fd, 0) << path;
  EXPECT_EQ(flock(fd, LOCK_EX), 0);
  return fd;
}

TEST(Files, TemporaryNoRunHoldsIsRemovedByTheNextAndAHeldOneStays) {
  // Whether a run is gone is told by its lock, never by its process ID: a
  // held temporary stays whatever its name says, a free one goes, past a
  // held one too; another file's stay.
  // 250 bytes: the name and ".graphgen-0" around it would pass NAME_MAX.
  const std::string long_name(250, 'c');
  const std::string hashed = ".graphgen-" + fnv1a_hex(long_name) + "-";
  for (const std::string& name : {std::string("case.in"), long_name}) {
    SCOPED_TRACE(name.size());
    const TempDir dir;
    const std::string slot = name.size() < 200 ? "." + name + ".graphgen-" : hashed;
    put_older_case(dir / name);
    put_older_case(dir / (slot + "0"));
    const int held = held_file(dir / (slot + "1"));
    put_older_case(dir / (slot + "2"));
    put_older_case(dir / ".other.in.graphgen-0");
    expect_exit(run_with_args({"-o", dir / name, "--groups", dir / "g", "20", "10", "3"}), 0);
    EXPECT_EQ(file_content(dir / name), kTwentyTenThree);
    Names left{".other.in.graphgen-0", slot + "1", "g", name};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(dir.entries(), left);
    close(held);
    // Once let go, it is a leftover like any other.
    expect_exit(run_with_args({"-o", dir / name, "20", "10", "3"}), 0);
    left.erase(std::find(left.begin(), left.end(), slot + "1"));
    EXPECT_EQ(dir.entries(), left);
  }
}

TEST(Files, RunsThatMakeTheSameNewFileAtOnceBothSucceed) {
  // The last to finish wins, as it does when the file exists already.
  const TempDir dir;
  const std::string small(kTwentyTenThree);
  const std::string other = run_with_args({"20", "10", "3", "7"}).out;
  for (int pair = 0; pair < 50; ++pair) {
    Child first = spawn({.args = {"-o", dir / "new.in", "20", "10", "3"}});
    Child second = spawn({.args = {"-o", dir / "new.in", "20", "10", "3", "7"}});
    const Finished a = finish(first);
    const Finished b = finish(second);
    expect_exit(a, 0);
    expect_exit(b, 0);
    const std::string made = file_content(dir / "new.in");
    EXPECT_TRUE(made == small || made == other) << made;
    EXPECT_EQ(dir.entries(), Names{"new.in"});
    ASSERT_EQ(unlink((dir / "new.in").c_str()), 0);
  }
}

TEST(Files, DeviceStandardOutputForADeletedFileIsNotReplaced) {
  // /dev/stdout itself, in a mount namespace of the test's own with a /dev
  // of its own, so that the machine's is never at stake.
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root, for a mount namespace";
  }
  const TempDir dir;
  const int deleted = open((dir / "deleted").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(deleted, 0);
  unlink((dir / "deleted").c_str());
  Child child =
      spawn({.stdout_fd = deleted, .args = {"-o", "/dev/stdout", "20", "10", "3"}, .in_child = [] {
               if (unshare(CLONE_NEWNS) != 0 ||
                   mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                   mount("tmpfs", "/dev", "tmpfs", 0, nullptr) != 0 ||
                   symlink("/proc/self/fd/1", "/dev/stdout") != 0 ||
                   symlink("/proc/self/fd/2", "/dev/stderr") != 0) {
                 _exit(98);
               }
             }});
  const Finished f = finish(child);
  if (WIFEXITED(f.status) && WEXITSTATUS(f.status) == 98) {
    GTEST_SKIP() << "no mount namespace here";
  }
  expect_exit(f, 0);
  std::string written(kTwentyTenThree.size() + 1, '\0');
  written.resize(static_cast<std::size_t>(
      std::max<ssize_t>(pread(deleted, written.data(), written.size(), 0), 0)));
  close(deleted);
  EXPECT_EQ(written, kTwentyTenThree);
}

TEST(Files, FolderThatCannotTakeTheTemporaryIsRefusedSayingWhy) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root, to act as another user";
  }
  const TempDir dir;
  ASSERT_EQ(chmod((dir / "").c_str(), 0755), 0);
  Child child = spawn({.args = {"-o", dir / "case.in", "20", "10", "3"},
                       .in_child = as_another_user,
                       .copy_for_anyone = true});
  const Finished f = finish(child);
  expect_exit(f, 1);
  expect_message(f, {dir / "case.in", std::strerror(EACCES), "temporary file beside"});
  EXPECT_EQ(dir.entries(), Names{});
}

TEST(Files, FolderThatCannotBeListedStillTakesTheFile) {
  // A folder others may write into but not read (mode 0333), as a drop
  // box is: leftovers are looked up by name, never by listing it.
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root, to act as another user";
  }
  const TempDir dir;
  put_older_case(dir / "case.in");
  ASSERT_EQ(chmod((dir / "case.in").c_str(), 0666), 0);
  ASSERT_EQ(chmod((dir / "").c_str(), 0333), 0);
  for (const std::string name : {"case.in", "new.in"}) {
    Child child = spawn({.args = {"-o", dir / name, "20", "10", "3"},
                         .in_child = as_another_user,
                         .copy_for_anyone = true});
    const Finished f = finish(child);
    expect_exit(f, 0);
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(file_content(dir / name), kTwentyTenThree);
  }
  EXPECT_EQ(dir.entries(), (Names{"case.in", "new.in"}));
}

/// Two fresh tmpfs under a folder: their first files have the same inode
/// number on two devices.
std::string covered;
std::string covering;

/// In a mount namespace of its own, with `covering` mounted over `covered`:
/// standard output's file, opened before, is no longer what its path names.
void with_the_folder_covered() {
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount(covering.c_str(), covered.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    _exit(98);
  }
}

TEST(Files, FileOnAnotherDeviceWithTheSameInodeNumberIsNotTakenForTheTarget) {
  // /dev/stdout leads to what its path now names, a file with the same
  // inode number on another file system: not the file standard output is,
  // so it is written through and the other left alone.
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root, to mount";
  }
  const TempDir dir;
  covered = dir / "a";
  covering = dir / "b";
  ASSERT_EQ(mkdir(covered.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(covering.c_str(), 0755), 0);
  ASSERT_EQ(mount("tmpfs", covered.c_str(), "tmpfs", 0, nullptr), 0);
  ASSERT_EQ(mount("tmpfs", covering.c_str(), "tmpfs", 0, nullptr), 0);
  const std::string target = covered + "/x";
  const std::string other = covering + "/x";
  put_older_case(target);
  put_older_case(other);
  struct stat a {};
  struct stat b {};
  ASSERT_EQ(stat(target.c_str(), &a), 0);
  ASSERT_EQ(stat(other.c_str(), &b), 0);
  const int out = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(out, 0);
  Child child = spawn({.stdout_fd = out,
                       .args = {"-o", "/dev/stdout", "20", "10", "3"},
                       .in_child = with_the_folder_covered});
  close(out);
  const Finished f = finish(child);
  const std::string written = file_content(target);
  const std::string left = file_content(other);
  umount2(covered.c_str(), MNT_DETACH);
  umount2(covering.c_str(), MNT_DETACH);
  rmdir(covered.c_str());
  rmdir(covering.c_str());
  ASSERT_EQ(a.st_ino, b.st_ino) << "two fresh tmpfs gave their first files different numbers";
  expect_exit(f, 0);
  EXPECT_EQ(written, kTwentyTenThree);
  EXPECT_EQ(left, "old\n");
}

TEST(Files, GroupsThatCannotBeWrittenAreAWriteError) {
  const int full = open("/dev/full", O_WRONLY);
  if (full < 0) {
    GTEST_SKIP() << "no /dev/full on this machine";
  }
  close(full);
  const TempDir dir;
  const Finished f = run_with_args({"-o", dir / "case.in", "--groups=/dev/full", "20", "10", "3"});
  expect_exit(f, 1);
  expect_message(f, {"/dev/full", std::strerror(ENOSPC)});
  EXPECT_EQ(dir.entries(), Names{});
}

TEST(Files, DashIsStandardOutput) {
  const Finished f = run_with_args({"-o", "-", "20", "10", "3"});
  expect_exit(f, 0);
  EXPECT_EQ(f.out, kTwentyTenThree);
}

}  // namespace
}  // namespace graphgen::e2e
