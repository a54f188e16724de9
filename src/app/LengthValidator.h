#pragma once

#include <QLineEdit>
#include <QValidator>

// Limits what the user types into a line edit to a number of characters;
// unlike the edit's own maximum length it leaves longer texts that the
// program writes there alone.
class LengthValidator : public QValidator {
public:
    LengthValidator(int maxLength, QLineEdit* edit) : QValidator(edit), m_max(maxLength), m_edit(edit) {}
    State validate(QString& input, int&) const override {
        const bool grows = input.size() > m_edit->text().size();
        return input.size() > m_max && grows ? Invalid : Acceptable;
    }

private:
    int m_max;
    QLineEdit* m_edit;
};
