#include "app/program/Settings.h"

namespace Settings {

std::unique_ptr<QSettings> open() {
    // Named here rather than through the application's organisation, which
    // would also move Qt's other per-user folders.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Tessaron"), QStringLiteral("Tessaron"));
}

} // namespace Settings
