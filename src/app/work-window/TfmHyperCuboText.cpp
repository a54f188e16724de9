// The work window's alignment text: the bytes it was opened from until the
// editor is needed, then the editor's document.

#include "app/work-window/TfmHyperCubo.h"

#include "alignment/Compression.h"

#include "alignment/ByteText.h"
#include "alignment/TextBytes.h"
#include "app/dialogs/TfmPregunta.h"
#include "app/program/UserSeam.h"
#include "app/work-window/ByteTextView.h"
#include "app/work-window/DocumentLines.h"
#include "app/work-window/EditorText.h"
#include "model/OutputFile.h"
#include "model/TessaronError.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>

std::function<void(const QString&, const QString&)> TfmHyperCubo::messageSink;

bool TfmHyperCubo::isTextModified() const {
    return textBytes ? textBytes->isModified() : reAlineacionUsuario->document()->isModified();
}

void TfmHyperCubo::setTextModified(bool modified) {
    if (textBytes)
        textBytes->setModified(modified);
    else
        reAlineacionUsuario->document()->setModified(modified);
}

bool TfmHyperCubo::isTextEmpty() const {
    return textBytes ? textBytes->editorLength() == 0 : reAlineacionUsuario->document()->isEmpty();
}

void TfmHyperCubo::setMadeFrom(const QString& name, const QString& how) {
    madeFrom = name;
    madeHow = name.isEmpty() ? QString() : how;
    // Imported and derived windows carry their source's name, so several can be told apart.
    setWindowTitle(
        QStringLiteral("Tessaron work[") + QString::number(workNumber) + QLatin1Char(']') +
        (name.isEmpty() ? QString() : QLatin1Char(' ') + name + QStringLiteral(" (") + how + u')'));
}

QString TfmHyperCubo::sourceName() const {
    if (!fileName.isEmpty())
        return QFileInfo(fileName).fileName();
    if (madeHow == QLatin1String("imported"))
        return madeFrom;
    return QStringLiteral("work[") + QString::number(workNumber) + QLatin1Char(']');
}

ParsedAlignment TfmHyperCubo::parseText(const std::function<void(const DataError&)>& onError) {
    if (textBytes) {
        ByteLines lines = textBytes->lines();
        return AlignmentParser::parse(lines, onError);
    }
    DocumentLines lines(*reAlineacionUsuario->document());
    return AlignmentParser::parse(lines, onError);
}

void TfmHyperCubo::showTextNotice(const QString& notice) {
    lbTextNotice->setText(notice);
    showTextPage();
}

void TfmHyperCubo::showTextPage() {
    QWidget* shown = !lbTextNotice->text().isEmpty()          ? static_cast<QWidget*>(lbTextNotice)
                     : textBytes && textView->hasText()        ? static_cast<QWidget*>(textView)
                                                               : static_cast<QWidget*>(reAlineacionUsuario);
    if (textPages->currentWidget() != shown)
        textPages->setCurrentWidget(shown);
}

void TfmHyperCubo::tell(const QString& title, const QString& message) {
    if (messageSink)
        messageSink(title, message);
    else
        askQuestion(title, message, false, true, false);
}

namespace {

// Puts a document into the editor without a text change of the editor's own.
void swapDocument(QPlainTextEdit* editor, QTextDocument* document) {
    const QSignalBlocker block(editor);
    // The editor frees its own first document; the later ones are ours.
    const QPointer<QTextDocument> old = editor->document();
    const bool ours = old && old->parent() == editor;
    document->setDefaultFont(editor->font());
    editor->setDocument(document);
    if (ours)
        delete old.data();
}

QTextDocument* emptyDocument(QObject* parent) {
    auto* d = new QTextDocument(parent);
    d->setDocumentLayout(new QPlainTextDocumentLayout(d));
    return d;
}

} // namespace

void TfmHyperCubo::takeText(std::unique_ptr<ByteText> text) {
    swapDocument(reAlineacionUsuario, emptyDocument(reAlineacionUsuario));
    textBytes = std::move(text);
    textView->clear();
    fileEncoding = textBytes->encoding();
    showTextNotice(QString());
    // A new text is a text change: the reset, once per parse cycle.
    reAlineacionUsuarioChange();
}

bool TfmHyperCubo::openFile(const QString& path, TextBytes::Sources sources) {
    std::shared_ptr<const TextBytes> bytes;
    {
        const std::unique_ptr<ProgressReport> progress = userSeam().beginProgress(
            this, QStringLiteral("Opening %1 ...").arg(QFileInfo(path).fileName()));
        bytes = TextBytes::read(
            path, [&](qint64 done, qint64 total) { return progress->step(done, total); }, sources);
    }
    if (!bytes)
        return false; // cancelled: nothing changed
    openBytes(std::move(bytes), path);
    return true;
}

void TfmHyperCubo::openBytes(std::shared_ptr<const TextBytes> bytes, const QString& path) {
    openParsed(std::make_unique<ByteText>(std::move(bytes)), path, std::nullopt, {});
}

void TfmHyperCubo::openParsed(std::unique_ptr<ByteText> text, const QString& path,
                              std::optional<ParsedAlignment> parsed, std::vector<DataError> errors) {
    // What came from a pipe cannot be written back there: the text is untitled.
    fileName = text->bytes()->fromPipe() ? QString() : path;
    if (!madeFrom.isEmpty())
        setMadeFrom(QString(), QString()); // the window holds another text now
    takeParsedText(std::move(text), std::move(parsed), std::move(errors));
}

void TfmHyperCubo::loadTextBytes(QByteArray bytes, std::optional<ParsedAlignment> parsed) {
    showModelTab();
    fileName.clear();
    // A text the program made with its parse is UTF-8 by making.
    auto text = std::make_unique<ByteText>(parsed ? TextBytes::fromUtf8(std::move(bytes))
                                                  : TextBytes::fromBytes(std::move(bytes)));
    takeParsedText(std::move(text), std::move(parsed));
}

void TfmHyperCubo::takeParsedText(std::unique_ptr<ByteText> text,
                                  std::optional<ParsedAlignment> parsed,
                                  std::vector<DataError> errors) {
    takeText(std::move(text));
    m_readyParse = std::move(parsed); // after the reset, which drops an earlier one
    m_readyErrors = std::move(errors);
    pcCuboChange();
    m_readyParse.reset();
    m_readyErrors.clear();
}

bool TfmHyperCubo::textFitsEditor() {
    const qint64 limit = EditorText::characterLimit();
    const qint64 bytes = textBytes->bytes()->all().size();
    // A byte never gives more than one character, so most texts need no count.
    if (bytes > limit) {
        const qint64 characters = textBytes->editorLength();
        if (characters > limit) {
            const QLocale locale;
            showTextNotice(
                QStringLiteral("This alignment text has %1 characters; the editor can hold at most "
                               "%2, so it cannot be shown here.\n\nThe model shows its alignment, "
                               "and Save writes the text unchanged.")
                    .arg(locale.toString(characters), locale.toString(limit)));
            return false;
        }
    }
    const qint64 longest = textBytes->longestLine();
    if (longest > EditorText::lineLimit()) {
        const QLocale locale;
        showTextNotice(
            QStringLiteral("This alignment text has a line of %1 characters; the editor shows lines "
                           "of at most %2, so it cannot be shown here.\n\nThe model shows its "
                           "alignment, and Save writes the text unchanged.")
                .arg(locale.toString(longest), locale.toString(EditorText::lineLimit())));
        return false;
    }
    return true;
}

bool TfmHyperCubo::showTextView() {
    if (!textBytes)
        return false;
    if (textView->hasText())
        return true;
    if (!textFitsEditor())
        return false;
    // Laid out as the editor lays out its document.
    const QTextDocument* d = reAlineacionUsuario->document();
    textView->setLayoutOptions(d->defaultTextOption(), d->documentMargin());
    textView->setGeometry(reAlineacionUsuario->geometry());
    textView->setText(*textBytes);
    showTextNotice(QString());
    return true;
}

bool TfmHyperCubo::ensureEditorText() {
    if (!textBytes)
        return true;
    if (!textFitsEditor())
        return false;
    QTextDocument* document = nullptr;
    {
        const std::unique_ptr<ProgressReport> progress =
            userSeam().beginProgress(this, QStringLiteral("Loading the text into the editor ..."));
        document = EditorText::fill(*textBytes, reAlineacionUsuario,
                                    [&](qint64 done, qint64 total) { return progress->step(done, total); });
    }
    if (!document)
        return false; // cancelled: the text stays as it is
    // What the view showed, the editor shows: the caret, the selection and
    // the scrolling go over with the text.
    const bool fromView = textView->hasText();
    const ByteTextView::Place anchor = textView->anchor(), caret = textView->caret();
    const int top = textView->topLine(), left = textView->horizontalOffset();
    const bool focused = textView->hasFocus();
    swapDocument(reAlineacionUsuario, document);
    if (fromView)
        reAlineacionUsuario->setGeometry(textView->geometry());
    // The sequences of a parse may still point into the bytes; they keep them
    // until the next parse.
    textBytes.reset();
    textView->clear();
    showTextNotice(QString());
    if (!fromView) {
        reAlineacionUsuario->moveCursor(QTextCursor::Start);
        return true;
    }
    const auto at = [document](ByteTextView::Place p) {
        const QTextBlock b = document->findBlockByNumber(int(p.line));
        return b.position() + int(std::min<qsizetype>(p.column, b.length() - 1));
    };
    if (focused)
        reAlineacionUsuario->setFocus();
    // The lines in view are laid out first, so the editor knows how far it
    // scrolls sideways; scrolled there before the caret goes over, the
    // editor needs to scroll no further to show it.
    QScrollBar* down = reAlineacionUsuario->verticalScrollBar();
    QScrollBar* across = reAlineacionUsuario->horizontalScrollBar();
    auto* layout = document->documentLayout();
    QTextBlock b = document->findBlockByNumber(top);
    for (int i = 0; b.isValid() && i < down->pageStep() + 2; ++i, b = b.next())
        layout->blockBoundingRect(b);
    down->setValue(top);
    across->setValue(left);
    QTextCursor c(document);
    c.setPosition(at(anchor));
    c.setPosition(at(caret), QTextCursor::KeepAnchor);
    reAlineacionUsuario->setTextCursor(c);
    down->setValue(top);
    across->setValue(left);
    return true;
}

void TfmHyperCubo::saveText(const QString& path) {
    fileName = path;
    OutputFile out(path);
    TextEncoding used = fileEncoding;
    // A name ending .gz, .bz2, .xz or .zst is written packed so, whole.
    const Compression::Kind packed = Compression::fromName(path);
    QByteArray plain;
    const auto write = [&](QByteArrayView b) {
        if (packed == Compression::Kind::None)
            return out.write(b);
        plain.append(b);
        return true;
    };
    bool ok = out.open();
    if (ok && textBytes)
        ok = textBytes->save(write, &used);
    else if (ok)
        ok = EditorText::save(*reAlineacionUsuario->document(), fileEncoding, write, &used);
    if (ok && packed != Compression::Kind::None)
        ok = out.write(Compression::pack(plain, packed));
    if (!ok || !out.commit())
        throw FileError(QStringLiteral("Cannot create file ") + path, path,
                        out.errorString());
    const bool leftTheCodePage = fileEncoding == TextEncoding::Windows1252 &&
                                 used != TextEncoding::Windows1252;
    fileEncoding = used;
    setTextModified(false);
    if (!madeFrom.isEmpty())
        setMadeFrom(QString(), QString());
    if (leftTheCodePage)
        tell(QStringLiteral("Atention!"),
             QStringLiteral("The text holds characters that Windows-1252 has not, so %1 was saved "
                            "as UTF-8. Programs that read it as Windows-1252 will show its other "
                            "accented letters wrongly.")
                 .arg(QFileInfo(path).fileName()));
}
