// The main window's Window menu: the arrangements, going round the work
// windows, and the list of them.

#include "app/main-window/TfmTessaron.h"
#include "app/work-window/TfmHyperCubo.h"

#include "app/program/ErrorReport.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QStyle>
#include <algorithm>

namespace {

// A key and the shortcuts the platform gives the same command, once each.
QList<QKeySequence> keys(QKeySequence::StandardKey standard, QList<QKeySequence> own) {
    for (const QKeySequence& k : QKeySequence::keyBindings(standard))
        if (!own.contains(k))
            own.append(k);
    return own;
}

} // namespace

void TfmTessaron::buildWindowList() {
    Window1->addSeparator();
    Next1 = Window1->addAction(QStringLiteral("Ne&xt"));
    Next1->setObjectName(QStringLiteral("Next1"));
    Next1->setShortcuts(keys(QKeySequence::NextChild, {QKeySequence(Qt::CTRL | Qt::Key_Tab)}));
    Previous1 = Window1->addAction(QStringLiteral("&Previous"));
    Previous1->setObjectName(QStringLiteral("Previous1"));
    Previous1->setShortcuts(
        keys(QKeySequence::PreviousChild, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)}));
    // The keys work wherever the focus is in the main window, before the
    // tab pages, which would take Ctrl+Tab for themselves; not in the other
    // windows and dialogs.
    for (QAction* a : {Next1, Previous1}) addAction(a);
    connect(Next1, &QAction::triggered, this, ErrorReport::guarded([this] { Next1Click(); }));
    connect(Previous1, &QAction::triggered, this,
            ErrorReport::guarded([this] { Previous1Click(); }));
    connect(Window1, &QMenu::aboutToShow, this, ErrorReport::guarded([this] { WindowMenuShow(); }));
}

void TfmTessaron::WindowMenuShow() {
    for (QAction* a : m_windowItems) {
        Window1->removeAction(a);
        delete a;
    }
    m_windowItems.clear();
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
    Next1->setEnabled(windows.size() > 1);
    Previous1->setEnabled(windows.size() > 1);
    if (windows.isEmpty())
        return;
    m_windowItems.append(Window1->addSeparator());
    auto* group = new QActionGroup(Window1);
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* s = windows[i];
        QString text = s->windowTitle();
        if (auto* w = qobject_cast<TfmHyperCubo*>(s); w && !w->fileName.isEmpty())
            text += QStringLiteral("  ") + QFileInfo(w->fileName).fileName();
        // Digits 1 to 9 as mnemonics, as a Window menu has them.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        text = (i < 9 ? QStringLiteral("&%1 ") : QStringLiteral("%1 ")).arg(i + 1) + text;
        QAction* a = Window1->addAction(text);
        a->setCheckable(true);
        a->setChecked(s == active);
        group->addAction(a);
        QPointer<QMdiSubWindow> target(s);
        connect(a, &QAction::triggered, this, ErrorReport::guarded([this, target] {
                    if (!target)
                        return;
                    if (target->isMinimized())
                        target->showNormal();
                    mdiArea->setActiveSubWindow(target);
                }));
        m_windowItems.append(a);
    }
    group->setParent(m_windowItems.back()); // goes with the items
}

void TfmTessaron::Next1Click() { mdiArea->activateNextSubWindow(); }

void TfmTessaron::Previous1Click() { mdiArea->activatePreviousSubWindow(); }

void TfmTessaron::Cascade1Click() {
    if (!activeWorkWindow())
        return;
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* s : mdiArea->subWindowList())
        if (!s->isMinimized())
            windows.append(s);
    if (windows.isEmpty())
        return;
    // The active window last, so that it ends on top.
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    if (windows.removeOne(active))
        windows.append(active);
    // Each window two thirds of the area, each one a title bar lower and
    // further right than the one before, starting again at the top left
    // when the next would leave the area. In a small area (the main window
    // restored) two thirds leave the picture a strip under the panel, so a
    // window is at least UsefulSize there, as far as the first three
    // windows' steps leave room.
    const QRect area = mdiArea->viewport()->rect();
    const int step = std::max(
        windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()),
        16);
    const int steps = int(std::min<qsizetype>(windows.size(), 3)) - 1;
    const QSize useful = UsefulCascadeSize.boundedTo(area.size() - QSize(steps, steps) * step);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* s = windows[i];
        s->showNormal();
        const QSize size = QSize(area.width() * 2 / 3, area.height() * 2 / 3)
                               .expandedTo(useful)
                               .expandedTo(s->minimumSizeHint())
                               .boundedTo(area.size());
        const int room = std::max(std::min((area.width() - size.width()) / step,
                                           (area.height() - size.height()) / step),
                                  0) +
                         1;
        const int k = int(i % room);
        s->setGeometry(QRect(QPoint(k * step, k * step), size));
        s->raise();
    }
    mdiArea->setActiveSubWindow(active);
}

void TfmTessaron::tile(Qt::Orientation orientation) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* s : mdiArea->subWindowList())
        if (!s->isMinimized())
            windows.append(s);
    if (windows.isEmpty())
        return;
    const QRect area = mdiArea->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = windows[i];
        s->showNormal();
        if (orientation == Qt::Horizontal) {
            const int x0 = area.width() * i / n, x1 = area.width() * (i + 1) / n;
            s->setGeometry(x0, 0, x1 - x0, area.height());
        } else {
            const int y0 = area.height() * i / n, y1 = area.height() * (i + 1) / n;
            s->setGeometry(0, y0, area.width(), y1 - y0);
        }
    }
}

void TfmTessaron::Vertical1Click() {
    if (activeWorkWindow())
        tile(Qt::Horizontal); // side by side
}

void TfmTessaron::Horizontal1Click() {
    if (activeWorkWindow())
        tile(Qt::Vertical); // one above the other
}
