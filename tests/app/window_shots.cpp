// Shows the program in a given window arrangement on the current display and
// photographs the screen with ImageMagick's `import`, so a person can look at
// the windows as they really are. Run by scripts/window-shots under Xvfb.
//
//   window_shots OUT.png [--main WxH] [--windows N] [--arrange max|vertical|horizontal|cascade]
//                [--open FILE] [--dialog] [--summary] [--popup] [--window-menu] [--properties]
//                [--text-tab] [--first-as-file] [--defining] [--import FILE] [--format]
//                [--about]
//                [--replace TEXT]
//
// --main gives the main window its restored size (centred) instead of the
// maximised one; --open loads a file into every work window; --dialog takes
// the picture while the first modal question is on screen (a data error, say);
// --summary ticks the first question's check box unseen and takes the picture
// of the next question; --popup takes it with the line selector dropped down,
// --window-menu with the Window menu open, --properties of the properties
// editor as Custom > Properties shows it, --text-tab on the Alignment Data
// tab, --first-as-file opens FILE in the first window as File > Open does
// (the others take it typed in), --defining with the amino-acid definition shown, --import with FILE
// imported by File > Import into a new window (with --dialog, of the
// import's choices). --format shows the format help beside the program,
// --about the about box, --replace the replace dialog beside the text with
// TEXT found by Find Next.

#include "app/dialogs/FindReplaceDialog.h"
#include "app/dialogs/TfmImportar.h"
#include "app/dialogs/TfmPregunta.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/Startup.h"
#include "app/program/UserSeam.h"
#include "app/work-window/TfmHyperCubo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

namespace {

QString outPath;
bool shotTaken = false;

void settle() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

void shoot() {
    settle();
    const int rc = QProcess::execute(QStringLiteral("import"),
                                     {QStringLiteral("-window"), QStringLiteral("root"), outPath});
    std::printf("%s %s\n", rc == 0 ? "wrote" : "could not write", qPrintable(outPath));
    shotTaken = true;
}

// The real dialogs, except that the first modal one is photographed and then
// answered, and no file chooser opens.
class ShotSeam : public UserSeam {
public:
    bool shootDialog = false;
    bool tickFirst = false;
    QString importFile;
    int execModal(QDialog& d) override {
        if (qobject_cast<TfmImportar*>(&d) && !(shootDialog && !shotTaken))
            return 1; // Import, as the choices stand
        if (tickFirst) {
            tickFirst = false;
            if (auto* q = qobject_cast<TfmPregunta*>(&d))
                q->cbNoMostrar->setChecked(true);
            return 2;
        }
        if (shootDialog && !shotTaken) {
            QTimer::singleShot(300, &d, [&d] {
                shoot();
                d.reject();
            });
            return d.exec();
        }
        return 2;
    }
    QString openFileName(QWidget*, const FileRequest&) override { return importFile; }
    QString saveFileName(QWidget*, const FileRequest&) override { return {}; }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return {}; }
    std::optional<ModelFont> chooseFont(QWidget*, const ModelFont&) override { return {}; }
    bool choosePrinter(QWidget*, QPrinter&) override { return false; }
    void messageBox(QWidget*, QMessageBox::Icon, const QString&, const QString&) override {}
    void popupMenu(QMenu&, const QPoint&) override {}
    bool shellOpen(const QUrl&) override { return false; }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: window_shots OUT.png [options]\n");
        return 2;
    }
    outPath = args.takeFirst();
    QSize mainSize;
    int windows = 1;
    QString arrange = QStringLiteral("max"), open;
    ShotSeam seam;
    bool popup = false, windowMenu = false, properties = false, textTab = false, defining = false;
    bool format = false, about = false, asFile = false;
    QString replace;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString v = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("--main")) {
            const QStringList wh = v.split(QLatin1Char('x'));
            mainSize = QSize(wh.value(0).toInt(), wh.value(1).toInt());
            ++i;
        } else if (a == QLatin1String("--windows")) {
            windows = v.toInt();
            ++i;
        } else if (a == QLatin1String("--arrange")) {
            arrange = v;
            ++i;
        } else if (a == QLatin1String("--open")) {
            open = v;
            ++i;
        } else if (a == QLatin1String("--dialog")) {
            seam.shootDialog = true;
        } else if (a == QLatin1String("--summary")) {
            seam.shootDialog = seam.tickFirst = true;
        } else if (a == QLatin1String("--popup")) {
            popup = true;
        } else if (a == QLatin1String("--window-menu")) {
            windowMenu = true;
        } else if (a == QLatin1String("--properties")) {
            properties = seam.shootDialog = true;
        } else if (a == QLatin1String("--text-tab")) {
            textTab = true;
        } else if (a == QLatin1String("--first-as-file")) {
            asFile = true;
        } else if (a == QLatin1String("--defining")) {
            defining = true;
        } else if (a == QLatin1String("--format")) {
            format = true;
        } else if (a == QLatin1String("--about")) {
            about = seam.shootDialog = true;
        } else if (a == QLatin1String("--replace")) {
            replace = v;
            ++i;
        } else if (a == QLatin1String("--import")) {
            seam.importFile = QFileInfo(v).absoluteFilePath();
            ++i;
        } else {
            std::fprintf(stderr, "window_shots: unknown option %s\n", qPrintable(a));
            return 2;
        }
    }
    setUserSeam(&seam);
    Startup::createForms();
    fmTessaron->showMaximizedOnScreen();
    settle();
    if (mainSize.isValid()) {
        fmTessaron->showNormal();
        fmTessaron->resize(mainSize);
        fmTessaron->move(fmTessaron->screen()->availableGeometry().center() -
                         fmTessaron->rect().center());
        settle();
    }
    for (int i = 1; i < windows; ++i) fmTessaron->New1Click();
    settle();
    if (arrange == QLatin1String("vertical"))
        fmTessaron->Vertical1Click();
    else if (arrange == QLatin1String("horizontal"))
        fmTessaron->Horizontal1Click();
    else if (arrange == QLatin1String("cascade"))
        fmTessaron->Cascade1Click();
    settle();
    if (!open.isEmpty()) {
        QFile file(open);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "window_shots: cannot read %s\n", qPrintable(open));
            return 2;
        }
        const QString text = QString::fromUtf8(file.readAll());
        for (TfmHyperCubo* w : fmTessaron->workWindows()) {
            if (asFile && w == fmTessaron->workWindows().front()) {
                w->openFile(open); // its bytes, shown on the text tab as they are
                continue;
            }
            w->pcCubo->setCurrentWidget(w->tsAlineacion);
            w->reAlineacionUsuario->setPlainText(text);
            w->pcCubo->setCurrentWidget(w->tsCubo);
        }
    }
    if (!seam.importFile.isEmpty())
        fmTessaron->Import1Click();
    settle();
    fmTessaron->ApplicationIdle();
    if (popup)
        if (TfmHyperCubo* w = fmTessaron->activeWorkWindow())
            w->cbNombresAlineacion->showPopup();
    for (TfmHyperCubo* w : fmTessaron->workWindows()) {
        if (defining)
            w->cbAnalizarAmino->click();
        if (textTab)
            w->pcCubo->setCurrentWidget(w->tsAlineacion);
    }
    settle();
    if (windowMenu) {
        QMenuBar* bar = fmTessaron->menuBar();
        bar->setActiveAction(fmTessaron->Window1->menuAction());
    }
    if (properties)
        fmTessaron->Properties1Click();
    if (!replace.isEmpty())
        if (TfmHyperCubo* w = fmTessaron->activeWorkWindow()) {
            w->sbReplaceClick();
            w->ReplaceDialog1->edFind->setText(replace);
            w->ReplaceDialog1Find();
        }
    if (format)
        fmTessaron->Format1Click();
    if (about)
        fmTessaron->About1Click();
    if (!shotTaken)
        shoot();
    Startup::destroyForms();
    return shotTaken ? 0 : 1;
}
