// What the workbooks cost: reading both at start-up (present), building and
// writing them on the first start (absent), saving them, and creating the
// properties editor, which loads them, as start-up does; reading workbooks
// other programs wrote; and the most a file can ask of the reader.
// bench/startup-figures gives the whole process beside these parts.
#include "ProcessMemory.h"
#include "model/ArrangementList.h"
#include "props/PropertyStore.h"
#include "props/PropertyWorkbook.h"
#include "props/TfmPropiedades.h"
#include "props/ZipWriter.h"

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

// Workbooks as openpyxl and LibreOffice save them (inline strings; formulas
// with their results), read whole as start-up reads one.
void BM_ReadOtherPrograms(benchmark::State& state) {
    const char* names[] = {"openpyxl.xlsx", "libreoffice.xlsx"};
    const QString file = QStringLiteral(TESSARON_FIXTURES "/props/") + QLatin1String(names[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(PropertyWorkbook::read(file).size());
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_ReadOtherPrograms)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The most a file can ask: a package that unpacks to nearly 64 MB of cells
// (60 kB on disk), which the reader refuses once it holds a million cells.
// The peak is the whole process's, set beside its size before.
void BM_RefuseCellBomb(benchmark::State& state) {
    const QByteArray row = "<row>" + QByteArray("<c><v>1</v></c>").repeated(1000) + "</row>";
    QByteArray sheet = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    while (sheet.size() + row.size() < 63 * 1024 * 1024) sheet += row;
    sheet += "</sheetData></worksheet>";
    ZipWriter zip;
    zip.add("_rels/.rels",
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
            "</Relationships>");
    zip.add("xl/workbook.xml",
            R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
            R"(<sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    zip.add("xl/_rels/workbook.xml.rels",
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
            "</Relationships>");
    zip.add("xl/worksheets/sheet1.xml", sheet);
    sheet.clear();
    sheet.squeeze();
    const QByteArray bytes = zip.finish();
    const long long before = statusKb("VmRSS");
    const bool peakReset = resetPeak();
    for (auto _ : state) {
        try {
            PropertyWorkbook::readBytes(bytes, QStringLiteral("bomb"));
            state.SkipWithError("the bomb was read");
        } catch (const WorkbookError&) {
        }
    }
    state.counters["file_kB"] = double(bytes.size()) / 1024;
    state.counters["rss_before_MB"] = double(before) / 1024;
    if (peakReset)
        state.counters["peak_MB"] = double(statusKb("VmHWM")) / 1024;
}
BENCHMARK(BM_RefuseCellBomb)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
