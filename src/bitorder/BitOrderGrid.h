#pragma once

#include <QTableView>

// A grid of the bit-order window: a table view whose headings stand for the
// fixed row 0 and column 0 (they cannot be selected), with narrow fixed
// columns and rows. It reports each selection of a cell by the user, with the
// mouse or the keyboard, in grid coordinates (columns and rows from 1), a
// click on the cell already selected included; the view's own moves of the
// current cell (when it gets the focus, say) are not reported.
//
// The line-name column (the row headings) is widened or narrowed by dragging
// its right border, in the headings or in the cells; a press there never
// selects a cell.
class BitOrderGrid : public QTableView {
    Q_OBJECT
public:
    explicit BitOrderGrid(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // The text of the top left heading cell.
    void setCornerText(const QString& text);
    QString cornerText() const { return m_cornerText; }

    // Selects the cell as a click does: it becomes the current cell and
    // cellSelected is reported once.
    void selectCell(int column, int row);
    // Makes the cell current without reporting it.
    void setCurrentCell(int column, int row);

    // The width of the line-name column, and setting it (as a drag does,
    // without the report).
    int lineNameWidth() const;
    void setLineNameWidth(int width);
    static constexpr int MinimumLineNameWidth = 24;
    // How near the border (in pixels, either side) a press takes the border.
    static constexpr int BorderGrip = 3;

Q_SIGNALS:
    void cellSelected(int column, int row);
    // The user dragged the line-name column to this width.
    void lineNameWidthChanged(int width);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void currentMoved(const QModelIndex& current);
    bool paintCorner();
    // The border drag, for events of the widgets it can start on.
    bool borderEvent(QWidget* on, QEvent* event);
    bool nearBorder(QWidget* on, QPoint at) const;

    QString m_cornerText;
    QWidget* m_corner = nullptr;
    bool m_quiet = false;  // the current cell moves without a report
    bool m_byUser = false; // inside a mouse or key event of the cells
    bool m_resizing = false;
    int m_resizeFromX = 0; // where the drag started, on the screen
    int m_resizeFromWidth = 0;
};
