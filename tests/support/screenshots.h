#pragma once

// Where the window tests leave their screenshots: a "quilmera-ui" folder of the test program's
// temporary folder, made when missing.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>

namespace qm::test {

inline QString screenshotPath(const QString& name) {
    QDir dir(QString::fromStdString(::testing::TempDir()));
    dir.mkpath(QStringLiteral("quilmera-ui"));
    return dir.filePath(QStringLiteral("quilmera-ui/") + name);
}

}  // namespace qm::test
