#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right at their preferred widths and starts a new
// row when the next one no longer fits, so a bar of controls stays whole in a
// narrow window by growing downwards. Each row is as high as its tallest item
// and items are centred in their row; rows that need less than the minimum
// height are centred in it. An item wider than the whole row gets the row's
// width, down to its minimum.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 6, int rowSpacing = 2);
    ~FlowLayout() override;

    // The least height of the rows together, margins not included.
    void setMinimumContentHeight(int height) { m_minimumHeight = height; }
    int rowSpacing() const { return m_rowSpacing; }
    // The number of rows at the layout's current width.
    int rowCount() const { return m_rows; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items inside `rect` (only measures when `apply` is false);
    // returns the height used and the number of rows.
    int arrange(const QRect& rect, bool apply, int* rows = nullptr) const;

    QList<QLayoutItem*> m_items;
    int m_rowSpacing;
    int m_minimumHeight = 0;
    int m_rows = 1;
};
