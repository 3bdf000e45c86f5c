#pragma once

#include <QLocale>

// Czech regional settings for the scope of a test: a decimal comma, Czech dates and times.
class CzechLocale {
public:
    CzechLocale() { QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic)); }
    ~CzechLocale() { QLocale::setDefault(QLocale::c()); }
    CzechLocale(const CzechLocale&) = delete;
    CzechLocale& operator=(const CzechLocale&) = delete;
};
