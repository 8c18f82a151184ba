#include "system/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace graphgen {
namespace {

/// What `signal` is set to do: "caught", "default" or "ignored".
std::string disposition(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  if (action.sa_handler == SIG_DFL) {
    return "default";
  }
  return action.sa_handler == SIG_IGN ? "ignored" : "caught";
}

TEST(StopSignalsDeathTest, WhichSignalsAreCaughtIgnoredOrLeftAlone) {
  // In a child, as catch_stop_signals() changes the whole process.
  EXPECT_EXIT(
      {
        for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGRTMIN}) {
          std::signal(signal, SIG_DFL);
        }
        std::signal(SIGUSR2, SIG_IGN);  // as nohup leaves SIGHUP
        // A sanitizer may have caught the fault signals already: what is
        // checked is that they are left as they were.
        const std::string faults_before = disposition(SIGSEGV) + disposition(SIGABRT);
        catch_stop_signals();
        std::string seen;
        for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGRTMIN,
                                 SIGUSR2, SIGPIPE, SIGCHLD, SIGXFSZ}) {
          seen += disposition(signal) + " ";
        }
        seen +=
            disposition(SIGSEGV) + disposition(SIGABRT) == faults_before ? "as before" : "changed";
        std::fputs(seen.c_str(), stderr);
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      // INT QUIT TERM HUP USR1 ALRM RTMIN: caught; USR2: ignored at start,
      // so still ignored; PIPE, CHLD: left alone; XFSZ: ignored; SEGV and
      // ABRT as they were.
      "^caught caught caught caught caught caught caught ignored default default ignored "
      "as before$");
}

TEST(StopSignalsDeathTest, HandlerDoesNotRestartAnInterruptedCall) {
  // With SA_RESTART a write blocked with nothing out would go on waiting.
  EXPECT_EXIT(
      {
        catch_stop_signals();
        struct sigaction action {};
        sigaction(SIGTERM, nullptr, &action);
        std::fprintf(stderr, "restart %d", (action.sa_flags & SA_RESTART) != 0 ? 1 : 0);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^restart 0$");
}

/// Says on stderr how many pairs of stop signals there are where one may
/// land while the other's handler runs.
void count_signals_not_held_back() {
  catch_stop_signals();
  const std::vector<int> caught = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGRTMIN};
  int unmasked = 0;
  for (const int handled : caught) {
    struct sigaction action {};
    sigaction(handled, nullptr, &action);
    for (const int other : caught) {
      unmasked += other != handled && sigismember(&action.sa_mask, other) != 1 ? 1 : 0;
    }
  }
  std::fprintf(stderr, "not held back %d", unmasked);
  std::exit(0);
}

TEST(StopSignalsDeathTest, EachHandlerHoldsTheOtherStopSignalsBack) {
  // A second signal that lands while the handler notes the first would
  // otherwise run in the middle of it, between the look at what is pending
  // and the note: one of the two notes is lost, and the run goes on past the
  // point where the second signal should have ended it.
  EXPECT_EXIT(count_signals_not_held_back(), testing::ExitedWithCode(0), "^not held back 0$");
}

TEST(StopSignalsDeathTest, BeforeTheFirstLineASignalEndsTheRunAtOnce) {
  EXPECT_EXIT(
      {
        std::signal(SIGTERM, SIG_DFL);
        catch_stop_signals();
        std::raise(SIGTERM);
        std::fputs("went on", stderr);
        std::exit(0);
      },
      testing::KilledBySignal(SIGTERM), "^$");
}

TEST(StopSignalsDeathTest, ANotedSignalEndsTheRunAsANothingOutScopeOpens) {
  EXPECT_EXIT(
      {
        std::signal(SIGTERM, SIG_DFL);
        catch_stop_signals();
        mark_output_begun();
        std::raise(SIGTERM);  // only noted: output has begun
        std::fputs("noted ", stderr);
        const NothingOutScope nothing_out(true);
        std::fputs("went on", stderr);
        std::exit(0);
      },
      testing::KilledBySignal(SIGTERM), "^noted $");
}

/// Registers files of `folder` as WholeFile registers its temporaries, says
/// which places they got, and stops.
[[noreturn]] void register_then_stop(const std::string& folder) {
  std::signal(SIGTERM, SIG_DFL);
  catch_stop_signals();
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  static RemovableFile a, b, c;
  a = {dir, "a"};
  b = {dir, "b"};
  c = {dir, "c"};
  // Two places: a third file finds none, until one is freed; a freed place
  // is cleared, and reused; forgetting no place changes nothing.
  const int first = remove_on_stop(&a);
  const int second = remove_on_stop(&b);
  std::fprintf(stderr, "%d %d %d ", first, second, remove_on_stop(&c));
  forget_on_stop(first);
  forget_on_stop(-1);
  std::fprintf(stderr, "%d", remove_on_stop(&c));
  end_by_signal(SIGTERM);
}

TEST(StopSignalsDeathTest, AStopRemovesTheRegisteredFilesAndOnlyThem) {
  char folder_name[] = "/tmp/graphgen_stop_XXXXXX";
  ASSERT_NE(mkdtemp(folder_name), nullptr);
  const std::string folder = folder_name;
  for (const char* name : {"a", "b", "c"}) {
    std::fclose(std::fopen((folder + "/" + name).c_str(), "w"));
  }
  EXPECT_EXIT(register_then_stop(folder), testing::KilledBySignal(SIGTERM), "^0 1 -1 0$");
  // b and c went with the stop; a, forgotten, stays.
  EXPECT_EQ(access((folder + "/a").c_str(), F_OK), 0);
  EXPECT_NE(access((folder + "/b").c_str(), F_OK), 0);
  EXPECT_NE(access((folder + "/c").c_str(), F_OK), 0);
  unlink((folder + "/a").c_str());
  rmdir(folder.c_str());
}

/// While held, a stop signal only waits; released unsettled it is noted,
/// released settled it is ignored.
TEST(StopSignalsDeathTest, HeldSignalsWaitAndASettledRunIgnoresThem) {
  EXPECT_EXIT(
      {
        std::signal(SIGTERM, SIG_DFL);
        catch_stop_signals();
        hold_stop_signals();
        std::raise(SIGTERM);
        std::fputs("held ", stderr);
        release_stop_signals(true);
        std::raise(SIGTERM);
        std::fputs("ignored", stderr);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^held ignored$");
  EXPECT_EXIT(
      {
        std::signal(SIGTERM, SIG_DFL);
        catch_stop_signals();
        hold_stop_signals();
        std::raise(SIGTERM);
        std::fputs("held ", stderr);
        release_stop_signals(false);
        std::fprintf(stderr, "noted %d", pending_stop_signal());
        end_by_signal(pending_stop_signal());
      },
      testing::KilledBySignal(SIGTERM), "^held noted 15$");
}

/// Once a hold is over, signals act as before it: a second one ends a run
/// whose line is stuck, as on a socket no one reads.
TEST(StopSignalsDeathTest, AfterAHoldASecondSignalStillEndsTheRunAtOnce) {
  EXPECT_EXIT(
      {
        std::signal(SIGTERM, SIG_DFL);
        catch_stop_signals();
        hold_stop_signals();  // as a named temporary is made
        release_stop_signals(false);
        mark_output_begun();
        std::raise(SIGTERM);  // only noted: a line is going out
        std::fputs("noted ", stderr);
        std::raise(SIGTERM);
        std::fputs("went on", stderr);
        std::exit(0);
      },
      testing::KilledBySignal(SIGTERM), "^noted $");
}

}  // namespace
}  // namespace graphgen
