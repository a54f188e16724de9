#pragma once

#include "app/program/UserSeam.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

// Answers everything that would wait for a person, from a script, and records
// what was asked. Installed while it lives.
class ScriptedSeam : public UserSeam {
public:
    ScriptedSeam();
    ~ScriptedSeam() override;

    struct Question {
        QString title;
        QString message;
        bool cancel = false;
        bool yes = false;
        bool no = false;
        QString checkBox; // its caption when the dialog showed its check box
    };
    struct Message {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
    };

    // Recorded, in order.
    QList<Question> questions;
    QStringList dialogsShown; // object names of every dialog shown modally
    QList<FileRequest> openRequests;
    QList<FileRequest> saveRequests;
    QList<QColor> colorRequests;
    QList<ModelFont> fontRequests;
    QList<Message> messages;
    int printRequests = 0;
    int popups = 0;
    QList<QUrl> shellRequests;
    QStringList progressLabels; // every long work begun

    // Answers, front first. Without one: questions are answered Yes (2),
    // other dialogs are closed with their close box, file choosers, colour,
    // font and print choosers are cancelled, pop-ups choose nothing.
    std::deque<int> questionAnswers;  // 1 Cancel, 2 Yes, 3 No, 0 the close box
    std::deque<bool> checkBoxAnswers; // for questions with a check box: tick it first
    std::deque<std::function<void(QDialog&)>> dialogActions;
    std::deque<QString> fileAnswers; // a path, or "" to cancel
    std::deque<std::optional<QColor>> colorAnswers;
    std::deque<std::optional<ModelFont>> fontAnswers;
    std::deque<QString> printAnswers; // a PDF file to print into, or "" to cancel
    std::deque<QString> popupAnswers; // object name of the item to choose
    bool shellSucceeds = true;
    // Long work goes on to its end, unless the next one is to be cancelled
    // (at its first step).
    bool cancelNextProgress = false;

    int execModal(QDialog& dialog) override;
    QString openFileName(QWidget* parent, const FileRequest& request) override;
    QString saveFileName(QWidget* parent, const FileRequest& request) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    std::optional<ModelFont> chooseFont(QWidget* parent, const ModelFont& initial) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    void messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                    const QString& text) override;
    void popupMenu(QMenu& menu, const QPoint& globalPos) override;
    bool shellOpen(const QUrl& url) override;
    std::unique_ptr<ProgressReport> beginProgress(QWidget* parent, const QString& label) override;
};
