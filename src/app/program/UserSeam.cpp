/*
 * Puts each question to the person through a Qt dialog that blocks until it is answered, and turns
 * a cancelled one into an empty result. Callers reach the dialogs through userSeam(), which
 * returns the seam set by setUserSeam() or else the one static production object. Progress takes
 * another path: beginProgress() is defined on the base class, so an installed seam that does not
 * override it still shows the real cursor and dialog.
 */
#include "app/program/UserSeam.h"

#include "app/dialogs/FontChooser.h"

#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// Qt keeps override cursors on a stack, so the constructor's push needs the destructor's pop; the
// report must be destroyed when the work ends, or the wait cursor stays.
class ProgressDialogReport : public ProgressReport {
public:
    ProgressDialogReport(QWidget* parent, const QString& label) : m_parent(parent), m_label(label) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_timer.start();
    }
    ~ProgressDialogReport() override { QApplication::restoreOverrideCursor(); }

    bool step(qint64 done, qint64 total) override {
        if (!m_dialog) {
            // During the first 500 ms no dialog is made and no events run here, so short work
            // neither flickers nor can be cancelled.
            if (m_timer.elapsed() < 500)
                return true;
            m_dialog = std::make_unique<QProgressDialog>(m_label, QStringLiteral("Cancel"), 0, Steps,
                                                         m_parent);
            m_dialog->setWindowTitle(QApplication::applicationDisplayName());
            // Nothing else takes input while the work goes on; Cancel does.
            m_dialog->setWindowModality(Qt::ApplicationModal);
            // The delay has already been waited out above, so Qt's own must not be added to it.
            m_dialog->setMinimumDuration(0);
            // With auto-close and auto-reset on, reaching 1000 would hide and reset the dialog
            // while the caller may still have steps to report.
            m_dialog->setAutoClose(false);
            m_dialog->setAutoReset(false);
            m_dialog->show();
        }
        // Scales to 0 ... 1000 in 64 bits before narrowing to int: 50 of 200 gives 250, more than
        // the total stays at 1000, and an unknown total of 0 gives 0.
        const int value = total > 0 ? int(std::min<qint64>(Steps, done * Steps / total)) : 0;
        m_dialog->setValue(value); // a modal dialog lets the events run here
        QCoreApplication::processEvents();
        return !m_dialog->wasCanceled();
    }

private:
    static constexpr int Steps = 1000;
    QWidget* m_parent;
    QString m_label;
    QElapsedTimer m_timer;
    std::unique_ptr<QProgressDialog> m_dialog;
};

class WidgetSeam : public UserSeam {
public:
    int execModal(QDialog& dialog) override { return dialog.exec(); }

    QString openFileName(QWidget* parent, const FileRequest& r) override {
        return runFileDialog(parent, r, QFileDialog::AcceptOpen);
    }
    QString saveFileName(QWidget* parent, const FileRequest& r) override {
        return runFileDialog(parent, r, QFileDialog::AcceptSave);
    }

    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override {
        const QColor c = QColorDialog::getColor(initial, parent);
        // A cancelled colour dialog returns an invalid colour.
        if (!c.isValid())
            return std::nullopt;
        return c;
    }

    std::optional<ModelFont> chooseFont(QWidget* parent, const ModelFont& initial) override {
        FontChooser chooser(initial, parent);
        if (chooser.exec() != QDialog::Accepted)
            return std::nullopt;
        return chooser.chosenFont();
    }

    bool choosePrinter(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    void messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                    const QString& text) override {
        QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
        box.exec();
    }

    void popupMenu(QMenu& menu, const QPoint& globalPos) override { menu.exec(globalPos); }

    bool shellOpen(const QUrl& url) override { return QDesktopServices::openUrl(url); }

private:
    static QString runFileDialog(QWidget* parent, const FileRequest& r,
                                 QFileDialog::AcceptMode mode) {
        QFileDialog dialog(parent, r.title, r.directory, r.filter);
        dialog.setAcceptMode(mode);
        // The open dialog does not insist that a typed name exists.
        dialog.setFileMode(QFileDialog::AnyFile);
        // An existing file's name is accepted without a question, so the caller gets its path like
        // any other.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setDefaultSuffix(r.defaultSuffix);
        if (!r.presetName.isEmpty())
            dialog.selectFile(r.presetName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().front();
    }
};

WidgetSeam productionSeam;
// Not owned: whoever installs a seam must take it out before destroying it, since userSeam()
// dereferences this pointer.
UserSeam* currentSeam = nullptr;

} // namespace

std::unique_ptr<ProgressReport> UserSeam::beginProgress(QWidget* parent, const QString& label) {
    return std::make_unique<ProgressDialogReport>(parent, label);
}

UserSeam& userSeam() { return currentSeam ? *currentSeam : productionSeam; }

void setUserSeam(UserSeam* seam) { currentSeam = seam; }
