#pragma once

#include "formats/AlignmentConverter.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The choices of an import: the file and its format as recognised, whether
// its letters are nucleotides or amino acids (or as the letters say), and
// whether ambiguity letters are kept. Made for each import.
class TfmImportar : public QDialog {
    Q_OBJECT
public:
    explicit TfmImportar(QWidget* parent = nullptr);

    void setFile(const QString& fileName, const QString& formatName);
    ImportOptions options() const;

    // 1 Import, 0 Cancel or the close box.
    void sbImportarClick() { done(1); }
    void sbCancelarClick() { done(0); }

    QLabel* lbArchivo = nullptr;
    QLabel* lbFormato = nullptr;
    QRadioButton* rbSegunLetras = nullptr;
    QRadioButton* rbNucleotidos = nullptr;
    QRadioButton* rbAminoacidos = nullptr;
    QCheckBox* cbAmbiguas = nullptr;
    QPushButton* sbImportar = nullptr;
    QPushButton* sbCancelar = nullptr;
};
