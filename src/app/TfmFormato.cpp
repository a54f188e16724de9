/*
 * Builds a fixed-size top-level window; the global pointer starts null and the constructor leaves
 * it alone.
 */
#include "app/TfmFormato.h"

TfmFormato* fmFormato = nullptr;

TfmFormato::TfmFormato(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("fmFormato"));
    setWindowTitle(QStringLiteral("Tessaron Format"));
    setFixedSize(725, 457);
}
