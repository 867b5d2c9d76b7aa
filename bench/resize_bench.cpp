#include "bench_main.h"
#include "model/resample_picture.h"
#include "store/image_pane.h"
#include "store/picture_control.h"
#include "zoom/zoom_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QThreadPool>
#include <benchmark/benchmark.h>

namespace {

// A photograph-sized picture with smooth areas and hard edges.
const QImage &sourcePicture()
{
    static const QImage picture = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&image);
        QRadialGradient gradient(2000, 1500, 2500);
        gradient.setColorAt(0, QColor(240, 200, 120));
        gradient.setColorAt(1, QColor(20, 40, 90));
        painter.fillRect(image.rect(), gradient);
        painter.setPen(QPen(Qt::black, 3));
        for (int x = 0; x < 4000; x += 37)
            painter.drawLine(x, 0, 4000 - x, 3000);
        return image;
    }();
    return picture;
}

// The argument is the number of threads the rows are shared out over; 0 is one per core.
void BM_ResamplePicture(benchmark::State &state)
{
    const QImage &source = sourcePicture();
    const int threads = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(resamplePicture(source, 2000, 1500, threads));
}
BENCHMARK(BM_ResamplePicture)->Arg(1)->Arg(4)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the user waits for: the mouse released on the zoom picture at X = 2000 ("Симметрично")
// until the 2000 x 1500 picture is painted in the pane. The argument 0 stops at the quick
// stand-in the release shows at once, 1 at the sharp picture that takes its place.
void BM_ZoomReleaseToPaint(benchmark::State &state)
{
    BenchProcess process;
    const bool sharp = state.range(0) != 0;
    QWidget mainWindow;
    ImagePane pane;
    pane.resize(800, 600);
    pane.addPicture(sourcePicture());
    pane.show();
    ZoomWindow zoom(mainWindow);
    zoom.setPicture(pane, 0);
    PictureControl *picture = pane.pictureControl(0);
    QApplication::processEvents();
    const QPointF at(2000, 1000);
    for (auto _ : state) {
        pane.restoreSourcePicture(0);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        QMouseEvent release(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(picture, &release);
        if (sharp)
            zoom.finishPendingResize();
        picture->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        zoom.finishPendingResize();
        if (picture->size() != QSize(2000, 1500))
            state.SkipWithError("the release did not resize the picture");
    }
}
BENCHMARK(BM_ZoomReleaseToPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_QImageSmoothScaled(benchmark::State &state)
{
    const QImage &source = sourcePicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(source.scaled(2000, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
BENCHMARK(BM_QImageSmoothScaled)->Unit(benchmark::kMillisecond);

// Qt spreads a large smooth scale over its thread pool; the resampler runs on one thread.
void BM_QImageSmoothScaledOneThread(benchmark::State &state)
{
    const QImage &source = sourcePicture();
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(source.scaled(2000, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pool->setMaxThreadCount(threads);
}
BENCHMARK(BM_QImageSmoothScaledOneThread)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunBenchmarks<QApplication>(argc, argv); }
