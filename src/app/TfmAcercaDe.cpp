/*
 * Builds a fixed-size dialog with a title and a close box; the constructor leaves the global
 * pointer, which starts null, alone.
 */
#include "app/TfmAcercaDe.h"

TfmAcercaDe* fmAcercaDe = nullptr;

TfmAcercaDe::TfmAcercaDe(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fmAcercaDe"));
    setWindowTitle(QStringLiteral("About..."));
    setFixedSize(466, 177);
}
