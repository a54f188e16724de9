// The parts of an import of a 10,000 x 10,000 FASTA file (lines of 60), beside
// the parts of opening the same alignment in the program's own text:
//   reading and converting the FASTA file / the same bytes in memory,
//   reading the own text as Open reads it, and parsing a text's bytes;
//   and both files packed with gzip, read and unpacked.
// The files are read from the page cache after the first repetition. Reading
// and converting run on several threads, so those are timed by the clock on
// the wall: the calling thread's CPU time would leave out the others' work.

#include "GeneratedAlignment.h"

#include "alignment/AlignmentParser.h"
#include "alignment/ByteText.h"
#include "alignment/Compression.h"
#include "alignment/TextBytes.h"
#include "formats/AlignmentImport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Lines = 10000;
constexpr int Letters = 10000;

// The two files of the same alignment, written once.
struct Files {
    QTemporaryDir folder;
    QString fasta = folder.filePath(QStringLiteral("alignment.fasta"));
    QString own = folder.filePath(QStringLiteral("alignment.txt"));
    QString fastaGz = fasta + QStringLiteral(".gz");
    QString ownGz = own + QStringLiteral(".gz");
    bool ok = false;
    Files() {
        const GeneratedAlignment a(Lines, Letters);
        ok = folder.isValid() && a.writeFasta(fasta) && a.writeFile(own) && pack(fasta, fastaGz) &&
             pack(own, ownGz);
    }
    static bool pack(const QString& from, const QString& to) {
        QFile in(from), out(to);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return false;
        const QByteArray packed = Compression::pack(in.readAll(), Compression::Kind::Gzip);
        return out.write(packed) == packed.size();
    }
};

Files& files() {
    static Files f;
    return f;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void setBytes(benchmark::State& state, const QString& path) {
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

// Read and converted: what Import does before the window gets the text.
void BM_ImportFastaFile(benchmark::State& state) {
    if (!files().ok) return state.SkipWithError("cannot write the files");
    qint64 sequences = 0;
    for (auto _ : state) {
        const ImportedAlignment imported = AlignmentImport::importFile(files().fasta);
        sequences = imported.converted.sequences;
        benchmark::DoNotOptimize(imported.converted.text.data());
    }
    if (sequences != Lines) state.SkipWithError("the import did not give every sequence");
    setBytes(state, files().fasta);
    state.SetLabel("100 MB FASTA to the program's text");
}
BENCHMARK(BM_ImportFastaFile)
    ->UseRealTime() // read whole and converted on several threads
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same conversion from bytes in memory: the readers and the converter alone.
void BM_ImportFastaBytes(benchmark::State& state) {
    if (!files().ok) return state.SkipWithError("cannot write the files");
    static const QByteArray bytes = readAll(files().fasta);
    for (auto _ : state) {
        const ImportedAlignment imported = AlignmentImport::importBytes(bytes, QStringLiteral("a.fasta"));
        benchmark::DoNotOptimize(imported.converted.text.data());
    }
    setBytes(state, files().fasta);
    state.SetLabel("100 MB FASTA in memory");
}
BENCHMARK(BM_ImportFastaBytes)
    ->UseRealTime() // converted on several threads
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The peer: Open's reading of the own text into its bytes.
void BM_ReadOwnText(benchmark::State& state) {
    if (!files().ok) return state.SkipWithError("cannot write the files");
    for (auto _ : state) {
        const std::shared_ptr<const TextBytes> bytes = TextBytes::read(files().own);
        benchmark::DoNotOptimize(bytes->all().data());
    }
    setBytes(state, files().own);
    state.SetLabel("100 MB own text, as Open reads it");
}
BENCHMARK(BM_ReadOwnText)
    ->UseRealTime() // read on several threads
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same FASTA file packed with gzip: read, unpacked and converted.
void BM_ImportGzipFastaFile(benchmark::State& state) {
    if (!files().ok) return state.SkipWithError("cannot write the files");
    qint64 sequences = 0;
    for (auto _ : state) {
        const ImportedAlignment imported = AlignmentImport::importFile(files().fastaGz);
        sequences = imported.converted.sequences;
        benchmark::DoNotOptimize(imported.converted.text.data());
    }
    if (sequences != Lines) state.SkipWithError("the import did not give every sequence");
    setBytes(state, files().fasta);
    state.SetLabel("100 MB FASTA in gzip to the program's text");
}
BENCHMARK(BM_ImportGzipFastaFile)
    ->UseRealTime() // read, then converted on several threads
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Open's reading of the own text packed with gzip.
void BM_ReadGzipOwnText(benchmark::State& state) {
    if (!files().ok) return state.SkipWithError("cannot write the files");
    for (auto _ : state) {
        const std::shared_ptr<const TextBytes> bytes = TextBytes::read(files().ownGz);
        if (bytes->all().size() != QFile(files().own).size()) return state.SkipWithError("unpacked wrong");
        benchmark::DoNotOptimize(bytes->all().data());
    }
    setBytes(state, files().own);
    state.SetLabel("100 MB own text in gzip, as Open reads it");
}
BENCHMARK(BM_ReadGzipOwnText)
    ->UseRealTime() // the packed file read on several threads
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What both then do: the parse of the text's bytes (here the converted text).
void BM_ParseImportedText(benchmark::State& state) {
    if (!files().ok) return state.SkipWithError("cannot write the files");
    static const ByteText text(
        TextBytes::fromBytes(AlignmentImport::importFile(files().fasta).converted.text));
    qint64 positions = 0;
    for (auto _ : state) {
        ByteLines lines = text.lines();
        const ParsedAlignment parsed = AlignmentParser::parse(lines, {});
        positions = parsed.positionCount;
        benchmark::DoNotOptimize(positions);
    }
    if (positions != Letters) state.SkipWithError("the parse did not give the expected length");
    state.SetLabel("the converted 100 MB text");
}
BENCHMARK(BM_ParseImportedText)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
