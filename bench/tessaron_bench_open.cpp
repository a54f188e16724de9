// Time and peak memory of loading one alignment into a work window, one load
// per process so the peak is its own:
//   --mode open    the File/Open command, its file dialog answered with the
//                  file, until the event loop has drawn the first picture;
//   --mode editor  the same, then the "Alignment Data" tab brought forward
//                  until the text shows there (timed on its own): in the view
//                  of the file's bytes, or in the editor once it holds the text;
//   --mode edit    the same, then one letter typed into the text shown there
//                  until the editor shows it (timed on its own: the editor
//                  takes the text at the first change);
//   --mode import  the File/Import command on the same alignment written as
//                  FASTA (lines of 60, T for U), its choices left as they are.
// Run with QT_QPA_PLATFORM=offscreen.

#include "BenchWindows.h"
#include "GeneratedAlignment.h"
#include "ProcessMemory.h"

#include "app/dialogs/TfmImportar.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/Startup.h"
#include "app/program/UserSeam.h"
#include "app/work-window/ByteTextView.h"
#include "app/work-window/TfmHyperCubo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

struct Arguments {
    int lines = 10000;
    int letters = 10000;
    QString mode = QStringLiteral("open");
    bool stages = false; // editor mode: time and peak after each step
};

bool parseArguments(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--lines" && hasValue) {
            a.lines = std::atoi(argv[++i]);
        } else if (arg == "--letters" && hasValue) {
            a.letters = std::atoi(argv[++i]);
        } else if (arg == "--mode" && hasValue) {
            a.mode = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--stages") {
            a.stages = true;
        } else if (arg.rfind("--benchmark_", 0) == 0) {
            // bench/run hands its arguments to every benchmark; these are the others'.
        } else {
            return false;
        }
    }
    return a.lines > 0 && a.letters > 0 &&
           (a.mode == QLatin1String("editor") || a.mode == QLatin1String("open") ||
            a.mode == QLatin1String("edit") || a.mode == QLatin1String("import"));
}

// Where a load stands: time since the start and the peak so far.
class Stages {
public:
    Stages(bool on, const QElapsedTimer& timer, long long baselineKb)
        : m_on(on), m_timer(timer), m_baselineKb(baselineKb) {}
    void mark(const char* step) const {
        if (m_on)
            std::printf("  after %-22s %6lld ms  peak %7.1f MB\n", step,
                        (long long)m_timer.elapsed(),
                        double(statusKb("VmHWM") - m_baselineKb) * 1024.0 / 1e6);
    }

private:
    bool m_on;
    const QElapsedTimer& m_timer;
    long long m_baselineKb;
};

// Brings the "Alignment Data" tab forward, as a click on it does, and lets
// the event loop paint the editor.
void showText(TfmHyperCubo* w, const Stages& stages) {
    w->pcCubo->setCurrentWidget(w->tsAlineacion);
    stages.mark("showing the text");
    QCoreApplication::processEvents();
    stages.mark("painting the text");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Arguments a;
    if (!parseArguments(argc, argv, a)) {
        std::fputs(
            "usage: tessaron_bench_open [--lines N] [--letters M] [--mode open|editor|edit|import] "
            "[--stages]\n",
            stderr);
        return 2;
    }

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fputs("tessaron_bench_open: no temporary folder\n", stderr);
        return 1;
    }
    const bool import = a.mode == QLatin1String("import");
    const QString path = folder.filePath(import ? QStringLiteral("alignment.fasta") : QStringLiteral("alignment.txt"));
    const GeneratedAlignment alignment(a.lines, a.letters);
    if (!(import ? alignment.writeFasta(path) : alignment.writeFile(path))) {
        std::fputs("tessaron_bench_open: cannot write the alignment file\n", stderr);
        return 1;
    }
    const qint64 fileBytes = QFileInfo(path).size();

    BenchSeam seam("tessaron_bench_open", path, true);
    setUserSeam(&seam);
    showForms(folder.path()); // where the program keeps its workbooks
    TfmHyperCubo* w = fmTessaron->activeWorkWindow();
    if (!w) {
        std::fputs("tessaron_bench_open: no work window\n", stderr);
        return 1;
    }

    // The peak of the start-up, before the reset lowers it to the present size.
    const long long startupPeakKb = statusKb("VmHWM");
    const bool peakReset = resetPeak();
    const long long baselineKb = statusKb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    try {
        if (import)
            fmTessaron->Import1Click();
        else
            fmTessaron->Open1Click();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessaron_bench_open: %s\n", e.what());
        return 1;
    }
    // The first picture: the event loop's repaint, then its idle-time refresh.
    QCoreApplication::processEvents();
    fmTessaron->ApplicationIdle();
    w = fmTessaron->activeWorkWindow(); // the import's new window
    qint64 elapsedMs = timer.elapsed();
    const bool edit = a.mode == QLatin1String("edit");
    if (a.mode == QLatin1String("editor") || edit) {
        timer.restart();
        showText(w, Stages(a.stages, timer, baselineKb));
        elapsedMs = timer.elapsed();
    }
    // The letter typed is a change of the text, which drops the parse.
    const bool parsed = w->alignment.lineCount() == a.lines && w->alignment.positionCount() == a.letters;
    if (edit) {
        timer.restart();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(w->textView->hasText() ? static_cast<QWidget*>(w->textView)
                                                       : static_cast<QWidget*>(w->reAlineacionUsuario),
                                &key);
        QCoreApplication::processEvents();
        elapsedMs = timer.elapsed();
    }
    const long long peakKb = statusKb("VmHWM");

    const bool loaded =
        parsed && (!edit || (w->isTextModified() && !w->textBytes)) &&
        (a.mode != QLatin1String("editor") ||
         (w->textView->hasText() ? w->textView->lineCount()
                                 : w->reAlineacionUsuario->document()->blockCount()) >= a.lines + 2);
    // Megabytes of 10^6 bytes, as the file sizes are given.
    // peak_mb is the load's rise over the started program; process_peak_mb
    // the whole process's peak, as other programs' peaks are measured.
    const double peakMb = double(peakKb - baselineKb) * 1024.0 / 1e6;
    const double processPeakMb = double(std::max(startupPeakKb, peakKb)) * 1024.0 / 1e6;
    const double fileMb = double(fileBytes) / 1e6;
    std::printf("mode=%s lines=%d letters=%d file_mb=%.1f time_ms=%lld peak_mb=%.1f "
                "process_peak_mb=%.1f peak_x_file=%.2f baseline_mb=%.1f peak_reset=%s "
                "loaded=%s\n",
                qPrintable(a.mode), a.lines, a.letters, fileMb, (long long)elapsedMs, peakMb,
                processPeakMb, peakMb / fileMb, double(baselineKb) * 1024.0 / 1e6,
                peakReset ? "yes" : "no", loaded ? "yes" : "no");
    std::fflush(stdout);

    destroyFormsIfShown();
    setUserSeam(nullptr);
    return loaded ? 0 : 1;
}
