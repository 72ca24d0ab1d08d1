// What an interrupt does to a run of the host program: Ctrl+C (SIGINT),
// SIGTERM and SIGHUP end it at once, every temporary file and folder of the
// run removed and every helper program ended, the input untouched, with
// "error: interrupted" and the status 128 + the signal's number (130, 143,
// 129). The signals are blocked in every thread and taken by one thread of
// their own, which waits for them: nothing runs in a signal handler. A
// signal that was ignored when the program started (nohup) stays ignored.
// A crash removes the run's temporary files too (see TemporaryFiles). On
// Windows, Ctrl+C and Ctrl+Break at the console do what an interrupt does,
// with 130.
#pragma once

namespace hostprogram {

// The interrupts of a run.
class Interrupts {
 public:
  // Whether a signal is one of the interrupts.
  static bool IsInterrupt(int signal);

  // From now on the interrupts end the run, and a crash removes the
  // temporary files. Called before the program
  // starts any other thread, which then keeps them blocked too; terminal:
  // whether standard error is a terminal, where a progress line may stand,
  // which the message clears.
  static void Catch(bool terminal);

  // Ends the run as interrupted by signal. Whichever thread comes first
  // ends it; a Stop or Exit in another thread waits for that end. Where the
  // interrupts are not caught, the signal ends the program as it would
  // have.
  [[noreturn]] static void Stop(int signal);

  // Ends the program with status, unless an interrupt is ending it.
  [[noreturn]] static void Exit(int status);
};

}  // namespace hostprogram
