#pragma once

// The session the reply targets run in: a fresh storage folder (removed at
// exit), a test server's settings and a signed-in session, so every batch
// the managers queue goes out and its answer comes back through the reply path.

namespace vexfuzz {

// `folderTemplate` is a mkdtemp template ("/tmp/<name>-XXXXXX").
void startFuzzSession(const char* folderTemplate);

} // namespace vexfuzz
