// Timings of the alignment text's Find Next and Replace All in a real work
// window: the handler as the dialog's button runs it (end to end), beside
// the search or the string work alone, and beside Qt's own ways of doing
// the same. Run with QT_QPA_PLATFORM=offscreen.

#include "BenchWindows.h"
#include "GeneratedAlignment.h"

#include "alignment/TextSearch.h"
#include "app/dialogs/FindReplaceDialog.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/Startup.h"
#include "app/work-window/DocumentSearchLines.h"
#include "app/work-window/TfmHyperCubo.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QCheckBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <string>

namespace {

// A work window of its own holding the text in its editor.
TfmHyperCubo* windowWithText(const QString& text) {
    if (!formsShown()) {
        static QTemporaryDir folder;
        showForms(folder.path());
    } else {
        fmTessaron->New1Click();
        QCoreApplication::processEvents();
    }
    TfmHyperCubo* w = fmTessaron->activeWorkWindow();
    if (w) {
        w->reAlineacionUsuario->setPlainText(text);
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        QCoreApplication::processEvents();
    }
    return w;
}

// ------------------------------------------------------------- Find Next

// 10,000 lines of 10,000 letters: a 100 MB text.
constexpr int FindLines = 10000;
constexpr int FindLetters = 10000;

TfmHyperCubo* findWindow() {
    static TfmHyperCubo* w = windowWithText(GeneratedAlignment(FindLines, FindLetters).text());
    return w;
}

void selectAt(TfmHyperCubo* w, int position) {
    QTextCursor c(w->reAlineacionUsuario->document());
    c.setPosition(position);
    w->reAlineacionUsuario->setTextCursor(c);
}

// Find Next through the find dialog, as its button runs it: "End" (only on
// the last line, so the whole text is read) downwards from the top, or
// "Begin" upwards from the end. matchCase:0 compares letters without case.
void BM_FindNext(benchmark::State& state) {
    TfmHyperCubo* w = findWindow();
    const bool down = state.range(0) != 0;
    const bool matchCase = state.range(1) != 0;
    QTextDocument* doc = w->reAlineacionUsuario->document();
    FindReplaceDialog* d = w->FindDialog1;
    d->edFind->setText(down ? QStringLiteral("End") : QStringLiteral("Begin"));
    (down ? d->rbDown : d->rbUp)->setChecked(true);
    d->cbMatchCase->setChecked(matchCase);
    const int start = down ? 0 : doc->characterCount() - 1;
    const int expected = down ? doc->lastBlock().previous().position() : 0;
    for (auto _ : state) {
        state.PauseTiming();
        selectAt(w, start);
        state.ResumeTiming();
        w->FindDialog1Find();
        QCoreApplication::processEvents();
    }
    if (w->reAlineacionUsuario->textCursor().selectionStart() != expected)
        state.SkipWithError("Find Next did not select the match");
    state.SetBytesProcessed(state.iterations() * qint64(doc->characterCount()));
    state.SetLabel(std::to_string(doc->characterCount() / 1000000) + " M characters, " +
                   (down ? "down to the last line" : "up to the first line") +
                   ", end to end with repaint");
}
BENCHMARK(BM_FindNext)
    ->ArgNames({"down", "case"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Find Next down for the last 20 letters of the last data line: the find
// text begins with a letter that stands at every fourth place of the text,
// so most of the places are candidates that must be checked.
void BM_FindNextCommonFirstLetter(benchmark::State& state) {
    TfmHyperCubo* w = findWindow();
    const bool matchCase = state.range(0) != 0;
    QTextDocument* doc = w->reAlineacionUsuario->document();
    const QTextBlock lastData = doc->lastBlock().previous().previous(); // before "End"
    const QString what = lastData.text().right(20);
    FindReplaceDialog* d = w->FindDialog1;
    d->edFind->setText(what);
    d->rbDown->setChecked(true);
    d->cbMatchCase->setChecked(matchCase);
    const int expected = lastData.position() + lastData.length() - 1 - 20;
    for (auto _ : state) {
        state.PauseTiming();
        selectAt(w, 0);
        state.ResumeTiming();
        w->FindDialog1Find();
        QCoreApplication::processEvents();
    }
    if (w->reAlineacionUsuario->textCursor().selectionStart() != expected)
        state.SkipWithError("Find Next did not select the match");
    state.SetBytesProcessed(state.iterations() * qint64(doc->characterCount()));
    state.SetLabel("20 letters of ACGU, down to the last line, end to end with repaint");
}
BENCHMARK(BM_FindNextCommonFirstLetter)
    ->ArgNames({"case"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same 100 MB as 1,000,000 lines of 96 letters: the search goes
// through a million lines of the document, "End" only on the last.
TfmHyperCubo* manyLinesWindow() {
    static TfmHyperCubo* w = windowWithText(GeneratedAlignment(1000000, 96).text());
    return w;
}

void BM_FindNextManyLines(benchmark::State& state) {
    TfmHyperCubo* w = manyLinesWindow();
    const bool down = state.range(0) != 0;
    QTextDocument* doc = w->reAlineacionUsuario->document();
    FindReplaceDialog* d = w->FindDialog1;
    d->edFind->setText(down ? QStringLiteral("End") : QStringLiteral("Begin"));
    (down ? d->rbDown : d->rbUp)->setChecked(true);
    d->cbMatchCase->setChecked(false);
    const int start = down ? 0 : doc->characterCount() - 1;
    const int expected = down ? doc->lastBlock().previous().position() : 0;
    for (auto _ : state) {
        state.PauseTiming();
        selectAt(w, start);
        state.ResumeTiming();
        w->FindDialog1Find();
        QCoreApplication::processEvents();
    }
    if (w->reAlineacionUsuario->textCursor().selectionStart() != expected)
        state.SkipWithError("Find Next did not select the match");
    state.SetBytesProcessed(state.iterations() * qint64(doc->characterCount()));
    state.SetLabel(std::to_string(doc->blockCount()) + " lines, " +
                   std::to_string(doc->characterCount() / 1000000) + " M characters, " +
                   (down ? "down to the last line" : "up to the first line") +
                   ", no case, end to end with repaint");
}
BENCHMARK(BM_FindNextManyLines)
    ->ArgNames({"down"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The search alone over the same document, without the window.
void BM_FindNextSearchOnly(benchmark::State& state) {
    TfmHyperCubo* w = findWindow();
    const bool matchCase = state.range(0) != 0;
    const QTextDocument* doc = w->reAlineacionUsuario->document();
    SearchOptions o;
    o.matchCase = matchCase;
    // Kept by a volatile store: DoNotOptimize on this local made GCC -O3
    // read it uninitialised afterwards.
    volatile qsizetype found = -1;
    for (auto _ : state) {
        DocumentSearchLines lines(*doc, DocumentSearchLines::readingForSearch(*doc));
        found = TextSearch::findNext(lines, u"End", o, 0, 0).position;
    }
    if (found < 0)
        state.SkipWithError("nothing found");
    state.SetBytesProcessed(state.iterations() * qint64(doc->characterCount()));
    state.SetLabel("down to the last line, the search only");
}
BENCHMARK(BM_FindNextSearchOnly)
    ->ArgNames({"case"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Qt's own document search for the same, for comparison.
void BM_FindNextQtDocumentFind(benchmark::State& state) {
    TfmHyperCubo* w = findWindow();
    const bool matchCase = state.range(0) != 0;
    const QTextDocument* doc = w->reAlineacionUsuario->document();
    volatile int found = -1;
    for (auto _ : state) {
        const QTextCursor c = doc->find(QStringLiteral("End"), 0,
                                        matchCase ? QTextDocument::FindCaseSensitively
                                                  : QTextDocument::FindFlags());
        found = c.selectionStart();
    }
    if (found < 0)
        state.SkipWithError("nothing found");
    state.SetBytesProcessed(state.iterations() * qint64(doc->characterCount()));
    state.SetLabel("QTextDocument::find, down to the last line");
}
BENCHMARK(BM_FindNextQtDocumentFind)
    ->ArgNames({"case"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ------------------------------------------------------------- Replace All

// 100,000 lines of 96 letters: a 10 MB text whose every line name holds "Seq".
constexpr int ReplaceLines = 100000;
constexpr int ReplaceLetters = 96;

const QString& replaceText() {
    static const QString text = GeneratedAlignment(ReplaceLines, ReplaceLetters).text();
    return text;
}

// Replace All of the replace dialog without its closing message: every
// "Seq" becomes "Line" in one change, the alignment's reset and the repaint
// included. Afterwards one Undo must give the text back.
void BM_ReplaceAll(benchmark::State& state) {
    static TfmHyperCubo* w = windowWithText(replaceText());
    QPlainTextEdit* editor = w->reAlineacionUsuario;
    qsizetype count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor->setPlainText(replaceText());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        count = w->replaceEveryOccurrence(QStringLiteral("Seq"), QStringLiteral("Line"));
        QCoreApplication::processEvents();
    }
    if (count != ReplaceLines) {
        state.SkipWithError("not every occurrence was replaced");
        return;
    }
    editor->undo();
    if (editor->toPlainText() != replaceText())
        state.SkipWithError("one Undo did not give the text back");
    state.SetLabel(std::to_string(count) + " replacements in " +
                   std::to_string(replaceText().size() / 1000000) +
                   " M characters, end to end with repaint");
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same on 1,000,000 lines (100 MB): 1,000,000 replacements, one in
// every line.
void BM_ReplaceAllManyLines(benchmark::State& state) {
    static const QString text = GeneratedAlignment(1000000, 96).text();
    static TfmHyperCubo* w = windowWithText(text);
    QPlainTextEdit* editor = w->reAlineacionUsuario;
    qsizetype count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor->setPlainText(text);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        count = w->replaceEveryOccurrence(QStringLiteral("Seq"), QStringLiteral("Line"));
        QCoreApplication::processEvents();
    }
    if (count != 1000000)
        state.SkipWithError("not every occurrence was replaced");
    state.SetLabel(std::to_string(count) + " replacements in " +
                   std::to_string(text.size() / 1000000) + " M characters, end to end with repaint");
}
BENCHMARK(BM_ReplaceAllManyLines)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The string work alone: every line through the replacement.
void BM_ReplaceAllStringsOnly(benchmark::State& state) {
    StringSearchLines lines(replaceText());
    qsizetype count = 0;
    for (auto _ : state) {
        count = 0;
        for (qsizetype i = 0; i < lines.lineCount(); ++i) {
            QString changed = TextSearch::replaceAll(lines.line(i), u"Seq", u"Line", &count);
            benchmark::DoNotOptimize(changed);
        }
    }
    state.SetLabel(std::to_string(count) + " replacements, the strings only");
}
BENCHMARK(BM_ReplaceAllStringsOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// For comparison: one cursor edit per occurrence, in one edit block, as
// repeating "select the match, replace it" does.
void BM_ReplaceAllOneEditPerMatch(benchmark::State& state) {
    QTextDocument doc;
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        doc.setPlainText(replaceText());
        state.ResumeTiming();
        count = 0;
        QTextCursor edit(&doc);
        edit.beginEditBlock();
        QTextCursor at(&doc);
        while (!(at = doc.find(QStringLiteral("Seq"), at, QTextDocument::FindCaseSensitively)).isNull()) {
            at.insertText(QStringLiteral("Line"));
            ++count;
        }
        edit.endEditBlock();
    }
    state.SetLabel(std::to_string(count) + " cursor edits in a QTextDocument");
}
BENCHMARK(BM_ReplaceAllOneEditPerMatch)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    destroyFormsIfShown();
    return 0;
}
