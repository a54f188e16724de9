#include "app/program/Startup.h"

#include "alignment/TextBytes.h"

#include "alignment/AlignmentFile.h"
#include "app/command-line/CommandLine.h"
#include "app/command-line/CommandLineBitOrder.h"
#include "app/command-line/CommandLineFiles.h"
#include "app/dialogs/TfmAcercaDe.h"
#include "app/dialogs/TfmColoresCubo.h"
#include "app/dialogs/TfmFormato.h"
#include "app/dialogs/TfmNombre.h"
#include "app/dialogs/TfmPregunta.h"
#include "app/main-window/PropertiesEditorLink.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/EarlyOpen.h"
#include "app/program/ErrorReport.h"
#include "app/widgets/Icons.h"
#include "app/work-window/ModelImage.h"
#include "app/work-window/TfmHyperCubo.h"
#include "bitorder/TfmOrdenPorBits.h"
#include "formats/AlignmentImport.h"
#include "model/OutputFile.h"
#include "model/PropertyTable.h"
#include "model/TessaronError.h"
#include "props/PropertyStore.h"
#include "props/TfmPropiedades.h"
#include "view/Canvas.h"
#include "view/PngWriter.h"
#include "view/VectorFigure.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace Startup {

void createForms() {
    // The workbooks are read while the main window is built; the properties
    // editor, made next, takes what was read.
    PropertyStore::beginEarlyLoad();
    fmTessaron = new TfmTessaron;
    fmPropiedades = new TfmPropiedades;
    // The hidden windows are made when a command first needs them, in the
    // state they would have had from here on.
    fmPregunta.open();
    fmColoresCubo.open();
    fmFormato.open();
    fmNombre.open();
    fmAcercaDe.open();
    fmOrdenPorBits.open();
    PropertiesEditorLink::install(*fmPropiedades);
}

void destroyForms() {
    delete fmTessaron; // work windows first: they read the others while they go
    fmTessaron = nullptr;
    fmOrdenPorBits.close();
    fmAcercaDe.close();
    fmNombre.close();
    fmFormato.close();
    fmColoresCubo.close();
    fmPregunta.close();
    delete fmPropiedades;
    fmPropiedades = nullptr;
}

namespace {

// The whole text, a NUL in a line name included; false when it could not be written.
bool printLine(FILE* to, const QString& text) {
    const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to) == size_t(bytes.size());
    return std::fflush(to) == 0 && written;
}

void printError(const QString& message) { printLine(stderr, QStringLiteral("tessaron: ") + message); }

// The message of a result that could not be written, with the system's reason.
QString writeFailure(const QString& what, const QString& path, const std::exception& e) {
    if (const auto* f = dynamic_cast<const FileError*>(&e))
        return CommandLineFiles::writeFailure(what, path, f->reason());
    return QString::fromUtf8(e.what());
}

// A column named by its index or its heading.
std::optional<int> columnOf(const QString& text, int* count) {
    const QStringList headings = fmPropiedades->table().headings();
    *count = int(headings.size());
    bool ok = false;
    const int index = text.toInt(&ok);
    if (ok)
        return index >= 0 && index < headings.size() ? std::optional<int>(index) : std::nullopt;
    for (int i = 0; i < headings.size(); ++i)
        if (headings[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

// 1, 2 or 3 for the names of the usage labels in the Nodes list, 0 otherwise.
int usageLabelOf(const QString& text) {
    const QStringList names = TfmHyperCubo::usageLabelNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(text, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

bool setBar(QScrollBar* bar, int value, const char* option, QString* error) {
    if (value < bar->minimum() || value > bar->maximum()) {
        *error = QStringLiteral("%1 %2 is out of range (%3 to %4)")
                     .arg(QLatin1String(option))
                     .arg(value)
                     .arg(bar->minimum())
                     .arg(bar->maximum());
        return false;
    }
    bar->setValue(value);
    return true;
}

} // namespace

bool applyDisplayOptions(const CommandLineOptions& o, TfmTessaron& main, QString* error) {
    TfmHyperCubo* w = main.activeWorkWindow();
    if (!w) {
        *error = QStringLiteral("no work window is open");
        return false;
    }
    if (o.arrangement && !PropertiesEditorLink::pickArrangement(main, *o.arrangement, error))
        return false;
    if (o.layout) {
        if (*o.layout == 0)
            main.Cubes1Click();
        else if (*o.layout == 1)
            main.Mincross1Click();
        else
            main.Hypercubic1Click();
    }
    if (o.projection) {
        if (*o.projection == 0)
            main.Isometric1Click();
        else
            main.Perspective1Click();
    }
    if (o.nodes) {
        if (o.nodes->compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
            main.Empty1Click();
        } else if (const int usage = usageLabelOf(*o.nodes); usage > 0) {
            main.cbProperties->setCurrentIndex(main.cbProperties->count() -
                                               int(TfmHyperCubo::usageLabelNames().size()) + usage - 1);
            main.cbPropertiesChange();
        } else {
            int count = 0;
            const std::optional<int> c = columnOf(*o.nodes, &count);
            if (!c) {
                *error = QStringLiteral("--nodes: no property column '%1' (columns 0 to %2)")
                             .arg(*o.nodes)
                             .arg(count - 1);
                return false;
            }
            main.cbProperties->setCurrentIndex(*c);
            main.cbPropertiesChange();
        }
    }
    if (o.edgeColumn) {
        int count = 0;
        const std::optional<int> c = columnOf(*o.edgeColumn, &count);
        if (!c) {
            *error = QStringLiteral("--edges: no property column '%1' (columns 0 to %2)")
                         .arg(*o.edgeColumn)
                         .arg(count - 1);
            return false;
        }
        if (o.edgeAbsolute != main.absoluteValues)
            main.sbAbsValueClick();
        main.cbEdgesProperties->setCurrentIndex(*c);
        main.cbOperation->setCurrentIndex(*o.edgeOperation);
        main.cbEdgesPropertiesChange();
    }
    if (o.more) {
        if (*o.more == 0)
            main.None1Click();
        else if (*o.more == 1)
            main.Codon1Click();
        else
            main.Amino1Click();
    }
    if (o.geneticCode)
        main.GeneticCode1Click(*o.geneticCode);
    if (o.showChanges && !w->showChanges)
        main.ShowChanges1Click();
    if (o.frequency && !w->showFrequency)
        main.Frequency1Click();
    if (o.noLines && w->showLines)
        main.Modellines1Click();
    if ((o.teta && !setBar(w->sbTeta, *o.teta, "--teta", error)) ||
        (o.fi && !setBar(w->sbFi, *o.fi, "--fi", error)) ||
        (o.zoom && !setBar(w->sbObservador, *o.zoom, "--zoom", error)) ||
        (o.shiftX && !setBar(w->sbMoverIzqDer, *o.shiftX, "--shift-x", error)) ||
        (o.shiftY && !setBar(w->sbMoverArrAba, *o.shiftY, "--shift-y", error)))
        return false;
    return true;
}

bool applyOptions(const CommandLineOptions& o, TfmTessaron& main, QString* error, RunWindows* run) {
    if (!applyDisplayOptions(o, main, error))
        return false;
    TfmHyperCubo* w = main.activeWorkWindow();
    if (!o.open.isEmpty()) {
        w->showModelTab();
        try {
            // "-" is standard input; a FIFO or /dev/stdin is read once, as a pipe.
            if (o.open == QLatin1String("-"))
                w->openBytes(TextBytes::readStandardInput(QStringLiteral("standard input")), QString());
            else if (const QString path = QFileInfo(o.open).absoluteFilePath();
                     std::optional<EarlyOpen::Opened> early = EarlyOpen::take(path))
                w->openParsed(std::move(early->text), path, std::move(early->parsed),
                              std::move(early->errors));
            else
                w->openFile(path, TextBytes::Sources::AlsoPipes);
        } catch (const FileError& e) {
            *error = QStringLiteral("cannot read the alignment file '%1': %2").arg(o.open, e.reason());
            return false;
        }
    }
    if (!o.import.isEmpty()) {
        try {
            main.importIntoWindow(w,
                                  o.import == QLatin1String("-") ? o.import
                                                                 : QFileInfo(o.import).absoluteFilePath(),
                                  ImportOptions{o.importAs, o.keepAmbiguous});
        } catch (const std::exception& e) {
            *error = QString::fromUtf8(e.what());
            return false;
        }
    }
    for (const CommandLineAction& action : o.actions)
        if (!runAction(action, main, error, run))
            return false;
    return true;
}

bool runAction(const CommandLineAction& action, TfmTessaron& main, QString* error, RunWindows* run) {
    TfmHyperCubo* w = main.activeWorkWindow();
    if (!w) {
        *error = QStringLiteral("no work window is open");
        return false;
    }
    const QString& a = action.option;
    if (a == QLatin1String("--line")) {
        const int line = action.value.toInt();
        const int count = w->cbNombresAlineacion->count();
        if (line > count) {
            *error = count == 0 ? QStringLiteral("--line %1: the window holds no alignment lines").arg(line)
                                : QStringLiteral("--line %1: the alignment has %2 lines").arg(line).arg(count);
            return false;
        }
        w->cbNombresAlineacion->setCurrentIndex(line - 1);
        w->cbNombresAlineacionChange();
    } else if (a == QLatin1String("--position")) {
        // The field would put a position past the end back to the last one.
        const int last = w->alignment.lastValidPosition();
        if (w->alignment.alignmentKind() == 0 || last < 1) {
            const int kind = w->alignment.alignmentKind();
            *error = QStringLiteral("--position %1: ").arg(action.value) +
                     (kind == 0   ? QStringLiteral("the window holds no alignment")
                      : kind == 1 ? QStringLiteral("the shortest line of the alignment holds no whole codon")
                                  : QStringLiteral("the shortest line of the alignment holds no letter"));
            return false;
        }
        if (action.value.toInt() > last) {
            *error = QStringLiteral("--position %1 is past the end (the alignment's positions are 1 to %2)")
                         .arg(action.value)
                         .arg(last);
            return false;
        }
        w->edPosicion->setText(action.value);
        w->edPosicionEnter();
    } else if (a == QLatin1String("--view")) {
        QRadioButton* views[4] = {w->rbVerTodos, w->rbSeleccion, w->rbColumna, w->rbUso};
        views[action.value.toInt()]->setChecked(true);
    } else if (a == QLatin1String("--profile")) {
        const int m = action.value.toInt();
        if (m >= 0)
            w->setProfileMeasure(ColumnProfile::Measure(m));
        w->setShowProfile(m >= 0);
    } else if (a == QLatin1String("--neighbours")) {
        const int n = action.value.toInt();
        w->cbVecino1Bit->setChecked(n & 1);
        w->cbVecino2Bit->setChecked(n & 2);
        w->cbMutaciones->setChecked(n & 4);
    } else if (a == QLatin1String("--noise")) {
        w->edRuido->setText(action.value);
        w->edRuidoEnter();
    } else if (a == QLatin1String("--fix")) {
        w->sbFijarImagenClick();
    } else if (a == QLatin1String("--to-column")) {
        w->sbToColumnClick();
    } else if (a == QLatin1String("--to-line")) {
        w->sbToLineClick();
    } else if (CommandLineBitOrder::handles(a)) {
        return CommandLineBitOrder::run(action, *w, error);
    } else if (a == QLatin1String("--fit")) {
        main.Fit1Click();
    } else if (a == QLatin1String("--frame")) {
        w->cbFrame->setCurrentIndex(action.value.toInt() - 1);
        w->cbFrameChange();
    } else if (a == QLatin1String("--translate") || a == QLatin1String("--thread-codons")) {
        TfmHyperCubo* made = nullptr;
        try {
            made = a == QLatin1String("--translate")
                       ? main.translateWindow(w)
                       : main.threadCodonsOnto(w, action.value == QLatin1String("-")
                                                      ? action.value // standard input
                                                      : QFileInfo(action.value).absoluteFilePath());
        } catch (const std::exception& e) {
            *error = a + QStringLiteral(": ") + QString::fromUtf8(e.what());
            return false;
        }
        if (!made) {
            *error = a + QStringLiteral(": no work window could be opened");
            return false;
        }
        if (run) {
            run->windows.push_back(made);
            if (run->prepare && !run->prepare(made)) {
                *error = a + QStringLiteral(": the new window's picture could not be made");
                return false;
            }
        }
    } else if (const CommandLineParse display = parseCommandLine(
                   action.value.isEmpty() ? QStringList{a} : QStringList{a, action.value});
               display.error.isEmpty() && display.options.actions.empty()) {
        // A display setting given after --translate or --thread-codons.
        return applyDisplayOptions(display.options, main, error);
    } else {
        *error = QStringLiteral("%1 cannot be done here").arg(a);
        return false;
    }
    return true;
}

namespace {

// Gives a work window's model picture exactly the asked size.
bool sizeModelImage(TfmHyperCubo* w, QSize size) {
    w->modelImage->setFixedSize(size);
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents();
        if (w->modelImage->size() == size && w->modelCanvas && w->modelCanvas->size() == size)
            return true;
        if (w->modelImage->size() == size && (!w->modelCanvas || w->modelCanvas->size() != size))
            w->FormResize();
    }
    return w->modelCanvas && w->modelCanvas->size() == size;
}

} // namespace

int runHeadless(const CommandLineOptions& o) {
    TfmHyperCubo::dataErrorSink = [](const QString& title, const QString& message) {
        printLine(stderr, title + QStringLiteral(" ") + message);
    };
    TfmHyperCubo::messageSink = TfmHyperCubo::dataErrorSink;
    // The window is laid out and shown to itself but never painted: the
    // picture comes from the model's own canvas.
    fmTessaron->setAttribute(Qt::WA_DontShowOnScreen);
    fmTessaron->setUpdatesEnabled(false);
    // A picture written to a file waits for the codon counts it shows.
    TfmHyperCubo::profileWaitMilliseconds = INT_MAX;
    fmTessaron->showMaximizedOnScreen();
    QCoreApplication::processEvents();
    TfmHyperCubo* w = fmTessaron->activeWorkWindow();
    if (!w || (!o.exportImage.isEmpty() && !sizeModelImage(w, o.size))) {
        printLine(stderr, QStringLiteral("tessaron: the model picture could not be made %1x%2")
                              .arg(o.size.width())
                              .arg(o.size.height()));
        return 1;
    }
    fmTessaron->ApplicationIdle();
    QString error;
    RunWindows run;
    run.windows.push_back(w);
    run.prepare = [&o](TfmHyperCubo* made) {
        QCoreApplication::processEvents();
        fmTessaron->ApplicationIdle();
        return o.exportImage.isEmpty() || sizeModelImage(made, o.size);
    };
    if (!applyOptions(o, *fmTessaron, &error, &run)) {
        printError(error);
        return 2;
    }
    QCoreApplication::processEvents();
    // The window each result comes from.
    const auto windowOf = [&run](int index) {
        return run.windows[size_t(std::clamp<qsizetype>(index, 0, qsizetype(run.windows.size()) - 1))];
    };
    // The results written from a window's data, each through its own command.
    const struct {
        const QString* path;
        int window;
        const char* what;
        std::function<void(TfmHyperCubo*, const QString&)> write;
    } results[] = {
        {&o.saveText, o.saveTextWindow, "the alignment text",
         [](TfmHyperCubo* from, const QString& to) { fmTessaron->saveWorkWindowAs(from, to); }},
        {&o.exportFasta, o.exportFastaWindow, "the FASTA file",
         [](TfmHyperCubo* from, const QString& to) { fmTessaron->exportFasta(from, to); }},
        {&o.exportUsage, o.exportUsageWindow, "the codon usage",
         [](TfmHyperCubo* from, const QString& to) { from->exportUsage(to); }},
        {&o.exportColumns, o.exportColumnsWindow, "the column profile",
         [](TfmHyperCubo* from, const QString& to) { from->exportColumns(to); }}};
    for (const auto& [path, window, what, write] : results) {
        if (path->isEmpty())
            continue;
        w = windowOf(window);
        try {
            write(w, QFileInfo(*path).absoluteFilePath());
        } catch (const std::exception& e) {
            printError(writeFailure(QLatin1String(what), *path, e));
            // A window with nothing to write is refused input; any other failure is the write's.
            return w->alignment.alignmentKind() == 0 && !dynamic_cast<const FileError*>(&e) ? 2 : 1;
        }
    }
    w = windowOf(o.exportImageWindow);
    if (VectorFigure::kindOf(o.exportImage) != VectorFigure::Kind::None) {
        try {
            w->saveVectorFigure(o.exportImage);
        } catch (const std::exception& e) {
            const auto* f = dynamic_cast<const FileError*>(&e);
            printError(CommandLineFiles::writeFailure(QStringLiteral("the picture"), o.exportImage,
                                                      f ? f->reason() : QString()));
            return 1;
        }
    } else if (!o.exportImage.isEmpty()) {
        const bool png = o.exportImage.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
        OutputFile f(o.exportImage);
        // PNG without row filters at zlib's fastest level, in bands on a few
        // threads: the same pixels as Qt's writer, a somewhat larger file,
        // written in a fraction of the time.
        const QImage& picture = w->modelCanvas->image();
        auto write = [&] {
            return png ? writeFastPng(picture, *f.device()) : picture.save(f.device(), "BMP");
        };
        if (!f.open() || !write() || !f.commit()) {
            printError(CommandLineFiles::writeFailure(QStringLiteral("the picture"), o.exportImage, f.errorString()));
            return 1;
        }
    }
    return 0;
}

namespace {

// The platform plugins' own complaints while looking for a display are
// replaced by one line of ours; a picture export keeps standard error for
// its own messages and drops Qt's warnings altogether.
QtMessageHandler previousHandler = nullptr;
void quietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    if (previousHandler)
        previousHandler(type, context, msg);
}

bool platformChosen(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0)
            return true;
    return false;
}

// Catches what a command lets escape, so the program goes on.
class TessaronApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            ErrorReport::show(e);
        }
        return false;
    }
};

} // namespace

QString versionText(const QString& buildVersion) {
    return ErrorReport::ApplicationTitle + QStringLiteral("\nBuild ") + buildVersion;
}

CommandLineOptions withFileAsAlignment(CommandLineOptions o) {
    if (o.files.size() != 1)
        return o;
    const QString file = o.files.takeFirst();
    const QFileInfo info(file);
    // A file that is not there: Open says why. A pipe is read once, by the
    // import, which opens an alignment text as Open would.
    bool text = !info.exists();
    if (info.isFile()) {
        try {
            text = TfmTessaron::opensAsText(AlignmentImport::detectFileFormat(file), file);
        } catch (const std::exception&) {
            text = true;
        }
    }
    (text ? o.open : o.import) = file;
    return o;
}

int run(int argc, char** argv, const QString& buildVersion) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    // Qt's own arguments (-platform and the like) are Qt's; after "--" every
    // argument is a file.
    QStringList ours;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--")) {
            ours += arguments.mid(i);
            break;
        }
        if (a == QLatin1String("-platform") || a == QLatin1String("-display") ||
            a == QLatin1String("-style")) {
            ++i;
            continue;
        }
        ours.append(a);
    }
    const CommandLineParse parsed = parseCommandLine(ours);
    if (!parsed.error.isEmpty()) {
        printError(parsed.error);
        return 2;
    }
    const CommandLineOptions& o = parsed.options;
    // A reader of the standard output that goes away is told of, not a
    // silent end by the signal.
    std::signal(SIGPIPE, SIG_IGN);
    if (o.help) {
        if (!printLine(stdout, commandLineHelp())) {
            printError(QStringLiteral("standard output was closed"));
            return 1;
        }
        return 0;
    }
    if (o.version) {
        if (!printLine(stdout, versionText(buildVersion))) {
            printError(QStringLiteral("standard output was closed"));
            return 1;
        }
        return 0;
    }
    // Before anything is written (the first start writes the workbooks).
    if (const QString conflict = CommandLineFiles::conflict(o); !conflict.isEmpty()) {
        printError(conflict);
        return 2;
    }
    const bool exporting = o.headless();
    const bool chosen = platformChosen(argc, argv);
    if (exporting)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (!chosen)
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                       ? "xcb;offscreen"
                                       : "wayland;xcb;offscreen");
    previousHandler = qInstallMessageHandler(quietQtMessages);
    TessaronApplication app(argc, argv);
    if (!exporting)
        qInstallMessageHandler(previousHandler);
    // A run that only writes results reads no pictures but the style's own
    // PNGs, which Qt reads itself: with the platform's plugin loaded, Qt
    // looks for no more plugins, rather than loading every picture format's
    // to ask each whether it reads PNG.
    if (exporting)
        QCoreApplication::setLibraryPaths({});
    QApplication::setApplicationName(QStringLiteral("Tessaron"));
    // A run that only writes results shows no window to wear the icon.
    if (!exporting)
        QApplication::setWindowIcon(Icons::application());
    QApplication::setApplicationVersion(buildVersion);
    // The desktop finds the launcher, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(TESSARON_DESKTOP_ID));
    if (!exporting && !chosen && QGuiApplication::platformName() == QLatin1String("offscreen") &&
        o.anyWorkspaceOption()) {
        // Without a display the options can only be for a result.
        const QString what = o.actions.empty() ? QStringLiteral("the options do")
                                               : o.actions.front().option + QStringLiteral(" does");
        QStringList results;
        for (const CommandLineResult& r : commandLineResults())
            results.append(QLatin1String(r.option) + QStringLiteral(" FILE"));
        const QString last = results.takeLast();
        printError(QStringLiteral("a result option is missing: without a display, what %1 can only be "
                                  "written to a file; add %2 or %3")
                       .arg(what, results.join(QStringLiteral(", ")), last));
        return 2;
    }
    if (!exporting && !chosen && QGuiApplication::platformName() == QLatin1String("offscreen")) {
        printLine(stderr, QStringLiteral(
                              "tessaron: no display could be opened (DISPLAY is not set or its "
                              "server cannot be reached); to draw the model without one, run: "
                              "tessaron --export-image tessaron-model.png"));
        return NoDisplayStatus;
    }
    int code = 0;
    try {
        if (exporting) {
            const CommandLineOptions headless = withFileAsAlignment(o);
            // The file to open is read while the windows are built.
            if (!headless.open.isEmpty() && headless.open != QLatin1String("-"))
                EarlyOpen::begin(QFileInfo(headless.open).absoluteFilePath());
            // So are the coding sequences of the first Thread codons.
            for (const CommandLineAction& action : headless.actions)
                if (action.option == QLatin1String("--thread-codons")) {
                    if (action.value != QLatin1String("-"))
                        EarlyOpen::beginCodingSequences(QFileInfo(action.value).absoluteFilePath());
                    break;
                }
            createForms();
            code = runHeadless(headless);
            // Nothing was shown and nothing is left to save: the system takes
            // the windows and the memory back at once, sooner than freeing
            // them one by one would.
            std::fflush(nullptr);
            std::_Exit(code);
        } else {
            createForms();
            fmTessaron->showAtRememberedPlace();
            PropertiesEditorLink::showStartupNotices(*fmPropiedades);
            if (o.anyWorkspaceOption()) {
                // The options act as a person would, once the window is on
                // the screen where the window manager put it: the windows
                // they open are placed beside it.
                QElapsedTimer shown;
                shown.start();
                while (fmTessaron->windowHandle() && !fmTessaron->windowHandle()->isExposed() &&
                       shown.elapsed() < 2000)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
                QCoreApplication::processEvents();
                QString error;
                if (!applyOptions(o, *fmTessaron, &error)) {
                    printError(error);
                    code = 2;
                }
            }
            if (code == 0) {
                // A file that cannot be opened is reported in the window, as
                // one dropped on it would be: the program was perhaps started
                // from a file manager, with nobody to read standard error.
                fmTessaron->openFiles(o.files, ImportOptions{o.importAs, o.keepAmbiguous});
                app.exec();
            }
        }
    } catch (const std::exception& e) {
        ErrorReport::show(e);
        code = 0;
    }
    destroyForms();
    return code;
}

} // namespace Startup
