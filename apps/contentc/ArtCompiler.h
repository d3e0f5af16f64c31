#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace contentc {

// Compiles the art sources into the archives the game loads.
//
// A source folder holds symbols/*.json (each a JSON list of symbols) and the
// files that bitmap and byte-array symbols name, relative to the folder; its
// clips/<name>/ subfolders are loose clips in the same layout, whose root
// symbol is the one named <name>.
//
// The library becomes <out>/art/library.zip ("library.json": {"symbols":
// [...]} with every default filled in, sorted by name, plus the named
// files); each loose clip becomes <out>/art/clips/<name>.clip, whose
// "library.json" also holds "root". (Clip files take no ".zip" name: the
// movie-clip cache refuses those as animation libraries.)
//
// The same sources always give the same bytes. A fault (an unknown key, a
// frame the symbol lacks, bad path data, an unknown symbol, a symbol that
// contains itself, ...) throws ContentError naming the file, the symbol and
// the item, before anything is written.
class ArtCompiler {
public:
    ArtCompiler() = delete;

    static constexpr const char* kLibraryPath = "art/library.zip";
    static constexpr const char* kClipFolder = "art/clips";
    static constexpr const char* kClipExtension = ".clip";

    // One archive from a source folder; `root` names a loose clip's root symbol.
    static std::vector<uint8_t> compile(const std::filesystem::path& sourceFolder,
                                        const std::string& root = {});
    // The library and every loose clip of the folder, under outFolder.
    static void compileAll(const std::filesystem::path& sourceFolder, const std::filesystem::path& outFolder);
    // Generated clips: every folder under sourceFolder that holds symbols/ is a
    // loose clip whose root is the symbol named by the folder's stem; it becomes
    // <out>/<the folder's relative path> ("monsters/a_0_idle.anim/" gives
    // <out>/monsters/a_0_idle.anim with root "a_0_idle").
    static void compileClips(const std::filesystem::path& sourceFolder, const std::filesystem::path& outFolder);
    // Generated pictures: the recipes of <sourceFolder>/pictures painted into
    // <out>/<recipe name>.png (a name may hold folders).
    static void paintPictures(const std::filesystem::path& sourceFolder, const std::filesystem::path& outFolder);
};

} // namespace contentc
