#pragma once

#include "model/LazyInstance.h"

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

// The format help window: how to write an alignment, with two examples.
// It does not block the other windows and stays above them.
class TfmFormato : public QWidget {
    Q_OBJECT
public:
    explicit TfmFormato(QWidget* parent = nullptr);

    // The text it shows, line by line, trailing blanks included.
    static QStringList helpLines();

    QPlainTextEdit* reFormato = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_placed = false;
};

// Made when first used (start-up opens it, the program's end frees it).
extern LazyInstance<TfmFormato> fmFormato;
