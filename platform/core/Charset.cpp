/*
 * Converts text between GBK and UTF-8 through iconv and splits GBK text into code points. Pure
 * ASCII is returned as it came, since both encodings share those bytes; other text goes through
 * the one Converter kept for its direction. Run changes the conversion state of that descriptor,
 * so two calls must not use the same direction at once.
 */
#include "platform/core/Charset.h"

#include <cerrno>
#include <iconv.h>

namespace {

const char Replacement[] = "\xEF\xBF\xBD";

// One conversion descriptor per direction, opened on first use and kept for the run.
class Converter {
public:
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter() {
        // iconv_open reports failure as -1, not as null.
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; an unconvertible or invalid input byte is replaced by `bad` and skipped, and
    // with `wholeUtf8` the continuation bytes of the same UTF-8 character go with it.
    std::string Run(const std::string& in, const std::string& bad, bool wholeUtf8 = false) {
        std::string out;
        // Without a descriptor ASCII still passes and every other byte becomes bad, so a
        // double-byte character gives two of them.
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            for (unsigned char c : in) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : bad;
            return out;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof(buffer);
            size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
            // What was converted before a stop is valid output, so it is kept before the result is
            // examined.
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r == static_cast<size_t>(-1)) {
                // A full buffer is no fault: src has already advanced, and the next pass goes on
                // with the buffer empty.
                if (errno == E2BIG) continue;
                // EILSEQ or EINVAL (a cut character at the end): replace one byte and go on.
                out += bad;
                ++src;
                --srcLeft;
                // Only the lead byte has been skipped so far. Dropping its continuation bytes too
                // makes a four-byte character one "?" instead of four.
                while (wholeUtf8 && srcLeft > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) {
                    ++src;
                    --srcLeft;
                }
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        char* dst = buffer;
        size_t dstLeft = sizeof(buffer);
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        return out;
    }

private:
    iconv_t cd;
};

Converter& ToUtf8() {
    static Converter c("UTF-8", "CP936");
    return c;
}

Converter& ToGbk() {
    static Converter c("CP936", "UTF-8");
    return c;
}

} // namespace

std::string GbkToUtf8(const std::string& gbk) {
    bool ascii = true;
    for (unsigned char c : gbk) ascii = ascii && c < 0x80;
    if (ascii) return gbk;
    return ToUtf8().Run(gbk, Replacement);
}

std::string Utf8ToGbk(const std::string& utf8) {
    bool ascii = true;
    for (unsigned char c : utf8) ascii = ascii && c < 0x80;
    if (ascii) return utf8;
    return ToGbk().Run(utf8, "?", true);
}

std::vector<uint32_t> GbkToCodePoints(const std::string& gbk) {
    std::string u = GbkToUtf8(gbk);
    std::vector<uint32_t> cps;
    for (size_t i = 0; i < u.size();) {
        unsigned char c = static_cast<unsigned char>(u[i]);
        uint32_t cp = 0;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else {
            cp = c & 0x07;
            len = 4;
        }
        if (i + len > u.size()) break;
        // The bytes E4 B8 AD start as 4, become 0x138 and then 0x4E2D.
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(u[i + k]) & 0x3F);
        cps.push_back(cp);
        i += len;
    }
    return cps;
}
