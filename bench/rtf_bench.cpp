// RTF reading speed on a large note as RichEdit writes it: Cyrillic as \'hh escapes, the format
// changing every few words. Compared with unrtf --text on the same file in the same run.
#include "bench_main.h"
#include "rtf_note_generator.h"
#include "formats/rtf_plain_text.h"
#include "formats/rtf_reader.h"
#include "model/rtf_text_document.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

constexpr qsizetype kMegabyte = 1024 * 1024;

const QByteArray &bigNote()
{
    static const QByteArray note = benchgen::RtfNoteGenerator().note(50 * kMegabyte);
    return note;
}

double g_plainTextSeconds = 0;  // per pass, for the comparison with unrtf

void BM_PlainText(benchmark::State &state)
{
    const QByteArray &note = bigNote();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(rtfToPlainText(note));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_plainTextSeconds = seconds / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * note.size());
}
BENCHMARK(BM_PlainText)->Unit(benchmark::kMillisecond);

void BM_ReadModel(benchmark::State &state)
{
    const QByteArray &note = bigNote();
    for (auto _ : state)
        benchmark::DoNotOptimize(readRtf(note));
    state.SetBytesProcessed(state.iterations() * note.size());
}
BENCHMARK(BM_ReadModel)->Unit(benchmark::kMillisecond);

// The same file through unrtf, as a separate process writing its text to /dev/null.
void BM_Unrtf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.rtf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bigNote()) != bigNote().size()) {
        state.SkipWithError("cannot write the note");
        return;
    }
    file.close();
    const std::string command = "unrtf --text '" + path.toStdString() + "' > /dev/null 2>&1";
    if (std::system("command -v unrtf > /dev/null") != 0) {
        state.SkipWithError("unrtf is not installed");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (status != 0)
            state.SkipWithError("unrtf failed");
    }
    state.SetBytesProcessed(state.iterations() * bigNote().size());
    if (g_plainTextSeconds > 0)
        state.counters["unrtf_over_plain_text"] = seconds / g_plainTextSeconds;
}
BENCHMARK(BM_Unrtf)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A large note opening in the editor: read and laid into a QTextDocument.
void BM_LoadIntoTextDocument(benchmark::State &state)
{
    const QByteArray note = benchgen::RtfNoteGenerator().note(kMegabyte);
    for (auto _ : state) {
        QTextDocument document;
        loadRtfIntoDocument(note, &document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * note.size());
}
BENCHMARK(BM_LoadIntoTextDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunBenchmarks<QGuiApplication>(argc, argv); }
