#pragma once

#include <QLineEdit>
#include <QValidator>

// Limits what the user types into a line edit to a number of characters;
// unlike the edit's own maximum length it leaves longer texts that the
// program writes there alone.
class LengthValidator : public QValidator {
public:
    LengthValidator(int maxLength, QLineEdit* edit) : QValidator(edit), m_max(maxLength) {
        m_accepted = edit->text();
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { m_accepted = t; });
    }
    State validate(QString& input, int&) const override {
        const bool grows = input.size() > m_accepted.size();
        return input.size() > m_max && grows ? Invalid : Acceptable;
    }

private:
    int m_max;
    QString m_accepted; // the text before the change being checked
};
