#include "AppFixture.h"

#include "app/main-window/TfmTessaron.h"
#include "app/program/Startup.h"
#include "app/work-window/TfmHyperCubo.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>

AppFixture::AppFixture() : AppFixture(QString()) {}

AppFixture::AppFixture(const QString& workingDirectory) : previousFolder(QDir::currentPath()) {
    QDir::setCurrent(workingDirectory.isEmpty() ? folder.path() : workingDirectory);
    // Recent files and the window's place of this test alone, none of the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("settings")));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Startup::createForms();
    fmTessaron->showMaximizedOnScreen();
    idle();
}

AppFixture::~AppFixture() {
    Startup::destroyForms();
    TfmHyperCubo::dataErrorSink = nullptr;
    QLocale::setDefault(QLocale::c());
    QDir::setCurrent(previousFolder);
}

TfmHyperCubo* AppFixture::window() const { return fmTessaron->activeWorkWindow(); }

void AppFixture::idle() {
    QCoreApplication::processEvents();
    if (fmTessaron)
        fmTessaron->ApplicationIdle();
}

void AppFixture::setText(TfmHyperCubo* w, const QString& text) {
    w->pcCubo->setCurrentWidget(w->tsAlineacion);
    w->ensureEditorText(); // typing hands a text still in bytes to the editor
    w->reAlineacionUsuario->selectAll();
    w->reAlineacionUsuario->insertPlainText(text);
}

void AppFixture::showModel(TfmHyperCubo* w) {
    if (w->pcCubo->currentWidget() == w->tsCubo)
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
    w->pcCubo->setCurrentWidget(w->tsCubo);
}

QString AppFixture::text(TfmHyperCubo* w) {
    w->pcCubo->setCurrentWidget(w->tsAlineacion);
    // The view of a text in bytes shows the lines the editor then holds.
    w->ensureEditorText();
    return w->reAlineacionUsuario->toPlainText();
}

void AppFixture::loadAlignment(TfmHyperCubo* w, const QString& text) {
    setText(w, text);
    showModel(w);
}
