#pragma once

#include "alignment/TextSearch.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The find dialog and the replace dialog of the alignment text: not modal,
// they stay open beside the text while the user searches. Both offer the
// find text, match case, whole word and the direction; the replace dialog
// adds the replacement and the buttons Replace and Replace All.
class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind { Find, Replace };
    FindReplaceDialog(Kind kind, QWidget* parent);

    Kind kind() const { return m_kind; }
    QString findText() const;
    QString replaceText() const;
    SearchOptions options() const;

    QLineEdit* edFind = nullptr;
    QLineEdit* edReplace = nullptr; // the replace dialog only
    QCheckBox* cbWholeWord = nullptr;
    QCheckBox* cbMatchCase = nullptr;
    QRadioButton* rbUp = nullptr;
    QRadioButton* rbDown = nullptr;
    QPushButton* btFindNext = nullptr;
    QPushButton* btReplace = nullptr;    // the replace dialog only
    QPushButton* btReplaceAll = nullptr; // the replace dialog only
    QPushButton* btCancel = nullptr;
    // What the last search found not, or that a pasted text was cut; empty
    // while there is nothing to say.
    QLabel* lbStatus = nullptr;

    // The longest find text that can match (no line of the text is longer):
    // the field takes that much, and says so when a paste was longer.
    void setLongestText(qint64 characters);
    // Says that Find Next reached the end of the text in its direction, or
    // clears what was said when it found a match.
    void searchEnded(bool found);

Q_SIGNALS:
    void findNext();
    void replace();
    void replaceAll();

private:
    void findTextChanged();

    Kind m_kind;
    qint64 m_longest = 0;
};
