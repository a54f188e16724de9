#include "app/dialogs/TfmPregunta.h"

#include "app/program/UserSeam.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

LazyInstance<TfmPregunta> fmPregunta;

namespace {

constexpr int Margin = 16;
constexpr int ButtonsWidth = 345; // the row of the three buttons, margins included

// The text broken into lines no wider than `width`: at blanks where it can,
// anywhere inside a word too long for a line (a long line name, say). Of more
// than `maximumLines` lines, the first and the last ones are kept around a
// line "…".
QString wrapped(const QString& text, const QFont& font, int width, int maximumLines) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            lines.append(QString());
    }
    if (lines.size() > maximumLines) {
        const qsizetype last = (maximumLines - 1) / 2;
        const qsizetype first = maximumLines - 1 - last;
        lines = lines.mid(0, first) + QStringList(QStringLiteral("\u2026")) +
                lines.mid(lines.size() - last);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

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
    cbNoMostrar = new QCheckBox(this);
    cbNoMostrar->setObjectName(QStringLiteral("cbNoMostrar"));
    cbNoMostrar->setFont(arialFont(12));
    cbNoMostrar->hide();
    auto button = [this](const char* name, const QString& caption, int x) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setFont(arialFont(13, true));
        b->setGeometry(x, 64, 81, 25);
        b->setAutoDefault(false);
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
    m_text = message;
    sbCancelar->setVisible(showCancel);
    sbSi->setVisible(showYes);
    sbNo->setVisible(showNo);
    // A message (Yes alone, as its OK) is answered with Return or Enter; a
    // question of several answers has no default, so no key answers it unseen.
    sbSi->setDefault(showYes && !showCancel && !showNo);
    cbNoMostrar->setChecked(false);
    cbNoMostrar->hide();
    fitToMessage();
}

void TfmPregunta::SetCheckBox(const QString& caption) {
    cbNoMostrar->setText(caption);
    cbNoMostrar->setChecked(false);
    cbNoMostrar->show();
    fitToMessage();
}

void TfmPregunta::fitToMessage() {
    const QFont font = lbLetreroT->font();
    // As wide as the message on one line, within the dialog's bounds; the
    // embossed copy needs one pixel more.
    const int natural = int(std::ceil(QFontMetricsF(font).horizontalAdvance(m_text))) + 1;
    int width = std::clamp(natural + 2 * Margin, ButtonsWidth, MaximumWidth);
    if (!cbNoMostrar->isHidden())
        width = std::clamp(cbNoMostrar->sizeHint().width() + 2 * Margin, width, MaximumWidth);
    m_message.setText(wrapped(m_text, font, width - 2 * Margin - 1, MaximumLines));
    int y = Margin + lbLetreroT->height() + 1;
    if (!cbNoMostrar->isHidden()) {
        y += 12;
        cbNoMostrar->setGeometry(Margin, y, width - 2 * Margin, cbNoMostrar->sizeHint().height());
        y += cbNoMostrar->height() + 8;
    } else {
        y = std::max(y + 16, 64); // one line of message leaves the buttons where they were
    }
    // The buttons keep their places in their row; the row stays centred.
    const int shift = (width - ButtonsWidth) / 2;
    sbCancelar->move(16 + shift, y);
    sbSi->move(136 + shift, y);
    sbNo->move(256 + shift, y);
    setFixedSize(width, y + 25 + 5);
}

int TfmPregunta::ShowModal() {
    setResult(Yes);
    return userSeam().execModal(*this);
}

int askQuestion(const QString& title, const QString& message, bool showCancel, bool showYes,
                bool showNo) {
    fmPregunta->SetQuestion(title, message, showCancel, showYes, showNo);
    return fmPregunta->ShowModal();
}
