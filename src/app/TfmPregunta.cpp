/*
 * Asks a question in one reused modal dialog: askQuestion fills it through SetQuestion, then
 * ShowModal runs it through the user seam and hands back the answer. A button's click ends the
 * dialog with that button's own number. fmPregunta starts null and askQuestion goes straight
 * through it, so the dialog has to exist before the first question.
 */
#include "app/TfmPregunta.h"

#include "app/UserSeam.h"

#include <QLabel>
#include <QPushButton>

TfmPregunta* fmPregunta = nullptr;

TfmPregunta::TfmPregunta(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fmPregunta"));
    setModal(true);
    setFixedSize(345, 94);
    m_message = makeEmbossedLabel(this, QString(), arialFont(13, true, true), QPoint(16, 16),
                                  QPoint(17, 17), Qt::white, Qt::black);
    lbLetreroS = m_message.light;
    lbLetreroT = m_message.dark;
    lbLetreroS->setObjectName(QStringLiteral("lbLetreroS"));
    lbLetreroT->setObjectName(QStringLiteral("lbLetreroT"));
    auto button = [this](const char* name, const QString& caption, int x) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setFont(arialFont(13, true));
        b->setGeometry(x, 64, 81, 25);
        // With this off, Enter does not press a button through the dialog's default-button
        // handling.
        b->setAutoDefault(false);
        // Hidden until SetQuestion picks the ones the question needs.
        b->hide();
        return b;
    };
    sbCancelar = button("sbCancelar", QStringLiteral("&Cancel"), 16);
    sbSi = button("sbSi", QStringLiteral("&Yes"), 136);
    sbNo = button("sbNo", QStringLiteral("&No"), 256);
    connect(sbCancelar, &QPushButton::clicked, this, &TfmPregunta::sbCancelarClick);
    connect(sbSi, &QPushButton::clicked, this, &TfmPregunta::sbSiClick);
    connect(sbNo, &QPushButton::clicked, this, &TfmPregunta::sbNoClick);
}

void TfmPregunta::SetQuestion(const QString& title, const QString& message, bool showCancel,
                              bool showYes, bool showNo) {
    setWindowTitle(title);
    m_message.setText(message);
    // All three are set on each call, so a button shown for the last question does not linger in
    // the reused dialog.
    sbCancelar->setVisible(showCancel);
    sbSi->setVisible(showYes);
    sbNo->setVisible(showNo);
}

QString TfmPregunta::message() const { return lbLetreroT->text(); }

int TfmPregunta::ShowModal() {
    setResult(Yes);
    return userSeam().execModal(*this);
}

int askQuestion(const QString& title, const QString& message, bool showCancel, bool showYes,
                bool showNo) {
    fmPregunta->SetQuestion(title, message, showCancel, showYes, showNo);
    return fmPregunta->ShowModal();
}
