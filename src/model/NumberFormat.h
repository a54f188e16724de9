#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Number texts of labels and fields.
namespace NumberFormat {

// Rounds to `precision` significant digits and writes exactly `digits`
// decimals with thousands grouping, in the locale's separators; a value with
// more than `precision` digits before the decimal point is written in
// scientific notation instead ("1.2345679E10").
QString number(double value, int precision, int digits, const QLocale& locale = QLocale());

// As number(), without thousands grouping.
QString fixed(double value, int precision, int digits, const QLocale& locale = QLocale());

// Reads a decimal number: optional blanks, sign, digits with one decimal
// separator (the locale's, or a point), optional exponent, optional blanks.
// Thousands separators are not accepted. Nothing else reads as a number. A
// number too large for a double reads as an infinity with its sign ("1e999"
// is above every limit), one too small as zero.
std::optional<double> parse(QStringView text, const QLocale& locale = QLocale());

} // namespace NumberFormat
