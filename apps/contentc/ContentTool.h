#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace contentc {

// The command line of contentc:
//
//   contentc data <content> -o <out>     the data file, <out>/assets/xml/globaldataios.sno
//   contentc stash <folder> -o <out>     <out>/assetsStashiOS.amf and <out>/assetsTociOS.amf
//   contentc cdn <content> -o <out>      the stand-in server's content-delivery folder
//   contentc reel <library> <out.zip>    an animation library's archive (ReelCompiler)
//   contentc reel <folder> -o <out>      every library of the folder, as <out>/<name>.zip
//   contentc art <folder> -o <out>       the art library <out>/art/library.zip and the
//                                        loose clips <out>/art/clips/<name>.clip (ArtCompiler)
//   contentc art <folder> <out.zip>      the art library alone
//   contentc sounds <folder> -o <out>    every sound recipe of the folder, as the MP3
//                                        <out>/<its file> (SoundCompiler)
//   contentc dump <file> [--key K]       a data file (.sno) or table of contents (.amf)
//                                        as JSON in the source notation
//   contentc io2blobs <player.json> -o <reply.amf>
//                                        a player's readable records as the
//                                        "io2LoadMain" reply (Io2Blobs)
//
// Arguments of the form --name=value (other than --key) are settings, read by
// rt::Config before the tool runs: the scrambling comes from "scrambleSeed",
// "scrambleRun" and "scrambleGap". The record classes the sources name must be
// registered with their aliases first (registerContentClasses).
class ContentTool {
public:
    ContentTool() = delete;

    // Runs one command; returns the exit status (0 done, 1 a content fault,
    // 2 a usage error) after printing the fault or the usage to `errors`.
    static int run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors);
    // The usage lines --help prints: every command and option the tool takes.
    static const char* usage();
};

// Registers the aliases of every record class that the content names.
void registerContentClasses();

} // namespace contentc
