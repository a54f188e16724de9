// Translate and Thread codons on a 10,000 x 10,000 codon alignment, each timed
// whole as the user's command runs once its choice is made (the frame, the
// file): from the command to the new work window's first picture, drawn by
// the event loop. Beside each, its peer: opening the alignment the command
// makes from a file (File/Open into a work window, to its first picture).
//   Translate: 10,000 lines of 10,000 random nucleotides (frame 1) into
//              10,000 x 3,333 amino acids; the peer opens that amino-acid text.
//   Thread:    the same coding sequences as a FASTA file (lines of 60, T for
//              U) threaded onto those amino acids, into 10,000 x 9,999
//              nucleotides; the peer opens that codon text.
// Each new window is closed again outside the timing. The text alone (the
// translation, the threading) and the reading of the FASTA file (straight
// into the coding sequences, and through the import's converted text, its
// simple twin) are timed too, as parts.
// Run with QT_QPA_PLATFORM=offscreen.

#include "BenchWindows.h"
#include "GeneratedAlignment.h"

#include "alignment/CodonThreading.h"
#include "alignment/CodonTranslation.h"
#include "app/dialogs/TfmImportar.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/Startup.h"
#include "app/program/UserSeam.h"
#include "app/work-window/TfmHyperCubo.h"
#include "formats/CodingSequenceFile.h"
#include "model/GeneticCode.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>

namespace {

constexpr int Lines = 10000;
constexpr int Letters = 10000;

struct Setting {
    QTemporaryDir folder;
    BenchSeam seam{"tessaron_bench_translate"};
    QString codons = folder.filePath(QStringLiteral("codons.txt"));
    QString cds = folder.filePath(QStringLiteral("cds.fasta"));
    QString aminos = folder.filePath(QStringLiteral("aminos.txt"));
    QString threaded = folder.filePath(QStringLiteral("threaded.txt"));
    TfmHyperCubo* nucleotides = nullptr; // the codon alignment, opened
    TfmHyperCubo* amino = nullptr;       // its translation, opened
};

Setting* setting = nullptr;

// The first picture of a window: the event loop's repaint, then its idle-time refresh.
void firstPicture() {
    QCoreApplication::processEvents();
    fmTessaron->ApplicationIdle();
}

TfmHyperCubo* openInNewWindow(const QString& path) {
    fmTessaron->New1Click();
    setting->seam.path = path;
    fmTessaron->Open1Click();
    firstPicture();
    return fmTessaron->activeWorkWindow();
}

void closeActive() {
    fmTessaron->Close1Click();
    QCoreApplication::processEvents();
    malloc_trim(0);
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

bool setUp() {
    setting = new Setting;
    setUserSeam(&setting->seam);
    QDir::setCurrent(setting->folder.path()); // where the program keeps its workbooks
    const GeneratedAlignment a(Lines, Letters);
    if (!a.writeFile(setting->codons) || !a.writeFasta(setting->cds)) return false;
    showForms(setting->folder.path());
    setting->nucleotides = fmTessaron->activeWorkWindow();
    setting->seam.path = setting->codons;
    fmTessaron->Open1Click();
    firstPicture();
    TfmHyperCubo* source = setting->nucleotides;
    if (!source || source->alignment.lineCount() != Lines) return false;
    writeBytes(setting->aminos, source->translatedText().text);
    setting->amino = openInNewWindow(setting->aminos);
    if (!setting->amino || setting->amino->alignment.positionCount() != Letters / 3) return false;
    writeBytes(setting->threaded, setting->amino
                                      ->threadedText(CodingSequenceFile::read(setting->cds),
                                                     QStringLiteral("cds.fasta"))
                                      .text);
    return true;
}

// File/Open of a file into a new window, timed from the command to the
// first picture; the window is made and closed outside the timing.
void openTimed(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        state.PauseTiming();
        fmTessaron->New1Click();
        firstPicture();
        setting->seam.path = path;
        state.ResumeTiming();
        fmTessaron->Open1Click();
        firstPicture();
        state.PauseTiming();
        closeActive();
        state.ResumeTiming();
    }
}

void BM_OpenAminoAcids(benchmark::State& state) {
    openTimed(state, setting->aminos);
    state.SetLabel("peer: File/Open of the 10,000 x 3,333 amino acids to the first picture");
}

void BM_Translate(benchmark::State& state) {
    int positions = 0;
    for (auto _ : state) {
        TfmHyperCubo* w = fmTessaron->translateWindow(setting->nucleotides);
        firstPicture();
        state.PauseTiming();
        positions = w ? w->alignment.positionCount() : 0;
        closeActive();
        state.ResumeTiming();
    }
    if (positions != Letters / 3) state.SkipWithError("the translation did not give every codon");
    state.SetLabel("Translate 10,000 x 10,000 to the new window's first picture");
}

void BM_OpenCodons(benchmark::State& state) {
    openTimed(state, setting->threaded);
    state.SetLabel("peer: File/Open of the 10,000 x 9,999 codons to the first picture");
}

void BM_ThreadCodons(benchmark::State& state) {
    int positions = 0;
    for (auto _ : state) {
        TfmHyperCubo* w = fmTessaron->threadCodonsOnto(setting->amino, setting->cds);
        firstPicture();
        state.PauseTiming();
        positions = w ? w->alignment.positionCount() : 0;
        closeActive();
        state.ResumeTiming();
    }
    if (positions != Letters / 3 * 3) state.SkipWithError("the threading did not give every codon");
    state.SetLabel("Thread codons of a 100 MB FASTA file to the new window's first picture");
}

// Part: a new, empty work window to its first picture.
void BM_NewWindow(benchmark::State& state) {
    for (auto _ : state) {
        fmTessaron->New1Click();
        firstPicture();
        state.PauseTiming();
        closeActive();
        state.ResumeTiming();
    }
    state.SetLabel("part: File/New to the first picture");
}

// Parts: the texts alone.
void BM_TranslationText(benchmark::State& state) {
    const AlignmentState& a = setting->nucleotides->alignment;
    const QStringList names = a.lineNames().toList();
    const std::vector<QByteArray> lines = a.lineSequences().toVector();
    for (auto _ : state) {
        const TranslatedAlignment t =
            translateAlignment(names, lines, GeneticCode::standard(), 1, QStringLiteral("w"));
        benchmark::DoNotOptimize(t.text.data());
    }
    state.SetLabel("part: the amino-acid text alone");
}

void BM_ThreadingText(benchmark::State& state) {
    const CodingSequences cds = CodingSequenceFile::read(setting->cds);
    const AlignmentState& a = setting->amino->alignment;
    const QStringList names = a.lineNames().toList();
    const std::vector<QByteArray> lines = a.lineSequences().toVector();
    for (auto _ : state) {
        const ThreadedAlignment t =
            threadCodons(names, lines, cds.sequences, GeneticCode::standard(), QStringLiteral("w"),
                         QStringLiteral("f"));
        benchmark::DoNotOptimize(t.text.data());
    }
    state.SetLabel("part: the codon text alone, the file read before");
}

void BM_ReadCodingSequences(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(CodingSequenceFile::read(setting->cds).sequences.size());
    state.SetLabel("part: the FASTA file read straight into the coding sequences");
}

void BM_ReadCodingSequencesThroughImport(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CodingSequenceFile::readThroughImport(setting->cds).sequences.size());
    state.SetLabel("part: the same through the import's converted text");
}

constexpr int Repetitions = 5;
BENCHMARK(BM_OpenAminoAcids)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(Repetitions)
    ->UseRealTime();
BENCHMARK(BM_Translate)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(Repetitions)
    ->UseRealTime();
BENCHMARK(BM_OpenCodons)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(Repetitions)
    ->UseRealTime();
BENCHMARK(BM_ThreadCodons)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(Repetitions)
    ->UseRealTime();
BENCHMARK(BM_NewWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(Repetitions)
    ->UseRealTime();
BENCHMARK(BM_TranslationText)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->UseRealTime();
BENCHMARK(BM_ThreadingText)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->UseRealTime();
BENCHMARK(BM_ReadCodingSequences)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->UseRealTime();
BENCHMARK(BM_ReadCodingSequencesThroughImport)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietWarnings);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!setUp()) {
        std::fputs("tessaron_bench_translate: the alignments could not be made\n", stderr);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    destroyFormsIfShown();
    setUserSeam(nullptr);
    delete setting;
    return 0;
}
