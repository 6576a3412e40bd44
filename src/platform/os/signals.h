// The signals a run acts on. Handlers only set flags. The interrupt key (SIGINT) is the
// console's Ctrl-Break; SIGTERM and SIGHUP end the run with the terminal restored. These
// signals stay blocked except inside the wait that lets them in (see wait.h) and
// DeliverPendingSignals, so they are noticed only at well-defined points.
#pragma once

namespace tarvik {

// Installs the handlers and blocks the signals; ignores SIGPIPE and SIGXFSZ (a write to a
// closed line is a lost carrier, a file over its size limit a failed write, neither a death).
void InstallRunSignals();
// Lets signals that arrived while blocked reach their handlers now.
void DeliverPendingSignals();
// True once for each interrupt key press since the last call.
bool TakeInterrupt();
// The signal number of a pending SIGTERM or SIGHUP, 0 when none.
int TerminationSignal();
// Forgets interrupts that arrived, e.g. while a child program owned the terminal.
void DiscardInterrupts();
// Holds a SIGTERM or SIGHUP that came back from TerminationSignal() until the run's end, so
// that it no longer stops the run at its next screen operation or wait: the transfer program
// it stopped is booked first. A later one stops the run as usual.
void DeferTermination();
// The signal DeferTermination() holds, 0 when none.
int DeferredTermination();
// After a run that a SIGTERM or SIGHUP ended (its exit procedures done), or that held one
// back, dies of that signal with its default action, so the parent sees why the door went
// away. Returns otherwise.
void EndByTerminationSignal();

}  // namespace tarvik
