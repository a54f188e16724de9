// Timings of the codon usage and the column profile: counting a large
// alignment and the numbers under a genetic code and an arrangement. Run
// with QT_QPA_PLATFORM=offscreen.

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

#include <QCoreApplication>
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
        const CodonTally t = CodonTally::count(a.lineSequences(), a.alignmentKind(), 1, a.positionCount());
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
    const CodonTally t = CodonTally::count(a.lineSequences(), 1, 1, a.positionCount());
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
