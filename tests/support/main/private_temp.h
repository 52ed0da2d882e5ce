#pragma once

#include <QByteArray>
#include <QDir>
#include <cstdlib>
#include <string>

// Each test program gets a temporary folder of its own, set before anything starts: tests running
// side by side never see each other's temporary files, and the environment never changes later
// (a library loaded in its own namespace keeps a snapshot of it).
class PrivateTemp {
public:
    PrivateTemp() {
        std::string base = QDir::tempPath().toStdString() + "/qm-tests-XXXXXX";
        if (mkdtemp(base.data())) {
            path_ = QByteArray::fromStdString(base);
            qputenv("TMPDIR", path_);
        }
    }
    ~PrivateTemp() {
        if (!path_.isEmpty())
            QDir(QString::fromLocal8Bit(path_)).removeRecursively();
    }
    PrivateTemp(const PrivateTemp&) = delete;
    PrivateTemp& operator=(const PrivateTemp&) = delete;

private:
    QByteArray path_;
};
