/*
 * Converts UTF-8 text to code page 1250 through iconv and keeps each identification text in a
 * function-local static, converted on the first call and handed out by reference from then on.
 */
#include "Texts.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace sim {

std::optional<std::vector<std::uint8_t>> toCp1250(std::string_view utf8) {
    iconv_t cd = iconv_open("CP1250", "UTF-8");
    // iconv's failure value is a pointer made of -1.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;  // NOLINT(performance-no-int-to-ptr)
    std::string in(utf8);
    std::vector<std::uint8_t> out(in.size() + 8);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size();
    // CP1250 never takes more bytes than UTF-8, so one pass fits.
    const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Malformed input, or input cut off inside a character, drops the whole text; a partly
    // converted one is never returned.
    if (r == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
    // outLeft counts the bytes not used: 12 bytes in allot 20, and a 10-byte result leaves 10, so
    // 20 - 10 are kept.
    out.resize(out.size() - outLeft);
    return out;
}

const std::vector<std::uint8_t>& typeTextCp1250() {
    // A failed conversion is kept too, as an empty vector, and is not tried again.
    static const std::vector<std::uint8_t> text = toCp1250(kTypeText).value_or(std::vector<std::uint8_t>{});
    return text;
}

const std::vector<std::uint8_t>& versionTextCp1250() {
    static const std::vector<std::uint8_t> text =
        toCp1250(kVersionText).value_or(std::vector<std::uint8_t>{});
    return text;
}

const std::vector<std::uint8_t>& otherTypeTextCp1250() {
    static const std::vector<std::uint8_t> text =
        toCp1250(kOtherTypeText).value_or(std::vector<std::uint8_t>{});
    return text;
}

}  // namespace sim
