// A scratch folder made the current one for a test, the old one back
// afterwards: the windows find their files by relative names.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

class CurrentFolder {
public:
    CurrentFolder() : old_(QDir::currentPath()) { valid_ = dir_.isValid() && QDir::setCurrent(dir_.path()); }
    ~CurrentFolder() { QDir::setCurrent(old_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

    bool isValid() const { return valid_; }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString old_;
    bool valid_ = false;
};
