/*
 * Builds the main window and carries its commands to the current work window of the MDI area. A
 * display command changes a setting of that window and has it redraw. The other direction runs
 * when the event loop goes idle: ApplicationIdle notices that another window has become current
 * and SyncWithWorkWindow copies its settings into the lists, buttons and toggles. The toggle
 * fields are shared by both directions, so they must follow the window before the next click flips
 * them. Commands that need a work window return quietly when there is none.
 */
#include "app/main-window/TfmTessaron.h"

#include "app/dialogs/TfmAcercaDe.h"
#include "app/dialogs/TfmColoresCubo.h"
#include "app/dialogs/TfmFormato.h"
#include "app/dialogs/TfmPregunta.h"
#include "app/program/ErrorReport.h"
#include "app/program/Manual.h"
#include "app/program/PrinterOutput.h"
#include "app/program/UserSeam.h"
#include "app/widgets/Icons.h"
#include "app/work-window/ModelImage.h"
#include "app/work-window/TfmHyperCubo.h"
#include "model/OutputFile.h"
#include "model/TessaronError.h"
#include "props/TfmPropiedades.h"
#include "view/Canvas.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QMdiArea>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

TfmTessaron* fmTessaron = nullptr;

using ErrorReport::guarded;

TfmTessaron::TfmTessaron(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("fmTessaron"));
    setWindowTitle(QStringLiteral("Tessaron:   a 6D-Boolean representation of the Genetic Code"));
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The tool bar comes first because it creates pcPrincipal, which the layout takes on the next
    // line.
    buildToolBar();
    v->addWidget(pcPrincipal);
    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(QColor(128, 128, 128));
    v->addWidget(mdiArea, 1);
    setCentralWidget(central);
    buildMenu();
    buildViewCommands();
    buildGeneticCodeCommands();
    buildTranslationCommands();
    acceptFileDrops();
    resize(903, 633);
    // Centres the window, so it has to follow resize. On a free area of 1920 by 1080 at the origin
    // the centres are (959, 539) and (451, 316), which puts the corner at (508, 223).
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormCreate();
}

// The event dispatcher can outlive this window. QObject would cut the connection only in its own
// destructor, after the members ApplicationIdle reads are gone, so it is cut here.
TfmTessaron::~TfmTessaron() {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        disconnect(d, nullptr, this, nullptr);
}

// ------------------------------------------------------------ life cycle

void TfmTessaron::showMaximizedOnScreen() {
    // Without a window manager a maximised window keeps its size; give it
    // the screen's working area first.
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

// aboutToBlock is emitted when the event loop has nothing left to do and is about to wait, which
// makes ApplicationIdle run after each burst of events. It must therefore stay cheap and must not
// cause new events each time.
void TfmTessaron::FormCreate() {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this,
                guarded([this] { ApplicationIdle(); }));
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. They must not refill the lists or switch the page, so FormShow runs just for shows the
// program asked for.
void TfmTessaron::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!e->spontaneous())
        ErrorReport::run([this] { FormShow(); });
}

// Refills the lists from the properties form. In cbProperties the headings come first and the
// usage labels last; cbPropertiesChange and SyncWithWorkWindow tell the two kinds apart by that
// position, so the order must stay.
void TfmTessaron::refillPropertyLists() {
    const QStringList headings = fmPropiedades->table().headings();
    for (QComboBox* c : {cbProperties, cbEdgesProperties}) {
        const QSignalBlocker block(c);
        c->clear();
        c->addItems(headings);
        c->setCurrentIndex(-1);
    }
    {
        // After the properties, the node labels from the codon usage.
        const QSignalBlocker block(cbProperties);
        cbProperties->addItems(TfmHyperCubo::usageLabelNames());
        cbProperties->setCurrentIndex(-1);
    }
    const QSignalBlocker block(cbArreglos);
    cbArreglos->clear();
    // Texts and selection are copied in the same order, so an index means the same arrangement
    // here and in the properties form.
    for (int i = 0; i < fmPropiedades->cbArreglos->count(); ++i)
        cbArreglos->addItem(fmPropiedades->cbArreglos->itemText(i));
    cbArreglos->setCurrentIndex(fmPropiedades->cbArreglos->currentIndex());
}

// The lists are filled before the first work window is made, since CreateWorkWindow takes the
// arrangement from cbArreglos. firstShow is cleared after New1Click has returned, so if that
// raises, the next show tries again.
void TfmTessaron::FormShow() {
    refillPropertyLists();
    if (firstShow)
        New1Click();
    firstShow = false;
    pcPrincipal->setCurrentWidget(tsDisplay);
}

// Makes a work window, shows it maximised and makes it the active one. Returns null when memory
// runs out, after telling the user and setting creationFailed, so callers have to check.
// workCounter is only read here: at 3 the title is "Tessaron work[3]" and workNumber is 3.
TfmHyperCubo* TfmTessaron::CreateWorkWindow() {
    TfmHyperCubo* w = nullptr;
    try {
        w = new TfmHyperCubo;
    } catch (const std::bad_alloc&) {
        userSeam().messageBox(this, QMessageBox::Critical, QStringLiteral("FATAL ERROR"),
                              QStringLiteral("NO MORE MEMORY AVAILABLE"));
        creationFailed = true;
        return nullptr;
    }
    // The work window is itself a QMdiSubWindow, so the area takes it as it is, without a wrapper,
    // and owns it from here on.
    mdiArea->addSubWindow(w);
    w->setWindowTitle(QStringLiteral("Tessaron work[") + QString::number(workCounter) +
                      QLatin1Char(']'));
    w->arrangementIndex = cbArreglos->currentIndex();
    w->workNumber = workCounter;
    connectTranslation(w);
    {
        // This sets the controls alone. At the next idle moment the new window counts as a change,
        // and SyncWithWorkWindow shows the window's own values.
        const QSignalBlocker b1(cbProperties), b2(cbEdgesProperties), b3(cbOperation);
        cbProperties->setCurrentIndex(0);
        cbEdgesProperties->setCurrentIndex(-1);
        cbOperation->setCurrentIndex(-1);
    }
    w->showMaximized();
    mdiArea->setActiveSubWindow(w);
    return w;
}

// currentSubWindow still gives the window last active when the focus is in a dialog or another
// program, where activeSubWindow would give null. The result is null when no work window is open.
TfmHyperCubo* TfmTessaron::activeWorkWindow() const {
    return qobject_cast<TfmHyperCubo*>(mdiArea->currentSubWindow());
}

QList<TfmHyperCubo*> TfmTessaron::workWindows() const {
    QList<TfmHyperCubo*> out;
    for (QMdiSubWindow* s : mdiArea->subWindowList())
        if (auto* w = qobject_cast<TfmHyperCubo*>(s))
            out.append(w);
    return out;
}

void TfmTessaron::ApplicationIdle() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w || m_closing)
        return;
    // A menu command flips the toggle without touching its button, so the buttons are brought into
    // line here.
    sbNodeFrec->setChecked(frequencyToggle != 0);
    sbModelLines->setChecked(linesToggle != 0);
    sbAbsValue->setChecked(absoluteValues);
    // A new window always counts as another one, wherever it lives in memory.
    if (lastActiveWindow != w || lastActiveNumber != w->workNumber) {
        // Noted before the sync, so one that raises is not tried again at every idle moment.
        lastActiveWindow = w;
        lastActiveNumber = w->workNumber;
        SyncWithWorkWindow();
    }
}

void TfmTessaron::SyncWithWorkWindow() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    const QSignalBlocker b1(cbProperties), b2(cbEdgesProperties), b3(cbOperation),
        b4(cbArreglos);
    // The reverse of cbPropertiesChange. With 12 entries of which 3 are usage labels, usageLabel 1
    // gives 12 - 3 + 1 - 1 = 9, the first label. usageLabel 0 means none, and then a nodeProperty
    // up to 8 is its own index; a larger one, which the list no longer holds, shows as no choice.
    const int usageItems = int(TfmHyperCubo::usageLabelNames().size());
    if (w->usageLabel > 0)
        cbProperties->setCurrentIndex(cbProperties->count() - usageItems + w->usageLabel - 1);
    else
        cbProperties->setCurrentIndex(w->nodeProperty < cbProperties->count() - usageItems ? w->nodeProperty : -1);
    // A single space stands for no edge display. Parts that point past the end of their list show
    // as no choice.
    const EdgeSpec::Parts edge = EdgeSpec::parse(w->edgeDisplay);
    if (w->edgeDisplay != QLatin1String(" ") && edge.valid) {
        cbEdgesProperties->setCurrentIndex(edge.column < cbEdgesProperties->count() ? edge.column : -1);
        cbOperation->setCurrentIndex(edge.operation < cbOperation->count() ? edge.operation : -1);
    } else {
        cbEdgesProperties->setCurrentIndex(-1);
        cbOperation->setCurrentIndex(-1);
    }
    // setChecked does not emit clicked, so the window is not laid out or projected again, and the
    // button group releases the previous button.
    if (w->projection == 0)
        sbIsometric->setChecked(true);
    else if (w->projection == 1)
        sbPerspective->setChecked(true);
    if (w->viewKind == 0)
        sbCubesView->setChecked(true);
    else if (w->viewKind == 1)
        sbMincrossView->setChecked(true);
    else if (w->viewKind == 2)
        sbHyperView->setChecked(true);
    // The toggles take this window's state, or the next click would flip the state of the window
    // that was active before.
    frequencyToggle = w->showFrequency ? 1 : 0;
    sbNodeFrec->setChecked(w->showFrequency);
    linesToggle = w->showLines ? 1 : 0;
    sbModelLines->setChecked(w->showLines);
    absoluteValues = w->absoluteValues;
    sbAbsValue->setChecked(absoluteValues);
    // Runs the commands for the sake of the button's picture; moreInfo gets the value it already
    // has, and the model is drawn again.
    if (w->moreInfo == 0)
        None1Click();
    else if (w->moreInfo == 1)
        Codon1Click();
    else if (w->moreInfo == 2)
        Amino1Click();
    cbArreglos->setCurrentIndex(w->arrangementIndex < cbArreglos->count() ? w->arrangementIndex : -1);
    syncGeneticCode(w);
}

void TfmTessaron::closeEvent(QCloseEvent* e) {
    rememberPlace();
    // The event is accepted after FormClose whatever its questions were answered, so closing
    // cannot be called off from there.
    ErrorReport::run([this] { FormClose(); });
    e->accept();
    // The program ends with the main window: the windows that stay open
    // beside it (the format help, the bit-order window, a find dialog) go
    // too, or they would keep it running on their own.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
}

void TfmTessaron::FormClose() {
    if (fmPropiedades && fmPropiedades->hasUnsavedChanges()) {
        if (askQuestion(QStringLiteral("Atention!"), QStringLiteral("Save the properties data?"),
                        false, true, true) == TfmPregunta::Yes)
            // A failed save is reported; the exit still asks about every
            // modified alignment.
            ErrorReport::run([] { fmPropiedades->sbGrabarClick(); });
    }
    Closeall2Click();
    // From here on ApplicationIdle leaves the controls alone. Until then it still follows the
    // windows as they close.
    m_closing = true;
}

// ------------------------------------------------------------ image commands

void TfmTessaron::Saveimage1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    FileRequest r;
    r.title = QStringLiteral("Save Tessaron Image");
    r.filter = QStringLiteral("Bitmaps (*.bmp)");
    r.defaultSuffix = QStringLiteral("bmp");
    r.directory = QStringLiteral(".");
    r.presetName = imageFileName;
    QString path = userSeam().saveFileName(this, r);
    if (path.isEmpty())
        return;
    if (!path.contains(QLatin1Char('.')))
        path += QStringLiteral(".bmp");
    // Kept before the file is written, so the next dialog offers the name even if this save fails.
    imageFileName = path;
    if (!w->modelCanvas)
        throw TessaronError(QStringLiteral("Cannot create file ") + path);
    OutputFile f(path);
    // The steps stop at the first failure: commit is reached only when the file was opened and the
    // picture was written whole.
    if (!f.open() || !w->modelCanvas->image().save(f.device(), "BMP") || !f.commit())
        throw TessaronError(QStringLiteral("Cannot create file ") + path);
}

void TfmTessaron::Print1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!userSeam().choosePrinter(this, printer))
        return;
    // Set after the dialog, so it overrides an orientation chosen there, and before painting
    // starts, as the page size depends on it.
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!w->modelCanvas)
        return;
    const QImage picture = w->modelCanvas->image();
    PrinterOutput::print(printer, [&](QPagedPaintDevice& page) {
        QPainter painter;
        if (!painter.begin(&page))
            return false;
        // Scales the picture to the page width and stretches its height by 1.2. A 600 by 300
        // picture on a 3000 by 2100 page has s = 5, b = 3000 and c = 1800, so left is -20, top
        // 127, right 2980 and bottom 1927. QRect counts both corners as inside, hence the - 1
        // below.
        const float pw = float(page.width()), ph = float(page.height());
        const float s = pw / float(picture.width());
        const float b = float(picture.width()) * s;
        const float c = float(picture.height()) * s * 1.2f;
        const int left = int(std::trunc(pw * 0.5f - (b * 0.5f + 20.0f)));
        const int top = int(std::trunc(ph * 0.5f - (c * 0.5f + 23.0f)));
        const int right = int(std::trunc(b - 20.0f));
        // The bottom edge matches the top edge's placement: top + c.
        const int bottom = int(std::trunc(float(top) + c));
        painter.drawImage(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), picture);
        return painter.end();
    });
}

void TfmTessaron::Copy1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w || !w->modelCanvas)
        return;
    QGuiApplication::clipboard()->setImage(w->modelCanvas->image());
}

// ------------------------------------------------------------ display commands

void TfmTessaron::cbPropertiesChange() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    // With 12 entries of which 3 are usage labels, properties is 9. Index 4 is a property and sets
    // the label to 0; index 10 sets nodeProperty to -1 and the label to 2. Index -1 clears both.
    const int properties = cbProperties->count() - int(TfmHyperCubo::usageLabelNames().size());
    const int i = cbProperties->currentIndex();
    w->nodeProperty = i < properties ? i : -1;
    w->setUsageLabel(i < properties ? 0 : i - properties + 1); // redraws
}

void TfmTessaron::Empty1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    {
        const QSignalBlocker block(cbProperties);
        cbProperties->setCurrentIndex(-1);
    }
    // Changed before setUsageLabel, because that call draws the model again.
    w->nodeProperty = -1;
    w->setUsageLabel(0); // redraws
}

void TfmTessaron::sbMoreClick() { userSeam().popupMenu(*pmMasInfo, QCursor::pos()); }

void TfmTessaron::setMorePicture(int kind) { sbMore->setIcon(Icons::more(kind)); }

void TfmTessaron::None1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    // 0, 1 and 2 stand for none, codon and amino; SyncWithWorkWindow maps them back to these three
    // commands.
    w->moreInfo = 0;
    setMorePicture(0);
    w->DrawModel();
}

void TfmTessaron::Codon1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    w->moreInfo = 1;
    setMorePicture(1);
    w->DrawModel();
}

void TfmTessaron::Amino1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    w->moreInfo = 2;
    setMorePicture(2);
    w->DrawModel();
}

void TfmTessaron::Frequency1Click() {
    // Flips even without a work window; the next window that is synced replaces the value with its
    // own.
    frequencyToggle = frequencyToggle == 0 ? 1 : 0;
    if (TfmHyperCubo* w = activeWorkWindow()) {
        w->showFrequency = frequencyToggle != 0;
        w->DrawModel();
    }
}

// Serves both edge lists and the absolute-value toggle. An edge display needs a column and an
// operation, so picking just one of them leaves the edges empty until the other is picked.
void TfmTessaron::cbEdgesPropertiesChange() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    const int column = cbEdgesProperties->currentIndex();
    const int operation = cbOperation->currentIndex();
    if (column < 0 || operation < 0)
        w->edgeDisplay = QStringLiteral(" ");
    else
        w->edgeDisplay = EdgeSpec::build(column, operation, absoluteValues);
    w->DrawModel();
}

void TfmTessaron::Empty2Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    {
        const QSignalBlocker b1(cbEdgesProperties), b2(cbOperation);
        cbEdgesProperties->setCurrentIndex(-1);
        cbOperation->setCurrentIndex(-1);
    }
    w->edgeDisplay = QStringLiteral(" ");
    w->DrawModel();
}

void TfmTessaron::sbAbsValueClick() {
    // Flipped first, because cbEdgesPropertiesChange builds the new edge text from this field.
    absoluteValues = !absoluteValues;
    if (TfmHyperCubo* w = activeWorkWindow()) {
        w->absoluteValues = absoluteValues;
        cbEdgesPropertiesChange();
    }
}

void TfmTessaron::Modellines1Click() {
    linesToggle = linesToggle == 0 ? 1 : 0;
    if (TfmHyperCubo* w = activeWorkWindow()) {
        w->showLines = linesToggle != 0;
        w->DrawModel();
    }
}

void TfmTessaron::Isometric1Click() {
    // The command may come from the menu, where no click has checked the button. The view commands
    // below do the same.
    sbIsometric->setChecked(true);
    if (TfmHyperCubo* w = activeWorkWindow())
        w->SetProjection(false);
}

void TfmTessaron::Perspective1Click() {
    sbPerspective->setChecked(true);
    if (TfmHyperCubo* w = activeWorkWindow())
        w->SetProjection(true);
}

void TfmTessaron::Cubes1Click() {
    sbCubesView->setChecked(true);
    if (TfmHyperCubo* w = activeWorkWindow())
        w->LayoutCubes();
}

void TfmTessaron::Mincross1Click() {
    sbMincrossView->setChecked(true);
    if (TfmHyperCubo* w = activeWorkWindow())
        w->LayoutMinimal();
}

void TfmTessaron::Hypercubic1Click() {
    sbHyperView->setChecked(true);
    if (TfmHyperCubo* w = activeWorkWindow())
        w->LayoutHypercube();
}

void TfmTessaron::ColorsFonts1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    // One dialog form serves the work windows, so it has to be loaded from this one before it
    // opens. The result of ShowModal is not looked at: the settings are taken back and the model
    // redrawn however the dialog was left.
    w->GiveColorsAndFonts();
    fmColoresCubo->ShowModal();
    w->TakeColorsAndFonts();
    w->DrawModel();
}

// isHidden tells whether the bar itself was hidden, whereas isVisible would also be false when
// just the main window is not on screen.
void TfmTessaron::sbToolbarClick() { pcPrincipal->setVisible(pcPrincipal->isHidden()); }

void TfmTessaron::Format1Click() {
    // Not modal: it stays above the other windows while the user works on.
    if (fmFormato->isMinimized())
        fmFormato->showNormal();
    else
        fmFormato->show();
    // show does nothing for a window that is already open, so it is brought to the front and given
    // the focus here.
    fmFormato->raise();
    fmFormato->activateWindow();
}

void TfmTessaron::Help1Click() { Manual::open(); }

void TfmTessaron::About1Click() { userSeam().execModal(*fmAcercaDe); }
