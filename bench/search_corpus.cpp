// Writes the collections of the search benchmark (bench/search.sh) into a folder.
#include "search_corpus.h"

#include <QCoreApplication>
#include <cstdio>

// Fills the one folder given with the default collections and prints their totals; the fixed
// generator seed makes a second run overwrite the same files with the same bytes.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The program name counts too, so 2 means exactly one folder.
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "Usage: search_corpus FOLDER\n");
        return 64;
    }
    searchgen::Summary summary;
    // A failure leaves the files already written in place.
    if (!searchgen::writeCollections(app.arguments().at(1), searchgen::Options(), &summary)) {
        std::fprintf(stderr, "search_corpus: cannot write into %s\n", argv[1]);
        return 2;
    }
    std::printf("%d data files, %.1f MB, the hit word in %d of them: %s\n", summary.files,
                double(summary.bytes) / 1e6, summary.hitFiles, qPrintable(searchgen::kHitWord));
    return 0;
}
