#pragma once

#include "app/widgets/Emboss.h"
#include "model/LazyInstance.h"

#include <QDialog>
#include <QImage>

class QLabel;

// The about box: the logo, the authors and where the program comes from.
// The logo opens the manual's related articles, an author's name a new
// mail message to that author.
class TfmAcercaDe : public QDialog {
    Q_OBJECT
public:
    explicit TfmAcercaDe(QWidget* parent = nullptr);

    QLabel* ProgramIcon = nullptr;
    EmbossedLabel Label4; // the first author
    EmbossedLabel Label6; // the second author
    EmbossedLabel lbVersion; // "Version " and the build's version, as --version prints it

    // The build's version (the application's version, which start-up sets),
    // or the project's version when none is set.
    static QString buildVersion();

    void ProgramIconClick();
    void Label4Click();
    void Label6Click();

    // The two authors' mail addresses.
    static QString firstAuthorMail();
    static QString secondAuthorMail();

    // The logo as the program draws it: the hypercube beside the name and version.
    static QImage drawLogo(QSize size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
};

// Made when first used (start-up opens it, the program's end frees it).
extern LazyInstance<TfmAcercaDe> fmAcercaDe;
