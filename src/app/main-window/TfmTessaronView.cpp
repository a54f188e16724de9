// The main window's view commands beside the image and display ones: the
// picture as a vector figure, and Fit.

#include "app/main-window/TfmTessaron.h"

#include "app/program/ErrorReport.h"
#include "app/program/UserSeam.h"
#include "app/widgets/Icons.h"
#include "app/work-window/TfmHyperCubo.h"
#include "view/VectorFigure.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using ErrorReport::guarded;

namespace {

// A tool button that looks like its neighbour on the tool bar.
QToolButton* buttonLike(const QToolButton* model, QWidget* parent, const char* name,
                        const QString& caption, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(model->toolButtonStyle());
    // The object name also picks the icon, so renaming a button changes which icon is looked up.
    b->setIcon(Icons::forButton(QLatin1String(name)));
    b->setIconSize(model->iconSize());
    b->setFont(model->font());
    b->setMinimumSize(model->minimumSize());
    b->setAutoRaise(model->autoRaise());
    return b;
}

// Puts the widget into its page's row right after the given one.
void placeAfter(QWidget* after, QWidget* widget) {
    // A parent whose layout is not a box layout leaves the widget where it is, without an error.
    auto* row = qobject_cast<QBoxLayout*>(after->parentWidget()->layout());
    if (!row)
        return;
    const int at = row->indexOf(after);
    // A neighbour the row does not hold directly gives -1, and the widget goes to the end; one at
    // position 2 puts it at 3.
    row->insertWidget(at < 0 ? row->count() : at + 1, widget);
}

// A menu item right after another one of the same menu.
QAction* itemAfter(QMenu* menu, QAction* after, const char* name, const QString& caption) {
    auto* a = new QAction(caption, menu);
    a->setObjectName(QLatin1String(name));
    const QList<QAction*> items = menu->actions();
    // QMenu can only insert before an item, so the one following is looked up: after item 1 of 4,
    // the new item goes before item 2. With no neighbour, an unknown one or the last one, it is
    // appended.
    const qsizetype at = after ? items.indexOf(after) : -1;
    if (at >= 0 && at + 1 < items.size())
        menu->insertAction(items[at + 1], a);
    else
        menu->addAction(a);
    return a;
}

} // namespace

// Gives both commands a tool button and a menu item that run the same method. The buttons and the
// group box used as models and neighbours must exist by now, since they are used without a test.
void TfmTessaron::buildViewCommands() {
    sbSaveVector = buttonLike(sbSaveImage, sbSaveImage->parentWidget(), "sbSaveVector",
                              QStringLiteral("Save as vector"),
                              QStringLiteral("Save image as a vector figure (SVG or PDF)"));
    placeAfter(sbSaveImage, sbSaveVector);
    connect(sbSaveVector, &QToolButton::clicked, this, guarded([this] { Savevector1Click(); }));

    // Fit takes its look from sbNodeEmpty but its place from GroupBox1.
    sbFit = buttonLike(sbNodeEmpty, tsDisplay, "sbFit", QStringLiteral("Fit"),
                       QStringLiteral("Fit the whole model into the picture"));
    placeAfter(GroupBox1, sbFit);
    connect(sbFit, &QToolButton::clicked, this, guarded([this] { Fit1Click(); }));

    QMenu* image = mmTessa->findChild<QMenu*>(QStringLiteral("Image1"));
    QMenu* display = mmTessa->findChild<QMenu*>(QStringLiteral("Display1"));
    // Each menu is optional: without it only its item is left out, and the tool button still
    // offers the command.
    if (image) {
        // If Saveimage1 is not found, the item lands at the end of the Image menu.
        Savevector1 = itemAfter(image, image->findChild<QAction*>(QStringLiteral("Saveimage1")),
                                "Savevector1", QStringLiteral("Save as &vector\u2026"));
        connect(Savevector1, &QAction::triggered, this, guarded([this] { Savevector1Click(); }));
    }
    if (display) {
        display->addSeparator();
        Fit1 = itemAfter(display, nullptr, "Fit1", QStringLiteral("&Fit"));
        connect(Fit1, &QAction::triggered, this, guarded([this] { Fit1Click(); }));
    }
}

// Asks for a file and has the active window write its picture there; with no window or a cancelled
// dialog nothing changes, the remembered name included.
void TfmTessaron::Savevector1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    FileRequest r;
    r.title = QStringLiteral("Save Tessaron Figure");
    r.filter = QStringLiteral("SVG figures (*.svg);;PDF documents (*.pdf)");
    r.defaultSuffix = QStringLiteral("svg");
    r.directory = QStringLiteral(".");
    r.presetName = vectorFileName;
    QString path = userSeam().saveFileName(this, r);
    if (path.isEmpty())
        return;
    // A name that asks for neither kind becomes an SVG figure.
    if (VectorFigure::kindOf(path) == VectorFigure::Kind::None)
        path += QStringLiteral(".svg");
    // Kept with its final suffix as the name the next dialog proposes. It is set before the
    // saving, so it stays even if that fails.
    vectorFileName = path;
    w->saveVectorFigure(path);
}

void TfmTessaron::Fit1Click() {
    if (TfmHyperCubo* w = activeWorkWindow())
        w->Fit();
}
