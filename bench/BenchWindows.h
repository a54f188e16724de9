#pragma once

#include "app/program/UserSeam.h"

#include <QString>

class TfmHyperCubo;

// What the benchmarks that drive the program's windows share.

// Answers Open's file dialog with `path`, and Import's dialog with Import
// when `acceptImport` is set; anything else that would wait for a person is
// declined and reported on standard error under the benchmark's name.
class BenchSeam : public UserSeam {
public:
    explicit BenchSeam(const char* program, QString openPath = QString(),
                       bool acceptImport = false);

    QString path;

    int execModal(QDialog& dialog) override;
    QString openFileName(QWidget*, const FileRequest&) override { return path; }
    QString saveFileName(QWidget*, const FileRequest&) override { return QString(); }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }
    std::optional<ModelFont> chooseFont(QWidget*, const ModelFont&) override {
        return std::nullopt;
    }
    bool choosePrinter(QWidget*, QPrinter&) override { return false; }
    void messageBox(QWidget*, QMessageBox::Icon, const QString& caption,
                    const QString& text) override;
    void popupMenu(QMenu&, const QPoint&) override {}
    bool shellOpen(const QUrl&) override { return false; }

private:
    const char* m_program;
    bool m_acceptImport;
};

// The program's windows made in `folder` (where the program keeps its
// workbooks) and shown maximised, the first picture drawn, as start-up shows
// them.
void showForms(const QString& folder);

// Whether showForms ran; the forms are then freed with destroyFormsIfShown at
// the end of the benchmark program.
bool formsShown();
void destroyFormsIfShown();

// A work window holding `lines` generated lines of `letters` letters, parsed,
// in the Column view with frequencies, made once in a folder of its own.
TfmHyperCubo* columnViewWindow(int lines, int letters);

// Keeps the offscreen platform's notes (it cannot raise a window) out of the
// figures; anything graver is still printed.
void quietWarnings(QtMsgType type, const QMessageLogContext&, const QString& message);
