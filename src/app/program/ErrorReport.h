#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace ErrorReport {

// The application title, the caption of the error report.
inline const QString ApplicationTitle = QStringLiteral("Tessaron " TESSARON_VERSION);

// A full stop is added to a message whose last character sorts after it.
QString withFullStop(const QString& message);

// The top-level error report: a message box with the error icon.
void show(const QString& message);
void show(const std::exception& e);

// Runs a command; an error that escapes it is reported and the program goes on.
void run(const std::function<void()>& command);

// Wraps a command for a signal connection.
template <class F> auto guarded(F f) {
    return [f](auto&&...) { run(f); };
}

} // namespace ErrorReport
