#include "Cp1250.h"

#include <iconv.h>

#include <algorithm>
#include <vector>

namespace {
// How many bytes the UTF-8 sequence starting with lead takes: a character that has no place in
// the target code page becomes one '?', not one for each of its bytes.
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Converts with iconv; a character the target cannot hold or a broken sequence becomes '?'.
QByteArray Convert(const char* to, const char* from, bool fromUtf8, const QByteArray& input) {
    iconv_t cd = iconv_open(to, from);
    // iconv's failure value is a pointer made of -1.
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
    std::vector<char> out(static_cast<size_t>(input.size()) * 4 + 4);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
        if (outLeft == 0) break;
        // Skip the offending character and mark it.
        const size_t skip = fromUtf8 ? std::min(Utf8Length(static_cast<unsigned char>(*in)), inLeft) : 1;
        in += skip;
        inLeft -= skip;
        *outPtr++ = '?';
        --outLeft;
    }
    iconv_close(cd);
    return QByteArray(out.data(), static_cast<qsizetype>(outPtr - out.data()));
}
}  // namespace

QString FromCp1250(const QByteArray& bytes) {
    return QString::fromUtf8(Convert("UTF-8", "CP1250", false, bytes));
}

QByteArray ToCp1250(const QString& text) { return Convert("CP1250", "UTF-8", true, text.toUtf8()); }
