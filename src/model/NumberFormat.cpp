#include "model/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace NumberFormat {

namespace {

// The value in scientific C notation with `precision` significant digits,
// independent of the process's C locale.
std::string scientificC(double value, int precision) {
    char buf[128];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   std::max(0, precision - 1));
    return std::string(buf, res.ptr);
}

double parseC(const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Rounds to `precision` significant decimal digits; also reports the decimal
// exponent of the rounded value.
double roundSignificant(double value, int precision, int* exponent) {
    const std::string s = scientificC(value, precision);
    const double r = parseC(s);
    const auto e = s.find('e');
    *exponent = e == std::string::npos ? 0 : std::stoi(s.substr(e + 1));
    return r == 0.0 ? 0.0 : r; // no negative zero
}

QString scientific(double value, int precision, const QLocale& locale) {
    QString s = QString::fromStdString(scientificC(value, precision));
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    QString mantissa = s.left(e);
    const int exponent = s.mid(e + 1).toInt();
    if (mantissa.contains(QLatin1Char('.'))) {
        while (mantissa.endsWith(QLatin1Char('0'))) mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.'))) mantissa.chop(1);
    }
    mantissa.replace(QLatin1Char('.'), locale.decimalPoint());
    mantissa.replace(QLatin1Char('-'), locale.negativeSign());
    return mantissa + QLatin1Char('E') + QString::number(exponent);
}

QString format(double value, int precision, int digits, const QLocale& locale, bool grouping) {
    if (!std::isfinite(value))
        return scientific(value, precision, locale);
    int exponent = 0;
    double r = roundSignificant(value, precision, &exponent);
    if (r != 0.0 && exponent + 1 > precision)
        return scientific(value, precision, locale);
    if (std::fabs(r) * std::pow(10.0, digits) < 0.5)
        r = 0.0; // shows as zero: no minus sign
    QLocale l = locale;
    QLocale::NumberOptions options = l.numberOptions();
    if (grouping)
        options &= ~QLocale::NumberOptions(QLocale::OmitGroupSeparator);
    else
        options |= QLocale::OmitGroupSeparator;
    l.setNumberOptions(options);
    return l.toString(r, 'f', digits);
}

} // namespace

QString number(double value, int precision, int digits, const QLocale& locale) {
    return format(value, precision, digits, locale, true);
}

QString fixed(double value, int precision, int digits, const QLocale& locale) {
    return format(value, precision, digits, locale, false);
}

std::optional<double> parse(QStringView text, const QLocale& locale) {
    const QString decimal = locale.decimalPoint();
    const QChar localeDecimal = decimal.size() == 1 ? decimal.front() : QLatin1Char('.');
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto blank = [](QChar c) { return c.unicode() <= 32; };
    while (i < n && blank(text[i])) ++i;
    std::string c; // the number in C notation
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        c += char(text[i++].unicode());
    int mantissaDigits = 0;
    while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
        c += char(text[i++].unicode());
        ++mantissaDigits;
    }
    if (i < n && (text[i] == localeDecimal || text[i] == QLatin1Char('.'))) {
        c += '.';
        ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            c += char(text[i++].unicode());
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        c += 'e';
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            c += char(text[i++].unicode());
        int expDigits = 0;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            c += char(text[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    while (i < n && blank(text[i])) ++i;
    if (i != n)
        return std::nullopt;
    const double v = parseC(c[0] == '+' ? c.substr(1) : c);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace NumberFormat
