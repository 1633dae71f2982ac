// One tick of a pick session on the X server (read the zone, enlarge it, hand it to the colour
// area and repaint, sample), with the pointer moving and held still, next to a read of the
// whole screen. Run on a display: scripts/with-xvfb.
#include "picker/PickSession.h"

#include "editor/ColorEditor.h"
#include "picker/PickController.h"
#include "platform/PlatformFactory.h"
#include "widgets/CornerButton.h"
#include "window/TintaroMain.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tintaro;

namespace {

// The real screen, with a pointer that the benchmark moves: between two places, or still.
class BenchScreen final : public ScreenSource {
public:
    BenchScreen(std::unique_ptr<ScreenSource> real, bool moving)
        : m_real(std::move(real)), m_moving(moving) {}
    QSize desktopSize() const override { return m_real->desktopSize(); }
    qreal scale() const override { return m_real->scale(); }
    QImage grab(const QRect& rect) const override { return m_real->grab(rect); }
    QPointF pointerPosition() const override {
        m_flip = m_moving && !m_flip;
        return m_flip ? QPointF(1150, 250) : QPointF(1250, 320);
    }

private:
    std::unique_ptr<ScreenSource> m_real;
    bool m_moving;
    mutable bool m_flip = false;
};

// A window with a colourful picture under both pointer places.
QLabel* Backdrop() {
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 400, 400);
    shade.setColorAt(0, Qt::red);
    shade.setColorAt(0.5, Qt::green);
    shade.setColorAt(1, Qt::blue);
    painter.fillRect(image.rect(), shade);
    painter.end();
    auto* label = new QLabel;
    label->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    label->setPixmap(QPixmap::fromImage(image));
    label->setGeometry(1000, 100, 400, 400);
    label->show();
    (void)QTest::qWaitForWindowExposed(label);
    return label;
}

void PickTick(benchmark::State& state, bool moving) {
    QTemporaryDir dir;
    TTintaroMain::Outside world;
    world.screen = std::make_unique<BenchScreen>(PlatformFactory::createScreenSource(), moving);
    world.criticalBox = [&state](const QString& text) { state.SkipWithError(qPrintable(text)); };
    TTintaroMain form(dir.filePath(QStringLiteral("bench.ini")), std::move(world));
    form.move(0, 0);
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    std::unique_ptr<QLabel> backdrop(Backdrop());
    form.editor().cbPick->click();
    if (!form.state().pick.running)
        return;
    form.pickController().timer()->stop(); // the benchmark makes the ticks
    for (auto _ : state) {
        form.pickController().timer()->start();
        form.tPickTimer();
        QApplication::processEvents(); // the repaint, when there is one
    }
    form.editor().cbPick->click();
}

void BM_PickTickMoving(benchmark::State& state) {
    PickTick(state, true);
}
void BM_PickTickStill(benchmark::State& state) {
    PickTick(state, false);
}
BENCHMARK(BM_PickTickMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickTickStill)->Unit(benchmark::kMicrosecond);

// What reading the whole screen would cost at every tick instead of the zone.
void BM_GrabWholeScreen(benchmark::State& state) {
    const std::unique_ptr<ScreenSource> screen = PlatformFactory::createScreenSource();
    const QSize size = screen->desktopSize();
    for (auto _ : state) {
        QImage image = screen->grab(QRect(QPoint(0, 0), size));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["pixels"] = double(size.width()) * size.height();
}
BENCHMARK(BM_GrabWholeScreen)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
