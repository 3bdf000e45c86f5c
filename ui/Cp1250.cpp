#include "Cp1250.h"

#include <iconv.h>

#include <vector>

namespace {
// Converts with iconv; a byte the target cannot hold or a broken sequence becomes '?'.
QByteArray Convert(const char* to, const char* from, const QByteArray& input) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::vector<char> out(static_cast<size_t>(input.size()) * 4 + 4);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
        if (outLeft == 0) break;
        // Skip the offending input byte and mark it.
        ++in;
        --inLeft;
        *outPtr++ = '?';
        --outLeft;
    }
    iconv_close(cd);
    return QByteArray(out.data(), static_cast<qsizetype>(outPtr - out.data()));
}
}  // namespace

QString FromCp1250(const QByteArray& bytes) { return QString::fromUtf8(Convert("UTF-8", "CP1250", bytes)); }

QByteArray ToCp1250(const QString& text) { return Convert("CP1250", "UTF-8", text.toUtf8()); }
