#pragma once

#include <QString>
#include <functional>

struct DataError;

// The data-error messages of one parse. Each rejected letter gets its
// question, until the person ticks "Don't show the other messages of this
// text"; the letters after that are counted, and the count is shown once when
// the parse ends ("N more letters were ignored in M lines").
class DataErrorMessages {
public:
    // Where messages go instead of the question dialog (the command line
    // prints them all); none for the dialog.
    using Sink = std::function<void(const QString& title, const QString& message)>;

    explicit DataErrorMessages(Sink sink = {}) : m_sink(std::move(sink)) {}

    void report(const DataError& error);
    // The summary of the letters not shown, if there were any.
    void finish();

    int unshownLetters() const { return m_letters; }
    int unshownLines() const { return m_lines; }

    static QString summary(int letters, int lines);
    static QString checkBoxCaption();

private:
    Sink m_sink;
    bool m_silenced = false;
    int m_letters = 0;
    int m_lines = 0;
    int m_lastLine = -1;
};
