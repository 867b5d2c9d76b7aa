// RTF reading speed on a large note as RichEdit writes it: Cyrillic as \'hh escapes, the format
// changing every few words. Compared with unrtf --text on the same file in the same run.
#include "bench_main.h"
#include "rtf_note_generator.h"
#include "formats/rtf_plain_text.h"
#include "formats/rtf_reader.h"
#include "model/rtf_text_document.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextCursor>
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

// A note of 50 pictures (about 20 MB) opening in the editor and saved, against the same note
// without its pictures: kept groups are copied, never decoded, so both take about as long.
struct PictureNotes {
    QByteArray plain;
    QByteArray pictures;
};

const PictureNotes &pictureNotes()
{
    static const PictureNotes notes = [] {
        // A photograph-like picture: noise compresses hardly at all, some 200 KB of PNG.
        QImage image(256, 256, QImage::Format_RGB32);
        std::uint32_t state = 7;
        for (int y = 0; y < image.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                row[x] = 0xFF000000u | (state >> 8);
            }
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        PictureNotes n;
        n.plain = benchgen::RtfNoteGenerator().note(kMegabyte);
        n.pictures = benchgen::RtfNoteGenerator::withPictures(n.plain, 50, png, image.width(), image.height());
        return n;
    }();
    return notes;
}

void openAndSave(benchmark::State &state, const QByteArray &note)
{
    for (auto _ : state) {
        QTextDocument document;
        loadRtfIntoDocument(note, &document);
        QTextCursor(&document).insertText(QStringLiteral("слово "));
        benchmark::DoNotOptimize(documentToRtf(&document));
    }
    state.SetBytesProcessed(state.iterations() * note.size());
    state.counters["megabytes"] = double(note.size()) / kMegabyte;
}

void BM_OpenAndSaveWithoutPictures(benchmark::State &state) { openAndSave(state, pictureNotes().plain); }
BENCHMARK(BM_OpenAndSaveWithoutPictures)->Unit(benchmark::kMillisecond);

void BM_OpenAndSaveWithFiftyPictures(benchmark::State &state) { openAndSave(state, pictureNotes().pictures); }
BENCHMARK(BM_OpenAndSaveWithFiftyPictures)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunBenchmarks<QGuiApplication>(argc, argv); }
