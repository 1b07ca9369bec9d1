// Code pages: converting between the encodings a link page can be written in (Shift-JIS, EUC-JP,
// UTF-8, Big5, windows-1252) with iconv.
#include "platform/text/CodePage.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace rowquill {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; returns the number of input bytes consumed.
    std::size_t run(std::string_view in, std::string& out, int& err) {
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char buffer[4096];
        err = 0;
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (rc == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG)
                    continue;
                err = errno;
                break;
            }
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return in.size() - inLeft;
    }

private:
    iconv_t cd_;
};

} // namespace

const char* iconvName(Encoding enc) {
    switch (enc) {
    case Encoding::Utf8:
        return "UTF-8";
    case Encoding::EucJp:
        return "EUC-JP";
    case Encoding::Big5:
        // Browsers read Big5 with the Hong Kong additions.
        return "BIG5-HKSCS";
    case Encoding::Windows1252:
        return "CP1252";
    case Encoding::ShiftJis:
        break;
    }
    return "CP932";
}

std::string toUtf8(std::string_view bytes, Encoding enc) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    Converter conv("UTF-8", iconvName(enc));
    while (!bytes.empty()) {
        int err = 0;
        const std::size_t used = conv.run(bytes, out, err);
        bytes.remove_prefix(used);
        if (err == 0)
            break;
        out += "\xEF\xBF\xBD"; // a byte that does not decode
        bytes.remove_prefix(1);
    }
    return out;
}

bool fromUtf8(std::string_view utf8, Encoding enc, std::string& out) {
    out.clear();
    if (enc == Encoding::Utf8) {
        // Validate only: the page is UTF-8 already.
        std::string check;
        Converter conv("UTF-16LE", "UTF-8");
        int err = 0;
        conv.run(utf8, check, err);
        if (err != 0)
            return false;
        out.assign(utf8);
        return true;
    }
    Converter conv(iconvName(enc), "UTF-8");
    int err = 0;
    conv.run(utf8, out, err);
    return err == 0;
}

std::string asciiUpper(std::string_view s, Encoding enc) {
    std::string r(s);
    const bool sjis = enc == Encoding::ShiftJis;
    const bool big5 = enc == Encoding::Big5;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const char c = r[i];
        const auto b = static_cast<unsigned char>(c);
        if (c >= 'a' && c <= 'z')
            r[i] = static_cast<char>(c - 'a' + 'A');
        else if ((sjis && isShiftJisLeadByte(b)) || (big5 && b >= 0x81 && b <= 0xFE))
            ++i;
    }
    return r;
}

} // namespace rowquill
