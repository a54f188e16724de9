#pragma once

#include <QTableView>

// A table view whose first columns stay in view when it scrolls sideways: a
// second view of the same model and selection lies over the left edge of the
// cells and shows only those columns, at the same widths, heights and
// vertical scroll. Everything else is the table's own.
class FrozenColumnsTable : public QTableView {
    Q_OBJECT
public:
    explicit FrozenColumnsTable(int frozenColumns, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // A cell behind the frozen columns scrolls out from under them.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // The view over the left edge.
    QTableView* frozenView() const { return m_frozen; }
    int frozenColumns() const { return m_columns; }
    // How wide the frozen columns are together.
    int frozenWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    void showOnlyTheFrozenColumns();
    void placeFrozenView();

    int m_columns;
    QTableView* m_frozen = nullptr;
};
