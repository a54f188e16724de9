// What the workbooks cost: reading both at start-up (present), building and
// writing them on the first start (absent), saving them, and creating the
// properties editor, which loads them, as start-up does. bench/startup-figures
// gives the whole process beside these parts.
#include "model/ArrangementList.h"
#include "props/PropertyStore.h"
#include "props/TfmPropiedades.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A working directory of its own, with or without the two workbooks.
class Folder {
public:
    explicit Folder(bool withWorkbooks) {
        QDir::setCurrent(m_dir.path());
        if (withWorkbooks) {
            PropertyStore::saveProperties(PropertyTable::builtIn());
            PropertyStore::saveArrangements(ArrangementList::builtIn());
        }
    }
    static void clear() {
        QFile::remove(PropertyStore::propertiesPath());
        QFile::remove(PropertyStore::arrangementsPath());
    }

private:
    QTemporaryDir m_dir;
};

void load(benchmark::State& state) {
    PropertyStore::LoadReport report;
    PropertyTable table = PropertyStore::loadProperties(report);
    const ArrangementList list = PropertyStore::loadArrangements(report);
    list.apply(0, table);
    benchmark::DoNotOptimize(table);
    if (!report.errors.isEmpty() || !report.keptAside.isEmpty())
        state.SkipWithError("the workbooks did not load");
}

void BM_LoadTables(benchmark::State& state) {
    const bool present = state.range(0) != 0;
    const Folder folder(present);
    for (auto _ : state) {
        if (!present) {
            state.PauseTiming();
            Folder::clear();
            state.ResumeTiming();
        }
        load(state);
    }
    state.SetLabel(present ? "present: read both" : "absent: built-in data, both written");
}
BENCHMARK(BM_LoadTables)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveTables(benchmark::State& state) {
    const Folder folder(true);
    const PropertyTable table = PropertyTable::builtIn();
    const ArrangementList list = ArrangementList::builtIn();
    for (auto _ : state) {
        PropertyStore::saveArrangements(list);
        PropertyStore::saveProperties(table);
    }
}
BENCHMARK(BM_SaveTables)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The editor as start-up creates it: its controls, then LoadTables.
void BM_CreateEditor(benchmark::State& state) {
    const bool present = state.range(0) != 0;
    const Folder folder(present);
    for (auto _ : state) {
        if (!present) {
            state.PauseTiming();
            Folder::clear();
            state.ResumeTiming();
        }
        TfmPropiedades editor;
        benchmark::DoNotOptimize(editor.table().columnCount());
    }
    state.SetLabel(present ? "workbooks present" : "workbooks absent");
}
BENCHMARK(BM_CreateEditor)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
