// The bit-order window on a generated 10,000 x 10,000 amino-acid alignment
// (100 million letters, every column holding all 22 symbols): opening it,
// one reorder, one neighbour-sequence search and copying the whole alignment
// grid to the clipboard, each timed as the user's click is handled (the
// handler and the repaint it causes) and, beside it, its logic alone. Before
// the timings, the peak memory of opening the window is measured once.
// Run with QT_QPA_PLATFORM=offscreen.

#include "BenchWindows.h"
#include "GeneratedAlignment.h"
#include "ProcessMemory.h"

#include "alignment/AlignmentParser.h"
#include "alignment/TextLines.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/Startup.h"
#include "app/work-window/TfmHyperCubo.h"
#include "bitorder/BitOrderGrid.h"
#include "bitorder/NeighbourSequence.h"
#include "bitorder/TfmOrdenPorBits.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>

namespace {

constexpr int Lines = 10000;
constexpr int Letters = 10000;
constexpr int Repetitions = 5;

double mb(long long kb) {
    return double(kb) * 1024.0 / 1e6;
}

TfmHyperCubo* window = nullptr;

// The work window holding the alignment as a parse leaves it. The text goes
// straight to the parser rather than through the editor: loading is timed
// elsewhere, and here only the bit-order window is measured.
bool setUp() {
    static QTemporaryDir folder;
    showForms(folder.path());
    window = fmTessaron->activeWorkWindow();
    if (!window) return false;
    {
        const QString text =
            GeneratedAlignment(Lines, Letters, 1, GeneratedAlignment::Kind::Amino).text();
        StringLines lines(text);
        window->alignment.applyParse(AlignmentParser::parse(lines, [](const DataError&) {}));
    }
    window->alignment.parsePending = false;
    window->sbBitOrder->show();
    malloc_trim(0);
    return window->alignment.alignmentKind() == 2 && window->alignment.lineCount() == Lines &&
           window->alignment.positionCount() == Letters;
}

// Opening the window once from cold: time and the peak memory it adds.
void measureOpening() {
    const long long before = statusKb("VmRSS");
    const bool peakReset = resetPeak();
    QElapsedTimer timer;
    timer.start();
    window->sbBitOrderClick();
    QCoreApplication::processEvents();
    const qint64 ms = timer.elapsed();
    const long long peak = statusKb("VmHWM");
    const long long after = statusKb("VmRSS");
    const double letters = double(Lines) * Letters / 1e6;
    std::printf("Opening the bit-order window on %d x %d letters (%.0f MB of letters):\n", Lines,
                Letters, letters);
    std::printf("  time %lld ms (goal 500 ms)\n", (long long)ms);
    if (peakReset)
        std::printf("  peak while opening %.1f MB above the loaded alignment (%.3f x the letters; "
                    "goal 1.5 x)\n",
                    mb(peak - before), mb(peak - before) / letters);
    std::printf(
        "  process after opening %.1f MB = %.2f x the letters (the letters, the program and Qt)\n",
        mb(after), mb(after) / letters);
    std::fflush(stdout);
}

bool ready(benchmark::State& state) {
    if (!window || !fmOrdenPorBits || fmOrdenPorBits->analysis.lineCount() != Lines) {
        state.SkipWithError("the bit-order window did not take the alignment");
        return false;
    }
    return true;
}

// "Finding sequences" pressed with the window hidden, until its grids are painted.
void BM_OpenWindow(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        fmOrdenPorBits->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window->sbBitOrderClick();
        QCoreApplication::processEvents();
    }
    state.SetLabel("click to painted grids; goal 500 ms");
}
BENCHMARK(BM_OpenWindow)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// A click on a column of the alignment grid, until the grid is painted again.
void BM_Reorder(benchmark::State& state) {
    if (!ready(state)) return;
    int column = 0;
    for (auto _ : state) {
        column = column % Letters + 1;
        fmOrdenPorBits->sgAlineacion->selectCell(column, 1);
        QCoreApplication::processEvents();
    }
    state.SetLabel("click to painted grid, 22 groups; goal 50 ms");
}
BENCHMARK(BM_Reorder)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// The grouping alone.
void BM_ReorderLogic(benchmark::State& state) {
    if (!ready(state)) return;
    int column = 0;
    for (auto _ : state) {
        column = column % Letters + 1;
        fmOrdenPorBits->analysis.reorder(column);
    }
    state.SetLabel("the grouping alone");
}
BENCHMARK(BM_ReorderLogic)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// The grouping and the search alone with the work window reading its codons
// under NCBI's code `code` (1 the standard code, 2 the vertebrate
// mitochondrial, whose search reads the neighbour table computed from it).
void BM_ReorderAndSearchUnderCode(benchmark::State& state) {
    if (!ready(state)) return;
    window->setGeneticCode(int(state.range(0)));
    int column = 0;
    for (auto _ : state) {
        column = column % Letters + 1;
        fmOrdenPorBits->analysis.reorder(column);
        benchmark::DoNotOptimize(NeighbourSequence::FindSequence(fmOrdenPorBits->analysis, column,
                                                                 fmOrdenPorBits->noise));
    }
    window->setGeneticCode(1);
    state.SetLabel("reorder and search of one column, code " + std::to_string(state.range(0)));
}
BENCHMARK(BM_ReorderAndSearchUnderCode)
    ->ArgName("code")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// A click on a column of the sequences grid, until the grid is painted again.
void BM_FindSequence(benchmark::State& state) {
    if (!ready(state)) return;
    int column = 0;
    for (auto _ : state) {
        column = column % Letters + 1;
        fmOrdenPorBits->sgPosibles->selectCell(column, 1);
        QCoreApplication::processEvents();
    }
    state.SetLabel("click to painted grid, 21 letters a column; goal 10 ms");
}
BENCHMARK(BM_FindSequence)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// The search alone.
void BM_FindSequenceLogic(benchmark::State& state) {
    if (!ready(state)) return;
    int column = 0;
    for (auto _ : state) {
        column = column % Letters + 1;
        benchmark::DoNotOptimize(NeighbourSequence::FindSequence(fmOrdenPorBits->analysis, column,
                                                                 fmOrdenPorBits->noise));
    }
    state.SetLabel("the search alone");
}
BENCHMARK(BM_FindSequenceLogic)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// "Copy" over the alignment grid: the whole grid as text on the clipboard.
void BM_CopyAlignmentGrid(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state) {
        fmOrdenPorBits->sbCopyAlignmentClick();
        state.PauseTiming();
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();
    }
    state.SetLabel("200 MB of text; goal 1 s");
}
BENCHMARK(BM_CopyAlignmentGrid)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// What a program pasting it reads: the clipboard's text as a string.
void BM_PasteAlignmentGridText(benchmark::State& state) {
    if (!ready(state)) return;
    fmOrdenPorBits->sbCopyAlignmentClick();
    for (auto _ : state) benchmark::DoNotOptimize(QGuiApplication::clipboard()->text().size());
    QGuiApplication::clipboard()->clear();
    state.SetLabel("the pasting side");
}
BENCHMARK(BM_PasteAlignmentGridText)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// "Copy new order" once, at the end: the report of all 100 million letters
// goes into the alignment text (the editor then holds it).
void measureOrderReport() {
    QElapsedTimer timer;
    timer.start();
    const QStringList lines = fmOrdenPorBits->analysis.orderReport();
    const qint64 textMs = timer.elapsed();
    timer.restart();
    window->appendReportLines(lines);
    const qint64 appendMs = timer.elapsed();
    std::printf("Copy new order: the report's %lld lines made in %lld ms, appended to the text in "
                "%lld ms\n",
                (long long)lines.size(), (long long)textMs, (long long)appendMs);
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietWarnings);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!setUp()) {
        std::fputs("tessaron_bench_bitorder: the work window did not take the alignment\n", stderr);
        return 1;
    }
    measureOpening();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    measureOrderReport();
    window = nullptr;
    destroyFormsIfShown();
    return 0;
}
