/*
 * Shows a fixed help text on the alignment format in a read-only window that does not block the
 * others. The constructor takes the text from helpLines(), joins it into one string and puts it in
 * a plain text editor that fills the window. The first show event centres the window on its
 * screen, and m_placed keeps later ones from moving it again.
 */
#include "app/dialogs/TfmFormato.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

LazyInstance<TfmFormato> fmFormato;

// Builds a new list on each call and needs no window, so the text can be had without creating one.
// Each entry is one displayed line and an empty entry a blank one. Indented entries continue the
// line above and are lined up with spaces, so they depend on the fixed-pitch font set in the
// constructor.
QStringList TfmFormato::helpLines() {
    return {
        QStringLiteral("The Tessaron alingment format is defined as follow:"),
        QStringLiteral(""),
        QStringLiteral("Begin <CODE | AMINO>"),
        QStringLiteral("<Line_name><space><Alingment_line1>"),
        QStringLiteral("..."),
        QStringLiteral("End"),
        QStringLiteral(""),
        QStringLiteral(""),
        QStringLiteral("where:"),
        QStringLiteral(""),
        QStringLiteral(
            "Begin CODE       :=  the keyword for the beginning of an Alingment of Genetic Code"),
        QStringLiteral(
            "Begin AMINO      :=  the keyword for the beginning of an Alingment of Amino Acids"),
        QStringLiteral("End              :=  the keyword for the end of the alingment."),
        QStringLiteral(
            "<Line_name>      :=  a string of characters with any length, but without spaces."),
        QStringLiteral("<Space>          :=  a space character, (32 value of ASCII code)"),
        QStringLiteral("<Alingment_line> :=  a string of characters with any length, but just the"),
        QStringLiteral("                     chracters in the alphabet will be taken: "),
        QStringLiteral("                     1) for Genetic Code:"),
        QStringLiteral("                          A C G U and - (for the gaps)."),
        QStringLiteral("                     2) for Amino Acids:   "),
        QStringLiteral("                          K N R S I M T E D G V A Y W C L F S Q H R P "),
        QStringLiteral("                          t (for the terminator) and - (for the gaps)."),
        QStringLiteral(""),
        QStringLiteral(""),
        QStringLiteral(""),
        QStringLiteral("Also you need to follow the following rules:"),
        QStringLiteral(""),
        QStringLiteral("1. Don't include empty lines between the lines of the alingment data."),
        QStringLiteral("2. You can include spaces between the letters of the alingment lines."),
        QStringLiteral(
            "3. Put all coments that you need before or after the alingment data keywords"),
        QStringLiteral("   'Begin ...'  and  'End'."),
        QStringLiteral("4. Just when you are using 'Begin CODE' don't matter lower-case nor "
                       "upper-case letters."),
        QStringLiteral(
            "5. You can put any alignments taht you want, but just the first will be taken."),
        QStringLiteral(""),
        QStringLiteral(""),
        QStringLiteral("******************************************"),
        QStringLiteral("*   Example 1 (Genetic code alingment)   *"),
        QStringLiteral("******************************************"),
        QStringLiteral("Here I can put some comments..."),
        QStringLiteral(""),
        QStringLiteral("Begin CODE"),
        QStringLiteral("Name_1 AAC AAAA-- Agu Uu-UGU UAU  ACU-UGUCUUU-  gggG--AAAAAC  CC-CACAAA"),
        QStringLiteral("Name_2 AAA A-AAAA Au- Uu-U-U AUU  GGgCGCGCCCCA  -cccAAUUGUUU  ACAU-UAAC"),
        QStringLiteral("Name_3 AAA AA-AAA Ac- Uu-U-U AUU  GGgCGCGCCCCA  -aaaAAUUGUUU  CCCGG-AAA"),
        QStringLiteral("End"),
        QStringLiteral(""),
        QStringLiteral("...and here I can put more comments."),
        QStringLiteral(""),
        QStringLiteral(""),
        QStringLiteral("*****************************************"),
        QStringLiteral("*   Example 2 (Amino acids alingment)   *"),
        QStringLiteral("*****************************************"),
        QStringLiteral("Here I can put some comments..."),
        QStringLiteral(""),
        QStringLiteral("Begin AMINO"),
        QStringLiteral("Name_1 ACGHWI KWKWA FIAKL APAKGGS"),
        QStringLiteral("Name_2 PL-TWI KIKWA EIAML --PKGCS"),
        QStringLiteral("Name_3 ACGT-I LWKWA --AKL PAAKGGS"),
        QStringLiteral("End"),
        QStringLiteral(""),
        QStringLiteral("...and here I can put more comments."),
    };
}

// Qt::Window makes this a top-level window even when it has a parent. With CustomizeWindowHint the
// title bar gets just the parts listed: a title, a minimise and a close button. There is no
// maximise button, in keeping with the fixed size.
TfmFormato::TfmFormato(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fmFormato"));
    setWindowTitle(QStringLiteral("Tessaron Format"));
    setFixedSize(725, 457);
    auto* layout = new QVBoxLayout(this);
    // Without margins the text area covers the whole window.
    layout->setContentsMargins(0, 0, 0, 0);
    reFormato = new QPlainTextEdit(this);
    reFormato->setObjectName(QStringLiteral("reFormato"));
    reFormato->setReadOnly(true);
    // Wrapping would break the columns of the examples and of the indented explanations; lines
    // wider than the page are reached with the horizontal scroll bar.
    reFormato->setLineWrapMode(QPlainTextEdit::NoWrap);
    reFormato->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reFormato->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Black fixed-pitch text, 11 pixels high, on a light ivory page.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The hint and the fixed-pitch request steer font matching to another monospaced font if the
    // system's own cannot be used.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // A size in pixels does not follow the screen's DPI setting as a point size would, so the text
    // keeps its proportion to the fixed window.
    font.setPixelSize(11);
    reFormato->setFont(font);
    QPalette p = reFormato->palette();
    // setColor without a colour group sets the active, inactive and disabled groups alike, so the
    // page looks the same when another window has the focus.
    p.setColor(QPalette::Base, QColor(255, 255, 240));
    p.setColor(QPalette::Text, Qt::black);
    reFormato->setPalette(p);
    // The separator goes between entries only, so no blank line is added at the end: "End", "",
    // "...and" becomes "End\n\n...and".
    reFormato->setPlainText(helpLines().join(QLatin1Char('\n')));
    layout->addWidget(reFormato);
}

// Show events can come again, for instance when a minimised window is restored; without m_placed
// the window would then jump back to the centre. The flag is set before the screen is looked up,
// so the placing is tried once even if no screen is found.
void TfmFormato::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_placed) return;
    m_placed = true;
    // Centred on the screen the first time; afterwards where the user left it.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // The frame rectangle counts the title bar and borders, and the available area leaves out
        // task bars. For a 725 by 457 frame on a free area of 1920 by 1040 at the origin, the
        // centre is (959, 519) and the window moves to (597, 291).
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}
