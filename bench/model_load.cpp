// Opening a collection's tree in process as the program does (the bytes read hashed for the
// record of what was read), against reading its tree file and splitting it into lines, the two in turn so that a slow spell of the machine weighs on both alike.
// Usage: model_load FOLDER RUNS
// Prints one line a turn, "split_us load_us", then "resident_bytes_per_node R heap_bytes_per_node H"
// for one model kept after the turns (the file's bytes released before measuring).
#include "model/document/file_record.h"
#include "model/editable_collection_model.h"
#include "resident_memory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

long long microsecondsOf(const auto &run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: model_load FOLDER RUNS\n");
        return 2;
    }
    const QString path = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("SpisTree.txt"));
    const int runs = std::max(1, std::atoi(argv[2]));
    qsizetype nodes = 0;
    for (int i = 0; i < runs; ++i) {
        const long long split = microsecondsOf([&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            const QList<QByteArray> lines = file.readAll().split('\n');
            if (lines.isEmpty())
                std::exit(1);
        });
        // Each of the two starts from a heap with nothing of the other's left in it.
        malloc_trim(0);
        std::unique_ptr<EditableCollectionModel> model;
        const long long load = microsecondsOf([&] {
            model = std::make_unique<EditableCollectionModel>();
            // As the program opens a tree: the bytes hashed for the record of what was read.
            FileRecord::Hasher read;
            if (!model->loadFile(path, [&read](QByteArrayView piece) { read.add(piece); }).ok() || read.size() == 0)
                std::exit(1);
        });
        nodes = model->nodeCount();
        // The model goes outside the time: a user waits for the open, not the close.
        model.reset();
        malloc_trim(0);
        std::printf("%lld %lld\n", split, load);
    }
    malloc_trim(0);
    const long rssBefore = rssKb();
    const size_t heapBefore = mallinfo2().uordblks;
    auto model = std::make_unique<EditableCollectionModel>();
    model->loadFile(path);
    malloc_trim(0);
    const double resident = double(rssKb() - rssBefore) * 1024 / double(nodes);
    const double heap = double(mallinfo2().uordblks - heapBefore) / double(nodes);
    std::printf("resident_bytes_per_node %.1f heap_bytes_per_node %.1f\n", resident, heap);
    return 0;
}
