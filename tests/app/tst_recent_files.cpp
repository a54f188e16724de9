#include "AppFixture.h"

#include "app/main-window/RecentFiles.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/Settings.h"
#include "app/work-window/TfmHyperCubo.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// As the list keeps it: absolute and clean.
QString fixture(const char* name) {
    return QDir::cleanPath(QStringLiteral(TESSARON_FIXTURES "/formats/") + QLatin1String(name));
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList captions(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

// What the program keeps between runs besides its workbooks (the recent
// files, the main window's place), and the files it is given by name.
class TestRecentFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;
    std::unique_ptr<QTemporaryDir> dir;
    QString startFolder;

    QString path(const QString& name) const { return dir->filePath(name); }
    QString own(const QString& name) {
        const QString p = path(name);
        writeBytes(p, "notes\r\nBegin CODE\r\nA AUGGCU\r\nEnd\r\n");
        return p;
    }
    static QString text(TfmHyperCubo* w) { return AppFixture::text(w); }

private Q_SLOTS:
    void init() {
        startFolder = QDir::currentPath();
        dir = std::make_unique<QTemporaryDir>();
        f = std::make_unique<AppFixture>();
    }
    void cleanup() {
        f.reset();
        QDir::setCurrent(startFolder);
        dir.reset();
    }

    // ------------------------------------------------------------ the list

    // Names in the test's folder, which holds a subfolder x.
    void theListKeepsTheNewestTenOnce_data() {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("newest first") << QStringList{"a", "b", "c"} << QStringList{"c", "b", "a"};
        QTest::newRow("again goes first, once") << QStringList{"a", "b", "a"} << QStringList{"a", "b"};
        QTest::newRow("the same file by another way") << QStringList{"a", "x/../a", "x//..//a"} << QStringList{"a"};
        QTest::newRow("no folder, no missing file") << QStringList{"a", "x", "gone"} << QStringList{"a"};
        QStringList twelve, ten;
        for (int i = 1; i <= 12; ++i) twelve << QString::number(i);
        for (int i = 12; i >= 3; --i) ten << QString::number(i);
        QTest::newRow("the oldest beyond ten go") << twelve << ten;
    }
    void theListKeepsTheNewestTenOnce() {
        QFETCH(QStringList, added);
        QFETCH(QStringList, kept);
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("x")));
        for (const QString& a : added) {
            if (a != QLatin1String("x") && a != QLatin1String("gone") && !a.contains(QLatin1Char('/')))
                writeBytes(path(a), "Begin CODE\nA AUG\nEnd\n");
            RecentFiles::remember(path(a));
        }
        for (QString& k : kept) k = path(k);
        QCOMPARE(RecentFiles::load().files(), kept);
        // A list edited by hand is read within the same bounds.
        const QStringList many = kept + kept + QStringList{QString(), "/d/11", "/d/12", "/d/13"};
        Settings::open()->setValue(QStringLiteral("recentFiles"), many);
        QVERIFY(RecentFiles::load().files().size() <= RecentFiles::Capacity);
        QCOMPARE(RecentFiles::load().files().mid(0, kept.size()), kept);
    }

    void openAndImportGoFirstInTheMenu() {
        const QString mine = own(QStringLiteral("mine & yours.txt"));
        f->seam.fileAnswers = {mine};
        fmTessaron->Open1Click();
        fmTessaron->importIntoNewWindow(fixture("clustalw.aln"), ImportOptions());
        // A file that could not be read is not remembered.
        f->seam.fileAnswers = {path(QStringLiteral("gone.txt"))};
        QVERIFY_THROWS_EXCEPTION(std::exception, fmTessaron->Open1Click());

        QCOMPARE(RecentFiles::load().files(), (QStringList{fixture("clustalw.aln"), mine}));
        Q_EMIT fmTessaron->OpenRecent1->aboutToShow();
        const QStringList menu = captions(fmTessaron->OpenRecent1);
        QCOMPARE(menu.size(), 4);
        QVERIFY2(menu[0].startsWith(QStringLiteral("&1 clustalw.aln  [")) && menu[0].endsWith(QLatin1Char(']')),
                 qPrintable(menu[0]));
        QVERIFY2(menu[1].startsWith(QStringLiteral("&2 mine && yours.txt  [")), qPrintable(menu[1]));
        QCOMPARE(menu.mid(2), (QStringList{"-", "&Clear the list"}));
        QCOMPARE(fmTessaron->OpenRecent1->actions()[0]->toolTip(), QDir::toNativeSeparators(fixture("clustalw.aln")));

        fmTessaron->OpenRecent1->actions().last()->trigger();
        QVERIFY(RecentFiles::load().files().isEmpty());
        Q_EMIT fmTessaron->OpenRecent1->aboutToShow();
        QCOMPARE(captions(fmTessaron->OpenRecent1), QStringList{"No files yet"});
        QVERIFY(!fmTessaron->OpenRecent1->actions()[0]->isEnabled());
    }

    // The tenth is "1&0"; each item is reached by its last digit.
    void theTenthItemTakesZero() {
        for (int i = 10; i >= 1; --i) RecentFiles::remember(own(QStringLiteral("f%1.txt").arg(i)));
        fmTessaron->OpenRecent1Show();
        const QStringList menu = captions(fmTessaron->OpenRecent1);
        QVERIFY2(menu[0].startsWith(QLatin1String("&1 f1.txt")), qPrintable(menu[0]));
        QVERIFY2(menu[9].startsWith(QLatin1String("1&0 f10.txt")), qPrintable(menu[9]));
    }

    // A recent file opens in a window of its own, as a file manager's
    // would; one that is gone is reported and leaves the list.
    void aRecentFileOpensInAWindowOfItsOwn() {
        const QString mine = own(QStringLiteral("mine.txt"));
        const QString gone = own(QStringLiteral("gone.txt"));
        RecentFiles::remember(gone);
        RecentFiles::remember(mine);
        QVERIFY(QFile::remove(gone));
        AppFixture::setText(f->window(), QStringLiteral("typed"));
        fmTessaron->OpenRecent1Show();
        fmTessaron->OpenRecent1->actions()[0]->trigger();
        QCOMPARE(fmTessaron->workWindows().size(), 2);
        QCOMPARE(f->window()->fileName, mine);
        QCOMPARE(text(fmTessaron->workWindows()[0]), QStringLiteral("typed"));

        fmTessaron->OpenRecent1->actions()[1]->trigger();
        QCOMPARE(f->seam.messages.size(), 1);
        QVERIFY2(f->seam.messages[0].text.contains(gone), qPrintable(f->seam.messages[0].text));
        QCOMPARE(RecentFiles::load().files(), QStringList{mine});
        QCOMPARE(fmTessaron->workWindows().size(), 2);
    }

    // ------------------------------------------------------------ files by name

    // The first file goes into the empty window of the start, each further
    // one into a new window; a file that cannot be opened is reported and
    // the next one opens all the same.
    void filesByNameOpenEachInAWindowOfItsOwn() {
        const QString mine = own(QStringLiteral("mine.txt"));
        const QString notes = path(QStringLiteral("notes.txt"));
        writeBytes(notes, "nothing but notes\n");
        const QString bad = path(QStringLiteral("bad.fa"));
        writeBytes(bad, "nothing here\n");
        fmTessaron->openFiles({fixture("rna.stk"), mine, bad, path(QStringLiteral("gone.fa")), notes},
                              ImportOptions());
        const QList<TfmHyperCubo*> w = fmTessaron->workWindows();
        QCOMPARE(w.size(), 3);
        QVERIFY(text(w[0]).startsWith(QStringLiteral("Imported from rna.stk (Stockholm, 3 sequences)")));
        QVERIFY(w[0]->fileName.isEmpty()); // Save asks for a name, as after Import
        QCOMPARE(w[1]->fileName, mine);    // as Open reads it
        QCOMPARE(w[1]->cbNombresAlineacion->count(), 1);
        // A .txt that no format claims is the person's own text.
        QCOMPARE(w[2]->fileName, notes);
        QCOMPARE(text(w[2]), QStringLiteral("nothing but notes\n"));
        QCOMPARE(f->seam.messages.size(), 2);
        QVERIFY2(f->seam.messages[0].text.startsWith(QStringLiteral("Cannot import bad.fa (FASTA)")),
                 qPrintable(f->seam.messages[0].text));
        QVERIFY2(f->seam.messages[1].text.contains(QStringLiteral("gone.fa")), qPrintable(f->seam.messages[1].text));
        QCOMPARE(RecentFiles::load().files(), (QStringList{notes, mine, fixture("rna.stk")}));
    }

    void aWindowWithTextIsNeverTakenForAFile() {
        AppFixture::setText(f->window(), QStringLiteral("typed"));
        fmTessaron->openFiles({fixture("clustalw.aln")}, ImportOptions{2, false});
        QCOMPARE(fmTessaron->workWindows().size(), 2);
        QCOMPARE(text(fmTessaron->workWindows()[0]), QStringLiteral("typed"));
        QVERIFY(text(f->window()).contains(QStringLiteral("Begin AMINO"))); // the options of the command line
    }

    // ------------------------------------------------------------ the window's place

    void theFirstStartIsMaximised() {
        fmTessaron->showNormal();
        fmTessaron->showAtRememberedPlace();
        QVERIFY(fmTessaron->isMaximized());
    }

    void theWindowComesBackWhereItWasClosed() {
        fmTessaron->showNormal();
        const QRect place(40, 30, 903, 633);
        fmTessaron->setGeometry(place);
        QTRY_COMPARE(fmTessaron->geometry(), place);
        fmTessaron->rememberPlace();
        fmTessaron->showMaximized();
        fmTessaron->showAtRememberedPlace();
        QVERIFY(!fmTessaron->isMaximized());
        QCOMPARE(fmTessaron->geometry(), place);

        // Closing the window keeps its place (here maximised).
        fmTessaron->showMaximized();
        fmTessaron->close();
        const QByteArray kept = Settings::open()->value(QStringLiteral("mainWindow/geometry")).toByteArray();
        QVERIFY(!kept.isEmpty());
        fmTessaron->showNormal();
        fmTessaron->restoreGeometry(kept);
        QVERIFY(fmTessaron->windowState() & Qt::WindowMaximized);
    }
};

QTEST_MAIN(TestRecentFiles)
#include "tst_recent_files.moc"
