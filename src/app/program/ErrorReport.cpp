/*
 * Turns text or a caught exception into one critical message box: run catches, the exception
 * overload of show picks the text, and the text overload displays it.
 */
#include "app/program/ErrorReport.h"

#include "app/program/UserSeam.h"
#include "model/TessaronError.h"

#include <QApplication>
#include <new>

namespace ErrorReport {

QString withFullStop(const QString& message) {
    // "Disk full" gains a stop; text ending in ")" or "." is returned unchanged.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void show(const QString& message) {
    userSeam().messageBox(QApplication::activeWindow(), QMessageBox::Critical, ApplicationTitle,
                          withFullStop(message));
}

void show(const std::exception& e) {
    if (const auto* t = dynamic_cast<const TessaronError*>(&e))
        show(t->message());
    else if (dynamic_cast<const std::bad_alloc*>(&e))
        show(QStringLiteral("Out of memory"));
    else
        show(QString::fromLocal8Bit(e.what()));
}

void run(const std::function<void()>& command) {
    // An exception not derived from std::exception passes through to the caller.
    try {
        command();
    } catch (const std::exception& e) {
        show(e);
    }
}

} // namespace ErrorReport
