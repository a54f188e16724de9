// The main window's arrangement list and Properties command.
#include "app/dialogs/TfmNombre.h"
#include "app/dialogs/TfmPregunta.h"
#include "app/main-window/PropertiesEditorLink.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/ErrorReport.h"
#include "app/program/UserSeam.h"
#include "app/work-window/TfmHyperCubo.h"
#include "model/TessaronError.h"
#include "props/TfmPropiedades.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

// Keeps the main window's arrangement list in step with the list in the editor fmPropiedades. Both
// lists use the same row numbers, so a pick goes to the editor by index, and the active work
// window then takes new codon names, records the index and is redrawn. The Properties command runs
// the editor modally, then either takes up its result or refills the list from the editor's. The
// PropertiesEditorLink functions give the editor its dialogs as callbacks and let an arrangement
// be picked by name through cbArreglosChange.
void TfmTessaron::cbArreglosChange() {
    TfmHyperCubo* w = activeWorkWindow();
    const int index = cbArreglos->currentIndex();
    if (index < 0 || index >= fmPropiedades->cbArreglos->count())
        return;
    try {
        fmPropiedades->pickArrangement(index);
    } catch (const TessaronError&) {
        // The list shows again the arrangement the names follow.
        const QSignalBlocker block(cbArreglos);
        cbArreglos->setCurrentIndex(w ? w->arrangementIndex
                                      : fmPropiedades->cbArreglos->currentIndex());
        // Rethrown so that the caller learns of the refusal; the PropertiesEditorLink
        // pickArrangement turns it into its error text.
        throw;
    }
    if (w) {
        w->AssignCodonNames();
        // Recorded only once the editor has accepted the pick: until then the window's index names
        // the arrangement to go back to after a failure.
        w->arrangementIndex = cbArreglos->currentIndex();
        w->DrawModel();
    }
}

void TfmTessaron::Properties1Click() {
    // Without a window manager a maximised window keeps its size; give it
    // the screen's working area first, as the main window has.
    if (const QScreen* s = screen())
        fmPropiedades->setGeometry(s->availableGeometry());
    fmPropiedades->setWindowState(fmPropiedades->windowState() | Qt::WindowMaximized);
    const int result = userSeam().execModal(*fmPropiedades);
    firstShow = false;
    TfmHyperCubo* w = activeWorkWindow();
    if (result > 0) {
        if (w)
            w->AssignCodonNames();
        FormShow();
    } else {
        fmPropiedades->sbCancelar->setEnabled(false);
        // Cancel read the arrangements again: the list names only those that
        // exist, and shows the one the active window's names follow.
        const QSignalBlocker block(cbArreglos);
        cbArreglos->clear();
        for (int i = 0; i < fmPropiedades->cbArreglos->count(); ++i)
            cbArreglos->addItem(fmPropiedades->cbArreglos->itemText(i));
        const int shown = w ? w->arrangementIndex : fmPropiedades->cbArreglos->currentIndex();
        // The window's arrangement may have gone from the refilled list: with 3 entries left,
        // index 3 selects nothing (-1) and index 2 is shown.
        cbArreglos->setCurrentIndex(shown < cbArreglos->count() ? shown : -1);
    }
    if (w)
        w->DrawModel();
}

namespace PropertiesEditorLink {

void install(TfmPropiedades& editor) {
    // The field decides what the name box holds before the dialog opens: empty, the preset, or,
    // for any other value, the text it already had.
    editor.askName = [](TfmPropiedades::NameField field, const QString& preset) {
        if (field == TfmPropiedades::NameField::Cleared)
            fmNombre->edNombreProp->clear();
        else if (field == TfmPropiedades::NameField::Preset)
            fmNombre->edNombreProp->setText(preset);
        fmNombre->ShowModal();
        return fmNombre->edNombreProp->text();
    };
    editor.showMessage = [](const QString& message) {
        askQuestion(QStringLiteral("Atention!"), message, false, true, false);
    };
    editor.askYesNo = [](const QString& question) {
        // Only an explicit Yes counts as true; every other way of answering is false.
        return askQuestion(QStringLiteral("Atention!"), question, false, true, true) == TfmPregunta::Yes;
    };
    editor.reportError = [](const std::exception& e) { ErrorReport::show(e); };
}

void showStartupNotices(TfmPropiedades& editor) {
    const QStringList lines = editor.takeNotices();
    if (!lines.isEmpty())
        askQuestion(QStringLiteral("Atention!"), lines.join(QLatin1Char('\n')), false, true, false);
}

// Returns false with the reason in *error, so error must point to a string. On success *error is
// left untouched.
bool pickArrangement(TfmTessaron& main, const QString& name, QString* error) {
    // An exact match goes first, so that of two names differing only in case the one typed is
    // found; the second search takes the first match in any case.
    int index = main.cbArreglos->findText(name, Qt::MatchExactly);
    if (index < 0)
        index = main.cbArreglos->findText(name, Qt::MatchFixedString); // any case
    if (index < 0) {
        QStringList known;
        for (int i = 0; i < main.cbArreglos->count(); ++i)
            known.append(QLatin1Char('"') + main.cbArreglos->itemText(i) + QLatin1Char('"'));
        *error = QStringLiteral("--arrangement: no arrangement '%1' (known: %2)")
                     .arg(name, known.join(QStringLiteral(", ")));
        return false;
    }
    // Must come before the call below, which reads the chosen row from the list and not from an
    // argument.
    main.cbArreglos->setCurrentIndex(index);
    try {
        main.cbArreglosChange();
    } catch (const TessaronError& e) {
        *error = QStringLiteral("--arrangement: ") + e.message();
        return false;
    }
    return true;
}

} // namespace PropertiesEditorLink
