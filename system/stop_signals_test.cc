#include "system/stop_signals.h"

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

}  // namespace
}  // namespace graphgen
