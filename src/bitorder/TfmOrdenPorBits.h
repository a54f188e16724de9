#pragma once

#include <QWidget>

// The bit-order window shared by all work windows: not modal, on top.
class TfmOrdenPorBits : public QWidget {
    Q_OBJECT
public:
    explicit TfmOrdenPorBits(QWidget* parent = nullptr);

    // The noise threshold handed over by the work window last set.
    float noise = 0.0f;
};

extern TfmOrdenPorBits* fmOrdenPorBits;
