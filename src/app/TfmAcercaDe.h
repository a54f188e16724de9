/*
 * Declares the dialog and the global pointer through which it is reached.
 */
#pragma once

#include <QDialog>

// The about box.
class TfmAcercaDe : public QDialog {
    Q_OBJECT
public:
    explicit TfmAcercaDe(QWidget* parent = nullptr);
};

extern TfmAcercaDe* fmAcercaDe;
