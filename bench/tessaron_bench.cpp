// Timings of the model drawing, the alignment parser and stepping through an
// alignment in a real work window. Run with QT_QPA_PLATFORM=offscreen.

#include "BenchWindows.h"
#include "GeneratedAlignment.h"
#include "StartPicture.h"

#include "alignment/AlignmentParser.h"
#include "alignment/ByteText.h"
#include "alignment/TextBytes.h"
#include "alignment/TextLines.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/Startup.h"
#include "app/work-window/DocumentLines.h"
#include "app/work-window/ModelImage.h"
#include "app/work-window/TfmHyperCubo.h"
#include "model/GeneticCode.h"
#include "model/TranslatedTable.h"
#include "view/Canvas.h"
#include "view/TAntialiasedLine.h"
#include "view/VectorFigure.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr QSize PictureSize(1600, 900);
constexpr int Repetitions = 9;

// ------------------------------------------------------------- drawing

// The start picture with every node label, as the work window draws it
// when there is no alignment: the plain model, then the text painter closed.
void BM_DrawModel(benchmark::State& state) {
    const StartPicture m(PictureSize);
    Canvas canvas(m.size);
    TAntialiasedLine lines;
    for (auto _ : state) {
        SceneRenderer renderer(canvas, m.codons, m.table, m.camera, lines, m.style, m.options,
                               nullptr);
        renderer.drawPlainModel();
        canvas.endText();
        benchmark::ClobberMemory();
    }
    state.SetLabel("1600x900, 216 lines, 64 labels");
}
BENCHMARK(BM_DrawModel)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// The same picture on a new canvas each time: with keep:1 the new canvas
// takes the kept texts of the one before, as a resized window's picture does;
// with keep:0 it starts without any, as a new window's first picture.
void BM_DrawModelNewCanvas(benchmark::State& state) {
    const StartPicture m(PictureSize);
    TAntialiasedLine lines;
    const bool keep = state.range(0) != 0;
    auto before = std::make_unique<Canvas>(m.size);
    for (auto _ : state) {
        auto canvas = std::make_unique<Canvas>(m.size);
        if (keep)
            canvas->keepTextsOf(*before);
        SceneRenderer renderer(*canvas, m.codons, m.table, m.camera, lines, m.style, m.options,
                               nullptr);
        renderer.drawPlainModel();
        canvas->endText();
        benchmark::ClobberMemory();
        before = std::move(canvas);
    }
    state.SetLabel(std::string("1600x900, 216 lines, 64 labels, new canvas") +
                   (keep ? " keeping the texts" : ""));
}
BENCHMARK(BM_DrawModelNewCanvas)
    ->ArgNames({"keep"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// The same picture without labels (the Selected view with nothing lit):
// background and the 216 lines through the program's own line drawer.
void BM_DrawModelLinesOnly(benchmark::State& state) {
    StartPicture m(PictureSize);
    m.options.view = ViewMode::Selected;
    Canvas canvas(m.size);
    TAntialiasedLine lines;
    for (auto _ : state) {
        SceneRenderer renderer(canvas, m.codons, m.table, m.camera, lines, m.style, m.options,
                               nullptr);
        renderer.drawPlainModel();
        canvas.endText();
        benchmark::ClobberMemory();
    }
    state.SetLabel("1600x900, 216 lines");
}
BENCHMARK(BM_DrawModelLinesOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// The start picture written as a vector figure (argument 0 SVG, 1 PDF) at
// the size --export-image gives it, file written and closed each time.
void BM_ExportVectorFigure(benchmark::State& state) {
    const StartPicture m(QSize(1200, 800));
    QTemporaryDir folder;
    const bool pdf = state.range(0) == 1;
    const QString path = folder.filePath(pdf ? QStringLiteral("start.pdf") : QStringLiteral("start.svg"));
    for (auto _ : state) {
        VectorFigure::write(path, m.size, [&](ModelSurface& s) {
            SceneRenderer(s, m.codons, m.table, m.camera, m.style, m.options, nullptr).drawPlainModel();
        });
    }
    state.SetLabel(std::string(pdf ? "PDF" : "SVG") + ", 1200x800, 216 lines, 64 labels, " +
                   std::to_string(QFileInfo(path).size() / 1024) + " KiB");
}
BENCHMARK(BM_ExportVectorFigure)
    ->ArgNames({"pdf"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// True when the segments, drawn by the program's line drawer, give exactly
// the picture the renderer draws without labels: then they are its lines.
bool sameAsRenderer(const StartPicture& m, const std::vector<ModelSegment>& segments) {
    SceneOptions linesOnly = m.options;
    linesOnly.view = ViewMode::Selected;
    TAntialiasedLine lines;
    Canvas byRenderer(m.size);
    SceneRenderer(byRenderer, m.codons, m.table, m.camera, lines, m.style, linesOnly, nullptr)
        .drawPlainModel();
    Canvas bySegments(m.size);
    bySegments.fillAll();
    for (const ModelSegment& s : segments) {
        bySegments.setPenColor(s.color);
        bySegments.MoveTo(s.from.x(), s.from.y());
        lines.LineTo(bySegments, s.to.x(), s.to.y());
    }
    return segments.size() == 216 && byRenderer.image() == bySegments.image();
}

// The same 216 lines (end points and colours) through an antialiased
// QPainter with a 1-pixel pen on an image of the same size, cleared to white
// each time as the canvas is.
void BM_QPainterLines(benchmark::State& state) {
    const StartPicture m(PictureSize);
    const std::vector<ModelSegment> segments = modelSegments(m);
    if (!sameAsRenderer(m, segments)) {
        state.SkipWithError("the segments are not the renderer's lines");
        return;
    }
    QImage image(m.size, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(0xffffffffu);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        Rgb current = 0; // no colour: every model colour is opaque
        for (const ModelSegment& s : segments) {
            if (s.color != current) {
                current = s.color;
                p.setPen(QPen(QColor::fromRgb(current), 1));
            }
            p.drawLine(s.from, s.to);
        }
        p.end();
        benchmark::ClobberMemory();
    }
    state.SetLabel("1600x900, " + std::to_string(segments.size()) + " lines");
}
BENCHMARK(BM_QPainterLines)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// ------------------------------------------------------------- parsing

constexpr int ParseLines = 10000;
constexpr int ParseLetters = 10000;

// A 10,000 x 10,000 nucleotide alignment already in memory: splitting into
// lines and the parse itself.
void BM_ParseAlignment(benchmark::State& state) {
    static const GeneratedAlignment alignment(ParseLines, ParseLetters);
    static const QString text = alignment.text();
    qint64 positions = 0;
    for (auto _ : state) {
        StringLines lines(text);
        const ParsedAlignment parsed = AlignmentParser::parse(lines, {});
        positions = parsed.positionCount;
        benchmark::DoNotOptimize(positions);
    }
    if (positions != ParseLetters)
        state.SkipWithError("the parse did not give the expected length");
    state.SetBytesProcessed(state.iterations() * alignment.letterCount());
    state.SetLabel("10000 lines x 10000 letters, bytes = letters");
}
BENCHMARK(BM_ParseAlignment)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same alignment as the file's bytes, as Open parses it: lines found in
// the bytes, letters checked sixteen at a time and taken in place.
void BM_ParseAlignmentBytes(benchmark::State& state) {
    static const GeneratedAlignment alignment(ParseLines, ParseLetters);
    static const ByteText text(TextBytes::fromBytes(alignment.text().toUtf8()));
    qint64 positions = 0;
    for (auto _ : state) {
        ByteLines lines = text.lines();
        const ParsedAlignment parsed = AlignmentParser::parse(lines, {});
        positions = parsed.positionCount;
        benchmark::DoNotOptimize(positions);
    }
    if (positions != ParseLetters)
        state.SkipWithError("the parse did not give the expected length");
    state.SetBytesProcessed(state.iterations() * alignment.letterCount());
    state.SetLabel("10000 lines x 10000 letters from the bytes, bytes = letters");
}
BENCHMARK(BM_ParseAlignmentBytes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A file as Open takes it: read from disk (page cache warm) with its
// encoding found, then parsed from the bytes. Arguments: lines, letters a
// line, line end (0 CR LF, 1 CR, 2 LF); one line of 64 Mi letters shows that
// a long line costs what the same letters in short lines cost.
void BM_ReadAndParseFile(benchmark::State& state) {
    const int lines = int(state.range(0));
    const int letters = int(state.range(1));
    static const char* const ends[] = {"\r\n", "\r", "\n"};
    const char* end = ends[state.range(2)];
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("read-%1x%2-%3.txt")
                                             .arg(lines).arg(letters).arg(state.range(2)));
    if (!QFileInfo::exists(path)) {
        QByteArray bytes = GeneratedAlignment(lines, letters).text().toLatin1();
        bytes.replace('\n', end);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the alignment file");
            return;
        }
    }
    qint64 positions = 0;
    for (auto _ : state) {
        const ByteText text(TextBytes::read(path));
        ByteLines byteLines = text.lines();
        const ParsedAlignment parsed = AlignmentParser::parse(byteLines, {});
        positions = parsed.positionCount;
        benchmark::DoNotOptimize(positions);
    }
    if (positions != letters)
        state.SkipWithError("the parse did not give the expected length");
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    state.SetLabel(std::to_string(lines) + " lines x " + std::to_string(letters) + " letters, " +
                   (state.range(2) == 0 ? "CR LF" : state.range(2) == 1 ? "CR" : "LF"));
}
BENCHMARK(BM_ReadAndParseFile)
    ->ArgNames({"lines", "letters", "end"})
    ->Args({10000, 10000, 0})
    ->Args({10000, 10000, 1})
    ->Args({1000000, 100, 0})
    ->Args({2, 50000000, 0})
    ->Args({1, 64 << 20, 0})
    ->UseRealTime() // the file is read on a few threads
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Made on first use, freed in main while the application still stands.
std::unique_ptr<QTextDocument> parseDocument;

// The same parse as the work window runs it: lines read block by block from
// the editor's document.
void BM_ParseAlignmentDocument(benchmark::State& state) {
    static const GeneratedAlignment alignment(ParseLines, ParseLetters);
    if (!parseDocument) {
        parseDocument = std::make_unique<QTextDocument>();
        parseDocument->setUndoRedoEnabled(false);
        parseDocument->setPlainText(alignment.text());
    }
    const QTextDocument* document = parseDocument.get();
    qint64 positions = 0;
    for (auto _ : state) {
        DocumentLines lines(*document);
        const ParsedAlignment parsed = AlignmentParser::parse(lines, {});
        positions = parsed.positionCount;
        benchmark::DoNotOptimize(positions);
    }
    if (positions != ParseLetters)
        state.SkipWithError("the parse did not give the expected length");
    state.SetBytesProcessed(state.iterations() * alignment.letterCount());
    state.SetLabel("10000 lines x 10000 letters from a QTextDocument, bytes = letters");
}
BENCHMARK(BM_ParseAlignmentDocument)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ------------------------------------------------------------- navigation

constexpr int WindowLines = 10000;
constexpr int WindowLetters = 300;

// Gives the window's model picture exactly the size, as the picture export
// does; false when the layout does not let it.
bool sizeModelPicture(TfmHyperCubo* w, QSize size) {
    w->modelImage->setFixedSize(size);
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents();
        if (w->modelCanvas && w->modelCanvas->size() == size) return true;
        if (w->modelImage->size() == size) w->FormResize();
    }
    return w->modelCanvas && w->modelCanvas->size() == size;
}

// Steps to the next position, the model redrawn and, with withRepaint, the
// event loop's repaint of the widgets timed too (otherwise it runs between
// steps outside the timing). After the last position the window goes back
// to position 1, untimed.
void timeSteps(benchmark::State& state, TfmHyperCubo* w, bool withRepaint) {
    for (auto _ : state) {
        if (!w->alignment.canGoNext()) {
            state.PauseTiming();
            w->edPosicion->setText(QStringLiteral("1"));
            w->edPosicionEnter();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        w->sbSiguienteClick();
        if (withRepaint) {
            QCoreApplication::processEvents();
        } else {
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
}

// One step to the next position in the All view of the Column view's window
// (the current codon and its neighbours lit), the yardstick of the Column
// view's step below; repaint as there. The window goes back to the Column
// view afterwards.
void BM_NextPositionAllView(benchmark::State& state) {
    TfmHyperCubo* w = columnViewWindow(WindowLines, WindowLetters);
    if (!w || w->alignment.lineCount() != WindowLines || !w->showFrequency) {
        state.SkipWithError("the work window did not take the alignment");
        return;
    }
    w->rbVerTodos->setChecked(true);
    QCoreApplication::processEvents();
    const bool withRepaint = state.range(0) != 0;
    timeSteps(state, w, withRepaint);
    w->rbColumna->setChecked(true);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_NextPositionAllView)
    ->ArgNames({"repaint"})
    ->Args({0})
    ->Args({1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// One step to the next position in the Column view with frequencies shown,
// including the redraw of the model. With repaint:1 the event loop's repaint
// of the widgets is timed too; with repaint:0 it runs between steps outside
// the timing. After the last position the window goes back to position 1,
// untimed. The picture is the size the maximised window gives it, or with
// picture:1600 fixed at 1600 x 900 (registered last, since it stays so).
void BM_NextPositionColumnView(benchmark::State& state) {
    TfmHyperCubo* w = columnViewWindow(WindowLines, WindowLetters);
    if (!w || w->alignment.lineCount() != WindowLines || !w->showFrequency) {
        state.SkipWithError("the work window did not take the alignment");
        return;
    }
    if (state.range(1) == 1600 && !sizeModelPicture(w, PictureSize)) {
        state.SkipWithError("the model picture could not be made 1600x900");
        return;
    }
    const bool withRepaint = state.range(0) != 0;
    timeSteps(state, w, withRepaint);
    const QSize picture = w->modelCanvas ? w->modelCanvas->size() : QSize();
    state.SetLabel(std::to_string(WindowLines) + " lines x " + std::to_string(WindowLetters) +
                   " letters, picture " + std::to_string(picture.width()) + "x" +
                   std::to_string(picture.height()) +
                   (withRepaint ? ", widget repaint timed" : ""));
}
BENCHMARK(BM_NextPositionColumnView)
    ->ArgNames({"repaint", "picture"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1600})
    ->Args({1, 1600})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

constexpr int ManyLines = 100000;

// The same step with 100,000 lines, in a work window of its own at the size
// the maximised window gives the picture; repaint as above.
void BM_NextPositionColumnView100000(benchmark::State& state) {
    static TfmHyperCubo* window = [] {
        columnViewWindow(WindowLines, WindowLetters); // the program's windows
        fmTessaron->New1Click();
        QCoreApplication::processEvents();
        fmTessaron->ApplicationIdle();
        TfmHyperCubo* w = fmTessaron->activeWorkWindow();
        if (!w) return w;
        w->reAlineacionUsuario->setPlainText(GeneratedAlignment(ManyLines, WindowLetters).text());
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        w->pcCubo->setCurrentWidget(w->tsCubo);
        w->rbColumna->setChecked(true);
        if (!w->showFrequency) fmTessaron->Frequency1Click();
        QCoreApplication::processEvents();
        return w;
    }();
    TfmHyperCubo* w = window;
    if (!w || w->alignment.lineCount() != ManyLines || !w->showFrequency) {
        state.SkipWithError("the work window did not take the alignment");
        return;
    }
    fmTessaron->mdiArea->setActiveSubWindow(w);
    QCoreApplication::processEvents();
    const bool withRepaint = state.range(0) != 0;
    timeSteps(state, w, withRepaint);
    const QSize picture = w->modelCanvas ? w->modelCanvas->size() : QSize();
    state.SetLabel(std::to_string(ManyLines) + " lines x " + std::to_string(WindowLetters) +
                   " letters, picture " + std::to_string(picture.width()) + "x" +
                   std::to_string(picture.height()) +
                   (withRepaint ? ", widget repaint timed" : ""));
}
BENCHMARK(BM_NextPositionColumnView100000)
    ->ArgNames({"repaint"})
    ->Args({0})
    ->Args({1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// Next position in a 10,000-line amino-acid alignment, in a work window of
// its own: with defining:1 the "&Defining" panel is shown (its grid is
// refilled and repainted at every step, the Selected view with both
// neighbour switches off, as checking the box leaves them); with defining:0
// the same view without the panel (the grid is refilled all the same).
// With repaint:1 the event loop's repaint of the widgets is timed too.
TfmHyperCubo* aminoWindow() {
    static TfmHyperCubo* window = [] {
        columnViewWindow(WindowLines, WindowLetters); // the program's windows
        fmTessaron->New1Click();
        QCoreApplication::processEvents();
        fmTessaron->ApplicationIdle();
        TfmHyperCubo* w = fmTessaron->activeWorkWindow();
        if (!w) return w;
        w->reAlineacionUsuario->setPlainText(
            GeneratedAlignment(WindowLines, WindowLetters, 1, GeneratedAlignment::Kind::Amino).text());
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        w->pcCubo->setCurrentWidget(w->tsCubo);
        QCoreApplication::processEvents();
        return w;
    }();
    return window;
}

void BM_NextPositionAmino(benchmark::State& state) {
    TfmHyperCubo* w = aminoWindow();
    if (!w || w->alignment.alignmentKind() != 2 || w->alignment.lineCount() != WindowLines) {
        state.SkipWithError("the work window did not take the amino-acid alignment");
        return;
    }
    const bool defining = state.range(0) != 0;
    const bool withRepaint = state.range(1) != 0;
    w->cbAnalizarAmino->setChecked(defining);
    w->cbVecino1Bit->setChecked(false);
    w->cbVecino2Bit->setChecked(false);
    w->rbSeleccion->setChecked(true);
    QCoreApplication::processEvents();
    timeSteps(state, w, withRepaint);
    const QSize picture = w->modelCanvas ? w->modelCanvas->size() : QSize();
    state.SetLabel(std::to_string(WindowLines) + " lines x " + std::to_string(WindowLetters) +
                   " amino acids, picture " + std::to_string(picture.width()) + "x" +
                   std::to_string(picture.height()) + (defining ? ", Defining panel shown" : "") +
                   (withRepaint ? ", widget repaint timed" : ""));
}
BENCHMARK(BM_NextPositionAmino)
    ->ArgNames({"defining", "repaint"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// The same step, widget repaint timed, the Selected view lighting every
// codon of the current letter, with the window reading its codons under
// NCBI's code `code` (1 the standard code, 2 the vertebrate mitochondrial).
void BM_NextPositionAminoUnderCode(benchmark::State& state) {
    TfmHyperCubo* w = aminoWindow();
    if (!w || w->alignment.alignmentKind() != 2 || w->alignment.lineCount() != WindowLines) {
        state.SkipWithError("the work window did not take the amino-acid alignment");
        return;
    }
    const int code = int(state.range(0));
    w->cbAnalizarAmino->setChecked(false);
    w->cbVecino1Bit->setChecked(true);
    w->cbVecino2Bit->setChecked(false);
    w->rbSeleccion->setChecked(true);
    w->setGeneticCode(code);
    QCoreApplication::processEvents();
    timeSteps(state, w, true);
    w->setGeneticCode(1);
    state.SetLabel(std::to_string(WindowLines) + " lines x " + std::to_string(WindowLetters) +
                   " amino acids, code " + std::to_string(code));
}
BENCHMARK(BM_NextPositionAminoUnderCode)
    ->ArgName("code")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

// The table as another code reads it, made again after the shared table
// changed (the first redraw after an edit in the properties editor).
void BM_TranslatedTable(benchmark::State& state) {
    const PropertyTable table = PropertyTable::builtIn();
    const GeneticCode& code = *GeneticCode::byId(int(state.range(0)));
    for (auto _ : state) {
        PropertyTable t = translatedTable(table, code);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_TranslatedTable)
    ->ArgName("code")
    ->Arg(2)
    ->Arg(28)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    parseDocument.reset();
    destroyFormsIfShown();
    return 0;
}
