// The main window's file commands: new, open, close and save of the work
// windows' texts, and exit.

#include "app/main-window/TfmTessaron.h"

#include "app/dialogs/TfmPregunta.h"
#include "app/main-window/FileDialogs.h"
#include "app/main-window/RecentFiles.h"
#include "app/program/ErrorReport.h"
#include "app/program/UserSeam.h"
#include "app/work-window/TfmHyperCubo.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>


// Runs the file commands, with open, close and save acting on the active work window. Open and
// close first ask about modified text and, on Yes, go through Save1Click, whose false return means
// nothing was saved. A path chosen in a dialog makes its folder the process's current directory,
// so the next dialog's "." starts there. An empty path counts as a cancelled dialog, so
// withDefaultSuffix hands it back unchanged; with "txt", "data" becomes "data.txt", while "run.v2"
// already has a suffix and stays.
QString withDefaultSuffix(const QString& path, const QString& suffix) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

void enterFolderOf(const QString& path) {
    QDir::setCurrent(QFileInfo(path).absolutePath());
}

void TfmTessaron::New1Click() {
    if (creationFailed)
        return;
    if (CreateWorkWindow())
        ++workCounter;
}

namespace {
QString saveQuestion(const TfmHyperCubo* w) {
    return QStringLiteral("Save the alingment data from: Work[") + QString::number(w->workNumber) +
           QStringLiteral("]?");
}
} // namespace

void TfmTessaron::Open1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    // Only a Yes whose save is then cancelled or fails stops the opening; after any other answer
    // it goes on without saving.
    if (w->isTextModified() &&
        askQuestion(QStringLiteral("Atention!"), saveQuestion(w), false, true, true) == TfmPregunta::Yes &&
        !Save1Click())
        return; // the text that was to be saved stays
    FileRequest r;
    r.title = QStringLiteral("Open Tessaron File (Text)");
    r.filter = QStringLiteral("Tessaron File (Text) (*.txt)");
    r.defaultSuffix = QStringLiteral("txt");
    r.directory = QStringLiteral(".");
    // A window that holds a file proposes it; an empty or untitled one its own name.
    r.presetName = !w->fileName.isEmpty() && !w->isTextEmpty()
                       ? w->fileName
                       : QStringLiteral("TessaWork") + QString::number(w->workNumber) + QStringLiteral(".txt");
    const QString path = withDefaultSuffix(userSeam().openFileName(this, r), r.defaultSuffix);
    if (path.isEmpty())
        return;
    enterFolderOf(path);
    w->showModelTab();
    if (w->openFile(path))
        RecentFiles::remember(path);
}

// Returns false only when mayStop is set and a wanted save was cancelled; on true, w has been
// deleted and the caller must not use it. With mayStop set, an exception from the save leaves
// before the delete, so the window survives.
bool TfmTessaron::closeWorkWindow(TfmHyperCubo* w, bool mayStop) {
    if (w->isTextModified() &&
        askQuestion(QStringLiteral("Atention!"), saveQuestion(w), false, true, true) == TfmPregunta::Yes) {
        // Save1Click works on the active window, so w has to be made active first.
        mdiArea->setActiveSubWindow(w);
        bool saved = false;
        if (mayStop) {
            saved = Save1Click();
        } else {
            // Exit and Close all go on whatever happens to the save.
            ErrorReport::run([&] { saved = Save1Click(); });
        }
        if (!saved && mayStop)
            return false;
    }
    // Cleared before the delete so that it does not keep pointing at a destroyed window.
    if (lastActiveWindow == w)
        lastActiveWindow = nullptr;
    delete w;
    if (!mdiArea->currentSubWindow()) {
        // The history runs from the earliest activation to the latest, so back() is the window
        // used last.
        const QList<QMdiSubWindow*> rest = mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (!rest.isEmpty())
            mdiArea->setActiveSubWindow(rest.back());
    }
    return true;
}

void TfmTessaron::Close1Click() {
    if (TfmHyperCubo* w = activeWorkWindow())
        closeWorkWindow(w, true);
}

// With mayStop false a cancelled save does not keep a window, so each pass removes one and the
// loop ends.
void TfmTessaron::Closeall2Click() {
    while (TfmHyperCubo* w = activeWorkWindow()) closeWorkWindow(w, false);
    // Minimised windows may be left without being current.
    for (TfmHyperCubo* w : workWindows()) closeWorkWindow(w, false);
}

bool TfmTessaron::Save1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return false;
    FileRequest r;
    r.title = QStringLiteral("Save alingment data");
    r.filter = QStringLiteral("Tessaron File (Text) (*.txt)");
    r.defaultSuffix = QStringLiteral("txt");
    r.directory = QStringLiteral(".");
    r.presetName = !w->fileName.isEmpty()
                       ? w->fileName
                       : QStringLiteral("TessaWork") + QString::number(w->workNumber) + QStringLiteral(".txt");
    const QString path = withDefaultSuffix(userSeam().saveFileName(this, r), r.defaultSuffix);
    if (path.isEmpty())
        return false;
    enterFolderOf(path);
    // An exception here skips the return, so callers get true only once the save call has
    // finished.
    saveWorkWindowAs(w, path);
    return true;
}

void TfmTessaron::saveWorkWindowAs(TfmHyperCubo* w, const QString& path) { w->saveText(path); }

void TfmTessaron::Exit1Click() { close(); }
