#pragma once

#include "model/PropertyTable.h"

#include <QDialog>

class QComboBox;
class QPushButton;

// The properties editor. It owns, for the whole run, the one property table
// and the list of Gray-code arrangements (`cbArreglos`); every window reads
// them from here.
class TfmPropiedades : public QDialog {
    Q_OBJECT
public:
    explicit TfmPropiedades(QWidget* parent = nullptr);

    PropertyTable& table() { return m_table; }
    const PropertyTable& table() const { return m_table; }

    // The arrangement pick list and its selection.
    QComboBox* cbArreglos = nullptr;
    // Enabled while there are unsaved changes.
    QPushButton* sbCancelar = nullptr;

    bool hasUnsavedChanges() const;
    // Stores the table and the arrangements.
    void sbGrabarClick();

private:
    PropertyTable m_table;
};

extern TfmPropiedades* fmPropiedades;
