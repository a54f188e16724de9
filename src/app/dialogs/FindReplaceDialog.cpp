/*
 * Builds the find or the replace dialog from one constructor and keeps its buttons and status line
 * in step with the find text. It does no searching itself: the buttons emit findNext(), replace()
 * and replaceAll(), and the receiver reads findText(), replaceText() and options(), then reports
 * back through searchEnded(). setLongestText() sets the limit that findTextChanged() applies to
 * the find text. The status line is shared by the cut notice and the search result, and a new text
 * or option clears it.
 */
#include "app/dialogs/FindReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

// The kind is fixed here. In a find dialog edReplace, btReplace and btReplaceAll stay null, so
// code that serves both kinds must test them first.
FindReplaceDialog::FindReplaceDialog(Kind kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_kind(kind) {
    const bool replacing = kind == Replace;
    setObjectName(replacing ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
    setModal(false);

    auto* fields = new QGridLayout;
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setMinimumWidth(220);
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    // The buddy makes the label's Alt shortcut move the focus to the field.
    findLabel->setBuddy(edFind);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(edFind, 0, 1);
    if (replacing) {
        edReplace = new QLineEdit(this);
        edReplace->setObjectName(QStringLiteral("edReplace"));
        auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
        replaceLabel->setBuddy(edReplace);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(edReplace, 1, 1);
    }

    cbWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    cbWholeWord->setObjectName(QStringLiteral("cbWholeWord"));
    cbMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    // Sharing the group box as parent makes the two radio buttons exclusive, so rbDown alone tells
    // the direction.
    rbUp = new QRadioButton(QStringLiteral("&Up"), direction);
    rbUp->setObjectName(QStringLiteral("rbUp"));
    rbDown = new QRadioButton(QStringLiteral("&Down"), direction);
    rbDown->setObjectName(QStringLiteral("rbDown"));
    rbDown->setChecked(true); // searching down at first
    auto* dl = new QHBoxLayout(direction);
    dl->addWidget(rbUp);
    dl->addWidget(rbDown);
    auto* options = new QGridLayout;
    options->addWidget(cbWholeWord, 0, 0);
    options->addWidget(cbMatchCase, 1, 0);
    options->addWidget(direction, 0, 1, 2, 1);

    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addWidget(lbStatus);
    left->addStretch(1);

    auto* buttons = new QVBoxLayout;
    btFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    btFindNext->setObjectName(QStringLiteral("btFindNext"));
    btFindNext->setDefault(true);
    buttons->addWidget(btFindNext);
    if (replacing) {
        btReplace = new QPushButton(QStringLiteral("&Replace"), this);
        btReplace->setObjectName(QStringLiteral("btReplace"));
        btReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
        btReplaceAll->setObjectName(QStringLiteral("btReplaceAll"));
        buttons->addWidget(btReplace);
        buttons->addWidget(btReplaceAll);
    }
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(btCancel);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // Nothing to look for without a find text.
    auto enable = [this] {
        const bool any = !edFind->text().isEmpty();
        btFindNext->setEnabled(any);
        // btReplaceAll is created together with btReplace, so one test covers both.
        if (btReplace) {
            btReplace->setEnabled(any);
            btReplaceAll->setEnabled(any);
        }
    };
    // Two slots follow each change of the text: the first sets the buttons, the second clears the
    // status line and cuts a text that is too long.
    connect(edFind, &QLineEdit::textChanged, this, enable);
    connect(edFind, &QLineEdit::textChanged, this, [this] { findTextChanged(); });
    // Another direction or option is another search: what was said of the last one goes.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{cbWholeWord, cbMatchCase, rbUp, rbDown})
        connect(b, &QAbstractButton::toggled, lbStatus, &QLabel::clear);
    // The field starts empty and has sent no signal yet, so the buttons are disabled by a direct
    // call.
    enable();
    connect(btFindNext, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    if (replacing) {
        connect(btReplace, &QPushButton::clicked, this, &FindReplaceDialog::replace);
        connect(btReplaceAll, &QPushButton::clicked, this, &FindReplaceDialog::replaceAll);
    }
    // Hides the dialog without destroying it, so the texts and options are still there when it is
    // shown again.
    connect(btCancel, &QPushButton::clicked, this, &QDialog::hide);
}

// The limit is stored before setMaxLength(), which may itself shorten the present text and so call
// findTextChanged(), where the new limit is needed.
void FindReplaceDialog::setLongestText(qint64 characters) {
    m_longest = characters;
    // One character more than can match, so a longer paste shows as one.
    edFind->setMaxLength(int(std::min<qint64>(characters + 1, std::numeric_limits<int>::max())));
}

void FindReplaceDialog::findTextChanged() {
    lbStatus->clear();
    // A limit of 0, as before the first setLongestText(), means that nothing is cut here.
    if (m_longest <= 0 || edFind->text().size() <= m_longest)
        return;
    {
        // Without the blocker setText() would call this method again. The buttons need no update,
        // since at least one character is left. With a limit of 80 the field takes 81 characters
        // of a 200-character paste, and the 81st is removed here.
        const QSignalBlocker block(edFind);
        edFind->setText(edFind->text().left(qsizetype(m_longest)));
    }
    // Set after the clear() above and after the silent setText(), so the notice stays until the
    // next change.
    lbStatus->setText(QStringLiteral("The find text was cut to %1 characters: no line of the text is longer.")
                          .arg(QLocale().toString(m_longest)));
}

// The wording follows the direction chosen now; toggling it later clears the message.
void FindReplaceDialog::searchEnded(bool found) {
    if (found)
        lbStatus->clear();
    else
        lbStatus->setText(rbDown->isChecked() ? QStringLiteral("No more matches below")
                                              : QStringLiteral("No more matches above"));
}

QString FindReplaceDialog::findText() const {
    return edFind->text();
}

QString FindReplaceDialog::replaceText() const {
    // The find dialog has no replacement field and gives an empty text.
    return edReplace ? edReplace->text() : QString();
}

SearchOptions FindReplaceDialog::options() const {
    SearchOptions o;
    o.matchCase = cbMatchCase->isChecked();
    o.wholeWord = cbWholeWord->isChecked();
    o.down = rbDown->isChecked();
    return o;
}
