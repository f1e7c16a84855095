// Every include of the source tree read against the layer diagram: a layer includes itself and the layers
// below it, never one above or beside it, and only the platform touches the desktop's libraries. A wrong
// include fails here, before it can link by accident.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

enum Layer { Core, Platform, Rules, World, Foundation, Engine, Windows, Free, Unknown };

const char* const LayerNames[] = {"platform core", "platform", "rule helpers", "world",   "foundation",
                                  "action engine", "windows",  "free",         "no layer"};

// A file's layer is that of the longest folder its path starts with.
struct Folder {
    const char* prefix;
    Layer layer;
};
const Folder Folders[] = {
    {"platform/core/", Core},
    {"platform/", Platform},
    {"rules/", Rules},
    {"world/", World},
    {"foundation/", Foundation},
    {"scenes/engine/", Engine},
    {"shell/", Windows},
    {"panels/", Windows},
    {"scenes/", Windows},
    {"tools/", Free},
    {"tests/", Free},
    {"bench/", Free},
    {"fuzz/", Free},
};

// The layers each layer may include besides itself. The generators, tests, benchmarks and fuzz targets take
// what they need; nothing of the game includes them.
struct Allowed {
    Layer from;
    std::vector<Layer> below;
};
const Allowed Pairs[] = {
    {Core, {}},
    {Platform, {Core}},
    {Rules, {Core}},
    {World, {Rules, Core}},
    {Engine, {World, Rules, Core}},
    {Foundation, {World, Rules, Platform, Core}},
    {Windows, {Engine, Foundation, World, Rules, Platform, Core}},
    {Free, {Core, Platform, Rules, World, Foundation, Engine, Windows}},
};

// Folders of one layer that include in one direction only. The main window opens the action screen and
// hands it an interface of the screen's own, so the screen's folder never includes the main window's.
struct OneWay {
    const char* from;
    const char* never;
};
const OneWay OneWays[] = {
    {"scenes/", "shell/"},
};

bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

// The one-way rule broken by an include, or null.
const OneWay* OneWayBroken(const std::string& from, const std::string& to) {
    for (const OneWay& w : OneWays)
        if (StartsWith(from, w.from) && StartsWith(to, w.never)) return &w;
    return nullptr;
}

// The desktop's libraries, each with the layers that may use it.
struct Library {
    const char* prefix;
    std::vector<Layer> users;
};
const Library Libraries[] = {
    {"SDL", {Platform}},         {"vorbis/", {Platform}}, {"ogg/", {Platform}},
    {"fontconfig/", {Platform}}, {"iconv.h", {Core}},     {"X11/", {Platform}},
};

Layer LayerOf(const std::string& path) {
    Layer best = Unknown;
    size_t bestLength = 0;
    for (const Folder& f : Folders) {
        size_t n = strlen(f.prefix);
        if (n > bestLength && path.compare(0, n, f.prefix) == 0) {
            best = f.layer;
            bestLength = n;
        }
    }
    return best;
}

bool MayInclude(Layer from, Layer to) {
    if (from == to) return true;
    for (const Allowed& a : Pairs)
        if (a.from == from) return std::find(a.below.begin(), a.below.end(), to) != a.below.end();
    return false;
}

bool IsSource(const fs::path& p) {
    std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inc";
}

// The project's sources: every source file under the root but in build folders and hidden ones. A build
// folder is told by what CMake makes in it: its CMakeFiles folder comes first, its cache only at the end of a
// configure, and a build may be configured while the tests run (the fuzz targets' is).
std::vector<std::string> SourceFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        if (it->is_directory()) {
            const std::string name = p.filename().string();
            if (name[0] == '.' || name == "CMakeFiles" || fs::exists(p / "CMakeCache.txt") ||
                fs::exists(p / "CMakeFiles"))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && IsSource(p)) files.push_back(p.lexically_relative(root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Where a quoted include is found, as the build's include folders find it: beside the including file, then
// from the root, then from tests/ (the test support). Empty when it is in none of them.
std::string Resolve(const fs::path& root, const std::string& from, const std::string& name) {
    const fs::path bases[] = {fs::path(from).parent_path(), fs::path(), fs::path("tests")};
    for (const fs::path& base : bases) {
        fs::path candidate = (base / name).lexically_normal();
        if (!candidate.empty() && *candidate.begin() != ".." && fs::is_regular_file(root / candidate))
            return candidate.generic_string();
    }
    return {};
}

// One line per include that breaks the diagram: "file:line: what".
std::vector<std::string> CheckIncludes(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> faults;
    for (const std::string& file : SourceFiles(root)) {
        Layer from = LayerOf(file);
        if (from == Unknown) {
            faults.push_back(file + ": the folder belongs to no layer");
            continue;
        }
        std::ifstream in(root / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (line.find("include") == std::string::npos || !std::regex_search(line, m, include)) continue;
            std::string where = file + ":" + std::to_string(number) + ": ";
            std::string name = m[2];
            if (m[1] == "<") {
                for (const Library& lib : Libraries)
                    if (name.compare(0, strlen(lib.prefix), lib.prefix) == 0 && from != Free &&
                        std::find(lib.users.begin(), lib.users.end(), from) == lib.users.end())
                        faults.push_back(where + LayerNames[from] + " uses the library header <" + name + ">");
                continue;
            }
            std::string target = Resolve(root, file, name);
            if (target.empty()) {
                faults.push_back(where + "\"" + name + "\" is no file of the tree");
                continue;
            }
            Layer to = LayerOf(target);
            if (!MayInclude(from, to))
                faults.push_back(where + LayerNames[from] + " includes " + target + " (" + LayerNames[to] + ")");
            else if (const OneWay* w = OneWayBroken(file, target))
                faults.push_back(where + "includes " + target + ": " + w->never + " includes " + w->from +
                                 ", never the reverse");
        }
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(Layers, EveryIncludeOfTheTreePointsDownOrWithinItsLayer) {
    std::vector<std::string> faults = CheckIncludes(KESTRANE_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    EXPECT_GT(SourceFiles(KESTRANE_SOURCE_DIR).size(), 100u) << "the tree was found";
}

// A small tree of one header per layer, and one file including one of them at a time.
TEST(Layers, UpwardSidewaysUnknownAndLibraryIncludesAreFound) {
    struct Case {
        const char* name;
        const char* file;
        const char* line;
        bool refused;
    } cases[] = {
        {"world on the rule helpers", "world/A.cpp", "#include \"rules/R.h\"", false},
        {"world on the SDL side", "world/A.cpp", "#include \"platform/P.h\"", true},
        {"world on the window side", "world/A.h", "#  include \"foundation/F.h\"", true},
        {"world on the windows", "world/A.cpp", "#include \"shell/S.h\"", true},
        {"the core on the platform", "platform/core/A.cpp", "#include \"platform/P.h\"", true},
        {"the platform on its core", "platform/A.cpp", "#include \"platform/core/C.h\"", false},
        {"the platform on the rule helpers", "platform/A.cpp", "#include \"rules/R.h\"", true},
        {"the rule helpers on the platform", "rules/A.cpp", "#include \"platform/P.h\"", true},
        {"the rule helpers on the world", "rules/A.cpp", "#include \"world/W.h\"", true},
        {"the engine on the world", "scenes/engine/A.cpp", "#include \"world/W.h\"", false},
        {"the engine on the window side", "scenes/engine/A.cpp", "#include \"foundation/F.h\"", true},
        {"the engine on the scenes", "scenes/engine/A.cpp", "#include \"scenes/V.h\"", true},
        {"a scene on the engine", "scenes/A.cpp", "#include \"scenes/engine/E.h\"", false},
        {"a panel on the shell", "panels/A.cpp", "#include \"shell/S.h\"", false},
        {"the shell on a scene", "shell/A.cpp", "#include \"scenes/V.h\"", false},
        {"a scene on the shell", "scenes/A.cpp", "#include \"shell/S.h\"", true},
        {"a scene's header on the shell", "scenes/A.h", "#include \"shell/S.h\"", true},
        {"a scene on a panel", "scenes/A.cpp", "#include \"panels/G.h\"", false},
        {"the engine on the shell, refused once", "scenes/engine/A.cpp", "#include \"shell/S.h\"", true},
        {"the window side on the engine", "foundation/A.cpp", "#include \"scenes/engine/E.h\"", true},
        {"a generator on the window side", "tools/gen/A.cpp", "#include \"foundation/F.h\"", false},
        {"a test on its support", "tests/world/A.cpp", "#include \"support/T.h\"", false},
        {"the world on a test's support", "world/A.cpp", "#include \"tests/support/T.h\"", true},
        {"a header beside the file", "tools/gen/A.cpp", "#include \"G.h\"", false},
        {"a missing header", "world/A.cpp", "#include \"world/Missing.h\"", true},
        {"a header out of the tree", "world/A.cpp", "#include \"../../etc/passwd\"", true},
        {"SDL in the platform", "platform/A.cpp", "#include <SDL.h>", false},
        {"SDL in the window side", "foundation/A.cpp", "#include <SDL_image.h>", true},
        {"vorbis in the world", "world/A.cpp", "#include <vorbis/vorbisfile.h>", true},
        {"SDL in a test", "tests/platform/A.cpp", "#include <SDL.h>", false},
        {"a folder of no layer", "misc/A.cpp", "#include \"world/W.h\"", true},
        {"a commented include", "world/A.cpp", "// #include \"foundation/F.h\"", false},
    };
    TempFolder dir;
    fs::path root(dir.Path);
    for (const char* header :
         {"platform/core/C.h", "platform/P.h", "rules/R.h", "world/W.h", "foundation/F.h", "scenes/engine/E.h",
          "scenes/V.h", "shell/S.h", "panels/G.h", "tests/support/T.h", "tools/gen/G.h"}) {
        fs::create_directories((root / header).parent_path());
        std::ofstream(root / header) << "#pragma once\n";
    }
    // A configured build folder is no part of the tree.
    fs::create_directories(root / "build/test");
    std::ofstream(root / "build/test/CMakeCache.txt") << "\n";
    std::ofstream(root / "build/test/Generated.cpp") << "#include \"shell/S.h\"\n";
    // So is one being configured, which has its CMakeFiles and no cache yet.
    fs::create_directories(root / "build/fuzz/CMakeFiles/3.25.1/CompilerIdCXX");
    std::ofstream(root / "build/fuzz/CMakeFiles/3.25.1/CompilerIdCXX/CMakeCXXCompilerId.cpp") << "#include <x>\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << "// a unit\n" << c.line << "\n";
        std::vector<std::string> faults = CheckIncludes(root);
        fs::remove(root / c.file);
        if (!c.refused) {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << Joined(faults);
        EXPECT_EQ(faults[0].rfind(std::string(c.file) + ":", 0), 0u) << faults[0];
    }
}

} // namespace
