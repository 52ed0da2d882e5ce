#pragma once

#include <gtest/gtest.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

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

// Cells of the first sheet by reference ("A1"): shared strings resolved, numbers as written.
inline QMap<QString, QString> readCells(const QString& xlsx) {
    QStringList shared;
    pugi::xml_document sst;
    const QByteArray sstXml = zipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml"));
    if (sst.load_buffer(sstXml.constData(), size_t(sstXml.size())))
        for (pugi::xml_node si : sst.child("sst").children("si"))
            shared << QString::fromUtf8(si.child("t").text().get());
    QMap<QString, QString> cells;
    pugi::xml_document sheet;
    const QByteArray xml = zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (!sheet.load_buffer(xml.constData(), size_t(xml.size())))
        return cells;
    for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row"))
        for (pugi::xml_node c : row.children("c")) {
            const QString value = QString::fromUtf8(c.child("v").text().get());
            const bool isShared = QString::fromUtf8(c.attribute("t").value()) == QLatin1String("s");
            cells.insert(QString::fromUtf8(c.attribute("r").value()),
                         isShared ? shared.value(value.toInt()) : value);
        }
    return cells;
}

}  // namespace qm::output::test
