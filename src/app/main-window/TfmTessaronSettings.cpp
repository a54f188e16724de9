// What the main window keeps between runs: the recent files of File › Open
// recent and its own size and place; and the files it is given by name.

#include "app/main-window/TfmTessaron.h"

#include "app/main-window/RecentFiles.h"
#include "app/program/ErrorReport.h"
#include "app/program/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

const QString PlaceKey = QStringLiteral("mainWindow/geometry");

// "cytb.fasta  [~/data]": the name first, then its folder, the home folder
// as ~ and a long one cut in the middle (the tool tip has the whole path).
QString recentCaption(int number, const QString& path) {
    const QFileInfo info(path);
    QString folder = QDir::toNativeSeparators(info.absolutePath());
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    if (home.size() > 1 && (folder == home || folder.startsWith(home + QDir::separator())))
        folder = QLatin1Char('~') + folder.mid(home.size());
    constexpr int LongestFolder = 48;
    if (folder.size() > LongestFolder)
        folder = folder.left(LongestFolder / 2 - 1) + QChar(0x2026) + folder.right(LongestFolder / 2);
    QString name = info.fileName();
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    folder.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The mnemonic is the number's last digit: 1 to 9, then 0 for the tenth.
    const QString n = QString::number(number);
    return n.chopped(1) + QLatin1Char('&') + n.right(1) + QLatin1Char(' ') + name +
           QStringLiteral("  [") + folder + QLatin1Char(']');
}

} // namespace

void TfmTessaron::buildRecentMenu(QMenu* file) {
    OpenRecent1 = file->addMenu(QStringLiteral("Open &recent"));
    OpenRecent1->setObjectName(QStringLiteral("OpenRecent1"));
    OpenRecent1->setToolTipsVisible(true);
    connect(OpenRecent1, &QMenu::aboutToShow, this, ErrorReport::guarded([this] { OpenRecent1Show(); }));
    OpenRecent1Show();
}

void TfmTessaron::OpenRecent1Show() {
    OpenRecent1->clear();
    const QStringList files = RecentFiles::load().files();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* a = OpenRecent1->addAction(recentCaption(i + 1, path));
        a->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        a->setToolTip(QDir::toNativeSeparators(path));
        connect(a, &QAction::triggered, this, ErrorReport::guarded([this, path] { RecentFile1Click(path); }));
    }
    if (files.isEmpty()) {
        QAction* none = OpenRecent1->addAction(QStringLiteral("No files yet"));
        none->setObjectName(QStringLiteral("NoRecentFiles1"));
        none->setEnabled(false);
        return;
    }
    OpenRecent1->addSeparator();
    QAction* clear = OpenRecent1->addAction(QStringLiteral("&Clear the list"));
    clear->setObjectName(QStringLiteral("ClearRecent1"));
    connect(clear, &QAction::triggered, this, ErrorReport::guarded([this] { ClearRecent1Click(); }));
}

// The menu is filled again as it next opens, not here: the item that runs
// these belongs to it.
void TfmTessaron::RecentFile1Click(const QString& path) {
    if (creationFailed)
        return;
    if (!QFileInfo::exists(path))
        RecentFiles::forget(path);
    openInOwnWindow(path, ImportOptions()); // a file that is gone says so here
}

void TfmTessaron::ClearRecent1Click() { RecentFiles::clear(); }

void TfmTessaron::openFiles(const QStringList& paths, const ImportOptions& options) {
    for (const QString& path : paths) ErrorReport::run([&] { openInOwnWindow(path, options); });
}

void TfmTessaron::rememberPlace() {
    Settings::open()->setValue(PlaceKey, saveGeometry());
}

void TfmTessaron::showAtRememberedPlace() {
    const QByteArray place = Settings::open()->value(PlaceKey).toByteArray();
    if (place.isEmpty() || !restoreGeometry(place)) {
        showMaximizedOnScreen();
        return;
    }
    // restoreGeometry() has set the state the window was closed in.
    if (isMaximized())
        showMaximized();
    else
        show();
}
