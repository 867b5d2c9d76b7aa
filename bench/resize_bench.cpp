#include "bench_main.h"
#include "model/resample_picture.h"

#include <QGuiApplication>
#include <QImage>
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

void BM_ResamplePicture(benchmark::State &state)
{
    const QImage &source = sourcePicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(resamplePicture(source, 2000, 1500));
}
BENCHMARK(BM_ResamplePicture)->Unit(benchmark::kMillisecond);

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

int main(int argc, char **argv) { return RunBenchmarks<QGuiApplication>(argc, argv); }
