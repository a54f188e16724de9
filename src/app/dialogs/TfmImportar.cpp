/*
 * Lays out the import choices and turns them into an ImportOptions. The caller names the file and
 * its format with setFile(), shows the dialog and, when it ends with 1, reads options(). The
 * widgets themselves hold the choices, so options() reflects whatever is checked at the time of
 * the call.
 */
#include "app/dialogs/TfmImportar.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmImportar::TfmImportar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fmImportar"));
    setWindowTitle(QStringLiteral("Import alignment"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lbArchivo = new QLabel(this);
    lbArchivo->setObjectName(QStringLiteral("lbArchivo"));
    lbArchivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbFormato = new QLabel(this);
    lbFormato->setObjectName(QStringLiteral("lbFormato"));
    form->addRow(QStringLiteral("File:"), lbArchivo);
    form->addRow(QStringLiteral("Format:"), lbFormato);
    v->addLayout(form);

    auto* letters = new QGroupBox(QStringLiteral("The letters are"), this);
    auto* lv = new QVBoxLayout(letters);
    rbSegunLetras = new QRadioButton(QStringLiteral("as the letters &say (nucleotides when almost all "
                                                    "are A, C, G, T, U or N)"),
                                     letters);
    rbSegunLetras->setObjectName(QStringLiteral("rbSegunLetras"));
    rbNucleotidos = new QRadioButton(QStringLiteral("&Nucleotides (Begin CODE; T becomes U)"), letters);
    rbNucleotidos->setObjectName(QStringLiteral("rbNucleotidos"));
    rbAminoacidos = new QRadioButton(QStringLiteral("&Amino acids (Begin AMINO; * becomes t)"), letters);
    rbAminoacidos->setObjectName(QStringLiteral("rbAminoacidos"));
    // The three buttons share one parent, so Qt lets just one be checked at a time. Checking this
    // one first means a choice exists from the start, and options() gives kind 0 if the user
    // changes nothing.
    rbSegunLetras->setChecked(true);
    for (QRadioButton* b : {rbSegunLetras, rbNucleotidos, rbAminoacidos}) lv->addWidget(b);
    v->addWidget(letters);

    cbAmbiguas = new QCheckBox(QStringLiteral("&Keep ambiguity letters (R Y S W K M B D H V N; X B Z J) "
                                              "instead of \"-\""),
                               this);
    cbAmbiguas->setObjectName(QStringLiteral("cbAmbiguas"));
    cbAmbiguas->setToolTip(QStringLiteral("The parser drops each kept ambiguity letter with a message, "
                                          "and every later codon of its line moves"));
    v->addWidget(cbAmbiguas);

    // The roles let the box order the buttons as the platform does; the clicks are connected to
    // the buttons directly, not through the box's accepted and rejected signals.
    auto* buttons = new QDialogButtonBox(this);
    sbImportar = buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    sbImportar->setObjectName(QStringLiteral("sbImportar"));
    // Return triggers Import.
    sbImportar->setDefault(true);
    sbCancelar = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    sbCancelar->setObjectName(QStringLiteral("sbCancelar"));
    v->addWidget(buttons);
    connect(sbImportar, &QPushButton::clicked, this, &TfmImportar::sbImportarClick);
    connect(sbCancelar, &QPushButton::clicked, this, &TfmImportar::sbCancelarClick);
}

void TfmImportar::setFile(const QString& fileName, const QString& formatName) {
    lbArchivo->setText(fileName);
    lbFormato->setText(formatName);
}

ImportOptions TfmImportar::options() const {
    ImportOptions o;
    // Kind is 1 for nucleotides, 2 for amino acids and 0 when neither is checked, which leaves the
    // decision to the letters.
    o.kind = rbNucleotidos->isChecked() ? 1 : rbAminoacidos->isChecked() ? 2 : 0;
    o.keepAmbiguous = cbAmbiguas->isChecked();
    return o;
}
