#pragma once

#include <QWidget>

// The format help window: not modal, above the other windows.
class TfmFormato : public QWidget {
    Q_OBJECT
public:
    explicit TfmFormato(QWidget* parent = nullptr);
};

extern TfmFormato* fmFormato;
