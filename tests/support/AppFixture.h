#pragma once

#include "ScriptedSeam.h"

#include <QString>
#include <QTemporaryDir>

class QPlainTextEdit;
class TfmHyperCubo;

// The whole program as start-up builds it, shown offscreen, with every
// dialog answered by a ScriptedSeam. One per test function. It runs in a
// working directory of its own, where the workbooks are read and written,
// and puts the previous one back at the end; the settings (recent files,
// the window's place) are kept in that folder too.
class AppFixture {
public:
    AppFixture();
    // Starts in that working directory instead (its workbooks are read).
    explicit AppFixture(const QString& workingDirectory);
    ~AppFixture();
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    ScriptedSeam seam;
    QTemporaryDir folder;
    QString previousFolder;

    // The active work window.
    TfmHyperCubo* window() const;

    // Lets the event loop run, then the idle-time refresh, as the real loop does.
    static void idle();

    // Puts the text into the window's editor as the user's typing would.
    static void setText(TfmHyperCubo* w, const QString& text);
    // Goes to the Alignment Data tab if need be and brings the Model tab
    // forward, as the user's clicks do (the page change runs).
    static void showModel(TfmHyperCubo* w);
    // Both: the text, then the Model tab.
    static void loadAlignment(TfmHyperCubo* w, const QString& text);
    // The window's text as the person sees it on the Alignment Data tab
    // (the tab is brought forward and the editor given the text; lines end
    // in LF).
    static QString text(TfmHyperCubo* w);
};
