// The import of other programs' alignment files and the export as FASTA.

#include "app/main-window/TfmTessaron.h"

#include "app/dialogs/TfmImportar.h"
#include "app/dialogs/TfmPregunta.h"
#include "app/main-window/FileDialogs.h"
#include "app/main-window/RecentFiles.h"
#include "app/program/ErrorReport.h"
#include "app/program/UserSeam.h"
#include "app/program/WaitCursor.h"
#include "app/work-window/TfmHyperCubo.h"
#include "formats/AlignmentImport.h"
#include "formats/FastaExport.h"
#include "model/TessaronError.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

namespace {

// The window's text becomes the converted alignment: untitled and
// unmodified, so Save asks for a name and never writes over the imported
// file; the caption names that file.
void giveImportedText(TfmHyperCubo* w, const QByteArray& text, const QString& name) {
    w->loadTextBytes(text);
    w->setMadeFrom(name, QStringLiteral("imported"));
}

// The text of the program's own format opens as Open opens it; one read
// already (a pipe, a compressed file) is not read again. False when the
// person cancelled the reading.
bool openOwnText(TfmHyperCubo* w, const ImportSource& source) {
    w->showModelTab();
    if (!source.bytes)
        return w->openFile(source.path);
    w->openBytes(source.bytes, source.path);
    return true;
}

// A window nothing has been put into yet: the first one at start, say.
bool untouched(const TfmHyperCubo* w) {
    return w && w->fileName.isEmpty() && !w->textBytes && !w->isTextModified() &&
           w->reAlineacionUsuario->document()->isEmpty();
}

// Local files dragged onto the main window, whatever part of it they are
// over (the editor would take them as text otherwise).
class FileDrops : public QObject {
public:
    explicit FileDrops(TfmTessaron* main) : QObject(main), m_main(main) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_main)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = localFiles(drop->mimeData());
        if (files.isEmpty())
            return false;
        drop->acceptProposedAction();
        if (t == QEvent::Drop) {
            // After the drop has ended, so a message about a file waits for nobody's drag.
            QMetaObject::invokeMethod(
                m_main, [main = m_main, files] { main->filesDropped(files); }, Qt::QueuedConnection);
        }
        return true;
    }

private:
    static QStringList localFiles(const QMimeData* data) {
        QStringList files;
        if (data && data->hasUrls())
            for (const QUrl& url : data->urls())
                if (url.isLocalFile())
                    files << url.toLocalFile();
        return files;
    }

    TfmTessaron* m_main;
};

} // namespace

// Every name ending Import knows, the compressed ones too, and all files.
QString importFilter() {
    QStringList patterns;
    for (const QString& e : AlignmentImport::extensions()) patterns << QStringLiteral("*.") + e;
    return QStringLiteral("Alignments (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

void TfmTessaron::acceptFileDrops() {
    setAcceptDrops(true);
    qApp->installEventFilter(new FileDrops(this));
}

void TfmTessaron::importIntoWindow(TfmHyperCubo* w, const QString& path, const ImportOptions& options) {
    // Read once: a pipe or standard input cannot be read again.
    const ImportSource source = AlignmentImport::openSource(path);
    if (AlignmentImport::detectFormat(source) == AlignmentFormat::Tessaron) {
        openOwnText(w, source);
        return;
    }
    const WaitCursor wait;
    const ImportedAlignment imported = AlignmentImport::importSource(source, options);
    giveImportedText(w, imported.converted.text, source.name);
}

TfmHyperCubo* TfmTessaron::importIntoNewWindow(const QString& path, const ImportOptions& options) {
    return importIntoNewWindow(AlignmentImport::openSource(path), options);
}

bool TfmTessaron::opensAsText(AlignmentFormat format, const QString& path) {
    return format == AlignmentFormat::Tessaron ||
           (format == AlignmentFormat::Unknown &&
            QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0);
}

TfmHyperCubo* TfmTessaron::importIntoNewWindow(const ImportSource& source, const ImportOptions& options) {
    const bool own = opensAsText(AlignmentImport::detectFormat(source), source.path);
    ImportedAlignment imported;
    if (!own) {
        // Converted before the window is made, so a file that cannot be read leaves none behind.
        const WaitCursor wait;
        imported = AlignmentImport::importSource(source, options);
    }
    New1Click();
    TfmHyperCubo* w = activeWorkWindow();
    if (!w || creationFailed)
        return nullptr;
    if (own && !openOwnText(w, source))
        return w;
    if (!own)
        giveImportedText(w, imported.converted.text, source.name);
    RecentFiles::remember(source.path);
    return w;
}

TfmHyperCubo* TfmTessaron::openInOwnWindow(const QString& path, const ImportOptions& options) {
    const ImportSource source = AlignmentImport::openSource(QFileInfo(path).absoluteFilePath());
    TfmHyperCubo* w = activeWorkWindow();
    if (!untouched(w))
        return importIntoNewWindow(source, options);
    if (opensAsText(AlignmentImport::detectFormat(source), source.path)) {
        if (!openOwnText(w, source))
            return w;
    } else {
        const WaitCursor wait;
        giveImportedText(w, AlignmentImport::importSource(source, options).converted.text, source.name);
    }
    RecentFiles::remember(source.path);
    return w;
}

void TfmTessaron::Import1Click() {
    if (creationFailed)
        return;
    FileRequest r;
    r.title = QStringLiteral("Import alignment");
    r.filter = importFilter();
    r.directory = QStringLiteral(".");
    const QString path = userSeam().openFileName(this, r);
    if (path.isEmpty())
        return;
    enterFolderOf(path);
    const ImportSource source = AlignmentImport::openSource(path);
    const AlignmentFormat format = AlignmentImport::detectFormat(source);
    ImportOptions options;
    if (format != AlignmentFormat::Tessaron) {
        if (format == AlignmentFormat::Unknown || format == AlignmentFormat::Compressed) {
            AlignmentImport::importSource(source); // raises the message that says why
            return;
        }
        TfmImportar choices(this);
        choices.setFile(QFileInfo(path).fileName(), AlignmentImport::formatName(format));
        if (userSeam().execModal(choices) != 1)
            return;
        options = choices.options();
    }
    importIntoNewWindow(source, options);
}

void TfmTessaron::filesDropped(const QStringList& paths) {
    for (const QString& path : paths) ErrorReport::run([&] { importIntoNewWindow(path, ImportOptions()); });
}

void TfmTessaron::exportFasta(TfmHyperCubo* w, const QString& path) {
    const AlignmentState& a = w->alignment;
    if (a.alignmentKind() == 0)
        throw TessaronError(QStringLiteral("There is no alignment to export as FASTA."));
    FastaExport::write(path, a.lineNames(), a.lineSequences().toVector(), a.alignmentKind());
}

void TfmTessaron::ExportFasta1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    if (w->alignment.parsePending) {
        // What the Model tab would show: the text as it stands now.
        w->showModelTab();
        w->pcCuboChange();
    }
    if (w->alignment.alignmentKind() == 0) {
        askQuestion(QStringLiteral("Atention!"),
                    QStringLiteral("There is no alignment to export: the text needs a \"Begin CODE\" or "
                                   "\"Begin AMINO\" line followed by named lines."),
                    false, true, false);
        return;
    }
    FileRequest r;
    r.title = QStringLiteral("Export as FASTA");
    r.filter = QStringLiteral("FASTA (*.fasta *.fa *.fas)");
    r.defaultSuffix = QStringLiteral("fasta");
    r.directory = QStringLiteral(".");
    r.presetName = (w->fileName.isEmpty() ? QStringLiteral("TessaWork") + QString::number(w->workNumber)
                                          : QFileInfo(w->fileName).completeBaseName()) +
                   QStringLiteral(".fasta");
    const QString path = withDefaultSuffix(userSeam().saveFileName(this, r), r.defaultSuffix);
    if (path.isEmpty())
        return;
    enterFolderOf(path);
    exportFasta(w, path);
}
