#pragma once

#include "app/widgets/Emboss.h"
#include "model/LazyInstance.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

// The question dialog: a title, an embossed message and up to three buttons.
// Cancel gives 1, Yes 2, No 3; the close box gives 2 as well. The dialog
// grows to show the whole message, wrapped; a message of more lines than
// MaximumLines (a line name of thousands of letters) shows its beginning and
// its end around a "…", so the buttons stay on the screen.
class TfmPregunta : public QDialog {
    Q_OBJECT
public:
    enum Result { Cancel = 1, Yes = 2, No = 3 };

    explicit TfmPregunta(QWidget* parent = nullptr);

    void SetQuestion(const QString& title, const QString& message, bool showCancel, bool showYes,
                     bool showNo);
    // After SetQuestion: shows the check box, unticked, with this caption,
    // between the message and the buttons. SetQuestion hides it again.
    void SetCheckBox(const QString& caption);
    // Shows the dialog modally; returns 1, 2 or 3.
    int ShowModal();

    QString message() const { return m_text; }

    // The widest the dialog grows before it wraps the message.
    static constexpr int MaximumWidth = 520;
    // The most lines of message the dialog shows.
    static constexpr int MaximumLines = 16;

    QLabel* lbLetreroS = nullptr;
    QLabel* lbLetreroT = nullptr;
    QCheckBox* cbNoMostrar = nullptr;
    QPushButton* sbCancelar = nullptr;
    QPushButton* sbSi = nullptr;
    QPushButton* sbNo = nullptr;

    void sbCancelarClick() { done(Cancel); }
    void sbSiClick() { done(Yes); }
    void sbNoClick() { done(No); }

    void reject() override { done(Yes); } // the close box

private:
    // Wraps the message and places the check box and buttons below it.
    void fitToMessage();

    EmbossedLabel m_message;
    QString m_text;
};

// Made when first used (start-up opens it, the program's end frees it).
extern LazyInstance<TfmPregunta> fmPregunta;

// SetQuestion followed by the modal show.
int askQuestion(const QString& title, const QString& message, bool showCancel, bool showYes,
                bool showNo);
