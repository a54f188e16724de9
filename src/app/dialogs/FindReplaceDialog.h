#pragma once

#include "alignment/TextSearch.h"

#include <QDialog>

class QCheckBox;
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

Q_SIGNALS:
    void findNext();
    void replace();
    void replaceAll();

private:
    Kind m_kind;
};
