#include "BenchWindows.h"

#include "GeneratedAlignment.h"
#include "app/dialogs/TfmImportar.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/Startup.h"
#include "app/work-window/TfmHyperCubo.h"

#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

BenchSeam::BenchSeam(const char* program, QString openPath, bool acceptImport)
    : path(std::move(openPath)), m_program(program), m_acceptImport(acceptImport) {}

int BenchSeam::execModal(QDialog& dialog) {
    if (m_acceptImport && qobject_cast<TfmImportar*>(&dialog))
        return 1; // Import, as the choices stand
    std::fprintf(stderr, "%s: a modal dialog was declined\n", m_program);
    return 0;
}

void BenchSeam::messageBox(QWidget*, QMessageBox::Icon, const QString& caption,
                           const QString& text) {
    std::fprintf(stderr, "%s: message '%s': %s\n", m_program, qPrintable(caption),
                 qPrintable(text));
}

namespace {
bool shown = false;
}

void showForms(const QString& folder) {
    QDir::setCurrent(folder);
    Startup::createForms();
    shown = true;
    fmTessaron->showMaximized();
    QCoreApplication::processEvents();
    fmTessaron->ApplicationIdle();
}

bool formsShown() {
    return shown;
}

void destroyFormsIfShown() {
    if (shown) Startup::destroyForms();
    shown = false;
}

TfmHyperCubo* columnViewWindow(int lines, int letters) {
    static TfmHyperCubo* window = [&] {
        static QTemporaryDir folder;
        showForms(folder.path());
        TfmHyperCubo* w = fmTessaron->activeWorkWindow();
        if (!w) return w;
        // Only valid letters, so the parser has nothing to report in a dialog.
        w->reAlineacionUsuario->setPlainText(GeneratedAlignment(lines, letters).text());
        // The page change parses; the Model page is the current one after
        // start-up, so go through the text page as a click on the tabs would.
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        w->pcCubo->setCurrentWidget(w->tsCubo);
        w->rbColumna->setChecked(true);
        fmTessaron->Frequency1Click();
        QCoreApplication::processEvents();
        return w;
    }();
    return window;
}

void quietWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}
