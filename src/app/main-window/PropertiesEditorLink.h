#pragma once

#include <QString>

class TfmPropiedades;
class TfmTessaron;

// How the properties editor meets the rest of the program.
namespace PropertiesEditorLink {

// Gives the editor the name dialog, the question dialog for its messages
// and the top-level error report.
void install(TfmPropiedades& editor);

// Says in a message what the editor's load at start-up did with the
// workbooks (a file kept aside, a write that failed), once the main window
// is up; nothing when all went well.
void showStartupNotices(TfmPropiedades& editor);

// Picks the arrangement of that name from the main window's list, as a user
// would; false with a message when there is none of that name or it cannot
// be applied.
bool pickArrangement(TfmTessaron& main, const QString& name, QString* error);

} // namespace PropertiesEditorLink
