#include "app/widgets/LineSelector.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QAbstractListModel>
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

// The names as the selector's items, each decoded when it is shown.
class LineSelector::NamesModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    void setNames(LineNames names) {
        beginResetModel();
        m_names = std::move(names);
        endResetModel();
    }
    const LineNames& names() const { return m_names; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(std::min<qsizetype>(m_names.size(), INT_MAX));
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_names.at(index.row());
    }
    // What clear() asks for: the names go.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override {
        if (parent.isValid() || row != 0 || count != rowCount())
            return false;
        setNames(LineNames());
        return true;
    }

private:
    LineNames m_names;
};

LineSelector::LineSelector(QWidget* parent) : QComboBox(parent) {
    m_names = new NamesModel(this);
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

void LineSelector::setNames(const LineNames& names) {
    m_names->setNames(names);
    fitToNames(names);
}

void LineSelector::setNames(const QStringList& names) { setNames(LineNames::fromList(names)); }

void LineSelector::fitToNames(const LineNames& names) {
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

int LineSelector::widestName(const QFont& font, const LineNames& names, int enough) {
    const QFontMetrics metrics(font);
    // Fractional advances, so that rounding each letter loses nothing.
    const QFontMetricsF exact(font);
    std::array<qreal, 128> advance{};
    for (int c = 32; c < 128; ++c) advance[size_t(c)] = exact.horizontalAdvance(QChar(c));
    int widest = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The letters of a name in ASCII are its bytes, in either encoding.
        qreal width = 0;
        for (char b : names.bytes(i)) {
            const uchar c = uchar(b);
            if (c >= 128 || c < 32) {
                width = metrics.horizontalAdvance(names.at(i)); // shaped, once in a while
                break;
            }
            width += advance[c];
        }
        widest = std::max(widest, int(std::ceil(width)));
        if (widest >= enough)
            break;
    }
    return widest;
}

int LineSelector::widestName(const QFont& font, const QStringList& names, int enough) {
    return widestName(font, LineNames::fromList(names), enough);
}
