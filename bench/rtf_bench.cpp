// RTF reading speed on a large note as RichEdit writes it: Cyrillic as \'hh escapes, the format
// changing every few words. Compared with unrtf --text on the same file in the same run.
#include "bench_main.h"
#include "formats/rtf_plain_text.h"
#include "formats/rtf_reader.h"
#include "model/rtf_text_document.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace {

class Generator {
public:
    QByteArray note(qsizetype size)
    {
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Times New Roman;}"
                         "{\\f1\\fnil\\fcharset204 Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
                         "\\viewkind4\\uc1\\pard\\lang1049\\f0\\fs24 ";
        rtf.reserve(size + 4096);
        static constexpr std::array kFormats{"\\b ", "\\b0 ", "\\i ", "\\i0 ", "\\f1 ", "\\f0 ", "\\fs28 ",
                                             "\\fs24 ", "\\cf1 ", "\\cf0 ", "\\ul ", "\\ulnone "};
        static constexpr char kHex[] = "0123456789abcdef";
        int words = 0;
        while (rtf.size() < size) {
            const int letters = 3 + int(next() % 8);
            for (int i = 0; i < letters; ++i) {
                const unsigned byte = (i == 0 && next() % 8 == 0 ? 0xC0 : 0xE0) + next() % 32;
                rtf += "\\'";
                rtf += kHex[byte >> 4];
                rtf += kHex[byte & 15];
            }
            ++words;
            if (words % 80 == 0)
                rtf += ".\\par\r\n";
            else if (next() % 4 == 0)
                rtf += kFormats[next() % kFormats.size()];
            else
                rtf += next() % 10 == 0 ? ", " : " ";
        }
        rtf += "\\par\r\n}\r\n";
        rtf += '\0';
        return rtf;
    }

private:
    std::uint32_t next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    std::uint32_t m_state = 12345;
};

constexpr qsizetype kMegabyte = 1024 * 1024;

const QByteArray &bigNote()
{
    static const QByteArray note = Generator().note(50 * kMegabyte);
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
    const QByteArray note = Generator().note(kMegabyte);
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
