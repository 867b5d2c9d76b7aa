// Reading an image node of 127 pictures of 1024x768 (about 300 MB): the file's bytes alone, and
// the bytes with every picture delimited and decoded. Bytes per second are the file's bytes; the
// decoding uses helper threads, so the times are wall-clock times.
#include "pictures/picture_records.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The constructor writes the file that the benchmarks read. The folder is a member, so the file
// stays on disk as long as this object lives and is removed with it.
struct BigImageFile {
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;

    BigImageFile()
    {
        QList<PictureRecord> records;
        for (int i = 0; i < 127; ++i) {
            PictureRecord r;
            r.picture = QImage(1024, 768, QImage::Format_RGB32);
            for (int y = 0; y < 768; ++y) {
                auto *line = reinterpret_cast<QRgb *>(r.picture.scanLine(y));
                // Red shifts with i, so neighbouring pictures differ: at x = 255 it is 255 in
                // picture 0, and in picture 1 the sum 256 wraps to 0.
                for (int x = 0; x < 1024; ++x)
                    line[x] = qRgb((x + i) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF);
            }
            // The odd pictures, 63 of the 127, also carry a font, a text and a display size of
            // half the width and height; the other 64 leave these fields as constructed.
            if (i % 2) {
                r.displaySize = QSize(512, 384);
                r.textFont = QStringLiteral("Arial@12@clRed@1");
                r.text = QStringLiteral("Подпись %1").arg(i);
            }
            records.append(std::move(r));
        }
        path = dir.filePath(QStringLiteral("IMbench"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(writePictureRecords(records));
        size = f.size();
    }
};

const BigImageFile &bigFile()
{
    // Built on the first call, which each benchmark makes before its timed loop, so creating the
    // file is not measured.
    static BigImageFile file;
    return file;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void BM_ReadFileBytes(benchmark::State &state)
{
    const BigImageFile &file = bigFile();
    for (auto _ : state) {
        QByteArray bytes = readAll(file.path);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * file.size);
}

void BM_ReadAndDecodePictures(benchmark::State &state)
{
    const BigImageFile &file = bigFile();
    for (auto _ : state) {
        const PictureRecords read = readPictureRecords(readAll(file.path));
        if (read.records.size() != 127 || read.problem.isSet())
            state.SkipWithError("the file did not read back");
        benchmark::DoNotOptimize(read.records.constData());
    }
    state.SetBytesProcessed(state.iterations() * file.size);
}

// The decoding alone, from bytes already in memory.
void BM_DecodePictures(benchmark::State &state)
{
    const BigImageFile &file = bigFile();
    // Read once ahead of the loop, so the passes share these bytes and reading the file is not
    // timed.
    const QByteArray bytes = readAll(file.path);
    for (auto _ : state) {
        const PictureRecords read = readPictureRecords(bytes);
        benchmark::DoNotOptimize(read.records.constData());
    }
    state.SetBytesProcessed(state.iterations() * file.size);
}

} // namespace

BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
// The rate is taken from real time as well; the CPU time of the main thread would leave out the
// work of the helper threads.
BENCHMARK(BM_ReadAndDecodePictures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodePictures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
