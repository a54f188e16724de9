#pragma once

#include "model/LazyInstance.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The name dialog: one text field; Accept or Enter give 1, the close box 2.
class TfmNombre : public QDialog {
    Q_OBJECT
public:
    explicit TfmNombre(QWidget* parent = nullptr);

    QLineEdit* edNombreProp = nullptr;
    QPushButton* sbAceptar = nullptr;

    void sbAceptarClick() { done(1); }
    void reject() override { done(2); } // the close box

    int ShowModal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Made when first used (start-up opens it, the program's end frees it).
extern LazyInstance<TfmNombre> fmNombre;
