#include "platform/files/replace_behind.h"

#include <signal.h>
#include <unistd.h>

#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/files/dos_path.h"
#include "platform/files/host_replace.h"

namespace tarvik {

struct ReplacementsBehind::Job {
  File fresh;
  File held;
  std::string from;
  std::string to;
  DosError error = kDosOk;
  std::thread worker;

  void Run(std::atomic<bool>& failed) {
    try {
      if (error == kDosOk) error = fresh.Sync();
      if (error == kDosOk) error = fresh.Close();
      if (error == kDosOk) error = ReplaceHostFile(from, to);
    } catch (const std::bad_alloc&) {
      error = kDosNotEnoughMemory;
    }
    if (error != kDosOk) {
      // The file keeps its old contents; the copy goes, if it can: the failure is the one
      // reported. Once renamed, nothing is left under the copy's name to remove.
      static_cast<void>(fresh.Close());
      if (!from.empty()) ::unlink(from.c_str());
    }
    // Only now may another node take the file: the copy is in its place or gone.
    if (held.is_open()) {
      DosError closed = held.Close();
      if (error == kDosOk) error = closed;
    }
    if (error != kDosOk) failed.store(true);
  }
};

ReplacementsBehind::ReplacementsBehind() = default;

void ReplacementsBehind::Start(File fresh, std::string_view from, std::string_view to, File held) {
  auto job = std::make_unique<Job>();
  job->fresh = std::move(fresh);
  job->held = std::move(held);
  ResolvedPath src = ResolveDosPath(from);
  ResolvedPath dst = ResolveDosPath(to);
  if (!src.drive_unmapped) job->from = src.host;
  job->to = dst.host;
  Job& started = *jobs_.emplace_back(std::move(job));
  if (src.drive_unmapped || dst.drive_unmapped) {
    started.error = kDosPathNotFound;
    started.Run(failed_);
    return;
  }
  // The worker takes no signal: the run's signals are looked for, and handled, on the
  // caller's thread alone.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  bool threaded = true;
  try {
    started.worker = std::thread(&Job::Run, &started, std::ref(failed_));
  } catch (const std::system_error&) {
    threaded = false;
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  // Without a thread to spare the replacement is done here and now, as it would be alone.
  if (!threaded) started.Run(failed_);
}

DosError ReplacementsBehind::WaitAll() {
  DosError first = kDosOk;
  for (const std::unique_ptr<Job>& job : jobs_) {
    if (job->worker.joinable()) job->worker.join();
    if (first == kDosOk) first = job->error;
  }
  jobs_.clear();
  return first;
}

ReplacementsBehind::~ReplacementsBehind() {
  static_cast<void>(WaitAll());
}

}  // namespace tarvik
