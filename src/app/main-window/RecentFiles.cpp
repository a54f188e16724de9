/*
 * Keeps a short list of file paths in the settings, newest first. Paths are made absolute and
 * clean before they are compared or stored, so a file named in two ways stands once. remember and
 * forget open the settings, read the list, change it and write it back whole.
 */
#include "app/main-window/RecentFiles.h"

#include "app/program/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString Key = QStringLiteral("recentFiles");

QString normal(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

RecentFiles::RecentFiles(QStringList files) {
    for (const QString& f : files)
        if (!f.isEmpty() && !m_files.contains(normal(f)) && m_files.size() < Capacity)
            m_files.append(normal(f));
}

void RecentFiles::add(const QString& path) {
    // Taking the path out first moves a reopened file to the front instead of listing it twice. A
    // new path on a list of 10 makes 11, and the last one is dropped.
    remove(path);
    m_files.prepend(normal(path));
    while (m_files.size() > Capacity) m_files.removeLast();
}

void RecentFiles::remove(const QString& path) { m_files.removeAll(normal(path)); }

RecentFiles RecentFiles::read(QSettings& settings) {
    return RecentFiles(settings.value(Key).toStringList());
}

void RecentFiles::write(QSettings& settings) const {
    settings.setValue(Key, m_files);
}

RecentFiles RecentFiles::load() { return read(*Settings::open()); }

void RecentFiles::remember(const QString& path) {
    if (!QFileInfo(path).isFile())
        return; // standard input, a pipe: nothing to open again
    const auto settings = Settings::open();
    RecentFiles r = read(*settings);
    r.add(path);
    r.write(*settings);
}

void RecentFiles::forget(const QString& path) {
    const auto settings = Settings::open();
    RecentFiles r = read(*settings);
    r.remove(path);
    r.write(*settings);
}

void RecentFiles::clear() { RecentFiles().write(*Settings::open()); }
