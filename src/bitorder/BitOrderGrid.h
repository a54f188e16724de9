#pragma once

#include <QTableView>

// A grid of the bit-order window: a table view whose headings stand for the
// fixed row 0 and column 0 (they cannot be selected), with narrow fixed
// columns and rows. It reports each selection of a cell, by mouse or keyboard,
// in grid coordinates (columns and rows from 1), a click on the cell already
// selected included.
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

Q_SIGNALS:
    void cellSelected(int column, int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void currentMoved(const QModelIndex& current);

    QString m_cornerText;
    QWidget* m_corner = nullptr;
    bool m_quiet = false; // the current cell moves without a report
};
