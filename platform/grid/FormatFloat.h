#pragma once

// FormatFloat: numbers formatted by a format string as the form library does, with the separators
// they use.
#include <optional>
#include <string>
#include <string_view>

namespace rowquill {

// The separators numbers are read and written with (UTF-8 text).
struct FormatSettings {
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator = ",";
};

// The separators of the user's locale.
FormatSettings SystemFormatSettings();

// Formats `value` with a display format in the form library's FormatFloat syntax: up to three
// sections separated by ";" (positive; negative; zero; an empty or missing section falls back to
// the positive one, which then shows a leading "-" for negative values), digit placeholders "0"
// (always shown) and "#" (shown when significant), "." for the decimal separator, "," anywhere for
// thousands grouping, "E+"/"E-"/"e+"/"e-" with zeros for scientific notation, and quoted literals
// ('…' or "…"); any other character is copied. An empty format gives the general 15-digit form.
// Format and result are UTF-8; rounding is half away from zero on the 15-digit decimal value.
std::string FormatFloat(std::string_view format, double value,
                        const FormatSettings& fs = FormatSettings{});

// Reads a number as the form library's StrToFloat does: surrounding blanks, an optional sign,
// digits with the locale's decimal separator, an optional exponent; no grouping. Nothing (no
// value) when the text is not such a number or is out of range.
std::optional<double> StrToFloat(std::string_view text,
                                 const FormatSettings& fs = FormatSettings{});

} // namespace rowquill
