/*
 * Shows data errors one by one in a dialog until its check box is ticked, then only counts them,
 * for finish() to sum up in one message.
 */
#include "app/work-window/DataErrorMessages.h"

#include "alignment/AlignmentParser.h"
#include "app/dialogs/TfmPregunta.h"

#include <QCheckBox>

QString DataErrorMessages::checkBoxCaption() {
    return QStringLiteral("Don't show the other messages of this text");
}

QString DataErrorMessages::summary(int letters, int lines) {
    return QString::number(letters) +
           (letters == 1 ? QStringLiteral(" more letter was")
                         : QStringLiteral(" more letters were")) +
           QStringLiteral(" ignored in ") + QString::number(lines) +
           (lines == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"));
}

void DataErrorMessages::report(const DataError& e) {
    // A sink takes the error instead of the dialog, and nothing is counted.
    if (m_sink) {
        m_sink(e.title(), e.message());
        return;
    }
    if (m_silenced) {
        ++m_letters;
        if (e.line != m_lastLine)
            ++m_lines;
        m_lastLine = e.line;
        return;
    }
    fmPregunta->SetQuestion(e.title(), e.message(), false, true, false);
    fmPregunta->SetCheckBox(checkBoxCaption());
    fmPregunta->ShowModal();
    m_silenced = fmPregunta->cbNoMostrar->isChecked();
    // Letters of this line after the one just shown count the line again.
    m_lastLine = -1;
}

void DataErrorMessages::finish() {
    if (m_letters == 0)
        return;
    askQuestion(QStringLiteral("Data error!"), summary(m_letters, m_lines), false, true, false);
    // Zeroed so that a second call shows nothing.
    m_letters = m_lines = 0;
}
