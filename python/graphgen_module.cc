// graphgen._graphgen: the program's jobs for Python. Each call runs the job
// of a command line on a thread of its own while the caller, with the GIL
// released, waits for it and looks for Python's signals between waits: a
// KeyboardInterrupt asks the job to stop, which it does at its next block,
// with any file it was writing removed. graphgen/__init__.py makes the
// public functions of these.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "generator/outcome.h"
#include "python/module_streams.h"
#include "system/large_pages.h"

namespace py = pybind11;

namespace graphgen {
namespace {

/// How often a waiting caller looks for Python's signals.
constexpr std::chrono::milliseconds kSignalLook{20};

/// Runs `work` on a thread of its own and waits for it, the GIL released
/// meanwhile. A Python signal handler that raises, as SIGINT's does, asks
/// `stop`, and once the work has ended the exception is raised here.
template <typename Work>
void run_released(Work&& work, StopRequest& stop) {
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr failure;
  std::thread worker;
  try {
    worker = std::thread([&] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      const std::lock_guard<std::mutex> hold(lock);
      done = true;
      ended.notify_all();
    });
  } catch (const std::system_error&) {
    // No thread to be had, as in a sandbox that allows one process (pisek's
    // runs its generators so): the work is done here, and Ctrl-C waits.
    py::gil_scoped_release released;
    work();
    return;
  }
  bool interrupted = false;
  for (;;) {
    {
      py::gil_scoped_release released;
      std::unique_lock<std::mutex> hold(lock);
      if (ended.wait_for(hold, kSignalLook, [&] { return done; })) {
        break;
      }
    }
    if (!interrupted && PyErr_CheckSignals() != 0) {
      interrupted = true;
      stop.asked = true;
    }
  }
  worker.join();
  if (interrupted) {
    throw py::error_already_set();
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

/// A job's end as Python sees it: (status, message).
py::tuple ending(const Outcome& outcome) {
  return py::make_tuple(static_cast<int>(outcome.status), outcome.message);
}

/// The name of a verdict, as CheckResult.match gives it.
const char* match_name(Match match) {
  switch (match) {
    case Match::kSame:
      return "same";
    case Match::kDiffers:
      return "differs";
    case Match::kOnlyLineEnds:
      return "line-ends";
    case Match::kShorter:
      return "shorter";
    case Match::kLonger:
      return "longer";
    case Match::kUnreadable:
      break;
  }
  return "unreadable";
}

/// What --check found, for graphgen/__init__.py. The lines are bytes: a
/// file's line need not be text.
py::dict finding_dict(const Finding& finding) {
  py::dict found;
  found["match"] = match_name(finding.match);
  found["line"] = finding.line;
  found["expected"] = py::bytes(finding.expected);
  found["found"] = py::bytes(finding.found);
  found["parameters"] = finding.parameters;
  found["verdict"] = finding.verdict;
  return found;
}

/// run(arguments) -> (status, message, output, findings): the job, its
/// standard output gathered.
py::tuple run(const std::vector<std::string>& arguments) {
  StopRequest stop;
  TextOutput output(stop);
  ModuleStreams streams(output, stop);
  Outcome outcome;
  run_released([&] { outcome = run_job(arguments, streams); }, stop);
  py::list findings;
  for (const Finding& finding : streams.findings()) {
    findings.append(finding_dict(finding));
  }
  return py::make_tuple(static_cast<int>(outcome.status), outcome.message, py::bytes(output.text()),
                        findings);
}

/// Fresh memory made ready for writing on a thread of its own, ahead of the
/// writes that fill it, so that the system zeroes its pages off the
/// writer's path: a piece at a time, and no further once this is destroyed,
/// as the job that fills it has ended, stopped or refused included. Nothing
/// where no thread can be had.
class Populating {
 public:
  Populating(char* data, std::size_t size) {
    try {
      thread_ = std::thread([this, data, size] {
        constexpr std::size_t kPiece = std::size_t{32} << 20;
        for (std::size_t at = 0; at < size && !ended_.load(); at += kPiece) {
          populate_for_writing(data + at, std::min(kPiece, size - at));
        }
      });
    } catch (const std::system_error&) {
    }
  }
  Populating(const Populating&) = delete;
  Populating& operator=(const Populating&) = delete;
  ~Populating() {
    ended_ = true;
    if (thread_.joinable()) {
      thread_.join();
    }
  }

 private:
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

/// make_case(arguments, most) -> (status, message, bytes): the case, of at
/// most `most` bytes, written straight into the bytes object returned.
py::tuple make_case(const std::vector<std::string>& arguments, std::size_t most) {
  // 8 bytes more, which the writer may overwrite past the lines it hands over.
  PyObject* made = PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(most + 8));
  if (made == nullptr) {
    throw py::error_already_set();
  }
  char* into = PyBytes_AS_STRING(made);
  // A large case is mostly page faults on its fresh memory otherwise.
  prefer_large_pages(into, most + 8);
  StopRequest stop;
  MemorySink sink(into, most, stop);
  ModuleStreams streams(sink, stop);
  Outcome outcome;
  try {
    run_released(
        [&] {
          const Populating ahead(into, most);
          outcome = run_job(arguments, streams);
        },
        stop);
  } catch (...) {
    Py_DECREF(made);
    throw;
  }
  // Cut to the case's size: the object has no other reference yet.
  if (_PyBytes_Resize(&made, static_cast<Py_ssize_t>(sink.size())) != 0) {
    throw py::error_already_set();
  }
  return py::make_tuple(static_cast<int>(outcome.status), outcome.message,
                        py::reinterpret_steal<py::bytes>(made));
}

/// The blocks of a job's standard output, as Python iterates over them: the
/// job runs on a thread of its own, a few blocks ahead of the reader.
class BlockStream {
 public:
  /// Throws std::system_error where no thread can be started.
  explicit BlockStream(std::vector<std::string> arguments) : queue_(stop_) {
    worker_ = std::thread([this, arguments = std::move(arguments)] {
      ModuleStreams streams(queue_, stop_);
      outcome_ = run_job(arguments, streams);
      queue_.close();
    });
  }
  BlockStream(const BlockStream&) = delete;
  BlockStream& operator=(const BlockStream&) = delete;
  ~BlockStream() { close(); }

  /// The next block; StopIteration at the end, and the job's failure as
  /// (status, message), which graphgen/__init__.py raises.
  py::object next() {
    Block block;
    for (;;) {
      BlockQueue::Next got = BlockQueue::Next::kWaiting;
      {
        py::gil_scoped_release released;
        got = queue_.next(kSignalLook, block);
      }
      if (got == BlockQueue::Next::kBlock) {
        py::bytes bytes(block.bytes.data(), block.size);
        queue_.give_back(std::move(block));
        return bytes;
      }
      if (got == BlockQueue::Next::kEnd) {
        break;
      }
      if (PyErr_CheckSignals() != 0) {
        close();
        throw py::error_already_set();
      }
    }
    close();
    if (!outcome_.ok()) {
      return ending(outcome_);
    }
    throw py::stop_iteration();
  }

  /// Stops the job, if it still runs, and waits for its thread.
  void close() {
    if (!worker_.joinable()) {
      return;
    }
    stop_.asked = true;
    queue_.wake();
    py::gil_scoped_release released;
    worker_.join();
  }

 private:
  StopRequest stop_;
  BlockQueue queue_;
  Outcome outcome_;  // written by the job's thread before it ends
  std::thread worker_;
};

py::tuple groups(const std::vector<std::string>& arguments) {
  StopRequest stop;
  Outcome outcome;
  std::vector<std::vector<std::int32_t>> lists;
  run_released([&] { lists = groups_of(arguments, outcome); }, stop);
  return py::make_tuple(static_cast<int>(outcome.status), outcome.message, lists);
}

}  // namespace
}  // namespace graphgen

PYBIND11_MODULE(_graphgen, module) {
  module.doc() = "The jobs of the graphgen program; use the graphgen package instead.";
  module.attr("__version__") = GRAPHGEN_VERSION;
  module.def("run", &graphgen::run, py::arg("arguments"),
             "Runs the command line ARGUMENTS: (status, message, standard output, findings).");
  module.def("make_case", &graphgen::make_case, py::arg("arguments"), py::arg("size"),
             "The case of ARGUMENTS, SIZE bytes: (status, message, bytes).");
  module.def("groups", &graphgen::groups, py::arg("arguments"),
             "The groups of the case N M K [SEED]: (status, message, lists).");
  module.def("errno_of", &graphgen::errno_of, py::arg("message"),
             "The errno whose text ends MESSAGE, or 0.");
  py::class_<graphgen::BlockStream>(module, "BlockStream")
      .def(py::init<std::vector<std::string>>(), py::arg("arguments"))
      .def("__iter__",
           [](graphgen::BlockStream& stream) -> graphgen::BlockStream& { return stream; })
      .def("__next__", &graphgen::BlockStream::next)
      .def("close", &graphgen::BlockStream::close);
}
