#include "app/dialogs/FindReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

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

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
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
        if (btReplace) {
            btReplace->setEnabled(any);
            btReplaceAll->setEnabled(any);
        }
    };
    connect(edFind, &QLineEdit::textChanged, this, enable);
    enable();
    connect(btFindNext, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    if (replacing) {
        connect(btReplace, &QPushButton::clicked, this, &FindReplaceDialog::replace);
        connect(btReplaceAll, &QPushButton::clicked, this, &FindReplaceDialog::replaceAll);
    }
    connect(btCancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString FindReplaceDialog::findText() const {
    return edFind->text();
}

QString FindReplaceDialog::replaceText() const {
    return edReplace ? edReplace->text() : QString();
}

SearchOptions FindReplaceDialog::options() const {
    SearchOptions o;
    o.matchCase = cbMatchCase->isChecked();
    o.wholeWord = cbWholeWord->isChecked();
    o.down = rbDown->isChecked();
    return o;
}
