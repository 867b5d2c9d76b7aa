// Where the time of showing a 10 MB plain-text node goes: reading the file's text, building the
// document, and laying it out in a shown viewer. Run in Release:
//   QT_QPA_PLATFORM=offscreen build-release/bench/plain_text_view_bench
#include "bench_main.h"

#include "formats/plain_text_file.h"
#include "formats/plain_text_pieces.h"

#include <QApplication>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

const QByteArray &bigFile()
{
    static const QByteArray bytes = [] {
        const QString line = QStringLiteral("Строка обычного текста заметки, в которой есть и цифры 12345. ");
        const qsizetype lineBytes = line.toUtf8().size() + 2;
        return writePlainTextFile(FontSpec{QStringLiteral("Arial"), 10, 0, 0},
                                  QStringList(10 * 1024 * 1024 / lineBytes + 1, line));
    }();
    return bytes;
}

QString bigText() { return readPlainTextFile(bigFile()).lines.join(QLatin1Char('\n')); }

void BM_Conversion(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bigText());
    state.SetBytesProcessed(state.iterations() * bigFile().size());
}
BENCHMARK(BM_Conversion)->Unit(benchmark::kMillisecond)->UseRealTime();

// The conversion the viewer uses: the pieces of its fill, no string for each line.
void BM_ConversionPieces(benchmark::State &state)
{
    for (auto _ : state) {
        PlainTextPieces pieces(bigFile());
        while (!pieces.atEnd())
            benchmark::DoNotOptimize(pieces.next(1 << 18, 2000));
    }
    state.SetBytesProcessed(state.iterations() * bigFile().size());
}
BENCHMARK(BM_ConversionPieces)->Unit(benchmark::kMillisecond)->UseRealTime();

// The document as a plain-text viewer keeps it, never laid out.
void BM_Document(benchmark::State &state)
{
    const QString text = bigText();
    for (auto _ : state) {
        QTextDocument document;
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        document.setPlainText(text);
        benchmark::DoNotOptimize(document.blockCount());
    }
    state.SetBytesProcessed(state.iterations() * bigFile().size());
}
BENCHMARK(BM_Document)->Unit(benchmark::kMillisecond)->UseRealTime();

// The viewer shown, the text set and the window's events handled, then its font set as a node's
// format line sets it.
void BM_ShownViewer(benchmark::State &state)
{
    const QString text = bigText();
    for (auto _ : state) {
        QPlainTextEdit viewer;
        viewer.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        viewer.resize(800, 600);
        viewer.show();
        QApplication::processEvents();
        viewer.setPlainText(text);
        QApplication::processEvents();
        if (state.range(0))
            viewer.setFont(QFont(QStringLiteral("Arial"), 10));
        QApplication::processEvents();
        benchmark::DoNotOptimize(viewer.document()->blockCount());
    }
    state.SetBytesProcessed(state.iterations() * bigFile().size());
}
BENCHMARK(BM_ShownViewer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    const BenchProcess process;
    return RunBenchmarks<QApplication>(argc, argv);
}
