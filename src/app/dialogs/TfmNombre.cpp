/*
 * Builds a small modal dialog around one text field and ends it with 1 when the user accepts.
 * Clicking the button goes to sbAceptarClick(), while Enter in the field is caught by the event
 * filter; callers read the name from edNombreProp.
 */
#include "app/dialogs/TfmNombre.h"

#include "app/program/UserSeam.h"
#include "app/widgets/Emboss.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

LazyInstance<TfmNombre> fmNombre;

TfmNombre::TfmNombre(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fmNombre"));
    setWindowTitle(QStringLiteral("Write..."));
    setModal(true);
    setFixedSize(353, 95);
    auto* group = new QGroupBox(QStringLiteral(" New name "), this);
    group->setFont(arialFont(13, true, true));
    group->setGeometry(8, 2, 337, 54);
    edNombreProp = new QLineEdit(group);
    edNombreProp->setObjectName(QStringLiteral("edNombreProp"));
    edNombreProp->setFont(arialFont(13, true));
    edNombreProp->setGeometry(8, 22, 321, 24);
    // Lets eventFilter() see the field's keys before the field does.
    edNombreProp->installEventFilter(this);
    sbAceptar = new QPushButton(QStringLiteral("&Accept"), this);
    sbAceptar->setObjectName(QStringLiteral("sbAceptar"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    f.setBold(true);
    sbAceptar->setFont(f);
    sbAceptar->setGeometry(240, 63, 105, 25);
    // Keeps the button from acting as the dialog's automatic default, so Enter in the field is
    // left to the filter.
    sbAceptar->setAutoDefault(false);
    connect(sbAceptar, &QPushButton::clicked, this, &TfmNombre::sbAceptarClick);
}

bool TfmNombre::eventFilter(QObject* watched, QEvent* event) {
    // edNombreProp's key press: Enter ends the dialog with 1.
    if (watched == edNombreProp && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            done(1);
            // Returning true stops the key here, so neither the field nor the dialog handles it
            // again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The field is not cleared, so text from an earlier use stays unless the caller replaces it.
int TfmNombre::ShowModal() { return userSeam().execModal(*this); }
