#include "app/program/Manual.h"

#include "app/dialogs/TfmPregunta.h"
#include "app/program/UserSeam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Manual {

QStringList candidates(const QString& appDir) {
    // bin/tessaron and build/src/tessaron find it one folder up; programs
    // in deeper build folders (tests, benchmarks) two or three folders up.
    QStringList out;
    QString base = appDir;
    for (int up = 1; up <= 3; ++up) {
        base += QStringLiteral("/..");
        out << QDir::cleanPath(base + QStringLiteral("/share/tessaron/manual/index.html"));
    }
    return out;
}

QString fileIn(const QString& appDir) {
    for (const QString& c : candidates(appDir))
        if (QFileInfo(c).isFile()) return c;
    return QString();
}

QUrl urlIn(const QString& appDir, const QString& section) {
    const QString f = fileIn(appDir);
    if (f.isEmpty()) return QUrl();
    // A section's own page forwards to it: openers that take a local file's
    // address as a file name drop the "#section".
    const QString forwarding = QFileInfo(f).absolutePath() + QLatin1Char('/') + section + QStringLiteral(".html");
    if (!section.isEmpty() && QFileInfo(forwarding).isFile()) return QUrl::fromLocalFile(forwarding);
    QUrl u = QUrl::fromLocalFile(f);
    if (!section.isEmpty()) u.setFragment(section);
    return u;
}

QString file() {
    return fileIn(QCoreApplication::applicationDirPath());
}

QUrl url(const QString& section) {
    return urlIn(QCoreApplication::applicationDirPath(), section);
}

void open(const QString& section) {
    const QUrl u = url(section);
    if (u.isEmpty()) {
        askQuestion(QStringLiteral("Atention!"),
                    QStringLiteral("Can't find the manual ") +
                        candidates(QCoreApplication::applicationDirPath()).value(0),
                    false, true, false);
        return;
    }
    if (!userSeam().shellOpen(u))
        askQuestion(QStringLiteral("Atention!"), QStringLiteral("Can't find a web browser"), false,
                    true, false);
}

} // namespace Manual
