// The main window's genetic-code commands: the Display tab's list of codes,
// and in the Display menu the same list and Show changes.

#include "app/main-window/TfmTessaron.h"
#include "app/program/ErrorReport.h"
#include "app/widgets/Emboss.h"
#include "app/work-window/TfmHyperCubo.h"
#include "model/GeneticCode.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

using ErrorReport::guarded;

void TfmTessaron::buildGeneticCodeCommands() {
    gbGeneticCode = new QGroupBox(QStringLiteral(" Genetic code "), tsDisplay);
    gbGeneticCode->setObjectName(QStringLiteral("gbGeneticCode"));
    gbGeneticCode->setFont(arialFont(11, true));
    auto* row = new QHBoxLayout(gbGeneticCode);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);

    cbGeneticCode = new QComboBox(gbGeneticCode);
    cbGeneticCode->setObjectName(QStringLiteral("cbGeneticCode"));
    cbGeneticCode->setFont(arialFont(11, true));
    for (const GeneticCode& c : GeneticCode::all()) cbGeneticCode->addItem(c.listName(), c.id);
    // Room for a name's beginning where the window is wide enough; in a
    // narrow window the list gives way to the others, down to the id. The
    // list drops down with the names whole, and the tool tip names the code.
    cbGeneticCode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbGeneticCode->setMinimumContentsLength(22);
    cbGeneticCode->setMinimumWidth(44);
    int widest = 0;
    const QFontMetrics metrics(cbGeneticCode->font());
    for (int i = 0; i < cbGeneticCode->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(cbGeneticCode->itemText(i)));
    cbGeneticCode->view()->setMinimumWidth(widest + 32);
    cbGeneticCode->setCurrentIndex(0);
    cbGeneticCode->setToolTip(cbGeneticCode->currentText());
    row->addWidget(cbGeneticCode);

    // In a narrow main window the list gives way first, so that the tab's
    // other groups keep their room; the group's title stays whole.
    // Before the stretch that ends the Display tab's row.
    if (auto* page = qobject_cast<QBoxLayout*>(tsDisplay->layout()))
        page->insertWidget(std::max(0, page->count() - 1), gbGeneticCode);

    connect(cbGeneticCode, &QComboBox::activated, this, guarded([this] { cbGeneticCodeChange(); }));

    QMenu* display = mmTessa->findChild<QMenu*>(QStringLiteral("Display1"));
    if (!display)
        return;
    display->addSeparator();
    GeneticCode1 = display->addMenu(QStringLiteral("Genetic &code"));
    GeneticCode1->setObjectName(QStringLiteral("GeneticCode1"));
    m_geneticCodeItems = new QActionGroup(this);
    m_geneticCodeItems->setExclusive(true);
    for (const GeneticCode& c : GeneticCode::all()) {
        QAction* a = GeneticCode1->addAction(c.listName());
        a->setObjectName(QStringLiteral("GeneticCode%1").arg(c.id));
        a->setData(c.id);
        a->setCheckable(true);
        a->setChecked(c.id == GeneticCode::standard().id);
        m_geneticCodeItems->addAction(a);
        const int id = c.id;
        connect(a, &QAction::triggered, this, guarded([this, id] { GeneticCode1Click(id); }));
    }
    ShowChanges1 = display->addAction(QStringLiteral("&Show changes"));
    ShowChanges1->setObjectName(QStringLiteral("ShowChanges1"));
    ShowChanges1->setCheckable(true);
    connect(ShowChanges1, &QAction::triggered, this, guarded([this] { ShowChanges1Click(); }));
}

void TfmTessaron::cbGeneticCodeChange() {
    TfmHyperCubo* w = activeWorkWindow();
    if (w && cbGeneticCode->currentIndex() >= 0)
        w->setGeneticCode(cbGeneticCode->currentData().toInt());
    syncGeneticCode(w);
}

void TfmTessaron::GeneticCode1Click(int id) {
    const int index = cbGeneticCode->findData(id);
    if (index < 0)
        return;
    {
        const QSignalBlocker block(cbGeneticCode);
        cbGeneticCode->setCurrentIndex(index);
    }
    cbGeneticCodeChange();
}

void TfmTessaron::ShowChanges1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (w)
        w->setShowChanges(!w->showChanges);
    syncGeneticCode(w);
}

void TfmTessaron::syncGeneticCode(const TfmHyperCubo* w) {
    // With no work window the controls keep what they show.
    if (!w)
        return;
    const QSignalBlocker block(cbGeneticCode);
    cbGeneticCode->setCurrentIndex(cbGeneticCode->findData(w->geneticCode));
    cbGeneticCode->setToolTip(cbGeneticCode->currentText());
    // Checking the window's item lets the group uncheck the others and keep
    // its own idea of the checked item; the items answer triggers only.
    if (m_geneticCodeItems)
        for (QAction* a : m_geneticCodeItems->actions())
            if (a->data().toInt() == w->geneticCode)
                a->setChecked(true);
    if (ShowChanges1) {
        const QSignalBlocker block(ShowChanges1);
        ShowChanges1->setChecked(w->showChanges);
    }
}
