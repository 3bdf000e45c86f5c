#pragma once

#include <QString>
#include <utility>

#include "SilentDialogs.h"

// Says nothing, and starts every log in one file of the run's folder.
class BenchDialogs : public SilentDialogs {
public:
    explicit BenchDialogs(QString name) : name_(std::move(name)) {}
    bool SaveFileName(QString& fileName, const QString&) override {
        fileName = name_;
        return true;
    }

private:
    QString name_;
};
