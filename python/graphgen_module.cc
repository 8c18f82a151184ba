// graphgen._graphgen: the program's jobs for Python. Each call runs the job
// of a command line on a thread of its own while the caller, with the GIL
// released, waits for it and looks for Python's signals between waits: a
// KeyboardInterrupt asks the job to stop, which it does at its next block,
// with any file it was writing removed. graphgen/__init__.py makes the
// public functions of these.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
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

py::dict finding_dict(const Finding& finding) {
  py::dict found;
  const char* const matches[] = {"same", "differs", "line-ends", "shorter", "longer", "unreadable"};
  found["match"] = matches[static_cast<int>(finding.match)];
  found["line"] = finding.line;
  found["expected"] = finding.expected;
  found["found"] = finding.found;
  found["parameters"] = finding.parameters;
  found["verdict"] = finding.verdict;
  return found;
}

/// run(arguments) -> (status, message, output, findings): the job, its
/// standard output gathered.
py::tuple run(const std::vector<std::string>& arguments) {
  StopRequest stop;
  std::string output;
  ModuleStreams streams(
      [&output](std::string_view lines) {
        output.append(lines);
        return true;
      },
      stop);
  Outcome outcome;
  run_released([&] { outcome = run_job(arguments, streams); }, stop);
  py::list findings;
  for (const Finding& finding : streams.findings()) {
    findings.append(finding_dict(finding));
  }
  return py::make_tuple(static_cast<int>(outcome.status), outcome.message, py::bytes(output),
                        findings);
}

/// make_case(arguments, size) -> (status, message, bytes): the case, whose
/// size is known, written straight into the bytes object returned.
py::tuple make_case(const std::vector<std::string>& arguments, std::size_t size) {
  PyObject* made = PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(size));
  if (made == nullptr) {
    throw py::error_already_set();
  }
  py::bytes text = py::reinterpret_steal<py::bytes>(made);
  char* into = PyBytes_AS_STRING(made);
  std::size_t used = 0;
  StopRequest stop;
  ModuleStreams streams(
      [&](std::string_view lines) {
        if (lines.size() > size - used) {
          return false;  // more than --size said: never, but never past the end
        }
        std::memcpy(into + used, lines.data(), lines.size());
        used += lines.size();
        return true;
      },
      stop);
  Outcome outcome;
  run_released([&] { outcome = run_job(arguments, streams); }, stop);
  if (outcome.ok() && used != size) {
    outcome = Outcome::io_error("the case came to " + std::to_string(used) + " bytes, not " +
                                std::to_string(size));
  }
  return py::make_tuple(static_cast<int>(outcome.status), outcome.message, text);
}

/// The blocks of a job's standard output, as Python iterates over them: the
/// job runs on a thread of its own, a few blocks ahead of the reader.
class BlockStream {
 public:
  /// Throws std::system_error where no thread can be started.
  explicit BlockStream(std::vector<std::string> arguments) {
    worker_ = std::thread([this, arguments = std::move(arguments)] {
      ModuleStreams streams([this](std::string_view lines) { return put(lines); }, stop_);
      Outcome outcome = run_job(arguments, streams);
      const std::lock_guard<std::mutex> hold(lock_);
      outcome_ = std::move(outcome);
      done_ = true;
      changed_.notify_all();
    });
  }
  BlockStream(const BlockStream&) = delete;
  BlockStream& operator=(const BlockStream&) = delete;
  ~BlockStream() { close(); }

  /// The next block; StopIteration at the end, and the job's failure as
  /// (status, message) through ending().
  py::object next() {
    std::string block;
    for (;;) {
      {
        py::gil_scoped_release released;
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait_for(hold, kSignalLook, [this] { return !blocks_.empty() || done_; });
        if (!blocks_.empty()) {
          block = std::move(blocks_.front());
          blocks_.pop_front();
          changed_.notify_all();
          break;
        }
        if (done_) {
          break;
        }
      }
      if (PyErr_CheckSignals() != 0) {
        close();
        throw py::error_already_set();
      }
    }
    if (!block.empty()) {
      return py::bytes(block);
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
    {
      const std::lock_guard<std::mutex> hold(lock_);
      blocks_.clear();
      changed_.notify_all();
    }
    py::gil_scoped_release released;
    worker_.join();
  }

 private:
  /// How many blocks the job may be ahead of the reader.
  static constexpr std::size_t kAhead = 4;

  bool put(std::string_view lines) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return blocks_.size() < kAhead || stop_.stopped(); });
    if (stop_.stopped()) {
      return false;
    }
    blocks_.emplace_back(lines);
    changed_.notify_all();
    return true;
  }

  StopRequest stop_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::string> blocks_;
  bool done_ = false;
  Outcome outcome_;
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
