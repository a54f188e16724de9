#pragma once

#include "app/Emboss.h"

#include <QDialog>

class QPushButton;

// The question dialog: a title, an embossed message and up to three buttons.
// Cancel gives 1, Yes 2, No 3; the close box gives 2 as well.
class TfmPregunta : public QDialog {
    Q_OBJECT
public:
    enum Result { Cancel = 1, Yes = 2, No = 3 };

    explicit TfmPregunta(QWidget* parent = nullptr);

    void SetQuestion(const QString& title, const QString& message, bool showCancel, bool showYes,
                     bool showNo);
    // Shows the dialog modally; returns 1, 2 or 3.
    int ShowModal();

    QString message() const;

    QLabel* lbLetreroS = nullptr;
    QLabel* lbLetreroT = nullptr;
    QPushButton* sbCancelar = nullptr;
    QPushButton* sbSi = nullptr;
    QPushButton* sbNo = nullptr;

    void sbCancelarClick() { done(Cancel); }
    void sbSiClick() { done(Yes); }
    void sbNoClick() { done(No); }

    void reject() override { done(Yes); } // the close box

private:
    EmbossedLabel m_message;
};

extern TfmPregunta* fmPregunta;

// SetQuestion followed by the modal show.
int askQuestion(const QString& title, const QString& message, bool showCancel, bool showYes,
                bool showNo);
