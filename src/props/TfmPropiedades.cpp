#include "props/TfmPropiedades.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

TfmPropiedades* fmPropiedades = nullptr;

TfmPropiedades::TfmPropiedades(QWidget* parent)
    : QDialog(parent), m_table(PropertyTable::builtIn()) {
    setObjectName(QStringLiteral("fmPropiedades"));
    setWindowTitle(QStringLiteral("Edit properties"));
    auto* bar = new QHBoxLayout(this);
    cbArreglos = new QComboBox(this);
    cbArreglos->setObjectName(QStringLiteral("cbArreglos"));
    cbArreglos->addItem(QStringLiteral("Morvane"));
    cbArreglos->setCurrentIndex(0);
    sbCancelar = new QPushButton(QStringLiteral("&Cancel"), this);
    sbCancelar->setObjectName(QStringLiteral("sbCancelar"));
    sbCancelar->setEnabled(false);
    bar->addWidget(cbArreglos);
    bar->addWidget(sbCancelar);
}

bool TfmPropiedades::hasUnsavedChanges() const { return sbCancelar->isEnabled(); }

void TfmPropiedades::sbGrabarClick() { sbCancelar->setEnabled(false); }
