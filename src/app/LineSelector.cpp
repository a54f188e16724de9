#include "app/LineSelector.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>

namespace {

// Styles that drop a combo box's list down as a menu beside the box show all
// items at once and ignore the box's maximum; this one keeps the list.
class ListedComboStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* listedComboStyle() {
    // One for the whole run, over a copy of the application's style.
    static QPointer<QStyle> style;
    if (!style) {
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        style = new ListedComboStyle(base);
        style->setParent(qApp);
    }
    return style;
}

// The list's rows a little apart, as a menu's are, so a name is easy to pick.
class RoomyRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 6);
    }
};

constexpr int CapCharacters = 40;

} // namespace

namespace LineSelector {

int widthCap(const QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    const QSize text(box.fontMetrics().averageCharWidth() * CapCharacters,
                     box.fontMetrics().height());
    return box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, &box).width();
}

void setUp(QComboBox& box) {
    box.setStyle(listedComboStyle());
    box.setItemDelegate(new RoomyRows(&box));
    // The list may have been made under the other habit, without a scroll bar.
    box.view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box.setMaximumWidth(widthCap(box));
}

void showCurrentName(QComboBox& box, const QString& hint) {
    box.setToolTip(box.currentIndex() >= 0 ? box.currentText() : hint);
}

} // namespace LineSelector
