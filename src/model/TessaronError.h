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
