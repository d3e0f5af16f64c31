/*
 * Turns the text of a smaps listing into resident sizes by kind of mapping, reads the allocator's
 * own counters beside them, and prints both as one line. A mapping's header line picks the counter
 * and the Rss line below it adds to that counter, so the result depends on the order of the lines.
 * Sizes stay in units of 1024 bytes until they are printed as megabytes.
 */
#include "client/MemoryBreakdown.h"

#include <malloc.h>

#include <algorithm>
#include <istream>
#include <sstream>
#include <utility>
#include <vector>

namespace client {

namespace {

std::string megabytes(uint64_t kb) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    text << static_cast<double>(kb) / 1024.0 << " MB";
    return text.str();
}

} // namespace

MemoryBreakdown readMemoryBreakdown(std::istream& smaps) {
    MemoryBreakdown breakdown;
    // Where the current mapping's pages count; null for a read-only file mapping (shared code).
    uint64_t* into = nullptr;
    std::string line;
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first))
            continue;
        // A header starts with an address range, which has no colon at its end; the attribute
        // lines below it start with a name such as "Rss:".
        if (first.back() != ':') {
            std::string perms, offset, device, inode, path;
            fields >> perms >> offset >> device >> inode;
            std::getline(fields >> std::ws, path);
            // The second letter of the permissions is the write flag: "rw-p" is writable, "r-xp"
            // is not.
            const bool isWritable = perms.size() >= 2 && perms[1] == 'w';
            if (path.empty())
                into = &breakdown.anonymousKb;
            else if (path == "[heap]")
                into = &breakdown.heapKb;
            else if (path.rfind("[stack", 0) == 0)
                into = &breakdown.stackKb;
            else if (path.front() != '/')
                into = &breakdown.otherKb;
            else if (!isWritable)
                into = nullptr;
            else
                into = &breakdown.fileKb[path.substr(path.rfind('/') + 1)];
            continue;
        }
        // A null target also drops an Rss line that comes before the first header.
        if (first != "Rss:" || !into)
            continue;
        uint64_t kb = 0;
        // Past any count a real process has: a garbled line adds nothing.
        if (fields >> kb && kb <= (uint64_t{1} << 40))
            *into += kb;
    }
    return breakdown;
}

MallocFigures readMallocFigures() {
    MallocFigures figures;
    const struct mallinfo2 info = mallinfo2();
    // mallinfo2 counts bytes, and the division drops what is left below a full kilobyte.
    figures.arenaKb = info.arena / 1024;
    figures.arenaInUseKb = info.uordblks / 1024;
    figures.largeBlocksKb = info.hblkhd / 1024;
    return figures;
}

std::string memoryBreakdownLine(const MemoryBreakdown& breakdown, const MallocFigures& allocator) {
    uint64_t filesKb = 0;
    std::vector<std::pair<uint64_t, std::string>> files;
    for (const auto& [name, kb] : breakdown.fileKb) {
        filesKb += kb;
        files.emplace_back(kb, name);
    }
    // Largest first, and equal sizes by name, so the same figures give the same line.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::string text = "memory by kind: heap " + megabytes(breakdown.heapKb) + " (allocator: arena " +
                       megabytes(allocator.arenaKb) + " of which " + megabytes(allocator.arenaInUseKb) +
                       " in use, large blocks " + megabytes(allocator.largeBlocksKb) + "), anonymous " +
                       megabytes(breakdown.anonymousKb) + ", stack " + megabytes(breakdown.stackKb) + ", other " +
                       megabytes(breakdown.otherKb) + ", files " + megabytes(filesKb);
    if (!files.empty()) {
        text += " (";
        // At most three names are printed, while filesKb holds the sum over all the files.
        for (std::size_t index = 0; index < files.size() && index < 3; ++index)
            text += (index ? ", " : "") + files[index].second + " " + megabytes(files[index].first);
        text += ")";
    }
    return text;
}

} // namespace client
