// Writes the manual pages of both programs and the shell completion of pramo-cli from the texts
// their --help prints, so that none of them can tell another story.
#include "usage/completion_script.h"
#include "usage/manual_page.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool write(const std::string &path, const std::string &text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::fprintf(stderr, "usage_files: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: usage_files OUTPUT_FOLDER RELEASE_DATE\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::string date = argv[2];
    const bool ok = write(folder + "pramo.1", manualPage(pramoUsage(), date))
        && write(folder + "pramo-cli.1", manualPage(pramoCliUsage(), date))
        && write(folder + "pramo-cli.bash", bashCompletion(pramoCliUsage()))
        && write(folder + "_pramo-cli", zshCompletion(pramoCliUsage()));
    return ok ? 0 : 1;
}
