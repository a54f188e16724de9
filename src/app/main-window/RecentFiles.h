#pragma once

#include <QStringList>

class QSettings;

// The last files opened or imported, newest first, at most Capacity of
// them, each once. Kept in the settings, read anew before every change so
// that two running programs add to one list.
class RecentFiles {
public:
    static constexpr int Capacity = 10;

    explicit RecentFiles(QStringList files = {});

    const QStringList& files() const { return m_files; }
    // Puts the file first (as an absolute, clean path) and drops the oldest
    // beyond Capacity.
    void add(const QString& path);
    void remove(const QString& path);

    static RecentFiles read(QSettings& settings);
    void write(QSettings& settings) const;

    // The same through the program's settings; only a regular file is
    // remembered.
    static RecentFiles load();
    static void remember(const QString& path);
    static void forget(const QString& path);
    static void clear();

private:
    QStringList m_files;
};
