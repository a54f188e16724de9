/*
 * Drives the format window, the on-line manual and the about box as a user would, by calling click
 * handlers and sending mouse clicks, then checks what is shown and what is handed to the shell.
 * The fixture's seam keeps lists of shell requests, questions and dialogs, so a test acts first
 * and reads those lists afterwards. Two helpers read the manual that Manual::file() names, which
 * lets the tests hold the page against the format window and against the links that lead into it.
 */
#include "AppFixture.h"

#include "app/dialogs/TfmAcercaDe.h"
#include "app/dialogs/TfmFormato.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/Manual.h"
#include "app/work-window/TfmHyperCubo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// An unreadable manual gives an empty string and no failure here, so a caller has to check for
// content itself.
QString manualText() {
    QFile f(Manual::file());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The lines of the manual's copy of the format description.
QStringList manualFormatLines() {
    // Cuts out the text between the opening tag and the next closing one, undoes the HTML escapes
    // and splits it into lines. The tag must stand in the page letter for letter, with its line
    // break directly after it, or the result is an empty list.
    const QString page = manualText();
    const QString open = QStringLiteral("<pre id=\"format-help\">\n");
    const qsizetype from = page.indexOf(open);
    const qsizetype to = page.indexOf(QStringLiteral("</pre>"), from);
    // Both positions are tested before cutting: with no opening tag, from is -1 and the second
    // search merely starts at the page's last character.
    if (from < 0 || to < 0) return {};
    // The tag and its line break are 23 characters long, so with from at 100 and to at 200 the
    // block is the 77 characters from 123 on.
    QString block = page.mid(from + open.size(), to - from - open.size());
    // The ampersand comes last: "&amp;lt;" then ends as "&lt;", the text meant, and is not turned
    // into "<" by a second pass.
    block.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    QStringList lines = block.split(QLatin1Char('\n'));
    // Splitting "a\nb\n" gives "a", "b" and an empty third item, which the editor's text has no
    // counterpart for.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the line break before </pre>
    return lines;
}

} // namespace

// The tests share nothing but the fixture, and reach the windows through the program's globals.
class TestHelp : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so the counts of requests
    // in a test concern that test alone.
    void init() { f = std::make_unique<AppFixture>(); }
    // Destroys the old fixture before init() builds the next; assigning over it would construct
    // the new one while the old still lived.
    void cleanup() { f.reset(); }

    // ------------------------------------------------------------ format help

    void theFormatWindow() {
        TfmFormato* w = fmFormato;
        QCOMPARE(w->windowTitle(), QStringLiteral("Tessaron Format"));
        QCOMPARE(w->size(), QSize(725, 457));
        // Equal limits mean the window cannot be resized, which goes with the missing maximize
        // button below.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QPlainTextEdit* text = w->reFormato;
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 240));
        QCOMPARE(text->palette().color(QPalette::Text), QColor(Qt::black));
        // Its columns line up: every letter takes the same room, whichever
        // monospace face the machine has (some, as Noto Sans Mono, are not
        // flagged fixed-pitch by the font database).
        const QFontMetricsF metrics(text->font());
        // Zero widths would compare equal too, so a real width is asked for first. Then the widest
        // letters are held against the narrow "i".
        QVERIFY(metrics.horizontalAdvance(QLatin1Char('i')) > 0);
        QCOMPARE(metrics.horizontalAdvance(QLatin1Char('W')), metrics.horizontalAdvance(QLatin1Char('i')));
        QCOMPARE(metrics.horizontalAdvance(QLatin1Char('M')), metrics.horizontalAdvance(QLatin1Char('i')));
        QCOMPARE(text->font().pixelSize(), 11);

        const QStringList shown = text->toPlainText().split(QLatin1Char('\n'));
        // The count is checked first because a failed QCOMPARE leaves the test, so the fixed
        // indexes below cannot run past the end. They count from zero: shown[16] is the
        // seventeenth line.
        QCOMPARE(shown.size(), 61);
        // These lines are compared letter for letter, trailing spaces included. A change of
        // wording has to be made in the window, in the manual and here.
        QCOMPARE(shown.front(),
                 QStringLiteral("The Tessaron alingment format is defined as follow:"));
        QCOMPARE(shown[16],
                 QStringLiteral("                     chracters in the alphabet will be taken: "));
        QCOMPARE(shown[19], QStringLiteral("                     2) for Amino Acids:   "));
        QCOMPARE(shown[20],
                 QStringLiteral(
                     "                          K N R S I M T E D G V A Y W C L F S Q H R P "));
        QCOMPARE(shown.back(), QStringLiteral("...and here I can put more comments."));
        // The manual carries the same description, line for line.
        QCOMPARE(manualFormatLines(), shown);
    }

    void theFormatWindowStaysOpenWhileTheUserWorks() {
        fmTessaron->Format1Click();
        QVERIFY(fmFormato->isVisible());
        // Neither this window nor another may block input, since the test goes on to load an
        // alignment while the format stays on screen.
        QVERIFY(!fmFormato->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        // The frame is centred on the screen.
        const QRect screen = fmFormato->screen()->availableGeometry();
        // Centres are whole pixels and get rounded, so a small offset is allowed. The two axes are
        // added: one pixel off in both passes with 2, while two and one make 3 and fail.
        QVERIFY((fmFormato->frameGeometry().center() - screen.center()).manhattanLength() <= 2);
        TfmHyperCubo* w = f->window();
        f->loadAlignment(w, QStringLiteral("Begin CODE\nA AUGGCU\nEnd\n"));
        QCOMPARE(w->alignment.alignmentKind(), 1);
        QVERIFY(fmFormato->isVisible());
        // Asking again brings the same window forward, also from the tool bar.
        fmFormato->showMinimized();
        // The window was minimized just before, so this call has to restore it and not only leave
        // it visible.
        fmTessaron->Format1Click();
        QVERIFY(fmFormato->isVisible());
        QVERIFY(!fmFormato->isMinimized());
        QCOMPARE(qApp->topLevelWidgets().count(fmFormato.get()), 1);
    }

    // ------------------------------------------------------------ on-line help

    void theOnlineHelpOpensTheInstalledManual() {
        fmTessaron->Help1Click();
        QCOMPARE(f->seam.shellRequests.size(), 1);
        const QUrl url = f->seam.shellRequests.front();
        // toLocalFile() gives a path only for a file address, so this comes before the checks on
        // the path.
        QVERIFY(url.isLocalFile());
        QVERIFY(url.toLocalFile().endsWith(QStringLiteral("/share/tessaron/manual/index.html")));
        QVERIFY(QFile::exists(url.toLocalFile()));
        // A question here would be the notice that no browser was found, which
        // whatTheShellCannotOpen provokes on purpose.
        QVERIFY(f->seam.questions.isEmpty());
    }

    void theManualNeedsNoNetwork() {
        const QString page = manualText();
        // An empty page has no links at all and would pass both scans below, so the manual must
        // first prove to have been read.
        QVERIFY(page.contains(QStringLiteral("<html")));
        // Nothing is fetched from elsewhere: no remote style sheet, script, picture or frame.
        static const QRegularExpression remote(QStringLiteral("(src|href)\\s*=\\s*\"(?!#)[^\"]*"),
                                               QRegularExpression::CaseInsensitiveOption);
        // A match is any double-quoted src or href whose value does not begin with "#". So
        // href="#articles" is passed over, while href="style.css" is collected just like a web
        // address: the page must not lean even on a neighbouring file.
        QRegularExpressionMatchIterator it = remote.globalMatch(page);
        QStringList outside;
        while (it.hasNext()) outside << it.next().captured();
        QCOMPARE(outside, QStringList());
        // Every link within the page has its target.
        static const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
        it = link.globalMatch(page);
        while (it.hasNext()) {
            const QString id = it.next().captured(1);
            // The closing quote is part of the search, so a link to "art" is not satisfied by
            // id="articles". On failure the message names the missing id.
            QVERIFY2(page.contains(QStringLiteral("id=\"") + id + u'"'), qPrintable(id));
        }
        // The about box's logo leads to this section, so the anchor must exist even if no link
        // within the page uses it.
        QVERIFY(page.contains(QStringLiteral("id=\"articles\"")));
    }

    void theManualIsFoundBesideTheProgramsFolder() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin")));
        // The program's folder is there but no manual beside it: the answer is an empty path and
        // an empty address, not a guess at where the file would be.
        QCOMPARE(Manual::fileIn(dir.path() + QStringLiteral("/bin")), QString());
        QCOMPARE(Manual::urlIn(dir.path() + QStringLiteral("/bin")), QUrl());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("share/tessaron/manual")));
        const QString page = dir.path() + QStringLiteral("/share/tessaron/manual/index.html");
        QFile file(page);
        // Opening for writing creates the file. It stays empty, which shows that the lookup goes
        // by the file's existence and not by its content.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(Manual::fileIn(dir.path() + QStringLiteral("/bin")), page);
        // No articles.html exists yet, so the section is reached as a fragment of the main page.
        // Creating that file below changes the answer for the same call.
        QCOMPARE(Manual::urlIn(dir.path() + QStringLiteral("/bin"), QStringLiteral("articles")),
                 QUrl(QUrl::fromLocalFile(page).toString() + QStringLiteral("#articles")));
        // With the section's own page beside it, that page without a "#".
        QFile forwarding(dir.path() + QStringLiteral("/share/tessaron/manual/articles.html"));
        QVERIFY(forwarding.open(QIODevice::WriteOnly));
        forwarding.close();
        QCOMPARE(Manual::urlIn(dir.path() + QStringLiteral("/bin"), QStringLiteral("articles")),
                 QUrl::fromLocalFile(forwarding.fileName()));
    }

    // The logo opens the manual at its related articles through a page
    // of its own, for openers that drop the "#" of a local address: the
    // page forwards to the section, and needs no network either.
    void theRelatedArticlesPageForwardsToItsSection() {
        a()->show();
        QTest::mouseClick(a()->ProgramIcon, Qt::LeftButton);
        a()->hide();
        QCOMPARE(f->seam.shellRequests.size(), 1);
        const QUrl url = f->seam.shellRequests.front();
        QVERIFY(url.isLocalFile());
        QVERIFY(!url.hasFragment());
        // The page forwards to a relative address, which leads to the manual only from the same
        // folder.
        QCOMPARE(QFileInfo(url.toLocalFile()).absolutePath(), QFileInfo(Manual::file()).absolutePath());
        QFile page(url.toLocalFile());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(page.readAll());
        // Two ways forward are required: the refresh works where scripts are off, and
        // location.replace() keeps the forwarding page out of the browser's history.
        QVERIFY(text.contains(QStringLiteral("<meta http-equiv=\"refresh\" content=\"0; url=index.html#articles\">")));
        QVERIFY(text.contains(QStringLiteral("location.replace(\"index.html#articles\")")));
        // The quote is optional because in content="0; url=index.html#articles" the address after
        // url= has none of its own. The value ends at a quote, a blank, ">" or ";", and the second
        // capture holds it alone.
        static const QRegularExpression target(QStringLiteral("(src|href|url)\\s*=\\s*\"?([^\" >;]+)"));
        for (QRegularExpressionMatchIterator it = target.globalMatch(text); it.hasNext();)
            QCOMPARE(it.next().captured(2), QStringLiteral("index.html#articles"));
        QVERIFY(manualText().contains(QStringLiteral("id=\"articles\"")));
    }

    void whatTheShellCannotOpen_data() {
        // The number picks the handler to call. An address beginning with "/" is the end of a
        // local path, any other is the whole address, and an empty one is not compared.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        const QString browser = QStringLiteral("Can't find a web browser");
        const QString mail = QStringLiteral("Can't find a mail server");
        QTest::newRow("on-line help") << 0 << QString() << browser;
        QTest::newRow("logo") << 1 << QStringLiteral("/share/tessaron/manual/articles.html") << browser;
        QTest::newRow("first author") << 2 << QStringLiteral("mailto:authors@example.org") << mail;
        QTest::newRow("second author")
            << 3 << QStringLiteral("mailto:maintainers@example.org") << mail;
    }
    void whatTheShellCannotOpen() {
        QFETCH(int, which);
        QFETCH(QString, address);
        QFETCH(QString, message);
        // Must be set before the handler runs, as the request is made and answered within the
        // call.
        f->seam.shellSucceeds = false;
        switch (which) {
        case 0:
            fmTessaron->Help1Click();
            break;
        case 1:
            fmAcercaDe->ProgramIconClick();
            break;
        case 2:
            fmAcercaDe->Label4Click();
            break;
        default:
            fmAcercaDe->Label6Click();
            break;
        }
        // One request even on failure: the program does not try a second address before it tells
        // the user.
        QCOMPARE(f->seam.shellRequests.size(), 1);
        const QString asked = f->seam.shellRequests.front().toString();
        if (address.startsWith(u'/')) {
            QVERIFY(f->seam.shellRequests.front().isLocalFile());
            QVERIFY(asked.endsWith(address));
        } else if (!address.isEmpty()) {
            QCOMPARE(asked, address);
        }
        QCOMPARE(f->seam.questions.size(), 1);
        const ScriptedSeam::Question q = f->seam.questions.front();
        QCOMPARE(q.title, QStringLiteral("Atention!"));
        QCOMPARE(q.message, message);
        // Yes is the only button, so this is a notice to acknowledge and not a choice.
        QVERIFY(q.yes && !q.no && !q.cancel);
    }

    // ------------------------------------------------------------ about box

    void theAboutBox() {
        fmTessaron->About1Click();
        QCOMPARE(f->seam.dialogsShown, QStringList({"fmAcercaDe"}));
        TfmAcercaDe* a = fmAcercaDe;
        QCOMPARE(a->windowTitle(), QStringLiteral("About..."));
        QCOMPARE(a->size(), QSize(466, 177));
        QCOMPARE(a->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(a->ProgramIcon->geometry(), QRect(8, 8, 140, 92));
        QCOMPARE(a->ProgramIcon->toolTip(), QStringLiteral("Related articles"));
        QVERIFY(a->ProgramIcon->hasScaledContents());
        QCOMPARE(a->Label4.dark->toolTip(), QStringLiteral("authors@example.org"));
        QCOMPARE(a->Label6.dark->toolTip(), QStringLiteral("maintainers@example.org"));
        // Each such text is a pair of labels, the light one a pixel right of and below the dark
        // one: dark at (10, 20) puts light at (11, 21).
        for (const EmbossedLabel& l : {a->Label4, a->Label6}) {
            QCOMPARE(l.dark->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(l.light->pos(), l.dark->pos() + QPoint(1, 1));
            QCOMPARE(l.dark->palette().color(QPalette::WindowText), QColor(198, 174, 128));
            QCOMPARE(l.light->palette().color(QPalette::WindowText), QColor(231, 228, 209));
            QCOMPARE(l.dark->font().pixelSize(), 16);
            QVERIFY(l.dark->font().bold());
        }
        // Every text stands on the box.
        for (QLabel* l : a->findChildren<QLabel*>())
            QVERIFY2(a->rect().contains(l->geometry()), qPrintable(l->text()));
    }

    // The box names the build's version, as --version prints it.
    void theAboutBoxNamesTheBuildsVersion_data() {
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("shown");
        // With no version set, the box falls back to a number of its own; a set one is shown whole
        // after the word "Version".
        QTest::newRow("none set") << "" << "Version 2.1";
        QTest::newRow("from a clone") << "2.1 (git 0123456789ab)" << "Version 2.1 (git 0123456789ab)";
    }
    void theAboutBoxNamesTheBuildsVersion() {
        QFETCH(QString, build);
        QFETCH(QString, shown);
        QCoreApplication::setApplicationVersion(build);
        a()->show();
        // Cleared before the checks: the label must have taken the version while the box was being
        // shown, and this process-wide setting must not reach later tests.
        QCoreApplication::setApplicationVersion(QString());
        QCOMPARE(a()->lbVersion.dark->text(), shown);
        QCOMPARE(a()->lbVersion.light->pos(), a()->lbVersion.dark->pos() + QPoint(1, 1));
        // The light copy reaches furthest right and down, so it is the one that would leave the
        // box first.
        QVERIFY(a()->rect().contains(a()->lbVersion.light->geometry()));
        a()->hide();
    }

    void clicksInTheAboutBox() {
        a()->show();
        // The logo, drawn when the box is first shown.
        QCOMPARE(a()->ProgramIcon->pixmap().size(), QSize(280, 184));
        QTest::mouseClick(a()->Label4.dark, Qt::LeftButton);
        QTest::mouseClick(a()->Label6.dark, Qt::LeftButton);
        QTest::mouseClick(a()->ProgramIcon, Qt::LeftButton);
        // One request for each click, listed in the order of the clicks, which the indexes below
        // rely on.
        QCOMPARE(f->seam.shellRequests.size(), 3);
        QCOMPARE(f->seam.shellRequests[0], QUrl(QStringLiteral("mailto:authors@example.org")));
        QCOMPARE(f->seam.shellRequests[1], QUrl(QStringLiteral("mailto:maintainers@example.org")));
        QVERIFY(f->seam.shellRequests[2].toLocalFile().endsWith(QStringLiteral("/manual/articles.html")));
        QVERIFY(f->seam.questions.isEmpty());
        a()->hide();
    }

private:
    // Read from the global at every call, so no pointer to the box is carried from one test to the
    // next.
    static TfmAcercaDe* a() { return fmAcercaDe; }
};

// The class has Q_OBJECT in a source file, so the generated moc code has to be included after it
// for the test to link.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
