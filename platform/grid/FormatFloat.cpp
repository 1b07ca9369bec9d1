// FormatFloat: numbers formatted by a format string as the form library does, with the separators
// they use.
#include "platform/grid/FormatFloat.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace rowquill {

namespace {

// A non-negative decimal number 0.DIGITS x 10^exp; no digits means zero.
struct Decimal {
    std::string digits;
    int exp = 0;
    bool isZero() const { return digits.empty(); }
};

void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exp = 0;
}

// The 15 significant digits of |value|, as the form library's float-to-decimal conversion gives.
Decimal toDecimal(double value) {
    Decimal d;
    value = std::fabs(value);
    if (value == 0)
        return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    // buf is "d.dddddddddddddde[+-]xx"
    std::string s(buf);
    const auto e = s.find('e');
    d.digits = s.substr(0, 1) + s.substr(2, e - 2);
    d.exp = std::atoi(s.c_str() + e + 1) + 1;
    stripTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void roundDigits(Decimal& d, int keep) {
    if (d.isZero() || keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        d.exp = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        }
    }
    stripTrailingZeros(d);
}

char digitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

std::string generalFormat(double value, const FormatSettings& fs) {
    Decimal d = toDecimal(value);
    std::string out = value < 0 && !d.isZero() ? "-" : "";
    if (d.isZero())
        return "0";
    if (d.exp < -3 || d.exp > 15) {
        out += d.digits[0];
        if (d.digits.size() > 1)
            out += fs.DecimalSeparator + d.digits.substr(1);
        out += "E" + std::to_string(d.exp - 1);
        return out;
    }
    if (d.exp <= 0) {
        out += "0" + fs.DecimalSeparator + std::string(-d.exp, '0') + d.digits;
        return out;
    }
    for (int i = 0; i < d.exp; ++i)
        out += digitAt(d, i);
    if (static_cast<int>(d.digits.size()) > d.exp)
        out += fs.DecimalSeparator + d.digits.substr(d.exp);
    return out;
}

std::vector<std::string> splitSections(std::string_view format) {
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : format) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

enum class ItemKind { Literal, Zero, Hash, Point, Exponent };

struct Item {
    ItemKind kind;
    std::string text; // a literal's text; an exponent's "E+", "E-", "e+" or "e-"
    int expDigits = 0;
};

// One parsed section of a display format.
struct Section {
    std::vector<Item> items;
    bool thousands = false;
    bool scientific = false;
    int intPlaces = 0, fracPlaces = 0;
    int minInt = 0, minFrac = 0;
};

Section parseSection(std::string_view s) {
    Section sec;
    bool seenPoint = false;
    int firstIntZero = -1, lastFracZero = -1;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const auto end = s.find(c, i + 1);
            const auto stop = end == std::string_view::npos ? s.size() : end;
            sec.items.push_back({ItemKind::Literal, std::string(s.substr(i + 1, stop - i - 1))});
            i = stop;
        } else if (sec.scientific) {
            sec.items.push_back({ItemKind::Literal, std::string(1, c)});
        } else if (c == '0' || c == '#') {
            if (seenPoint) {
                if (c == '0')
                    lastFracZero = sec.fracPlaces;
                ++sec.fracPlaces;
            } else {
                if (c == '0' && firstIntZero < 0)
                    firstIntZero = sec.intPlaces;
                ++sec.intPlaces;
            }
            sec.items.push_back({c == '0' ? ItemKind::Zero : ItemKind::Hash, {}});
        } else if (c == '.') {
            if (!seenPoint)
                sec.items.push_back({ItemKind::Point, {}});
            seenPoint = true;
        } else if (c == ',') {
            sec.thousands = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < s.size() &&
                   (s[i + 1] == '+' || s[i + 1] == '-')) {
            Item item{ItemKind::Exponent, std::string(s.substr(i, 2))};
            i += 2;
            while (i < s.size() && s[i] == '0' && item.expDigits < 4) {
                ++item.expDigits;
                ++i;
            }
            --i;
            sec.items.push_back(item);
            sec.scientific = true;
        } else {
            sec.items.push_back({ItemKind::Literal, std::string(1, c)});
        }
    }
    sec.minInt = firstIntZero < 0 ? 0 : sec.intPlaces - firstIntZero;
    sec.minFrac = lastFracZero + 1;
    return sec;
}

// Writes the digits of one section; `sign` goes in front.
class SectionWriter {
public:
    SectionWriter(const Section& sec, const FormatSettings& fs) : sec_(sec), fs_(fs) {}

    // The rounded number this section would show (for the zero test).
    Decimal rounded(double value) const {
        Decimal d = toDecimal(value);
        if (sec_.scientific)
            roundDigits(d, std::max(sec_.intPlaces, 1) + sec_.fracPlaces);
        else
            roundDigits(d, d.exp + sec_.fracPlaces);
        return d;
    }

    std::string write(const Decimal& d, bool minus) {
        std::string intDigits, fracDigits;
        int exponent = 0;
        if (sec_.scientific) {
            const int mant = std::max(sec_.intPlaces, 1);
            exponent = d.isZero() ? 0 : d.exp - mant;
            for (int i = 0; i < mant; ++i)
                intDigits += d.isZero() ? '0' : digitAt(d, i);
            for (int i = 0; i < sec_.fracPlaces; ++i)
                fracDigits += d.isZero() ? '0' : digitAt(d, mant + i);
        } else {
            for (int i = 0; i < d.exp; ++i)
                intDigits += digitAt(d, i);
            for (int i = 0; i < sec_.fracPlaces; ++i)
                fracDigits += digitAt(d, d.exp + i);
        }
        if (static_cast<int>(intDigits.size()) < sec_.minInt)
            intDigits.insert(0, sec_.minInt - intDigits.size(), '0');
        while (static_cast<int>(fracDigits.size()) > sec_.minFrac && fracDigits.back() == '0')
            fracDigits.pop_back();

        std::string out = minus ? "-" : "";
        const int len = static_cast<int>(intDigits.size());
        int intSeen = 0, fracSeen = 0;
        bool intWritten = sec_.intPlaces > 0;
        auto writeInt = [&](int from, int to) {
            for (int i = std::max(from, 0); i < to; ++i) {
                out += intDigits[i];
                const int k = len - 1 - i;
                if (sec_.thousands && !sec_.scientific && k > 0 && k % 3 == 0)
                    out += fs_.ThousandSeparator;
            }
        };
        for (const Item& item : sec_.items) {
            switch (item.kind) {
            case ItemKind::Literal:
                out += item.text;
                break;
            case ItemKind::Zero:
            case ItemKind::Hash:
                if (intSeen < sec_.intPlaces) {
                    const int idx = len - sec_.intPlaces + intSeen;
                    writeInt(intSeen == 0 ? 0 : idx, idx + 1);
                    ++intSeen;
                } else {
                    if (!intWritten) {
                        writeInt(0, len);
                        intWritten = true;
                    }
                    if (fracSeen < static_cast<int>(fracDigits.size()))
                        out += fracDigits[fracSeen];
                    ++fracSeen;
                }
                break;
            case ItemKind::Point:
                if (!intWritten) {
                    writeInt(0, len);
                    intWritten = true;
                }
                if (!fracDigits.empty())
                    out += fs_.DecimalSeparator;
                break;
            case ItemKind::Exponent: {
                out += item.text[0];
                if (exponent < 0)
                    out += '-';
                else if (item.text[1] == '+')
                    out += '+';
                std::string e = std::to_string(std::abs(exponent));
                if (static_cast<int>(e.size()) < item.expDigits)
                    e.insert(0, item.expDigits - e.size(), '0');
                out += e;
                break;
            }
            }
        }
        return out;
    }

private:
    const Section& sec_;
    const FormatSettings& fs_;
};

bool blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

FormatSettings SystemFormatSettings() {
    const QLocale locale;
    FormatSettings fs;
    fs.DecimalSeparator = locale.decimalPoint().toStdString();
    fs.ThousandSeparator = locale.groupSeparator().toStdString();
    return fs;
}

std::string FormatFloat(std::string_view format, double value, const FormatSettings& fs) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    const std::vector<std::string> sections = splitSections(format);
    if (format.empty())
        return generalFormat(value, fs);

    std::size_t which = value > 0 ? 0 : value < 0 ? 1 : 2;
    if (which >= sections.size() || sections[which].empty())
        which = 0;
    const Section sec = parseSection(sections[which]);
    if (!sec.scientific && std::fabs(value) >= 1e18)
        return generalFormat(value, fs);

    SectionWriter writer(sec, fs);
    const Decimal d = writer.rounded(value);
    // A value that rounds to zero shows as zero: in the zero section when there is one, and never
    // with a minus sign.
    if (d.isZero() && value != 0 && sections.size() > 2 && !sections[2].empty()) {
        const Section zero = parseSection(sections[2]);
        SectionWriter zeroWriter(zero, fs);
        return zeroWriter.write(Decimal{}, false);
    }
    const bool minus = value < 0 && which == 0 && !d.isZero();
    return writer.write(d, minus);
}

std::optional<double> StrToFloat(std::string_view text, const FormatSettings& fs) {
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    const std::string_view s = text.substr(b, e - b);

    std::string norm;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            norm += '-';
        ++i;
    }
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        norm += s[i++];
        ++digits;
    }
    if (!fs.DecimalSeparator.empty() &&
        s.substr(i, fs.DecimalSeparator.size()) == fs.DecimalSeparator) {
        norm += '.';
        i += fs.DecimalSeparator.size();
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            norm += s[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        norm += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            norm += s[i++];
        int expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            norm += s[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(norm.data(), norm.data() + norm.size(), value);
    if (ec != std::errc() || ptr != norm.data() + norm.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace rowquill
