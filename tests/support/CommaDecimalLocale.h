#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstring>
#include <string>

// Gives the C library's numbers (LC_NUMERIC) a German locale, with its
// decimal comma, while it lives. The locale is compiled by localedef (its
// sources come with Debian's `locales`) into a temporary folder, so the
// machine needs no such locale of its own.
class CommaDecimalLocale {
public:
    CommaDecimalLocale() {
        if (!m_dir.isValid())
            return;
        QProcess localedef;
        localedef.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), m_dir.filePath(QStringLiteral("de_DE.UTF-8"))});
        if (!localedef.waitForFinished(120000))
            return;
        m_hadPath = qEnvironmentVariableIsSet("LOCPATH");
        m_oldPath = qgetenv("LOCPATH");
        qputenv("LOCPATH", QFile::encodeName(m_dir.path()));
        m_old = std::setlocale(LC_NUMERIC, nullptr);
        m_ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") &&
               std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~CommaDecimalLocale() {
        if (!m_old.empty())
            std::setlocale(LC_NUMERIC, m_old.c_str());
        if (m_hadPath)
            qputenv("LOCPATH", m_oldPath);
        else
            qunsetenv("LOCPATH");
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;
    bool ok() const { return m_ok; }

private:
    QTemporaryDir m_dir;
    std::string m_old;
    bool m_hadPath = false;
    QByteArray m_oldPath;
    bool m_ok = false;
};
