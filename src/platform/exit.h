// How a run ends below main: by unwinding, never by std::exit.
#pragma once

namespace pc {

// Ends the run with an exit code (error exits, I/O error reports, fatal
// sound errors). Caught by the program's entry point.
struct ProgramExit {
  int code;
};

// Thrown from an input wait once the host asked to quit (window closed,
// SIGINT/SIGTERM, end of a replay script). The shell catches it and runs
// the normal shutdown. It is thrown at most once per run.
struct QuitSignal {};

}  // namespace pc
