#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace sessionprobe {

// Runs the client headless, in-process: the GPU framework on a recording
// context, a clock that moves 33 ms a frame with frames run back to back, the
// game's services installed, and a stand-in server (in-process on a fresh
// database, or the one on --serverPort). Arguments are the client's settings
// (ClientRun's --frames, --until, --inject, --dump-startup-steps, and
// --storageDir, --contentDir, --cdnDir, --serverPort, --standinScript=<json>
// for a fault script of the in-process server, --script=<file> for operations
// run once the client reaches play, see SessionProbeScript.h). Returns the
// exit code. Printed results (the script's, --dump-startup-steps) go to `out`,
// standard output by default.
int run(const std::vector<std::string>& arguments);
int run(const std::vector<std::string>& arguments, std::ostream& out);

} // namespace sessionprobe
