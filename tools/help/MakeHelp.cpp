// Makes the help page: make_help <template> <page>. The page is written whole or not at all, and a template
// that does not fit the game's tables fails the build with the reason.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/help/HelpPage.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_help <template> <page>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "make_help: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string page, error;
    if (!MakeHelpPage(text.str(), page, error)) {
        std::fprintf(stderr, "make_help: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path out = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    const std::filesystem::path temp = out.string() + ".new";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << page;
        file.close();
        if (!file) {
            std::fprintf(stderr, "make_help: cannot write %s\n", temp.c_str());
            return 1;
        }
    }
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        std::fprintf(stderr, "make_help: cannot write %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
