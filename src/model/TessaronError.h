#pragma once

#include <QString>
#include <stdexcept>

// An error that ends a command; the top-level error report shows its message.
class TessaronError : public std::runtime_error {
public:
    explicit TessaronError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A file that could not be read or written: the message the user sees, plus
// the path and the system's reason ("No such file or directory", "Is a
// directory", ...) for callers that word it themselves, like the command line.
class FileError : public TessaronError {
public:
    FileError(const QString& message, const QString& path, const QString& reason)
        : TessaronError(message), m_path(path), m_reason(reason) {}
    const QString& path() const { return m_path; }
    const QString& reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};
