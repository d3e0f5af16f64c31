/*
 * Runs the built client as a child process and checks its exit status, standard output and error
 * output, then calls the client's memory and content functions directly. Process tests pass
 * arguments and environment changes to runClientProcess, which waits for the child and returns a
 * ClientOutcome. ClientProcess gives each test its own storage folder, shared by the runs within
 * that test. The expected statuses are 0 for success, 2 for a bad setting, 3 for a frame limit
 * reached first, 4 for no window and 5 for missing content. The memory tests feed fixed smaps text
 * through string streams, so their figures don't depend on the machine.
 */
#include "client/ClientShell.h"
#include "client/MemoryBreakdown.h"

#include "rt/app/Config.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves the declaration of this variable to the program. It points to an array of
// "NAME=value" strings that ends with a null pointer.
extern char** environ;

namespace {

struct ClientOutcome {
    // Stays -1 when the child could not be started, a value no exit status or signal produces in
    // runClientProcess.
    int status = -1;
    std::string out;
    std::string errors;
};

// A file that can't be opened yields an empty string, not an error, so a run that failed to start
// has empty outputs.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The client binary with these arguments; `environment` entries replace
// (or, with nullopt, remove) variables of this process's environment.
ClientOutcome runClientProcess(const std::vector<std::string>& arguments,
                     const std::map<std::string, std::optional<std::string>>& environment = {}) {
    // The redirected outputs live here, so both are read back before this folder goes out of
    // scope.
    vex::test::TempDir outputs;
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        // Inherited variables that the caller mentions are dropped here, whether to be replaced or
        // removed. Appending the new value below then can't leave two entries with one name.
        if (!environment.contains(name))
            variables.push_back(variable);
    }
    for (const auto& [name, value] : environment)
        if (value)
            variables.push_back(name + "=" + *value);
    // These pointers refer to the buffers of the strings in `variables`, so that vector must not
    // grow or change from here until the spawn.
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    // By convention the first argument is the program itself; the caller's arguments follow it.
    std::vector<std::string> argumentTexts{CLIENT_EXECUTABLE};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argumentTexts)
        argv.push_back(argument.data());
    // The spawn takes no count, so both arrays need this null pointer to mark their end.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outPath = outputs.file("out").string();
    const std::string errorPath = outputs.file("err").string();
    // Files are used instead of pipes because the parent reads only after the child has ended: a
    // child filling an unread pipe would block, and the wait would not return.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    ClientOutcome run;
    // Returns 0 on success and an error number otherwise. The path is used as given, without a
    // search through PATH.
    if (posix_spawn(&pid, CLIENT_EXECUTABLE, &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        // There is no timeout, so the arguments must make the client end by itself, for example
        // through a frame limit.
        waitpid(pid, &status, 0);
        // A death by signal is mapped as shells do it: signal 11 gives 128 + 11 = 139, which can't
        // be mistaken for the small statuses the tests expect.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readFile(outPath);
    run.errors = readFile(errorPath);
    return run;
}

// The client's own last line on stderr (the one a user reads); sanitizer
// summaries printed at exit come after it.
std::string lastLine(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string found;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Later matches overwrite earlier ones, and no match leaves the result empty.
    while (std::getline(lines, line))
        if (line.rfind("client: ", 0) == 0)
            found = line;
    return found;
}

class ClientProcess : public ::testing::Test {
protected:
    // A fresh storage folder, so no run touches a real player's.
    std::string storage() const { return "--storageDir=" + m_Storage.path().string(); }
    // Lets a test check that a run which only prints or refuses its settings left nothing in
    // storage.
    bool isStorageEmpty() const { return std::filesystem::is_empty(m_Storage.path()); }

    vex::test::TempDir m_Storage;
};

TEST_F(ClientProcess, PrintEnvShowsTheBuildAndServerButNoSecret) {
    const ClientOutcome run = runClientProcess({"--print-env", storage()}, {{"VEX_ANALYTICS_SECRET_KEY", "s3cr3t-value"}});
    EXPECT_EQ(run.status, 0) << run.errors;
    // The leading newline ties each text to the start of a line. Entries without a closing
    // newline, such as the device, leave the rest of the line open.
    for (const char* line : {"\nBranch: hotfix\n", "\nServerBranch: 1442612695180\n",
                             "\nEnvUrl: http://127.0.0.1:47615/\n", "\nDevice: 0 (pc", "\nProfile: 2 (store",
                             "\nContentDir: " VEX_BUILD_DIR "/content\n", "\nScales: global 1, playfield 1\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << " in\n" << run.out;
    EXPECT_EQ(run.out.find("s3cr3t-value"), std::string::npos);
    EXPECT_TRUE(isStorageEmpty());
}

TEST_F(ClientProcess, ABadSettingIsNamedAndEndsWithTwo) {
    struct Case {
        const char* flag;
        const char* named;
    };
    // The cases cover text for a number, a negative size, a word that is no boolean, an argument
    // without dashes and an unknown name. Two sit just past a limit: 0x1000000 is 0xFFFFFF + 1,
    // and 4294967296 is the largest 32-bit unsigned value + 1. The last shows that exponent
    // notation is refused, and that frameLimit accepts 0 where frames starts at 1.
    for (const Case& c :
         {Case{"--frames=abc", "\"frames\""}, Case{"--windowWidth=-5", "\"windowWidth\""},
          Case{"--headless=maybe", "\"headless\""}, Case{"--stageColor=0x1000000", "\"stageColor\""},
          Case{"stray", "\"stray\""}, Case{"--frams=30", "\"frams\""},
          Case{"--frames=4294967296", "\"frames\": \"4294967296\" is not a whole number from 1 to 4294967295"},
          Case{"--frameLimit=1e10", "\"frameLimit\": \"1e10\" is not a whole number from 0 to 4294967295"}}) {
        const ClientOutcome run = runClientProcess({c.flag, storage()});
        EXPECT_EQ(run.status, 2) << c.flag;
        EXPECT_EQ(lastLine(run.errors).rfind("client: bad setting", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
    }
    EXPECT_TRUE(isStorageEmpty());
}

TEST_F(ClientProcess, HelpDescribesEverySettingByGroupAMisspeltOneIsRefused) {
    const ClientOutcome help =
        runClientProcess({"--help", storage()}, {{"VEX_ANALYTICS_SECRET_KEY", std::string("s3cr3t-value")}});
    EXPECT_EQ(help.status, 0) << help.errors;
    EXPECT_EQ(help.out.rfind("usage: client [--setting=value ...]\n", 0), 0u) << help.out;
    // The groups in their order, each setting under its own.
    size_t at = 0;
    for (const char* group : {"\nPlay:\n", "\nWindow and sound:\n", "\nServer:\n", "\nContent and storage:\n",
                              "\nDebugging and tests:\n"}) {
        // Each search starts at the previous heading, so a heading that comes too early is not
        // found. The assertion must stop the test then, since `at` would otherwise become npos.
        const size_t found = help.out.find(group, at);
        ASSERT_NE(found, std::string::npos) << group << " after " << at << " in\n" << help.out;
        at = found;
    }
    EXPECT_EQ(help.out.find("\nOther:\n"), std::string::npos) << help.out;
    for (const char* line : {"\n  --frames  ", "\n  --serverPort [47615]  ", "\n  --headless [false]  ",
                             "\n  --until  ", "\n  --httpCaFile  ", "\n  --analyticsSecretKey [<hidden>]  "})
        EXPECT_NE(help.out.find(line), std::string::npos) << line << " in\n" << help.out;
    EXPECT_EQ(help.out.find("s3cr3t-value"), std::string::npos) << help.out;
    // Every setting has its line of description.
    std::istringstream lines(help.out);
    int settings = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0)
            continue;
        ++settings;
        EXPECT_EQ(line.find("(no description)"), std::string::npos) << line;
    }
    // Without a minimum count, the loop above would also pass on help text that lists no settings
    // at all.
    EXPECT_GT(settings, 50);
    EXPECT_TRUE(isStorageEmpty());
    const ClientOutcome misspelt = runClientProcess({"--frams=30", storage()});
    EXPECT_EQ(misspelt.status, 2);
    EXPECT_EQ(lastLine(misspelt.errors),
              "client: bad setting \"frams\": not a setting (client --help lists them)");
}

TEST_F(ClientProcess, MissingContentEndsWithFiveBeforeAnyWindow) {
    vex::test::TempDir empty;
    // No display either: the content is checked first.
    const ClientOutcome run = runClientProcess({"--contentDir=" + empty.path().string(), storage()},
                                     {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    // With both display variables removed, an attempt to open a window first would be expected to
    // end with 4, as in the next test. Status 5 therefore shows the order of the checks.
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(lastLine(run.errors), "client: no game content in " + empty.path().string() +
                                        ": build the target \"content\" (scripts/play does)");
    EXPECT_TRUE(isStorageEmpty());
}

TEST_F(ClientProcess, NoDisplayEndsWithFourAndPointsToHeadless) {
    // A frame limit, in case this machine does open a window.
    const ClientOutcome run = runClientProcess({"--frames=2", storage()}, {{"DISPLAY", std::nullopt},
                                                   {"WAYLAND_DISPLAY", std::nullopt},
                                                   {"SDL_VIDEODRIVER", std::nullopt}});
    // Either status means the client got past opening a window: it finished or ran into the frame
    // limit.
    if (run.status == 0 || run.status == 3)
        GTEST_SKIP() << "this machine opens windows without a display";
    EXPECT_EQ(run.status, 4) << run.errors;
    const std::string line = lastLine(run.errors);
    EXPECT_EQ(line.rfind("client: cannot open a window (", 0), 0u) << line;
    EXPECT_NE(line.find("); run scripts/play --headless"), std::string::npos) << line;
    EXPECT_EQ(line.find("Window:"), std::string::npos) << line;
}

TEST_F(ClientProcess, AHeadlessRunEndsAtItsFrameLimitWithItsScreenshot) {
    vex::test::TempDir shots;
    const std::string shot = shots.file("shot.png").string();
    // Three frames never reach play: the run says so with 3, and still leaves its picture.
    ClientOutcome run =
        runClientProcess({"--headless", "--frames=3", "--screenshotPath=" + shot, "--print-memory", storage()});
    EXPECT_EQ(run.status, 3) << run.errors;
    EXPECT_NE(run.errors.find("frame limit 3 reached in mode "), std::string::npos) << run.errors;
    // file_size throws when the file is missing, so an absent screenshot fails the test as well as
    // an empty one.
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
    // The memory line of the frame the run ended on.
    EXPECT_NE(run.out.find("memory at frame 3: private "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" MB of read-only file mappings)\n"), std::string::npos) << run.out;

    // A mode asked for that the run never reaches: the frame limit came first.
    run = runClientProcess({"--headless", "--frames=2", "--until=GAME_MODE_PLAY", storage()});
    // Missing the requested mode gives the same status as the run above that asked for none.
    EXPECT_EQ(run.status, 3);
    // The run names the mode it was in and the start-up steps still pending.
    EXPECT_NE(run.errors.find("frame limit 2 reached in mode "), std::string::npos) << run.errors;
}

// SDL's offscreen driver, asked for by name, is a window that nobody sees:
// the run is not headless, and its picture must still be written.
TEST_F(ClientProcess, AWindowedRunWritesItsScreenshotToo) {
    vex::test::TempDir shots;
    const std::string atLimit = shots.file("limit.png").string();
    ClientOutcome run = runClientProcess({"--frames=3", "--screenshotPath=" + atLimit, storage()},
                                         {{"SDL_VIDEODRIVER", std::string("offscreen")}});
    EXPECT_EQ(run.status, 3) << run.errors;
    // Checked first so that a missing picture reports the client's errors instead of an exception
    // from file_size.
    ASSERT_TRUE(std::filesystem::exists(atLimit)) << run.errors;
    EXPECT_GT(std::filesystem::file_size(atLimit), 0u);
}

// Resident pages count as private unless a read-only mapping of a file holds them.
TEST(ClientMemory, PrivateIsResidentLessReadOnlyFileMappings) {
    std::istringstream smaps(
        "55d0c0000000-55d0c0100000 r-xp 00001000 fd:01 1234 /usr/bin/client\n"
        "Size:               1024 kB\n"
        "Rss:                 600 kB\n"
        "Private_Clean:       600 kB\n"
        "55d0c0200000-55d0c0300000 rw-p 00101000 fd:01 1234 /usr/bin/client\n"
        "Rss:                  40 kB\n"
        "7f0000000000-7f0000400000 rw-p 00000000 00:00 0 \n"
        "Rss:                4000 kB\n"
        "7f0000400000-7f0000500000 r--p 00000000 fd:01 99 /usr/lib/libLLVM.so.15\n"
        "Rss:                 900 kB\n"
        "VmFlags: rd mr mw me sd\n"
        "7f0000600000-7f0000601000 r--p 00000000 00:00 0 [vvar]\n"
        "Rss:                   4 kB\n"
        "7f0000700000-7f0000701000 rw-s 00000000 00:01 7 /memfd:buffer (deleted)\n"
        "Rss:                   8 kB\n"
        "garbled\n"
        "Rss: lots\n"
        "Rss: 99999999999999999 kB\n");
    const client::MemoryFigures figures = client::readMemoryFigures(smaps);
    // Only the Rss lines count, not Size or Private_Clean. The sum is 5552 kB, which shows that
    // the unreadable value and the absurdly large one at the end are both left out.
    EXPECT_EQ(figures.residentKb, 600u + 40 + 4000 + 900 + 4 + 8);
    // 600 from the client's r-xp mapping plus 900 from the r--p library. [vvar] is read-only too
    // but has no file behind it, and the memfd mapping is writable, so both stay private.
    EXPECT_EQ(figures.readOnlyFileKb, 1500u);
    EXPECT_EQ(figures.privateKb(), 4052u);
    // Kilobytes are divided by 1024 and rounded to one decimal: 4052 gives 3.96, shown as 4.0;
    // 5552 gives 5.42; 1500 gives 1.46, shown as 1.5.
    EXPECT_EQ(client::memoryLine(figures, 600),
              "memory at frame 600: private 4.0 MB (resident 5.4 MB less 1.5 MB of read-only file mappings)");
    std::istringstream empty;
    EXPECT_EQ(client::readMemoryFigures(empty).residentKb, 0u);
}

// The private pages by the mapping that holds them; read-only file pages are shared code and not counted.
TEST(ClientMemory, TheBreakdownCountsPrivatePagesByKindAndFile) {
    std::istringstream smaps(
        "55d0c0000000-55d0c0100000 r-xp 00001000 fd:01 1234 /usr/bin/client\n"
        "Rss:                 600 kB\n"
        "55d0c0200000-55d0c0300000 rw-p 00101000 fd:01 1234 /usr/bin/client\n"
        "Rss:                  40 kB\n"
        "55d0c1000000-55d0c2000000 rw-p 00000000 00:00 0                          [heap]\n"
        "Rss:                3000 kB\n"
        "7f0000000000-7f0000400000 rw-p 00000000 00:00 0 \n"
        "Rss:                4000 kB\n"
        "7f0000400000-7f0000500000 rw-p 00000000 fd:01 99 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1\n"
        "Rss:                 120 kB\n"
        "7f0000500000-7f0000600000 rw-p 00000000 fd:01 98 /usr/lib/with space/libz.so.1\n"
        "Rss:                  12 kB\n"
        "7f0000600000-7f0000601000 r--p 00000000 00:00 0 [vvar]\n"
        "Rss:                   4 kB\n"
        "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]\n"
        "Rss:                  64 kB\n"
        "Rss: 99999999999999999 kB\n");
    const client::MemoryBreakdown breakdown = client::readMemoryBreakdown(smaps);
    EXPECT_EQ(breakdown.heapKb, 3000u);
    EXPECT_EQ(breakdown.anonymousKb, 4000u);
    EXPECT_EQ(breakdown.stackKb, 64u);
    // The 4 kB of [vvar], a named mapping that is neither heap, stack nor file.
    EXPECT_EQ(breakdown.otherKb, 4u);
    // Keys are the last part of the path, even when a folder name contains a space. The client
    // counts 40 kB, since its 600 kB read-only mapping is excluded.
    EXPECT_EQ(breakdown.fileKb, (std::map<std::string, uint64_t>{{"client", 40}, {"libLLVM-15.so.1", 120}, {"libz.so.1", 12}}));
    // The files total 40 + 120 + 12 = 172 kB, or 0.2 MB. They are listed by size, largest first,
    // not in the map's alphabetical order, which would put client ahead of the library. The three
    // allocator figures are kilobytes too: 2048 becomes 2.0 MB.
    EXPECT_EQ(client::memoryBreakdownLine(breakdown, {2048, 1024, 512}),
              "memory by kind: heap 2.9 MB (allocator: arena 2.0 MB of which 1.0 MB in use, large blocks 0.5 MB), "
              "anonymous 3.9 MB, stack 0.1 MB, other 0.0 MB, files 0.2 MB (libLLVM-15.so.1 0.1 MB, client 0.0 MB, "
              "libz.so.1 0.0 MB)");
}

// The folder is filled step by step, and each answer names what is still lacking; nullopt means
// nothing is.
TEST(ClientContent, TheDataFileAndALoadableArtLibraryAreNeeded) {
    vex::test::TempDir folder;
    const std::string dir = folder.path().string();
    EXPECT_NE(client::findMissingContent(dir), std::nullopt);
    folder.write("assets/xml/globaldataios.sno", "data");
    EXPECT_EQ(client::findMissingContent(dir), "no loadable art library art/library.zip");
    // The file now exists but is no archive, and the message stays the same: presence alone is not
    // enough.
    folder.write("art/library.zip", "not a zip archive at all, only text");
    EXPECT_EQ(client::findMissingContent(dir), "no loadable art library art/library.zip");
    // Needs the content folder of the build to be filled already, as this is the one case that
    // expects success.
    EXPECT_EQ(client::findMissingContent(VEX_BUILD_DIR "/content"), std::nullopt);
}

} // namespace
