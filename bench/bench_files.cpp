// The files the shell benchmarks (bench/cli.sh) run on, and the in-process figure they compare with.
// Usage: bench_files tree FOLDER NODES     a generated collection
//        bench_files rtf FILE BYTES        a note as RichEdit writes it
//        bench_files plain FILE BYTES      a plain-text node's data file
//        bench_files intext FILE RUNS      prints the median ms of the plain text of an RTF file in process
//        bench_files run PROGRAM [ARGS...] runs it with its output thrown away and prints
//                                          "wall_us cpu_us peak_kB" (cpu: user + system, from wait4)
#include "collection_generator.h"
#include "rtf_note_generator.h"

#include "formats/picture_records.h"
#include "formats/plain_text_file.h"
#include "formats/tree_file.h"
#include "formats/rtf_plain_text.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

bool writeAll(const char *path, const QByteArray &bytes)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray plainNode(qsizetype size)
{
    QStringList lines;
    qsizetype written = 0;
    const QString line = QStringLiteral("Строка обычного текста заметки, в которой есть и цифры 12345. ");
    const qsizetype lineBytes = line.toUtf8().size() + 2;
    while (written < size) {
        lines << line;
        written += lineBytes;
    }
    return writePlainTextFile(FontSpec{QStringLiteral("Arial"), 10, 0, 0}, lines);
}

double plainTextMs(const char *path, int runs)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const RtfPlainTextResult result = rtfToPlainText(bytes);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (result.text.isEmpty())
            return -1;
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// On a machine busy with other work the wall time of one start varies by a factor of two; the
// processor time of the child varies much less, so both are reported.
int runMeasured(char **argv)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return 2;
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec
        + usage.ru_stime.tv_usec;
    std::printf("%lld %lld %ld\n", static_cast<long long>(wall.count()), cpu, usage.ru_maxrss);
    return 0;
}

} // namespace

// A BMP of w x h, 24 bits, its pixels a gradient, as an image node's data file holds it.
QByteArray gradientBmp(int w, int h)
{
    const int stride = (w * 3 + 3) / 4 * 4;
    QByteArray out(54 + stride * h, '\0');
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = char((v >> (8 * i)) & 0xff);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, quint32(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(w));
    put32(22, quint32(h));
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            char *p = out.data() + 54 + y * stride + x * 3;
            p[0] = char(x * 255 / w);
            p[1] = char(y * 255 / h);
            p[2] = char((x + y) & 0xff);
        }
    }
    return out;
}

// A collection of the tree generator's with a data file for every data reference it names:
// plain texts of 2 KB, formatted texts of 3 KB, a picture of 160 x 120 an image node.
bool notesCollection(const QString &folder, int nodes)
{
    benchgen::Options o;
    o.nodes = nodes;
    if (!benchgen::collection(folder, o))
        return false;
    QFile tree(folder + QStringLiteral("/SpisTree.txt"));
    if (!tree.open(QIODevice::ReadOnly))
        return false;
    const QByteArray plain = plainNode(2000);
    const QByteArray rtf = benchgen::RtfNoteGenerator().note(3000);
    const QByteArray picture = writePictureRecordHead(std::nullopt, QSize(160, 120), {}, {}) + gradientBmp(160, 120);
    for (const TreeFile::Line &line : TreeFile::read(tree.readAll()).lines) {
        const QString name = line.dataRef.section(QLatin1Char('@'), 1);
        if (name.isEmpty())
            continue;
        const QByteArray &bytes = name.startsWith(QLatin1String("MS")) ? plain
                                  : name.startsWith(QLatin1String("MR")) ? rtf
                                                                          : picture;
        if (!writeAll((folder + QStringLiteral("/Res/") + name).toLocal8Bit().constData(), bytes))
            return false;
    }
    return true;
}

int main(int argc, char **argv)
{
    if (argc >= 3 && !std::strcmp(argv[1], "run"))
        return runMeasured(argv + 2);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_files tree|notes|rtf|plain|intext PATH NUMBER\n");
        return 2;
    }
    const char *what = argv[1];
    const char *path = argv[2];
    const long long number = std::atoll(argv[3]);
    if (!std::strcmp(what, "tree")) {
        benchgen::Options o;
        o.nodes = int(number);
        return benchgen::collection(QString::fromLocal8Bit(path), o) ? 0 : 1;
    }
    if (!std::strcmp(what, "notes"))
        return notesCollection(QString::fromLocal8Bit(path), int(number)) ? 0 : 1;
    if (!std::strcmp(what, "rtf"))
        return writeAll(path, benchgen::RtfNoteGenerator().note(number)) ? 0 : 1;
    if (!std::strcmp(what, "plain"))
        return writeAll(path, plainNode(number)) ? 0 : 1;
    if (!std::strcmp(what, "intext")) {
        const double ms = plainTextMs(path, int(std::max(1LL, number)));
        std::printf("%.1f\n", ms);
        return ms < 0 ? 1 : 0;
    }
    std::fprintf(stderr, "bench_files: unknown kind %s\n", what);
    return 2;
}
