#include "model/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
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

// Whether a number in C notation that is out of the range of a double is
// above one in size (an overflow) rather than below (an underflow).
bool aboveOne(const std::string& s) {
    const size_t e = s.find_first_of("eE");
    const std::string mantissa = s.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos) return false;
    // Decimal exponent of the first significant digit, plus one.
    long long magnitude =
        first < point ? (long long)(point - first) : -(long long)(first - point - 1);
    if (e != std::string::npos) {
        long long exponent = 0;
        size_t i = e + 1;
        const bool negative = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        for (; i < s.size(); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000'000LL);
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude > 0;
}

// The number in C notation; a value too large for a double reads as an
// infinity with its sign, one too small as zero.
double readC(const std::string& s) {
    double v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        const bool negative = !s.empty() && s[0] == '-';
        v = aboveOne(s) ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -v : v;
    }
    return v;
}

// The value rounded once, half away from zero, at `precision` significant
// digits or at `digits` decimals, whichever keeps fewer digits; also reports
// how many digits stand before the decimal point.
double roundDecimal(double value, int precision, int digits, int* integerDigits) {
    // Enough digits of the exact binary value to decide every rounding.
    const std::string s = scientificC(std::fabs(value), 31);
    const auto e = s.find('e');
    std::string m;
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            m += s[i];
    int point = std::stoi(s.substr(e + 1)) + 1; // digits before the decimal point
    if (value == 0.0) {
        *integerDigits = 0;
        return 0.0;
    }
    const int keep = std::min(precision, point + digits);
    if (keep < 0) {
        *integerDigits = 0;
        return 0.0;
    }
    std::string kept = m.substr(0, size_t(keep));
    if (size_t(keep) < m.size() && m[size_t(keep)] >= '5') {
        int i = keep - 1;
        for (; i >= 0 && kept[size_t(i)] == '9'; --i) kept[size_t(i)] = '0';
        if (i >= 0) {
            ++kept[size_t(i)];
        } else {
            kept.insert(kept.begin(), '1');
            ++point;
        }
    }
    *integerDigits = point;
    if (kept.find_first_not_of('0') == std::string::npos)
        return 0.0; // shows as zero: no minus sign
    std::string c;
    if (point <= 0)
        c = "0." + std::string(size_t(-point), '0') + kept;
    else if (size_t(point) >= kept.size())
        c = kept + std::string(size_t(point) - kept.size(), '0');
    else
        c = kept.substr(0, size_t(point)) + "." + kept.substr(size_t(point));
    const double r = parseC(c);
    return value < 0 ? -r : r;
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
    int integerDigits = 0;
    const double r = roundDecimal(value, precision, digits, &integerDigits);
    if (integerDigits > precision)
        return scientific(value, precision, locale);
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
    return readC(c[0] == '+' ? c.substr(1) : c);
}

} // namespace NumberFormat
