// Timings of the codon usage and the column profile: counting a large
// alignment and the numbers under a genetic code and an arrangement. Run
// with QT_QPA_PLATFORM=offscreen.

#include "BenchWindows.h"
#include "GeneratedAlignment.h"

#include "alignment/AlignmentParser.h"
#include "alignment/AlignmentProfile.h"
#include "alignment/AlignmentState.h"
#include "alignment/ByteText.h"
#include "alignment/CodonTally.h"
#include "alignment/ColumnProfile.h"
#include "alignment/TextBytes.h"
#include "model/GeneticCode.h"
#include "model/Hypercube.h"
#include "model/PropertyTable.h"

#include "app/main-window/TfmTessaron.h"
#include "app/program/Startup.h"
#include "app/work-window/TfmHyperCubo.h"
#include "view/Canvas.h"
#include "view/ModelSurface.h"
#include "view/ProfileStrip.h"
#include "view/TAntialiasedLine.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int Repetitions = 9;
constexpr int Lines = 10000;
constexpr int Letters = 10000;

// A parsed 10,000 x 10,000 alignment, as a work window holds it after Open.
const AlignmentState& bigAlignment(GeneratedAlignment::Kind kind) {
    static AlignmentState states[2];
    AlignmentState& s = states[kind == GeneratedAlignment::Kind::Amino ? 1 : 0];
    if (s.lineCount() == 0) {
        const ByteText text(TextBytes::fromBytes(GeneratedAlignment(Lines, Letters, 1, kind).text().toUtf8()));
        ByteLines lines = text.lines();
        s.applyParse(AlignmentParser::parse(lines, {}));
    }
    return s;
}

CodonArray builtInVertices() {
    CodonArray codons;
    Hypercube::AssignCodonNames(codons, PropertyTable::builtIn());
    return codons;
}

// The whole of what the usage view and the profile strip need after a
// parse: the count of every codon of every line and of every column, then
// every column's numbers and the usage table under a code and an arrangement.
void BM_UsageAndProfile(benchmark::State& state) {
    const auto kind = state.range(0) == 2 ? GeneratedAlignment::Kind::Amino : GeneratedAlignment::Kind::Nucleotide;
    const AlignmentState& a = bigAlignment(kind);
    const CodonArray codons = builtInVertices();
    const CodonReading reading = CodonReading::of(*GeneticCode::byId(2), codons);
    int columns = 0;
    for (auto _ : state) {
        const CodonTally t = CodonTally::count(a.lineSequences().toVector(), a.alignmentKind(), 1, a.positionCount());
        const std::vector<ColumnMeasures> m = ColumnProfile::measureAll(t, reading);
        const std::vector<UsageRow> u = CodonUsage::rows(t, reading);
        columns = int(m.size());
        benchmark::DoNotOptimize(u.data());
    }
    if (columns != (state.range(0) == 2 ? Letters : Letters / 3))
        state.SkipWithError("the count did not give the expected columns");
    state.SetItemsProcessed(state.iterations() * qint64(Lines) * Letters);
    state.SetLabel(std::to_string(Lines) + " lines x " + std::to_string(Letters) +
                   (state.range(0) == 2 ? " amino acids" : " nucleotides") + ", goal 100 ms");
}
BENCHMARK(BM_UsageAndProfile)
    ->ArgName("kind")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// The same as the work window runs it: on a thread of its own, waited for.
void BM_UsageAndProfileInBackground(benchmark::State& state) {
    const AlignmentState& a = bigAlignment(GeneratedAlignment::Kind::Nucleotide);
    const CodonReading reading = CodonReading::of(GeneticCode::standard(), builtInVertices());
    for (auto _ : state) {
        AlignmentProfile p;
        p.request(a, 1);
        p.wait(600000);
        benchmark::DoNotOptimize(p.measures(reading).data());
        benchmark::DoNotOptimize(p.usage(reading).data());
    }
    state.SetLabel("10000 lines x 10000 nucleotides, goal 100 ms");
}
BENCHMARK(BM_UsageAndProfileInBackground)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// The columns' numbers again under another code or arrangement (the counts stay).
void BM_ProfileUnderAnotherReading(benchmark::State& state) {
    const AlignmentState& a = bigAlignment(GeneratedAlignment::Kind::Nucleotide);
    const CodonTally t = CodonTally::count(a.lineSequences().toVector(), 1, 1, a.positionCount());
    const CodonReading reading = CodonReading::of(*GeneticCode::byId(2), builtInVertices());
    for (auto _ : state) {
        const std::vector<ColumnMeasures> m = ColumnProfile::measureAll(t, reading);
        benchmark::DoNotOptimize(m.data());
    }
    state.SetLabel("3333 columns of 10000 lines");
}
BENCHMARK(BM_ProfileUnderAnotherReading)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// ------------------------------------------------------------- the window

constexpr int WindowLines = 10000;
constexpr int WindowLetters = 300;

// A work window holding 10,000 lines of 300 letters, in the Column view with
// frequencies (the step of the other benchmark program).
TfmHyperCubo* window() {
    return columnViewWindow(WindowLines, WindowLetters);
}

// One step to the next position in the Column view, the redraw included,
// without the strip and with it (entropy), in one run so the two figures
// are of the same machine's moment. The counts are made before the timing.
void BM_ColumnStepWithStrip(benchmark::State& state) {
    TfmHyperCubo* w = window();
    if (!w || w->alignment.lineCount() != WindowLines) {
        state.SkipWithError("the work window did not take the alignment");
        return;
    }
    const bool strip = state.range(0) != 0;
    w->setShowProfile(strip);
    w->edPosicion->setText(QStringLiteral("1"));
    w->edPosicionEnter();
    if (strip && !w->profile.wait(600000)) {
        state.SkipWithError("the counts did not come");
        return;
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (!w->alignment.canGoNext()) {
            state.PauseTiming();
            w->edPosicion->setText(QStringLiteral("1"));
            w->edPosicionEnter();
            state.ResumeTiming();
        }
        w->sbSiguienteClick();
    }
    const QSize picture = w->modelCanvas ? w->modelCanvas->size() : QSize();
    state.SetLabel(std::to_string(WindowLines) + " lines x " + std::to_string(WindowLetters) +
                   " letters, picture " + std::to_string(picture.width()) + "x" +
                   std::to_string(picture.height()) + (strip ? ", strip shown" : ", no strip") +
                   "; goal: the strip costs at most 0.2 ms more");
    w->setShowProfile(false);
}
BENCHMARK(BM_ColumnStepWithStrip)
    ->ArgName("strip")
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// The strip alone (a part of the step above): its drawing on the window's
// canvas at the current column.
void BM_DrawStripOnly(benchmark::State& state) {
    TfmHyperCubo* w = window();
    if (!w || w->alignment.lineCount() != WindowLines) {
        state.SkipWithError("the work window did not take the alignment");
        return;
    }
    w->setShowProfile(true);
    w->profile.wait(600000);
    const CodonReading reading = w->reading();
    const AlignmentProfile::Values& v = w->profile.values(reading, ColumnProfile::Measure::Entropy);
    TAntialiasedLine lines;
    CanvasSurface surface(*w->modelCanvas, lines);
    ProfileStrip::Content c;
    c.caption = QStringLiteral("Entropy of the codons (bits)");
    c.values = v.values;
    c.scaleMax = std::max(1.0, v.largest);
    c.firstText = QStringLiteral("1");
    c.lastText = QStringLiteral("298");
    int column = 0;
    for (auto _ : state) {
        c.currentColumn = column;
        c.currentText = QStringLiteral("position %1: %2").arg(3 * column + 1).arg(v.values[size_t(column)], 0, 'f', 2);
        w->profileStrip().draw(surface, c);
        column = (column + 1) % int(v.values.size());
    }
    w->modelCanvas->endText();
    w->setShowProfile(false);
    state.SetLabel("a part of the step: the strip's drawing alone");
}
BENCHMARK(BM_DrawStripOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// Switching from the All view to the Usage view: the click and the whole
// redraw it makes (marks, legend, labels), the counts made once before.
void BM_SwitchToUsageView(benchmark::State& state) {
    TfmHyperCubo* w = window();
    if (!w || w->alignment.lineCount() != WindowLines) {
        state.SkipWithError("the work window did not take the alignment");
        return;
    }
    w->rbVerTodos->setChecked(true);
    w->rbUso->setChecked(true);
    w->profile.wait(600000);
    for (auto _ : state) {
        state.PauseTiming();
        w->rbVerTodos->setChecked(true);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w->rbUso->setChecked(true);
    }
    w->rbColumna->setChecked(true);
    state.SetLabel("10000 lines x 300 letters; goal 5 ms");
}
BENCHMARK(BM_SwitchToUsageView)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    destroyFormsIfShown();
    return 0;
}
