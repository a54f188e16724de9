/*
 * Stands in for the person at the program's dialogs: a request is recorded, then answered from the
 * front of its queue, or with a default when that queue is empty. Dialogs are not run in an event
 * loop; their buttons are clicked or a scripted action is called, and the dialog's result is read
 * straight after. Opening links and long work follow plain flags instead of queues.
 */
#include "ScriptedSeam.h"

#include "app/dialogs/TfmPregunta.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>

ScriptedSeam::ScriptedSeam() { setUserSeam(this); }

// Leaves no seam installed, not the one before, so two must not overlap in life.
ScriptedSeam::~ScriptedSeam() { setUserSeam(nullptr); }

namespace {
// An empty result means the script has run out. For colours and fonts the queued value is itself
// an optional, and `value_or(std::nullopt)` makes "no answer" and "cancel" the same.
template <class T> std::optional<T> take(std::deque<T>& q) {
    if (q.empty())
        return std::nullopt;
    T v = q.front();
    q.pop_front();
    return v;
}
} // namespace

int ScriptedSeam::execModal(QDialog& dialog) {
    dialogsShown.append(dialog.objectName());
    if (auto* q = qobject_cast<TfmPregunta*>(&dialog)) {
        // The dialog is not shown here, so `isVisible` would be false for its buttons; `isHidden`
        // tells which were hidden on purpose.
        const bool box = !q->cbNoMostrar->isHidden();
        questions.append({q->windowTitle(), q->message(), !q->sbCancelar->isHidden(),
                          !q->sbSi->isHidden(), !q->sbNo->isHidden(),
                          box ? q->cbNoMostrar->text() : QString()});
        // A check box answer is used up only by a question that shows the box; otherwise it waits
        // for a later one.
        if (box && take(checkBoxAnswers).value_or(false))
            q->cbNoMostrar->click();
        const int answer = take(questionAnswers).value_or(TfmPregunta::Yes);
        QPushButton* button = answer == 1 ? q->sbCancelar : answer == 2 ? q->sbSi
                              : answer == 3 ? q->sbNo : nullptr;
        // An answer whose button is hidden, the default Yes included, ends as the close box.
        if (button && !button->isHidden())
            button->click();
        else
            q->reject(); // the close box
        return q->result();
    }
    // The action must close the dialog itself; nothing rejects it afterwards.
    if (auto action = take(dialogActions))
        (*action)(dialog);
    else
        dialog.reject();
    return dialog.result();
}

QString ScriptedSeam::openFileName(QWidget*, const FileRequest& request) {
    openRequests.append(request);
    // Open and save choosers share this queue, so paths must be queued in the order of the calls
    // across both.
    return take(fileAnswers).value_or(QString());
}

QString ScriptedSeam::saveFileName(QWidget*, const FileRequest& request) {
    saveRequests.append(request);
    return take(fileAnswers).value_or(QString());
}

std::optional<QColor> ScriptedSeam::chooseColor(QWidget*, const QColor& initial) {
    colorRequests.append(initial);
    return take(colorAnswers).value_or(std::nullopt);
}

std::optional<ModelFont> ScriptedSeam::chooseFont(QWidget*, const ModelFont& initial) {
    fontRequests.append(initial);
    return take(fontAnswers).value_or(std::nullopt);
}

bool ScriptedSeam::choosePrinter(QWidget*, QPrinter& printer) {
    ++printRequests;
    const QString pdf = take(printAnswers).value_or(QString());
    if (pdf.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
}

void ScriptedSeam::messageBox(QWidget*, QMessageBox::Icon icon, const QString& caption,
                              const QString& text) {
    messages.append({icon, caption, text});
}

void ScriptedSeam::popupMenu(QMenu& menu, const QPoint&) {
    ++popups;
    const QString name = take(popupAnswers).value_or(QString());
    if (name.isEmpty())
        return;
    // Looks at the menu's own items only, not into submenus; a name that is not found chooses
    // nothing.
    for (QAction* a : menu.actions())
        if (a->objectName() == name) {
            a->trigger();
            return;
        }
}

bool ScriptedSeam::shellOpen(const QUrl& url) {
    shellRequests.append(url);
    return shellSucceeds;
}

namespace {
class ScriptedProgress : public ProgressReport {
public:
    explicit ScriptedProgress(bool cancel) : m_cancel(cancel) {}
    bool step(qint64, qint64) override { return !m_cancel; }

private:
    bool m_cancel;
};
} // namespace

std::unique_ptr<ProgressReport> ScriptedSeam::beginProgress(QWidget*, const QString& label) {
    progressLabels.append(label);
    const bool cancel = cancelNextProgress;
    // Cleared at once, so one setting cancels one piece of work.
    cancelNextProgress = false;
    return std::make_unique<ScriptedProgress>(cancel);
}
