#include "bitorder/TfmOrdenPorBits.h"

TfmOrdenPorBits* fmOrdenPorBits = nullptr;

TfmOrdenPorBits::TfmOrdenPorBits(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("fmOrdenPorBits"));
    setWindowTitle(QStringLiteral("Bit order"));
}
