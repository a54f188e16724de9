#pragma once

#include <QString>

class TfmPropiedades;
class TfmTessaron;

// How the properties editor meets the rest of the program.
namespace PropertiesEditorLink {

// Gives the editor the name dialog, the question dialog for its messages
// and the top-level error report.
void install(TfmPropiedades& editor);

// Picks the arrangement of that name from the main window's list, as a user
// would; false with a message when there is none of that name or it cannot
// be applied.
bool pickArrangement(TfmTessaron& main, const QString& name, QString* error);

} // namespace PropertiesEditorLink
