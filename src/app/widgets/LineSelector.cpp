#include "app/widgets/LineSelector.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <array>
#include <cmath>

namespace {

// Styles that drop a combo box's list down as a menu beside the box show all
// items at once and ignore the box's maximum; this one keeps the list.
class ListedComboStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup)
            return 0;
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

LineSelector::LineSelector(QWidget* parent) : QComboBox(parent) {
    m_names = new QStringListModel(this);
    setModel(m_names);
    setStyle(listedComboStyle());
    setItemDelegate(new RoomyRows(this));
    // The list may have been made under the other habit, without a scroll bar.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The width comes from fitToNames, not from measuring every item again.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

int LineSelector::textWidthForCap() const {
    return fontMetrics().averageCharWidth() * CapCharacters;
}

int LineSelector::widthCap() const {
    QStyleOptionComboBox option;
    option.initFrom(this);
    const QSize text(textWidthForCap(), fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this).width();
}

void LineSelector::setNames(const QStringList& names) {
    m_names->setStringList(names);
    fitToNames(names);
}

void LineSelector::fitToNames(const QStringList& names) {
    const int cap = textWidthForCap();
    m_textWidth = std::min(widestName(font(), names, cap), cap);
    updateGeometry();
}

QSize LineSelector::sizeHint() const {
    QSize hint = QComboBox::sizeHint();
    QStyleOptionComboBox option;
    option.initFrom(this);
    const QSize text(m_textWidth, fontMetrics().height());
    hint.setWidth(std::min(
        std::max(hint.width(),
                 style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this).width()),
        widthCap()));
    return hint;
}

void LineSelector::showCurrentName(const QString& hint) {
    setToolTip(currentIndex() >= 0 ? currentText() : hint);
}

int LineSelector::widestName(const QFont& font, const QStringList& names, int enough) {
    const QFontMetrics metrics(font);
    // Fractional advances, so that rounding each letter loses nothing.
    const QFontMetricsF exact(font);
    std::array<qreal, 128> advance{};
    for (int c = 32; c < 128; ++c) advance[size_t(c)] = exact.horizontalAdvance(QChar(c));
    int widest = 0;
    for (const QString& name : names) {
        qreal width = 0;
        for (QChar c : name) {
            if (c.unicode() >= 128 || c.unicode() < 32) {
                width = metrics.horizontalAdvance(name); // shaped, once in a while
                break;
            }
            width += advance[c.unicode()];
        }
        widest = std::max(widest, int(std::ceil(width)));
        if (widest >= enough)
            break;
    }
    return widest;
}
