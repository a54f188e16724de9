#pragma once

#include "model/ArrangementList.h"
#include "model/LazyInstance.h"
#include "model/PropertyTable.h"
#include "props/FrozenColumnsTable.h"

#include <QDialog>
#include <QPoint>
#include <exception>
#include <functional>

class QComboBox;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QTableView;
class QTableWidget;
class QWidget;
class PropertyTableModel;
// The properties editor. It owns, for the whole run, the one property table
// and the list of Gray-code arrangements (`cbArreglos`); every window reads
// them from here. It loads both from their workbooks when it is created.
class TfmPropiedades : public QDialog {
    Q_OBJECT
public:
    // When the grids are built: on first use, or with the rest of the window.
    enum class Grids { OnFirstUse, AtOnce };
    explicit TfmPropiedades(QWidget* parent = nullptr, Grids grids = Grids::OnFirstUse);
    ~TfmPropiedades() override;

    // Results of the modal window.
    enum Result { Cancelled = 0, Done = 1 };

    PropertyTable& table() { return m_table; }
    const PropertyTable& table() const { return m_table; }
    const ArrangementList& arrangements() const { return m_arrangements; }

    // What the editor asks of the rest of the program: the name dialog
    // (shown with its field cleared, preset with the text, or as it stands;
    // the field's text whatever way it was closed) and a message.
    enum class NameField { AsItStands, Cleared, Preset };
    std::function<QString(NameField field, const QString& preset)> askName;
    std::function<void(const QString& message)> showMessage;
    // A question answered Yes (true) or No.
    std::function<bool(const QString& question)> askYesNo;
    // Shows what a command of the editor could not do; the editor goes on.
    std::function<void(const std::exception& error)> reportError;

    // Controls.
    QWidget* pnTablaControl = nullptr;
    QPushButton *sbAdicionar = nullptr, *sbRenombrar = nullptr, *sbCopiar = nullptr,
                *sbGrabar = nullptr, *sbGrabarArreglo = nullptr;
    // The arrangement pick list and its selection.
    QComboBox* cbArreglos = nullptr;
    // Enabled while there are unsaved changes.
    QPushButton* sbCancelar = nullptr;
    QPushButton* sbTerminar = nullptr;
    // The two grids are built together the first time either is asked for
    // or the editor is shown, so a run that never opens the editor does not
    // build them; until then the editor keeps the cell they start on.
    FirstUse<QTableWidget> sgGrayCode{[this] { buildGrids(); }};
    FirstUse<FrozenColumnsTable> asgPropiedades{[this] { buildGrids(); }};
    // Builds the grids now, unless they are built already.
    void buildGrids();
    bool gridsBuilt() const { return m_gridsBuilt; }
    PropertyTableModel* model() const { return m_model; }

    bool hasUnsavedChanges() const;

    // Events and commands.
    void FormCreate();
    // Reads both workbooks again (or the built-in data), selects and applies
    // the first arrangement. Returns what could not be done (failed writes,
    // a refused arrangement); files kept aside are told (see tell).
    QStringList LoadTables();
    // What the editor had to tell about the workbooks before the program
    // could show a message (files kept aside at start-up, failed writes),
    // one line each; the lines went to standard error as well. The list is
    // empty afterwards.
    QStringList takeNotices();
    void sbAdicionarClick();
    void sbRenombrarClick();
    void sbCopiarClick();
    // Stores the current order into the selected arrangement, then writes
    // the arrangements and the table.
    void sbGrabarClick();
    void sbGrabarArregloClick();
    void cbArreglosChange();
    void sbCancelarClick();
    void sbTerminarClick();
    void asgPropiedadesSetEditText();
    void asgPropiedadesMouseMove();
    // The title-bar close: Cancel with unsaved changes, Quit without.
    void FormClose();

    // Puts the table's rows into the order of the selected arrangement.
    void ApplyArrangement();
    // Selects the arrangement and applies it. One that does not name each
    // codon once moves nothing, the selection stays where it was and a
    // TessaronError says why.
    void pickArrangement(int index);

    // The table's current cell (column, table row); (-1, -1) when none.
    QPoint currentCell() const;
    void setCurrentCell(int column, int row);

    // The title-bar close box.
    void reject() override;
    // The grids are built before the editor is first shown.
    void setVisible(bool visible) override;

protected:
    // Escape does not close the editor: pressed once more after leaving a
    // cell it would throw away every unsaved edit.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void applyColumnWidths();
    void fillArrangementList(int selected);
    void followCurrentCell();
    void onSectionMoved(Qt::Orientation orientation, int oldVisual, int newVisual);
    void setUnsaved(bool on);
    // Says what happened to the workbooks: on standard error at once, and
    // through showMessage, or, while there is none, kept for takeNotices.
    void tell(const QStringList& lines);
    // Runs a command of a control, reporting what escapes it.
    void guarded(const std::function<void()>& command);

    PropertyTable m_table;
    ArrangementList m_arrangements;
    PropertyTableModel* m_model = nullptr;
    int m_selected = 0;
    // Cell edits, added columns and renamed headings not yet saved.
    bool m_tableEdited = false;
    bool m_restoringSections = false;
    QWidget* m_grayFoot = nullptr;
    // Where the grids go, and, until they are built, the cell they start on.
    QHBoxLayout* m_gridRow = nullptr;
    bool m_gridsBuilt = false;
    QPoint m_pendingCell{-1, -1};
    QStringList m_notices;
};

extern TfmPropiedades* fmPropiedades;
