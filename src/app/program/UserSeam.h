#pragma once

#include "view/Canvas.h"

#include <QColor>
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class QDialog;
class QMenu;
class QPrinter;
class QWidget;

// A file chooser's request: title, filter ("Name (*.ext)"), default
// extension, initial folder and preset file name.
struct FileRequest {
    QString title;
    QString filter;
    QString defaultSuffix;
    QString directory;
    QString presetName;
};

// How far long work has come (done of total, in any unit); false when the
// person cancelled it.
class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    virtual bool step(qint64 done, qint64 total) = 0;
};

// Everything that waits for a person goes through here. Production shows the
// real dialogs; tests install their own answers.
class UserSeam {
public:
    virtual ~UserSeam() = default;

    // Shows the dialog modally and returns its result code.
    virtual int execModal(QDialog& dialog) = 0;
    // The chosen path, or an empty text when cancelled.
    virtual QString openFileName(QWidget* parent, const FileRequest& request) = 0;
    virtual QString saveFileName(QWidget* parent, const FileRequest& request) = 0;
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
    virtual std::optional<ModelFont> chooseFont(QWidget* parent, const ModelFont& initial) = 0;
    // Shows the print dialog for the printer; false when cancelled.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    virtual void messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                            const QString& text) = 0;
    // Opens a pop-up menu at a screen position and waits until it closes.
    virtual void popupMenu(QMenu& menu, const QPoint& globalPos) = 0;
    // Asks the desktop to open an address; false when it cannot.
    virtual bool shellOpen(const QUrl& url) = 0;
    // Long work begins: production shows a wait cursor at once and, once
    // the work has taken half a second, a progress dialog with a Cancel
    // button, keeping the windows painted.
    virtual std::unique_ptr<ProgressReport> beginProgress(QWidget* parent, const QString& label);
};

// The seam in force; the production one unless a test installed another.
UserSeam& userSeam();
// Installs a seam (not owned); nullptr puts the production one back.
void setUserSeam(UserSeam* seam);
