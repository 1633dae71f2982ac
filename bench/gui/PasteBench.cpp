// Pasting 10 MB of text or of binary data into a colour field and onto a palette slot: each
// gives a colour or a clear message, in time linear in the size. Run on a display or offscreen.
#include "editor/ColorEditor.h"
#include "palette/PaletteRow.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"
#include "window/TintaroMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int TenMegabytes = 10 * 1024 * 1024;

QString digitsAndSeparators() {
    QString text(TenMegabytes, QLatin1Char(' '));
    // The step of 4 makes the digits cycle through 0, 4, 8, 2, 6, which gives 2,621,440 one-digit
    // numbers.
    for (int i = 0; i < text.size(); i += 4)
        text[i] = QLatin1Char('0' + i % 10); // "0   4   8 ..." : many short numbers
    return text;
}

QString binary() {
    QByteArray bytes(TenMegabytes, '\0');
    // The fixed seed yields the same bytes in each run, so results can be compared.
    QRandomGenerator gen(1);
    for (char& c : bytes)
        c = char(gen.bounded(256));
    return QString::fromLatin1(bytes);
}

// The order of the members matters: the form's INI path comes from dir, and the form is destroyed
// before the directory is removed.
struct Window {
    QTemporaryDir dir;
    std::unique_ptr<TTintaroMain> form{
        std::make_unique<TTintaroMain>(dir.filePath(QStringLiteral("tintaro.ini")))};
};

void pasteIntoField(benchmark::State& state, const QString& text) {
    Window w;
    // The clipboard is filled once, outside the loop, so only the paste is timed.
    QApplication::clipboard()->setText(text);
    for (auto _ : state) {
        // The paste action carries no target of its own, so the field is handed to the popup
        // handler before the trigger.
        w.form->pmEditPopup(w.form->editor().edDec);
        w.form->editor().mnEdPaste->trigger();
        benchmark::DoNotOptimize(w.form->mainColor());
    }
    state.SetBytesProcessed(state.iterations() * qint64(text.size()));
    // The label shows the message left by the last paste, so the report tells how the input was
    // answered.
    state.SetLabel(w.form->message().toStdString());
}

void pasteOntoSlot(benchmark::State& state, const QString& text) {
    Window w;
    QApplication::clipboard()->setText(text);
    for (auto _ : state) {
        // Emptying the slot makes each paste start from the same state; this reset is part of the
        // measured time.
        w.form->palette().Palette[5]->setColor(tintaro::EmptyColor);
        w.form->pmPalettePopup(w.form->palette().Palette[5]);
        w.form->palette().mnPasteRGB->trigger();
        benchmark::DoNotOptimize(w.form->palette().Palette[5]->color());
    }
    state.SetBytesProcessed(state.iterations() * qint64(text.size()));
    state.SetLabel(w.form->message().toStdString());
}

void BM_PasteTextIntoField(benchmark::State& s) {
    pasteIntoField(s, digitsAndSeparators());
}
void BM_PasteBinaryIntoField(benchmark::State& s) {
    pasteIntoField(s, binary());
}
void BM_PasteTextOntoSlot(benchmark::State& s) {
    pasteOntoSlot(s, digitsAndSeparators());
}
void BM_PasteBinaryOntoSlot(benchmark::State& s) {
    pasteOntoSlot(s, binary());
}

BENCHMARK(BM_PasteTextIntoField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteBinaryIntoField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteTextOntoSlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteBinaryOntoSlot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The application object must exist before a benchmark opens a window or uses the clipboard.
    // It also takes Qt's own options out of argv before the benchmark library parses the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
