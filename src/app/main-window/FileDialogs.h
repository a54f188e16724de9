#pragma once

#include <QString>

// The file name a dialog gives a name typed without an extension.
QString withDefaultSuffix(const QString& path, const QString& suffix);

// The folder of a file chosen in a dialog becomes the current folder.
void enterFolderOf(const QString& path);

// The filter of the dialogs that choose a file for Import to read.
QString importFilter();
