#include "system/output_file.h"
#include "generator/outcome.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace graphgen {
namespace {

// ---- Both ways of making a temporary ----

/// openat(2) as a file system without unnamed temporaries answers it.
int without_unnamed(int folder, const char* name, int flags, unsigned mode) {
#ifdef O_TMPFILE
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
#endif
  return openat(folder, name, flags, mode);
}

/// How the temporary is made: unnamed where the system has that, or named
/// beside the file, as on NFS.
enum class Temporary { kUnnamed, kNamed };

std::string temporary_name(const testing::TestParamInfo<Temporary>& info) {
  return info.param == Temporary::kUnnamed ? "unnamed" : "named";
}

using Names = std::vector<std::string>;

/// A folder of the test's own, and the temporary's way made as the
/// parameter says for as long as the test runs.
class WholeFileTest : public testing::TestWithParam<Temporary> {
 protected:
  void SetUp() override {
    std::string name = "/tmp/graphgen_whole_XXXXXX";
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name;
    system_calls_ = temporary_calls();
    if (GetParam() == Temporary::kNamed) {
      temporary_calls().open_at = without_unnamed;
    }
  }
  void TearDown() override {
    temporary_calls() = system_calls_;
    for (const std::string& entry : entries()) {
      unlink(path(entry).c_str());
    }
    rmdir(folder_.c_str());
  }

  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  /// The folder's entries, hidden ones too, sorted.
  Names entries() const {
    Names names;
    if (DIR* dir = opendir(folder_.c_str())) {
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
  void put(const std::string& name, const std::string& content, mode_t mode = 0644) const {
    const int fd = open(path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);
  }
  std::string content(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  /// Opens a WholeFile for `name` and writes `content` into it.
  std::unique_ptr<WholeFile> written(const std::string& name, const std::string& content) const {
    auto file = std::make_unique<WholeFile>(path(name));
    const Outcome opened = file->open();
    EXPECT_TRUE(opened.ok()) << opened.message;
    if (opened.ok()) {
      EXPECT_EQ(write(file->fd(), content.data(), content.size()),
                static_cast<ssize_t>(content.size()));
    }
    return file;
  }
  /// Puts `files` in place together; whether that succeeded.
  static bool commit(const std::vector<WholeFile*>& files) {
    std::size_t failed = 0;
    const Outcome outcome = commit_together(files, failed);
    EXPECT_TRUE(outcome.ok()) << outcome.message;
    return outcome.ok();
  }

 private:
  std::string folder_;
  TemporaryCalls system_calls_{};
};

TEST_P(WholeFileTest, NewFilesAppearTogetherOnlyOnceCommitted) {
  auto cases = written("case.in", "new\n");
  auto groups = written("g", "groups\n");
  for (const std::string& name : entries()) {
    EXPECT_NE(name, "case.in");  // a hidden temporary only, where it has a name
  }
  ASSERT_TRUE(commit({groups.get(), cases.get()}));
  EXPECT_EQ(content("case.in"), "new\n");
  EXPECT_EQ(content("g"), "groups\n");
  cases.reset();
  groups.reset();
  EXPECT_EQ(entries(), (Names{"case.in", "g"}));
}

TEST_P(WholeFileTest, ReplacedFileKeepsItsModeAndNothingElseIsLeft) {
  put("case.in", "old\n", 0600);
  ASSERT_EQ(chmod(path("case.in").c_str(), 0600), 0);
  auto file = written("case.in", "new\n");
  EXPECT_EQ(content("case.in"), "old\n");  // until it is put in place
  ASSERT_TRUE(commit({file.get()}));
  file.reset();
  EXPECT_EQ(content("case.in"), "new\n");
  struct stat status {};
  ASSERT_EQ(stat(path("case.in").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(entries(), Names{"case.in"});
}

TEST_P(WholeFileTest, UncommittedFilesLeaveTheOldOnesAndNoTemporary) {
  put("case.in", "old\n");
  {
    auto cases = written("case.in", "new\n");
    auto made = written("new.in", "new\n");
  }
  EXPECT_EQ(content("case.in"), "old\n");
  EXPECT_EQ(entries(), Names{"case.in"});
}

TEST_P(WholeFileTest, LinkIsFollowedAndStays) {
  put("target", "old\n");
  ASSERT_EQ(symlink("target", path("link").c_str()), 0);
  auto file = written("link", "new\n");
  ASSERT_TRUE(commit({file.get()}));
  file.reset();
  EXPECT_EQ(content("target"), "new\n");
  struct stat status {};
  ASSERT_EQ(lstat(path("link").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(entries(), (Names{"link", "target"}));
}

TEST_P(WholeFileTest, DanglingLinkMakesTheFileItNamesAndStays) {
  ASSERT_EQ(symlink("target.in", path("dangling").c_str()), 0);
  ASSERT_EQ(symlink("dangling", path("chain").c_str()), 0);
  auto file = written("chain", "new\n");
  ASSERT_TRUE(commit({file.get()}));
  file.reset();
  EXPECT_EQ(content("target.in"), "new\n");
  for (const char* link : {"chain", "dangling"}) {
    struct stat status {};
    ASSERT_EQ(lstat(path(link).c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << link;
  }
  EXPECT_EQ(entries(), (Names{"chain", "dangling", "target.in"}));
}

TEST_P(WholeFileTest, WhatCannotBeReplacedIsRefusedBeforeAnythingIsMade) {
  // A folder is a name -o cannot take; a loop of links is a failure of the
  // system's. Neither leaves a file.
  ASSERT_EQ(mkdir(path("folder").c_str(), 0755), 0);
  ASSERT_EQ(symlink("self", path("self").c_str()), 0);
  struct Row {
    std::string name;
    ExitStatus status;
    std::string reason;
  };
  for (const Row& row : {Row{"folder", ExitStatus::kRejected, "folder"},
                         Row{"folder/", ExitStatus::kRejected, "folder"},
                         Row{"self", ExitStatus::kIoError, std::strerror(ELOOP)}}) {
    SCOPED_TRACE(row.name);
    WholeFile file(path(row.name));
    const Outcome opened = file.open();
    EXPECT_EQ(opened.status, row.status);
    EXPECT_NE(opened.message.find(row.reason), std::string::npos) << opened.message;
  }
  EXPECT_EQ(entries(), (Names{"folder", "self"}));
}

TEST_P(WholeFileTest, OneFileUnderAnyOfItsNamesIsTheSameFile) {
  put("x", "old\n");
  ASSERT_EQ(symlink("x", path("link").c_str()), 0);
  ASSERT_EQ(link(path("x").c_str(), path("hard").c_str()), 0);
  put("other", "old\n");
  WholeFile x(path("x"));
  ASSERT_TRUE(x.open().ok());
  for (const std::string& name : Names{"./x", "/x", "link", "hard", "../" + path("x").substr(5)}) {
    SCOPED_TRACE(name);
    WholeFile same(path(name));
    ASSERT_TRUE(same.open().ok());
    EXPECT_TRUE(x.same_file(same));
    EXPECT_TRUE(same.same_file(x));
  }
  WholeFile other(path("other"));
  ASSERT_TRUE(other.open().ok());
  EXPECT_FALSE(x.same_file(other));
}

TEST(WholeFile, FifoIsWrittenToAsItIsAndNeverReplaced) {
  // A FIFO stands for /dev/null and the other devices: what is not a
  // regular file must never be replaced by one.
  std::string folder = "/tmp/graphgen_fifo_XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string fifo = folder + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reader is there first, so that the writer's open does not wait.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  WholeFile file(fifo);
  const Outcome opened = file.open();
  EXPECT_TRUE(opened.ok()) << opened.message;
  if (opened.ok()) {
    EXPECT_EQ(write(file.fd(), "1 0\n", 4), 4);
    std::size_t failed = 0;
    EXPECT_TRUE(commit_together({&file}, failed).ok());
  }
  char got[8] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 4);
  EXPECT_EQ(std::string(got, 4), "1 0\n");
  close(reader);
  struct stat status {};
  ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  unlink(fifo.c_str());
  EXPECT_EQ(rmdir(folder.c_str()), 0);  // nothing else was left there
}

TEST_P(WholeFileTest, LeftoversNoRunHoldsGoAndAHeldOneStays) {
  // A run killed in the calls that put a file in place leaves one of its
  // hidden names; a live run holds its own.
  put("case.in", "old\n");
  put(".case.in.graphgen-0", "dead\n");
  const int held = open(path(".case.in.graphgen-1").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  put(".case.in.graphgen-2", "dead\n");
  auto file = written("case.in", "new\n");
  ASSERT_TRUE(commit({file.get()}));
  file.reset();
  EXPECT_EQ(content("case.in"), "new\n");
  EXPECT_EQ(entries(), (Names{".case.in.graphgen-1", "case.in"}));
  close(held);
}

TEST_P(WholeFileTest, TwoRunsAtOnceLeaveEachOthersTemporaryAlone) {
  // The second run clears leftovers as it starts: the first one's
  // temporary, held, is not one. The last to be put in place wins.
  put("case.in", "old\n");
  auto first = written("case.in", "first\n");
  auto second = written("case.in", "second\n");
  ASSERT_TRUE(commit({first.get()}));
  EXPECT_EQ(content("case.in"), "first\n");
  ASSERT_TRUE(commit({second.get()}));
  first.reset();
  second.reset();
  EXPECT_EQ(content("case.in"), "second\n");
  EXPECT_EQ(entries(), Names{"case.in"});
}

TEST(WholeFile, NotARegularFileIsWrittenToAsItIsEvenAsDescriptorZero) {
  // /dev/null gets the lowest free descriptor, 0 where standard input is
  // closed: that is a descriptor like any other.
  const int saved = dup(0);
  ASSERT_GE(saved, 0);
  close(0);
  WholeFile null("/dev/null");
  const Outcome opened = null.open();
  const int fd = null.fd();
  std::size_t failed = 0;
  const Outcome committed = opened.ok() ? commit_together({&null}, failed) : opened;
  dup2(saved, 0);
  close(saved);
  EXPECT_TRUE(opened.ok()) << opened.message;
  EXPECT_EQ(fd, 0);
  EXPECT_TRUE(committed.ok()) << committed.message;
}

TEST_P(WholeFileTest, AppendOnlyFolderTakesANewFileOnlyWhereItNeedsNoTemporaryName) {
  // There a name can be added and none removed: an unnamed temporary takes
  // the file's name itself; a named one could never go, and is refused.
  if (geteuid() != 0 || std::system(("chattr +a " + path("") + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "chattr +a needs root and a file system that has it";
  }
  WholeFile file(path("new.in"));
  const Outcome opened = file.open();
  std::size_t failed = 0;
  const Outcome committed = opened.ok() ? commit_together({&file}, failed) : opened;
  const Names left = entries();
  std::system(("chattr -a " + path("")).c_str());
  if (GetParam() == Temporary::kUnnamed) {
    EXPECT_TRUE(committed.ok()) << committed.message;
    EXPECT_EQ(left, Names{"new.in"});
  } else {
    EXPECT_FALSE(opened.ok());
    EXPECT_NE(opened.message.find("append-only"), std::string::npos) << opened.message;
    EXPECT_EQ(left, Names{});
  }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, WholeFileTest,
                         testing::Values(Temporary::kUnnamed, Temporary::kNamed), temporary_name);

}  // namespace
}  // namespace graphgen
