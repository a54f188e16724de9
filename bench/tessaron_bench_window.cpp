// Timings of the work window's line selector as a parse fills it: the names
// become its items and it measures the widest one. Beside it, the measure
// alone by the letters' advances and by shaping every name, and Qt's own
// combo box sized to its contents, the way such a list is usually sized.
// Run with QT_QPA_PLATFORM=offscreen.

#include "app/widgets/LineSelector.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Names as sequencers and databases give them, none wide enough to end the
// search for the widest early: "seq000001", "gi|1234|gb|M17836.1|" and so on.
QStringList names(int count) {
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        switch (i % 3) {
        case 0:
            out << QStringLiteral("seq%1").arg(i, 7, 10, QLatin1Char('0'));
            break;
        case 1:
            out << QStringLiteral("gi|%1|gb|M%2.1|").arg(i).arg(i % 100000, 5, 10, QLatin1Char('0'));
            break;
        default:
            out << QStringLiteral("X%1_isolate_%2").arg(i % 10000).arg(i);
            break;
        }
    }
    return out;
}

const QStringList& namesOf(int count) {
    static QStringList cached;
    if (cached.size() != count)
        cached = names(count);
    return cached;
}

// The selector as the parse leaves it: items set, width measured.
void BM_LineSelectorSetNames(benchmark::State& state) {
    const QStringList& list = namesOf(int(state.range(0)));
    LineSelector box;
    for (auto _ : state) {
        box.setNames(list);
        benchmark::DoNotOptimize(box.sizeHint());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The measure alone, by the letters' advances.
void BM_WidestNameByAdvances(benchmark::State& state) {
    const QStringList& list = namesOf(int(state.range(0)));
    const LineSelector box;
    for (auto _ : state)
        benchmark::DoNotOptimize(LineSelector::widestName(box.font(), list, 1 << 30));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Its simple twin: every name shaped.
void BM_WidestNameShaped(benchmark::State& state) {
    const QStringList& list = namesOf(int(state.range(0)));
    const LineSelector box;
    const QFontMetrics metrics(box.font());
    for (auto _ : state) {
        int widest = 0;
        for (const QString& name : list) widest = std::max(widest, metrics.horizontalAdvance(name));
        benchmark::DoNotOptimize(widest);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Qt's combo box filled with the names and sized to its contents.
void BM_QComboBoxAdjustToContents(benchmark::State& state) {
    const QStringList& list = namesOf(int(state.range(0)));
    for (auto _ : state) {
        QComboBox box;
        box.setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box.addItems(list);
        benchmark::DoNotOptimize(box.sizeHint());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_LineSelectorSetNames)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WidestNameByAdvances)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WidestNameShaped)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QComboBoxAdjustToContents)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
