#pragma once

#include <gtest/gtest.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QString>

namespace qm::output::test {

// Painting text needs fonts, which only a QGuiApplication provides.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            GTEST_SKIP() << "painting needs a QGuiApplication in the test main";
    }
};

// French grouping and no-break spaces as plain spaces: what pdftotext gives back for them.
inline QString plainSpaces(QString text) {
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// The text of a PDF file as pdftotext reads it, pages separated by form feeds, with plain spaces.
inline QString pdfText(const QString& path, bool layout = false) {
    QProcess p;
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << path << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return plainSpaces(QString::fromUtf8(p.readAllStandardOutput()));
}

// One entry of a zip file (workbook, document); empty when missing.
inline QByteArray zipEntry(const QString& zipPath, const QString& name) {
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name))
        return {};
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

}  // namespace qm::output::test
