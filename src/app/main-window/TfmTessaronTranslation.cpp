// The main window's translation commands: Display › Translate in a reading
// frame and Display › Thread codons, and the new work window each opens
// with its result.

#include "app/main-window/TfmTessaron.h"

#include "alignment/CodonThreading.h"
#include "alignment/CodonTranslation.h"
#include "app/dialogs/TfmPregunta.h"
#include "app/main-window/FileDialogs.h"
#include "app/program/EarlyOpen.h"
#include "app/program/ErrorReport.h"
#include "app/program/UserSeam.h"
#include "app/program/WaitCursor.h"
#include "app/work-window/TfmHyperCubo.h"
#include "formats/CodingSequenceFile.h"
#include "model/TessaronError.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

using ErrorReport::guarded;

// Adds the translation commands to the end of the Display menu. Without that menu nothing is
// built, and the connection that uses Translate1 and ThreadCodons1 is not made either.
void TfmTessaron::buildTranslationCommands() {
    QMenu* display = mmTessa->findChild<QMenu*>(QStringLiteral("Display1"));
    if (!display) return;
    display->addSeparator();
    Translate1 = display->addMenu(QStringLiteral("&Translate"));
    Translate1->setObjectName(QStringLiteral("Translate1"));
    for (int frame = 1; frame <= 3; ++frame) {
        QAction* a = Translate1->addAction(QStringLiteral("Frame &%1").arg(frame));
        a->setObjectName(QStringLiteral("TranslateFrame%1").arg(frame));
        // The frame is captured by value, so each item keeps its own number, 1 to 3, after the
        // loop has moved on.
        connect(a, &QAction::triggered, this, guarded([this, frame] { Translate1Click(frame); }));
    }
    ThreadCodons1 = display->addAction(QStringLiteral("T&hread codons\u2026"));
    ThreadCodons1->setObjectName(QStringLiteral("ThreadCodons1"));
    connect(ThreadCodons1, &QAction::triggered, this, guarded([this] { ThreadCodons1Click(); }));
    // The two commands are offered for the alignment the active window holds.
    connect(display, &QMenu::aboutToShow, this, [this] {
        const TfmHyperCubo* w = activeWorkWindow();
        // Kind 1 is a nucleotide alignment, which can be translated, and kind 2 an amino-acid one,
        // which codons can be threaded onto. 0 stands here for no window and disables both.
        const int kind = w ? w->alignment.alignmentKind() : 0;
        Translate1->menuAction()->setEnabled(kind == 1);
        ThreadCodons1->setEnabled(kind == 2);
    });
}

// Lets a work window ask for the same work as the menu. The window is captured itself, so the
// command acts on the one that asked, whichever is active.
void TfmTessaron::connectTranslation(TfmHyperCubo* w) {
    connect(w, &TfmHyperCubo::translationAsked, this, guarded([this, w] { translateWindow(w); }));
    connect(w, &TfmHyperCubo::threadingAsked, this, guarded([this, w] { askThreadCodons(w); }));
}

void TfmTessaron::Translate1Click(int frame) {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w || frame < 1 || frame > 3) return;
    // The frame is set in the window first because translateWindow passes none on. The list counts
    // from 0, so frame 3 is row 2.
    w->cbFrame->setCurrentIndex(frame - 1);
    w->cbFrameChange();
    translateWindow(w);
}

void TfmTessaron::ThreadCodons1Click() {
    if (TfmHyperCubo* w = activeWorkWindow()) askThreadCodons(w);
}

namespace {

void needKind(TfmHyperCubo* w, int kind) {
    // Pending text is parsed first, so that the kind tested is that of the text as it stands now.
    w->parseIfPending();
    if (w->alignment.alignmentKind() == kind) return;
    throw TessaronError(
        kind == 1
            ? QStringLiteral("%1 holds no nucleotide alignment to translate.").arg(w->windowTitle())
            : QStringLiteral("%1 holds no amino-acid alignment to thread codons onto.")
                  .arg(w->windowTitle()));
}

} // namespace

void TfmTessaron::askThreadCodons(TfmHyperCubo* w) {
    if (creationFailed) return;
    // Checked before the file dialog, so nobody chooses a file for a window that cannot use it.
    // threadCodonsOnto checks again because it can be called without this dialog.
    needKind(w, 2);
    FileRequest r;
    r.title = QStringLiteral("Thread codons");
    r.filter = importFilter();
    r.directory = QStringLiteral(".");
    const QString path = userSeam().openFileName(this, r);
    if (path.isEmpty()) return;
    enterFolderOf(path);
    threadCodonsOnto(w, path);
}

// Returns the new window, or nullptr when none could be made; a window of the wrong kind raises a
// TessaronError. The text is translated before the new window is asked for, so a failure there
// opens nothing.
TfmHyperCubo* TfmTessaron::translateWindow(TfmHyperCubo* w) {
    if (creationFailed) return nullptr;
    needKind(w, 1);
    TranslatedAlignment translated;
    {
        const WaitCursor wait;
        translated = w->translatedText();
    }
    return openDerivedWindow(w, std::move(translated.text), std::move(translated.parsed),
                             QStringLiteral("translated"));
}

TfmHyperCubo* TfmTessaron::threadCodonsOnto(TfmHyperCubo* w, const QString& path) {
    if (creationFailed) return nullptr;
    needKind(w, 2);
    ThreadedAlignment threaded;
    {
        // Threaded before the window is made, so a refusal leaves none behind.
        const WaitCursor wait;
        QString name;
        // A run that writes results may have read them already.
        std::optional<EarlyOpen::CodingSequencesRead> early = EarlyOpen::takeCodingSequences(path);
        // The early reading is used only if it was begun for exactly this path, and only once;
        // taking it waits for its thread and raises what the reading raised. Otherwise the file is
        // read here, which also fills in the name.
        const CodingSequences sequences =
            early ? std::move(early->sequences) : CodingSequenceFile::read(path, &name);
        if (early) name = early->name;
        threaded = w->threadedText(sequences, name);
    }
    return openDerivedWindow(w, std::move(threaded.text), std::move(threaded.parsed),
                             QStringLiteral("threaded"));
}

// Opens a new work window on a text made from the source window. The parse handed over must belong
// to that text, as the two are loaded together.
TfmHyperCubo* TfmTessaron::openDerivedWindow(TfmHyperCubo* source, QByteArray text,
                                             std::optional<ParsedAlignment> parsed,
                                             const QString& how) {
    // The code and name are taken from the source before New1Click, after which the active window
    // is expected to be the new one.
    const int code = source->geneticCode;
    const QString name = source->sourceName();
    New1Click();
    TfmHyperCubo* w = activeWorkWindow();
    // If the source is still the active window, no new one came up; going on would load the result
    // over the source's own text.
    if (!w || w == source || creationFailed) return nullptr;
    w->geneticCode = code; // read with its source's code from the start
    // Untitled, so Save asks for a name; the caption names the source.
    w->loadTextBytes(std::move(text), std::move(parsed));
    w->setMadeFrom(name, how);
    return w;
}
