// The main window's exports of the codon usage and the column profile.

#include "app/dialogs/TfmPregunta.h"
#include "app/main-window/FileDialogs.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/UserSeam.h"
#include "app/program/WaitCursor.h"
#include "app/work-window/TfmHyperCubo.h"

#include <QFileInfo>

namespace {

// The file for a table of the window, or "" when the person cancelled; false
// (and a message) when the window holds no alignment.
QString chooseTableFile(TfmTessaron& main, TfmHyperCubo* w, const QString& title,
                        const QString& suffix) {
    if (w->alignment.parsePending) {
        // What the Model tab would show: the text as it stands now.
        w->showModelTab();
        w->pcCuboChange();
    }
    if (w->alignment.alignmentKind() == 0) {
        askQuestion(
            QStringLiteral("Atention!"),
            QStringLiteral("There is no alignment to count: the text needs a \"Begin CODE\" or "
                           "\"Begin AMINO\" line followed by named lines."),
            false, true, false);
        return {};
    }
    FileRequest r;
    r.title = title;
    r.filter = QStringLiteral("Tab-separated values (*.tsv *.txt)");
    r.defaultSuffix = QStringLiteral("tsv");
    r.directory = QStringLiteral(".");
    r.presetName =
        (w->fileName.isEmpty() ? QStringLiteral("TessaWork") + QString::number(w->workNumber)
                               : QFileInfo(w->fileName).completeBaseName()) +
        suffix + QStringLiteral(".tsv");
    const QString path = withDefaultSuffix(userSeam().saveFileName(&main, r), r.defaultSuffix);
    if (!path.isEmpty()) enterFolderOf(path);
    return path;
}

} // namespace

void TfmTessaron::ExportUsage1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w) return;
    const QString path =
        chooseTableFile(*this, w, QStringLiteral("Export codon usage"), QStringLiteral("-usage"));
    if (path.isEmpty()) return;
    const WaitCursor wait;
    w->exportUsage(path);
}

void TfmTessaron::ExportColumns1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w) return;
    const QString path = chooseTableFile(*this, w, QStringLiteral("Export column profile"),
                                         QStringLiteral("-columns"));
    if (path.isEmpty()) return;
    const WaitCursor wait;
    w->exportColumns(path);
}
